#pragma once

#include "configuration/catalogueseams.h"
#include "configuration/raceeditor.h"

#include <QWidget>

struct RacePageArgs;
class DureeField;
class LoadingOverlay;
class PageAppBar;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class RecordGate;
class Session;

// The breed editor: inactive box, name, size class (shown as "Espèce"),
// extra price and minutes, and the breed's services. It closes with "saved",
// "cancel", or no result from the back arrow of an unchanged page.
class RacePage : public QWidget
{
    Q_OBJECT
public:
    RacePage(Session &session, const RacePageArgs &args, const CatalogueSeams &seams, QWidget *parent = nullptr);

    RaceEditor &editor() { return *m_editor; }

    void onLeavePage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void showMultiSelectSoins();
    void onFocusChanged(QWidget *old, QWidget *now);

    RaceEditor *m_editor;
    PageAppBar *m_bar;
    LoadingOverlay *m_overlay;
    RecordGate *m_gate = nullptr;
    QCheckBox *m_inactif;
    QLineEdit *m_nom;
    QLabel *m_nomError;
    QLineEdit *m_taille;
    QLabel *m_tailleError;
    QToolButton *m_tailleMenu;
    QLineEdit *m_prix;
    QLabel *m_prixError;
    QLabel *m_minutesError;
    DureeField *m_minutes;
    QLineEdit *m_soins;
    QStringList m_shownTailles;
};
