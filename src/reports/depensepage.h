#pragma once

#include "foundation/shell/recordpage.h"
#include "reports/depenseeditor.h"
#include "reports/depenseseams.h"

struct DepensePageArgs;
class AdresseAutocomplete;
class MapsClient;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;
class Session;

// The expense editor: date, reference, description, amount and total with
// their taxes, the trip and its road distance, and the two photos, over the
// editor's state. It closes with "saved", "cancel", or no result from the
// back arrow of an unchanged page.
class DepensePage : public RecordPage
{
    Q_OBJECT
public:
    DepensePage(Session &session, const DepensePageArgs &args, const DepenseSeams &seams, QWidget *parent = nullptr);

    DepenseEditor &editor() { return *m_editor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addAmounts(QVBoxLayout *column);
    void addTrip(QVBoxLayout *column, MapsClient *maps);
    void refresh() override;
    void showPickerDateDepense();
    void tapPhoto(int slot);
    void onFocusChanged(QWidget *old, QWidget *now);

    DepenseEditor *m_editor;
    QWidget *m_form;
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
    QToolButton *m_photo[2];
};
