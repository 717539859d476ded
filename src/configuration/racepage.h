#pragma once

#include "configuration/catalogueseams.h"
#include "configuration/raceeditor.h"
#include "foundation/shell/recordpage.h"

struct RacePageArgs;
class DureeField;
class QCheckBox;
class QLineEdit;
class QToolButton;
class Session;

// The breed editor: inactive box, name, size class (shown as "Espèce"),
// extra price and minutes, and the breed's services. It closes with "saved",
// "cancel", or no result from the back arrow of an unchanged page.
class RacePage : public RecordPage
{
    Q_OBJECT
public:
    RacePage(Session &session, const RacePageArgs &args, const CatalogueSeams &seams, QWidget *parent = nullptr);

    RaceEditor &editor() { return *m_editor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh() override;
    void showMultiSelectSoins();
    void onFocusChanged(QWidget *old, QWidget *now);

    RaceEditor *m_editor;
    QCheckBox *m_inactif;
    QLineEdit *m_nom;
    QLineEdit *m_taille;
    QToolButton *m_tailleMenu;
    QLineEdit *m_prix;
    DureeField *m_minutes;
    QLineEdit *m_soins;
    QStringList m_shownTailles;
};
