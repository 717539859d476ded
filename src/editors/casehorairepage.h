#pragma once

#include "editors/casehoraireeditor.h"
#include "editors/editorseams.h"

#include <QWidget>

struct CaseHorairePageArgs;
class DureeField;
class DureeMode;
class LoadingOverlay;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Session;
class TypeAheadField;

// The appointment editor's page: the client, animal, breed, service, price,
// duration and extras of one appointment over the editor's state. It closes
// with "cancel" when left unchanged; the save comes with the full form.
class CaseHorairePage : public QWidget
{
    Q_OBJECT
public:
    CaseHorairePage(Session &session, const CaseHorairePageArgs &args, const EditorSeams &seams,
                    QWidget *parent = nullptr);

    CaseHoraireEditor &editor() { return *m_editor; }

    // The app bar's back arrow.
    void onLeavePage();

signals:
    // "ENREGISTRER" in the leave question; the save plugs on here.
    void saveRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *lineEdit(const QString &name, Champ champ, const QString &placeholder, QWidget *parent = nullptr);
    TypeAheadField *clientTypeAhead(const QString &name, Champ champ, const QString &placeholder, bool phone);
    void buildRaceField();
    void refresh();
    void refreshExtras();
    void openSoinsExtra(int index);
    void askRemoveExtra(int index);
    void showDateHeureFinPickerDialog();
    void setShown(QLineEdit *edit, const QString &text);

    CaseHoraireEditor *m_editor;
    DureeMode *m_dureeMode;
    LoadingOverlay *m_overlay = nullptr;
    QWidget *m_form;
    QToolButton *m_toiletteur;
    QLabel *m_bandeauClient;
    QLabel *m_bandeauAnimal;
    TypeAheadField *m_recherche;
    TypeAheadField *m_telMaisonTypeAhead;
    TypeAheadField *m_telCellTypeAhead;
    QWidget *m_telPlain;
    QLineEdit *m_telMaison;
    QLineEdit *m_telCell;
    QComboBox *m_animalMenu;
    TypeAheadField *m_race;
    QComboBox *m_soinsMenu;
    QLabel *m_descSoins;
    DureeField *m_duree;
    QLabel *m_photo1;
    QLabel *m_photo2;
    QWidget *m_chips;
    QHBoxLayout *m_chipsLayout;
    QHash<Champ, QLineEdit *> m_edits;
    // Typed in the breed field since the last choice or Enter.
    bool m_raceTyped = false;
};
