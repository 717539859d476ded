#pragma once

#include "reports/depenseeditor.h"
#include "reports/expenseseams.h"

#include <QWidget>

struct DepensePageArgs;
class AdresseAutocomplete;
class LoadingOverlay;
class PageAppBar;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class RecordGate;
class Session;

// The expense editor: date, reference, description, amount and total with
// their taxes, the trip and its road distance, and the two photos, over the
// editor's state. It closes with "saved", "cancel", or no result from the
// back arrow of an unchanged page.
class DepensePage : public QWidget
{
    Q_OBJECT
public:
    DepensePage(Session &session, const DepensePageArgs &args, const ExpenseSeams &seams, QWidget *parent = nullptr);

    DepenseEditor &editor() { return *m_editor; }

    // The app bar's back arrow.
    void onLeavePage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void showPickerDateDepense();
    void tapPhoto(int slot);
    void onFocusChanged(QWidget *old, QWidget *now);

    DepenseEditor *m_editor;
    LoadingOverlay *m_overlay;
    RecordGate *m_gate = nullptr;
    QWidget *m_form;
    PageAppBar *m_bar;
    QLineEdit *m_date;
    QLineEdit *m_refNum;
    QPlainTextEdit *m_desc;
    QLineEdit *m_montant;
    QLineEdit *m_tps;
    QLineEdit *m_total;
    QLineEdit *m_tvq;
    AdresseAutocomplete *m_dep;
    AdresseAutocomplete *m_dest;
    QCheckBox *m_retour;
    QLineEdit *m_km;
    QLabel *m_montantError;
    QLabel *m_totalError;
    QLabel *m_kmError;
    QToolButton *m_photo[2];
};
