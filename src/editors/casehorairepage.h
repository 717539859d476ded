#pragma once

#include <QPointer>

#include "editors/casehoraireeditor.h"
#include "editors/editorseams.h"
#include "foundation/shell/recordpage.h"

struct CaseHorairePageArgs;
class DureeField;
class DureeMode;
class FlowLayout;
class AdresseAutocomplete;
class ClientListSearch;
class ListLoadSearch;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QVBoxLayout;
class QPushButton;
class QToolButton;
class Session;
class SlideInBar;
class TypeAheadField;

// The appointment editor's page over the editor's state: the app bar, the
// "Infos" form (client, animal, breed, service, price, extras, start,
// duration, payment, tip, border and photos), the "Notes" tab and the tab of
// the client's appointments. It closes with "cancel" when left unchanged, or
// with "saved~" and the save reply once saved.
class CaseHorairePage : public RecordPage
{
    Q_OBJECT
public:
    CaseHorairePage(Session &session, const CaseHorairePageArgs &args, const EditorSeams &seams,
                    QWidget *parent = nullptr);

    CaseHoraireEditor &editor() { return *m_editor; }

    // The app bar's save buttons and "ENREGISTRER" in the leave question:
    // the form's checks, the free-slot check, then the save.
    void verifyConflitAndSave();
    // The third tab's counts: its label and its two badges.
    void setCaseHoraireCounts(int nbRdv, int nbNoShow, int nbAnnulation);
    // The body of the appointments tab, for the list that fills it.
    QWidget *caseHorairesTab() const { return m_caseHorairesTab; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *lineEdit(const QString &name, Champ champ, const QString &placeholder, QWidget *parent = nullptr);
    QPlainTextEdit *noteEdit(const QString &name, Champ champ, const QString &placeholder, QWidget *parent);
    // The note in its box: whole, or cut to the box until it has the focus.
    void showNote(QPlainTextEdit *edit, const QString &text, bool whole);
    // field with its check's message under it.
    QWidget *checked(QWidget *field, Champ champ, const QString &name);
    void buildAppBar();
    QWidget *buildInfos();
    void addClientRows(QVBoxLayout *form);
    void addAnimalRows(QVBoxLayout *form);
    void addCaseHoraireRows(QVBoxLayout *form);
    void addTimeRows(QVBoxLayout *form);
    QWidget *buildNotes();
    bool validateForm();
    // The save's word that a list the form needs is missing, in a bar that
    // follows the lists: it goes once they are in.
    void showOutage(const QString &outage);
    void refreshOutage();
    void onFreeSlot(const FreeSlotAnswer &answer);
    // Saved: asks whether to take the client off the waiting list first.
    void onFinished(const QString &result) override;
    void openDatePicker();
    void openPhoto(const QString &path);
    void placeBadges();
    TypeAheadField *clientTypeAhead(const QString &name, Champ champ, const QString &placeholder, bool phone);
    void buildRaceField();
    void refresh() override;
    void refreshExtras();
    void openSoinsExtra(int index);
    void askRemoveExtra(int index);
    void showDateHeureFinPickerDialog();
    void setShown(QLineEdit *edit, const QString &text);
    // The groomer as the menus name them (with the last name where two share
    // a first name); name when the session does not know the id.
    QString toiletteurLabel(const QString &idToiletteur, const QString &name) const;

    CaseHoraireEditor *m_editor;
    EditorSeams m_seams;
    // The settings as the opener gave them, for the labels the form is built with.
    ParamAppInfo m_params;
    // The opener's groomers by id, as the session labels them.
    bool m_showMore = false;
    bool m_refreshing = false;
    QTabWidget *m_tabs = nullptr;
    ClientListSearch *m_clientSearch = nullptr;
    ListLoadSearch *m_raceSearch = nullptr;
    QToolButton *m_soinsRetry = nullptr;
    QLabel *m_soinsMessage = nullptr;
    QPointer<SlideInBar> m_outageBar;
    QWidget *m_caseHorairesTab = nullptr;
    QLabel *m_badgeNoShow = nullptr;
    QLabel *m_badgeAnnulation = nullptr;
    QLabel *m_nomToiletteur = nullptr;
    QLabel *m_borderName = nullptr;
    QLabel *m_borderSwatch = nullptr;
    QToolButton *m_toiletteurPrefMenu = nullptr;
    AdresseAutocomplete *m_adresse = nullptr;
    DureeField *m_tempsExtra = nullptr;
    // As opened, "Tous" included: the bar names a groomer by its label.
    Toiletteurs m_toiletteurs;
    QHash<Champ, QPlainTextEdit *> m_notes;
    // The form's checks' messages of the last save press.
    QHash<Champ, QString> m_errors;
    DureeMode *m_dureeMode;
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
    QLabel *m_raceIcon = nullptr;
    QComboBox *m_soinsMenu;
    QLabel *m_descSoins;
    DureeField *m_duree = nullptr;
    QLabel *m_photo1;
    QLabel *m_photo2;
    QWidget *m_chips;
    FlowLayout *m_chipsLayout;
    // The labels the chips show, so a redraw that changes none keeps them.
    QStringList m_shownTags;
    QHash<Champ, QLineEdit *> m_edits;
    // Typed in the breed field since the last choice or Enter.
    bool m_raceTyped = false;
};
