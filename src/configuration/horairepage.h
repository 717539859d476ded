#pragma once

#include "configuration/configurationseams.h"
#include "configuration/horaireeditor.h"
#include "foundation/shell/recordpage.h"

struct HorairePageArgs;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class Session;

// The template application screen: a template (or the removal of the
// non-availability slots), the groomers, and a date interval or picked
// dates. It closes with "saved" once a request went through, otherwise
// with no result.
class HorairePage : public RecordPage
{
    Q_OBJECT
public:
    HorairePage(Session &session, const HorairePageArgs &args, const ModeleHoraireSeams &seams,
                QWidget *parent = nullptr);

    HoraireEditor &editor() { return *m_editor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh() override;
    void showMultiSelectToiletteuse();
    void showPickerDate(bool debut);
    void showMultidateCalendar();
    void onSucceeded();
    void back();

    HoraireEditor *m_editor;
    QLineEdit *m_modele = nullptr;
    QToolButton *m_modeleMenu = nullptr;
    QLineEdit *m_toiletteur = nullptr;
    QRadioButton *m_intervalle = nullptr;
    QRadioButton *m_multiday = nullptr;
    QWidget *m_multiBox = nullptr;
    QPlainTextEdit *m_dates = nullptr;
    QWidget *m_intervalBox = nullptr;
    QLineEdit *m_dateDebut = nullptr;
    QLineEdit *m_dateFin = nullptr;
};
