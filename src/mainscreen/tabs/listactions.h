#pragma once

#include "foundation/records/casehoraire.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/shell/pageargs.h"
#include "mainscreen/tabs/listsearches.h"
#include "mainscreen/tabs/listtabhost.h"

#include <QColor>
#include <QObject>
#include <QPointer>

class Form;
class MainCalendar;
class ServiceReply;
class SlideInBar;

// The list tabs of the main screen and what their tiles change: the searches
// and kept lists they share, the waiting-list filter, the deletions, the
// client merge, the order of the services and the configuration pages they
// open. Each reply is read by its body only; a reply that names a failure is
// shown whole, and the list is asked for again so it shows what the service
// holds. A request that fails in transport changes nothing and says why. A
// page closed with "saved" shows "sauvegardé" and reloads what it changed;
// "cancel", no result or any other text changes nothing (the service
// editor's opener asks for its list again whatever the result).
class ListActions : public QObject, public ListTabHost
{
    Q_OBJECT
public:
    explicit ListActions(MainCalendar &screen);

    const ListSearches &lists() const { return m_lists; }
    // The search text of list tab index (1..3, 6..9), as its app bar's field
    // writes it; the shown list asks again with the next redraw().
    void setListSearch(int index, const QString &text);
    void setShowInactiveClients(bool shown) { m_lists.afficherClientsInactifs = shown; }
    void setAttenteCount(int count) { m_lists.nbListeAttente = count; }

    // The body of list tab 1, 2, 3 or of sub-page 6..9; nullptr for others.
    QWidget *tabWidget(int index);
    // Asks the shown list tab for its list again.
    void reloadShownList();

    void openParamAppPage();
    void openModeleHorairePage(const ModeleHorairePageArgs &args);
    void openSoinsPage(const SoinsPageArgs &args);
    void openRacePage(const RacePageArgs &args);
    void openDepensePage(const DepensePageArgs &args);
    // Every groomer of the session, with the settings.
    void openExportPage();
    void envoyerRecu(const CaseHoraire &record);

    void onSelectAttenteToiletteurFilter(const QString &idToiletteur);
    void deleteAttenteConfirm(const QString &idAttente);
    void deleteAttente(const QString &idAttente);
    void onClickDeleteModeleHoraire(const QString &idModeleHoraire);
    void deleteModeleHoraire(const QString &idModeleHoraire);
    void deleteDepenseConfirm(const QString &idDepense);
    void deleteDepense(const QString &idDepense);

    // "Fusionner" on a client: chooses it, or asks to merge it into the one chosen.
    void onMergeClient(const ClientInfo &client);
    void showFlushbarMergeClient(const ClientInfo &client);
    void dismissFlushbarMergeClient();
    void mergeClient(const QString &idClientToKeep, const QString &idClientToDelete);
    // The end of a drag on the services tab: the position before it and the
    // drop position counted before the removal.
    void updateSoinsOrdre(int oldIndex, int dropIndex);

    // --- ListTabHost ---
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
    void mergeClient(const ClientInfo &client) override { onMergeClient(client); }
    void filterAttenteList(const QString &idToiletteur) override { onSelectAttenteToiletteurFilter(idToiletteur); }
    void confirmDeleteAttente(const QString &idAttente) override { deleteAttenteConfirm(idAttente); }
    void confirmDeleteModeleHoraire(const QString &id) override { onClickDeleteModeleHoraire(id); }
    void confirmDeleteDepense(const QString &idDepense) override { deleteDepenseConfirm(idDepense); }
    void moveSoins(int oldIndex, int dropIndex) override { updateSoinsOrdre(oldIndex, dropIndex); }

private:
    void post(const QString &script, const Form &form, std::function<void(const ServiceReply &)> done);
    // Posts a deletion; its reply shows whole when it names a failure (by the
    // word the script answers with), else success, which may be "" for none.
    // Then after runs and the list is asked for again.
    void postDeletion(const QString &script, const Form &form, bool (*failed)(const QString &), const QString &success,
                      std::function<void()> after = {});

    MainCalendar &m_screen;
    ListSearches m_lists;
    QWidget *m_listTabs[10] = {}; // the list tabs by tab (1..3) and sub-page (6..9)
    QPointer<SlideInBar> m_mergeBar;
    bool m_mergeBarShown = false;
};
