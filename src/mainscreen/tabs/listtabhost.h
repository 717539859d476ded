#pragma once

#include <QString>
#include <functional>

class CaseHoraire;
class ClientInfo;
class QColor;
class QLineEdit;
class QObject;
class QWidget;
class Session;
class WebService;
struct ToiletteurSelection;
struct ListSearches;

// What a list tab needs of the screen that shows it: the session and web
// service it asks with, the searches and kept lists it shares with the other
// tabs, and the pages and actions its tiles open. The tabs know nothing else
// of the main screen.
class ListTabHost
{
public:
    virtual ~ListTabHost() = default;

    // Dialogs, menus and toasts open over it.
    virtual QWidget *hostWidget() = 0;
    virtual Session &session() = 0;
    virtual WebService &webService() = 0;
    // follow runs after every redraw of the screen, while receiver lives.
    virtual void onRedraw(QObject *receiver, std::function<void()> follow) = 0;
    virtual void redraw() = 0;
    // The shown list tab's number: 1..3, or the more menu's page 6..9.
    virtual int shownIndex() const = 0;

    // The searches the app bars write and the lists the tabs keep.
    virtual ListSearches &lists() = 0;
    // The waiting list's groomer filter and the groomer shown.
    virtual const ToiletteurSelection &toiletteurs() const = 0;
    // The expenses tab's dates, as its app bar shows them.
    virtual QLineEdit *depenseStart() const = 0;
    virtual QLineEdit *depenseEnd() const = 0;
    // The maps program an address opens in.
    virtual QString mapApp() const = 0;
    virtual QColor getClientAvatarColor(const QString &actif) const = 0;

    // The pages the tiles open, each with what the screen holds beside the id.
    virtual void openClient(const QString &idClient) = 0;
    virtual void openAnimal(const QString &idAnimal, const QString &idClient) = 0;
    virtual void openRace(const QString &idRace) = 0;
    virtual void openSoins(const QString &idSoins, const QString &codeSoins) = 0;
    virtual void openAttente(const QString &idAttente, const QString &idCaseHoraire) = 0;
    virtual void openModeleHoraire(const QString &idModeleHoraire) = 0;
    virtual void openDepense(const QString &idDepense) = 0;
    virtual void openCaseHoraire(const QString &idCaseHoraire) = 0;

    // What the tiles' menus, filters and drags change.
    virtual void sendRecu(const CaseHoraire &record) = 0;
    virtual void mergeClient(const ClientInfo &client) = 0;
    virtual void filterAttenteList(const QString &idToiletteur) = 0;
    virtual void confirmDeleteAttente(const QString &idAttente) = 0;
    virtual void confirmDeleteModeleHoraire(const QString &idModeleHoraire) = 0;
    virtual void confirmDeleteDepense(const QString &idDepense) = 0;
    virtual void moveSoins(int oldIndex, int dropIndex) = 0;
};
