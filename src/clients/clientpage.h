#pragma once

#include <QPointer>

#include "clients/clienteditor.h"
#include "clients/clientseams.h"
#include "foundation/shell/recordpage.h"

struct ClientPageArgs;
class AdresseAutocomplete;
class LoadingOverlay;
class PageRegistry;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class Session;
class SlideInBar;
class TileListView;

// The client screen: the client form on "Infos", the client's animals with
// their merge on "Animaux", and its appointments, with the animal filter, on
// the third tab. It closes with "saved", "cancel", or no result from the
// back arrow of an unchanged page.
class ClientPage : public RecordPage
{
    Q_OBJECT
public:
    ClientPage(Session &session, const ClientPageArgs &args, const ClientSeams &seams, const PageRegistry &pages,
               QWidget *parent = nullptr);

    ClientEditor &editor() { return *m_editor; }
    // The embedded appointment list, nullptr while there is none.
    QWidget *caseHoraireList() const { return m_caseHoraireList; }

    // The app bar's back arrow.
    void onLeavePage() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void setCaseHoraireCounts(int nbRdv, int nbNoShow, int nbAnnulation);

private:
    QWidget *buildInfos();
    QBoxLayout *buildMailRow(QWidget *form);
    QWidget *buildAnimaux();
    QWidget *buildCaseHoraires();
    QLineEdit *textField(const QString &name, const QString &label, QWidget *parent);
    void refresh() override;
    void leaveWithoutSaving() override;
    void refreshAnimals();
    void showPickerAnniversaire();
    void openAnimalPage(const QString &idAnimal, const QString &idClient);
    void openCaseHorairePage(const CaseHoraire &record);
    void reloadCaseHoraires();
    void showMergeBar(const AnimalInfo &keep);
    void askMerge(const AnimalInfo &keep, const AnimalInfo &other);
    void placeBadges();
    void placeFab();

    QPointer<Session> m_session;
    const PageRegistry &m_pages;
    ClientSeams m_seams;
    ClientEditor *m_editor;
    bool m_forcingTab = false;

    QTabWidget *m_tabs = nullptr;
    QLabel *m_badgeNoShow = nullptr;
    QLabel *m_badgeAnnulation = nullptr;
    QToolButton *m_fab = nullptr;

    QWidget *m_infos = nullptr;
    QCheckBox *m_inactif = nullptr;
    QCheckBox *m_disableWeb = nullptr;
    QLineEdit *m_prenom = nullptr;
    QLineEdit *m_nom = nullptr;
    QLineEdit *m_telMaison = nullptr;
    QLineEdit *m_telCell = nullptr;
    QLineEdit *m_courriel = nullptr;
    QLineEdit *m_anniversaire = nullptr;
    AdresseAutocomplete *m_adresse = nullptr;
    QPlainTextEdit *m_notes[4] = {};

    TileListView *m_animalTiles = nullptr;
    LoadingOverlay *m_animalsOverlay = nullptr;
    QPointer<SlideInBar> m_mergeBar;

    QLabel *m_filterLabel = nullptr;
    QToolButton *m_filterButton = nullptr;
    QMenu *m_filterMenu = nullptr;
    QStringList m_shownFilter;
    QVBoxLayout *m_caseHoraireLayout = nullptr;
    QWidget *m_caseHoraireTab = nullptr;
    QPointer<QWidget> m_caseHoraireList;
};
