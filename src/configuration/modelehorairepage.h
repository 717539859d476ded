#pragma once

#include <array>

#include "configuration/configurationseams.h"
#include "configuration/modelehoraireeditor.h"
#include "foundation/shell/recordpage.h"

struct ModeleHorairePageArgs;
class FlowLayout;
class QCheckBox;
class QLineEdit;
class QScrollArea;
class QToolButton;
class Session;

// The weekly schedule template editor: name, groomer, and for each weekday
// its hours, its day-off box, its "[+]" and its strip of block chips. It
// closes with "saved" after a save, and with no result when left: after a
// change, only once "Ne pas enregistrer" was chosen.
class ModeleHorairePage : public RecordPage
{
    Q_OBJECT
public:
    ModeleHorairePage(Session &session, const ModeleHorairePageArgs &args, const ModeleHoraireSeams &seams,
                      QWidget *parent = nullptr);

    ModeleHoraireEditor &editor() { return *m_editor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct DayRow {
        QLineEdit *ouverture = nullptr;
        QLineEdit *fermeture = nullptr;
        QCheckBox *conge = nullptr;
        QWidget *strip = nullptr;
        FlowLayout *chips = nullptr;
        QStringList shownTags;
    };

    QWidget *buildDay(int day, QWidget *parent);
    void refresh() override;
    void leaveWithoutSaving() override;
    void refreshChips(int day);
    // Scrolls the day's newest chip into sight.
    void showLastChip(int day);
    void pickTime(int day, bool ouverture);
    void openTag(int day, int index);
    void askRemoveTag(int day, int index);

    ModeleHoraireEditor *m_editor;
    ModeleHoraireSeams m_seams;
    QScrollArea *m_scroll = nullptr;
    QLineEdit *m_nom = nullptr;
    QLineEdit *m_toiletteur = nullptr;
    QToolButton *m_toiletteurMenu = nullptr;
    std::array<DayRow, 7> m_days;
};
