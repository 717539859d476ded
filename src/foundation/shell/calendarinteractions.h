#pragma once

// Where the main screen and the calendar interactions meet. The main screen
// implements CalendarScreen (what the interactions read and ask of it) and
// hands taps, long presses and page openings to CalendarInteractions, made by
// the factory in AppContext. Neither screen folder includes the other.

#include "foundation/records/animalclientinfo.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/records/statutinfo.h"
#include "foundation/shell/maintab.h"
#include "foundation/shell/pageargs.h"
#include "platform/scheduler/schedulecontroller.h"

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Session;
class WebService;
class PageRegistry;
class ScreenClock;
class SystemServices;
class QWidget;

// A tap or long press on a calendar or the boarding timeline.
struct CalendarTouch {
    QDateTime date;                     // null where the pointer is on no time
    bool onEntry = false;               // the target is an entry
    QList<CalendarCaseHoraire> entries; // the entries under the pointer
    QPoint globalPos;
};

class CalendarScreen
{
public:
    virtual ~CalendarScreen() = default;

    // Dialogs, pages, menus and toasts open over it.
    virtual QWidget *widget() = 0;
    // The bars that slide in stand over it.
    virtual QWidget *barHost() = 0;
    virtual Session &session() = 0;
    virtual WebService &webService() = 0;
    virtual const PageRegistry &pages() = 0;
    virtual const ScreenClock &clock() = 0;

    // The bottom navigation's tab and the more menu's page.
    virtual MainTab currentTab() const = 0;
    virtual SubPage currentSubPage() const = 0;

    // The selected groomer ("1001" all of them) and its name ("Tous").
    virtual QString idToiletteur() const = 0;
    virtual QString nomToiletteur() const = 0;
    // The groomer column last touched.
    virtual QString idToiletteurColonne() const = 0;
    virtual QDateTime selectedDate() const = 0;
    virtual void setSelectedDate(const QDateTime &date) = 0;
    // First date of the loaded history.
    virtual QDateTime dateDebut() const = 0;
    virtual void setDateDebut(const QDateTime &date) = 0;

    // The client panel's choice and whether it lists availabilities.
    virtual QString chosenIdClient() const = 0;
    virtual AnimalClientInfo chosenClient() const = 0;
    virtual void setChosenClient(const AnimalClientInfo &client) = 0;
    virtual void setChosenCodeSoins(const QString &code) = 0;
    // The proposals every calendar load shows beside the appointments.
    virtual void setAvailabilities(const QList<CaseHoraire> &availabilities) = 0;
    virtual QString chosenNomAnimal() const = 0;
    virtual QString chosenCodeSoins() const = 0;
    virtual bool showsAvailabilities() const = 0;
    virtual QList<ClientInfo> listClientInfo() const = 0;

    // The view of the tapped calendar; switching sets every shown calendar.
    virtual ScheduleViewKind calendarView() const = 0;
    virtual void switchView(ScheduleViewKind view, const QDateTime &date, bool storePreference) = 0;
    virtual int calendarFontSize() const = 0;
    // The first day the shown calendar or timeline displays; null when none.
    virtual QDateTime displayDate() const { return QDateTime(); }
    // The statuses loaded at start, which recolour a list tile.
    virtual QList<StatutInfo> listStatutInfo() const { return {}; }
    // The last press on the calendars, in the window's coordinates: menus open there.
    virtual QPoint tapPosition() const = 0;
    // The days the calendar last reported showing, first to last.
    virtual QList<QDate> visibleDates() const = 0;

    // Selects the groomer of that name and id (the id tells apart groomers
    // who share a first name) and reloads (nothing while a load runs).
    virtual void selectToiletteur(const QString &name, const QString &id) = 0;
    // Takes the groomer as selected without a reload: a move that follows
    // reloads.
    virtual void setToiletteur(const QString &name, const QString &id) = 0;
    // Moves the calendar (and every groomer column for "Tous") to date.
    virtual void showDateInCalendars(const QDateTime &date) = 0;

    // The waiting list's groomer filter, shared with its tab, and the count
    // the badges show.
    virtual QString attenteFilterId() const = 0;
    virtual QString attenteFilterName() const = 0;
    virtual void setAttenteFilter(const QString &id, const QString &name) = 0;
    virtual void setAttenteCount(int count) = 0;

    // Refreshes; none waits for its load.
    virtual void reloadCalendar() = 0;
    virtual void reloadPension() = 0;
    // The three-phase load from a date text.
    virtual void loadHistory(const QString &fromDate) = 0;
    virtual void refreshAttenteListCount() = 0;
    // Asks the shown list tab again.
    virtual void reloadShownList() = 0;
    // Forgets the client panel's client and its availabilities (the service
    // code stays) and reloads.
    virtual void dismissClientPanel() = 0;
    virtual void setBusy(bool busy) = 0;
    // The list dialog of a group (777) or of a day's cancellations (888).
    virtual void fillListCaseHoraireDialog(const QString &ids, const QString &date, int mode) = 0;
    // Runs action when the account type may open the clients tab, after the
    // administrator password where it asks for one.
    virtual void runWithAccess(std::function<void()> action) = 0;
    // Whether an availability is one of the client panel's proposals (never
    // saved), and drops it from them.
    virtual bool isProposedAvailability(const CaseHoraire &record) const = 0;
    virtual void dropProposedAvailability(const CaseHoraire &record) = 0;
};

// What the main screen calls of the interactions.
class CalendarInteractions
{
public:
    virtual ~CalendarInteractions() = default;

    // The caller has stored toiletteurId as the touched column.
    virtual void onTap(const CalendarTouch &touch, const QString &toiletteurId) = 0;
    virtual void onLongPress(const CalendarTouch &touch, const QString &toiletteurId) = 0;
    virtual void dismissInfoPanel() = 0;

    virtual void openCaseHorairePage(const CaseHorairePageArgs &args) = 0;
    virtual void openCaseNaPage(const CaseNaPageArgs &args) = 0;
    virtual void openClientPage(const QString &idClient, const ParamAppInfo &params) = 0;
    virtual void openAnimalPage(const AnimalPageArgs &args) = 0;
    virtual void openAttentePage(const AttentePageArgs &args) = 0;
    // The groomers and the one preselected follow the tab and the column.
    virtual void openHorairePage(const QDateTime &date) = 0;

    // The slot clipboard: what the entry menus copy (mode 21 a cut) and paste.
    virtual void copyToClipboard(const CalendarCaseHoraire &entry, int mode, const QString &row) = 0;
    virtual void pasteAt(const QDateTime &when, const QString &toiletteurId) = 0;

    // Loads the slots of ids and shows them in the list dialog: 777 a group,
    // 888 a day's cancellations, 734 the boarding cancellations; date goes
    // under the title.
    virtual void fillListCaseHoraireDialog(const QString &ids, const QString &date, int mode) = 0;

    // The client selection dialog, whose choice opens the client panel.
    virtual void openListClientPage() = 0;
};

using InteractionsFactory = std::function<std::unique_ptr<CalendarInteractions>(CalendarScreen &screen)>;
