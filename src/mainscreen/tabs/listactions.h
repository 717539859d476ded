#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <functional>

#include "foundation/records/casehoraire.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/shell/pageargs.h"
#include "mainscreen/tabs/listsearches.h"
#include "mainscreen/tabs/listtabhost.h"

class Form;
class PageRegistry;
class ServiceReply;
class SlideInBar;
struct CalendarDisplay;
struct CalendarState;

// The list tabs of the main screen and what their tiles change: the searches
// and kept lists they share, the waiting-list filter, the deletions, the
// client merge, the order of the services and the configuration pages they
// open. Each reply is read by its body only; a reply that names a failure is
// shown whole, and the list is asked for again so it shows what the service
// holds. A request that fails in transport changes nothing and says why. A
// page closed with "saved" shows "sauvegardé" and reloads what it changed;
// "cancel", no result or any other text changes nothing (the service
// editor's opener asks for its list again whatever the result).
// What it changes beyond its own lists it says by signals the screen wires.
class ListActions : public QObject, private ListTabHost
{
    Q_OBJECT
public:
    // What the list tabs reach outside the screen.
    struct Services {
        Session &session;
        WebService &webService;
        const PageRegistry &pages;
        // The receipt of one appointment; unset, the tabs say it is to come.
        std::function<void(QWidget *context, const CaseHoraire &record, std::function<void()> shown)> envoyerRecu;
    };
    // What they read of the screen and its calendar, as it is when they read it.
    struct Screen {
        // Dialogs, toasts and the requests' lives go with it.
        QWidget &widget;
        // The shown list tab's number: the tab's, or the more menu page's.
        std::function<int()> shownIndex;
        // What the slide-in bars stand over.
        std::function<QWidget *()> barHost;
        // follow runs after every redraw of the screen, while receiver lives.
        std::function<void(QObject *receiver, std::function<void()> follow)> onRedraw;
        const ToiletteurSelection &toiletteurs;
        const CalendarState &calendar;
        const CalendarDisplay &display;
        QLineEdit *depenseStart = nullptr;
        QLineEdit *depenseEnd = nullptr;
    };

    ListActions(Services services, Screen screen);

    // The searches and the lists the tabs keep.
    const ListSearches &state() const { return m_lists; }
    // The body of list tab 1, 2, 3 or of sub-page 6..9; nullptr for others.
    QWidget *tabWidget(int index);

    // The search text of list tab index (1..3, 6..9), as its app bar's field
    // writes it; the shown list asks again with the next redraw.
    void search(int index, const QString &text);
    // The waiting list's count, shown on its badges.
    void showAttenteCount(int count);
    // Asks the shown list tab for its list again.
    void reloadShownList();
    // The add button of list tab index: its page, on a new record.
    void openNew(int index);
    void openParamAppPage();
    // Every groomer of the session, with the settings.
    void openExportPage();

signals:
    // Its state changed: the screen shows it again.
    void changed();
    // The waiting list's groomer filter (the calendar keeps it).
    void attenteFilterChosen(const QString &idToiletteur, const QString &prenom);
    // An entry left the waiting list: its count is asked again.
    void attenteRemoved();
    // The settings were saved: they are loaded again.
    void settingsSaved();
    // The pages the calendar's openers show.
    void clientPageAsked(const ClientPageArgs &args);
    void animalPageAsked(const AnimalPageArgs &args);
    void attentePageAsked(const AttentePageArgs &args);
    void caseHorairePageAsked(const CaseHorairePageArgs &args);

private:
    void post(const QString &script, const Form &form, std::function<void(const ServiceReply &)> done);
    // Posts a deletion; its reply shows whole when it names a failure (by the
    // word the script answers with), else success, which may be "" for none.
    // Then after runs and the list is asked for again.
    void postDeletion(const QString &script, const Form &form, bool (*failed)(const QString &), const QString &success,
                      std::function<void()> after = {});

    void openModeleHorairePage(const ModeleHorairePageArgs &args);
    void openSoinsPage(const SoinsPageArgs &args);
    void openRacePage(const RacePageArgs &args);
    void openDepensePage(const DepensePageArgs &args);
    void deleteAttente(const QString &idAttente);
    void deleteModeleHoraire(const QString &idModeleHoraire);
    void deleteDepense(const QString &idDepense);
    void showFlushbarMergeClient(const ClientInfo &client);
    void dismissFlushbarMergeClient();
    void mergeClients(const QString &idClientToKeep, const QString &idClientToDelete);

    // --- ListTabHost: what the tabs reach ---
    QWidget *hostWidget() override;
    Session &session() override;
    WebService &webService() override;
    void onRedraw(QObject *receiver, std::function<void()> follow) override;
    void redraw() override;
    int shownIndex() const override;
    ListSearches &lists() override { return m_lists; }
    const ToiletteurSelection &toiletteurs() const override;
    QLineEdit *depenseStart() const override;
    QLineEdit *depenseEnd() const override;
    QString mapApp() const override;
    QColor getClientAvatarColor(const QString &actif) const override;
    void openClient(const QString &idClient) override;
    void openAnimal(const QString &idAnimal, const QString &idClient) override;
    void openRace(const QString &idRace) override;
    void openSoins(const QString &idSoins, const QString &codeSoins) override;
    void openAttente(const QString &idAttente, const QString &idCaseHoraire) override;
    void openModeleHoraire(const QString &idModeleHoraire) override;
    void openDepense(const QString &idDepense) override;
    void openCaseHoraire(const QString &idCaseHoraire) override;
    void sendRecu(const CaseHoraire &record) override;
    // "Fusionner" on a client: chooses it, or asks to merge it into the one chosen.
    void mergeClient(const ClientInfo &client) override;
    void filterAttenteList(const QString &idToiletteur) override;
    void confirmDeleteAttente(const QString &idAttente) override;
    void confirmDeleteModeleHoraire(const QString &idModeleHoraire) override;
    void confirmDeleteDepense(const QString &idDepense) override;
    // The end of a drag on the services tab: the position before it and the
    // drop position counted before the removal.
    void moveSoins(int oldIndex, int dropIndex) override;

    Services m_services;
    Screen m_screen;
    ListSearches m_lists;
    QWidget *m_listTabs[10] = {}; // the list tabs by tab (1..3) and sub-page (6..9)
    QPointer<SlideInBar> m_mergeBar;
    bool m_mergeBarShown = false;
};
