#pragma once

#include "configuration/catalogueseams.h"
#include "configuration/soinseditor.h"

#include <QWidget>

struct SoinsPageArgs;
class DureeField;
class LoadingOverlay;
class PageAppBar;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class RecordGate;
class RaceChecklistView;
class Session;
class ToiletteurChecklistView;

// The service editor: tab "Infos" (the form and the breed checklist) and tab
// "Toiletteur" (the groomer checklist), over the editor's state. It closes
// with "saved", "cancel", or no result from the back arrow of an unchanged page.
class SoinsPage : public QWidget
{
    Q_OBJECT
public:
    SoinsPage(Session &session, const SoinsPageArgs &args, const CatalogueSeams &seams, QWidget *parent = nullptr);

    SoinsEditor &editor() { return *m_editor; }

    // The app bar's back arrow.
    void onLeavePage();

private:
    void refresh();
    void save();
    void onTabChanged(int index);
    void showMultiSelectSoins();
    void onFocusChanged(QWidget *old, QWidget *now);

    SoinsEditor *m_editor;
    PageAppBar *m_bar;
    QTabWidget *m_tabs;
    int m_shownTab = 0;
    LoadingOverlay *m_overlay;
    RecordGate *m_gate = nullptr;
    QCheckBox *m_inactif;
    QLineEdit *m_desc;
    QLabel *m_descError;
    QLineEdit *m_code;
    QLabel *m_codeError;
    QLineEdit *m_espece;
    QLabel *m_especeError;
    QToolButton *m_especeMenu;
    QLineEdit *m_prix;
    QLabel *m_prixError;
    QLabel *m_minutesError;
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
