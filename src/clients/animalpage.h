#pragma once

#include "clients/animaleditor.h"
#include "clients/clientseams.h"

#include <QWidget>

struct AnimalPageArgs;
class DureeField;
class LoadingOverlay;
class PageAppBar;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class RecordGate;
class Session;
class TypeAheadField;

// The animal screen: name, breed, extra price and time beside their totals,
// birthday, preferred groomer, note, inactive box and two photos, over the
// editor's state. It closes with "saved", "cancel", or no result from the
// back arrow of an unchanged page.
class AnimalPage : public QWidget
{
    Q_OBJECT
public:
    AnimalPage(Session &session, const AnimalPageArgs &args, const ClientSeams &seams, QWidget *parent = nullptr);

    AnimalEditor &editor() { return *m_editor; }

    // The app bar's back arrow.
    void onLeavePage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void buildRaceField(QWidget *form);
    void showPickerAnniversaire();
    void tapPhoto(int slot);
    void askRemovePhoto(int slot);
    void onFocusChanged(QWidget *old, QWidget *now);

    AnimalEditor *m_editor;
    ClientSeams m_seams;
    LoadingOverlay *m_overlay = nullptr;
    RecordGate *m_gate = nullptr;
    PageAppBar *m_bar;
    QCheckBox *m_inactif;
    QLineEdit *m_nom;
    QLabel *m_nomError;
    TypeAheadField *m_race = nullptr;
    QLabel *m_raceError;
    QLineEdit *m_tarif;
    QLabel *m_tarifError;
    QLabel *m_tempsError = nullptr;
    QLineEdit *m_totalPrix;
    DureeField *m_temps;
    QLineEdit *m_totalDuree;
    QLineEdit *m_anniversaire;
    QLineEdit *m_toiletteur;
    QToolButton *m_toiletteurMenu;
    QPlainTextEdit *m_note;
    QToolButton *m_photo[2];
    QToolButton *m_remove[2];
    QWidget *m_removeRow;
    QStringList m_shownGroomers;
};
