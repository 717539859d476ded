#pragma once

#include "clients/animaleditor.h"
#include "clients/clientseams.h"
#include "foundation/shell/recordpage.h"

struct AnimalPageArgs;
class DureeField;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;
class Session;
class TypeAheadField;

// The animal screen: name, breed, extra price and time beside their totals,
// birthday, preferred groomer, note, inactive box and two photos, over the
// editor's state. It closes with "saved", "cancel", or no result from the
// back arrow of an unchanged page.
class AnimalPage : public RecordPage
{
    Q_OBJECT
public:
    AnimalPage(Session &session, const AnimalPageArgs &args, const ClientSeams &seams, QWidget *parent = nullptr);

    AnimalEditor &editor() { return *m_editor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh() override;
    void buildRaceField(QWidget *form);
    void addBirthdayAndToiletteur(QGridLayout *grid, QWidget *form);
    void addPhotos(QVBoxLayout *column, QWidget *form);
    void showPickerAnniversaire();
    void tapPhoto(int slot);
    void askRemovePhoto(int slot);
    void onFocusChanged(QWidget *old, QWidget *now);

    AnimalEditor *m_editor;
    ClientSeams m_seams;
    QCheckBox *m_inactif;
    QLineEdit *m_nom;
    TypeAheadField *m_race = nullptr;
    QLineEdit *m_tarif;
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
    QStringList m_shownToiletteurs;
};
