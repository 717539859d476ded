#pragma once

#include "configuration/catalogueseams.h"
#include "configuration/soinseditor.h"
#include "foundation/shell/recordpage.h"

struct SoinsPageArgs;
class DureeField;
class QCheckBox;
class QLineEdit;
class QTabWidget;
class QToolButton;
class RaceChecklistView;
class Session;
class ToiletteurChecklistView;

// The service editor: tab "Infos" (the form and the breed checklist) and tab
// "Toiletteur" (the groomer checklist), over the editor's state. It closes
// with "saved", "cancel", or no result from the back arrow of an unchanged page.
class SoinsPage : public RecordPage
{
    Q_OBJECT
public:
    SoinsPage(Session &session, const SoinsPageArgs &args, const CatalogueSeams &seams, QWidget *parent = nullptr);

    SoinsEditor &editor() { return *m_editor; }

private:
    void refresh() override;
    void save();
    void onTabChanged(int index);
    void showMultiSelectSoins();
    void onFocusChanged(QWidget *old, QWidget *now);

    SoinsEditor *m_editor;
    QTabWidget *m_tabs;
    int m_shownTab = 0;
    QCheckBox *m_inactif;
    QLineEdit *m_desc;
    QLineEdit *m_code;
    QLineEdit *m_espece;
    QToolButton *m_especeMenu;
    QLineEdit *m_prix;
    DureeField *m_minutes;
    QCheckBox *m_extra;
    QWidget *m_parentsBox;
    QLineEdit *m_parents;
    QCheckBox *m_tarifFixe;
    QCheckBox *m_tempsFixe;
    QCheckBox *m_toutesRaces;
    QCheckBox *m_dispoWeb;
    RaceChecklistView *m_races;
    ToiletteurChecklistView *m_toiletteurs;
    QStringList m_shownEspeces;
};
