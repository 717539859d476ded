#pragma once

#include <array>

#include "foundation/shell/recordpage.h"
#include "reports/exporteditor.h"
#include "reports/exportseams.h"

struct ExportPageArgs;
class QLabel;
class QLineEdit;
class QToolButton;
class Session;

// The exports screen: the extraction menu, the groomer, the period and the
// stored queries' parameters, and the export buttons of the app bar, over
// the editor's state. It closes without a result.
class ExportPage : public RecordPage
{
    Q_OBJECT
public:
    ExportPage(Session &session, const ExportPageArgs &args, const ExportSeams &seams, QWidget *parent = nullptr);

    ExportEditor &editor() { return *m_editor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh() override;
    void onToast(const QString &text) override;
    void showPickerDateDeb();
    void showPickerDateFin();
    void pickDate(const QString &help, std::function<void(const QDate &)> chosen);

    ExportEditor *m_editor;
    ExportSeams m_seams;
    QLabel *m_busyText = nullptr;
    QLineEdit *m_extraction;
    QWidget *m_toiletteurRow;
    QLineEdit *m_toiletteur;
    QWidget *m_dateDebutRow;
    QLineEdit *m_dateDebut;
    QWidget *m_dateFinRow;
    QLineEdit *m_dateFin;
    std::array<QWidget *, 3> m_paramRows{};
    std::array<QLabel *, 3> m_paramLabels{};
    std::array<QLineEdit *, 3> m_params{};
};
