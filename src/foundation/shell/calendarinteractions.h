#pragma once

// Where the main screen and the calendar interactions meet. The main screen
// implements the roles the interactions read and ask of it (host, dates and
// view, groomer and client choice, reloads), hands them over as a
// CalendarScreen with its session, web service, pages and clock, and hands
// taps, long presses and page openings to CalendarInteractions, made by the
// factory in AppContext. Neither screen folder includes the other.

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/records/animalclientinfo.h"
#include "foundation/records/casehoraire.h"
#include "foundation/records/clientinfo.h"
#include "foundation/records/paramappinfo.h"
#include "foundation/records/statutinfo.h"
#include "foundation/shell/maintab.h"
#include "foundation/shell/pageargs.h"
#include "platform/scheduler/schedulecontroller.h"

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

// The screen the interactions open over: dialogs, pages, menus and toasts
// open over widget(), the bars that slide in over barHost().
class CalendarHost
{
public:
    virtual ~CalendarHost() = default;

    virtual QWidget *widget() = 0;
    virtual QWidget *barHost() = 0;
    // The bottom navigation's tab and the more menu's page.
    virtual MainTab currentTab() const = 0;
    virtual SubPage currentSubPage() const = 0;
    // The last press on the calendars, in the window's coordinates: menus open there.
    virtual QPoint tapPosition() const = 0;
    virtual void setBusy(bool busy) = 0;
    // Runs action when the account type may open the clients tab, after the
    // administrator password where it asks for one.
    virtual void runWithAccess(std::function<void()> action) = 0;
    // The list dialog of a group (777) or of a day's cancellations (888).
    virtual void fillListCaseHoraireDialog(const QString &ids, const QString &date, int mode) = 0;
    // The lists the screen loaded that the editors and list tiles are handed:
    // every client, and the statuses that recolour a tile.
    virtual QList<ClientInfo> listClientInfo() const = 0;
    virtual QList<StatutInfo> listStatutInfo() const = 0;
};

// The calendar's dates and view.
class CalendarDates
{
public:
    virtual ~CalendarDates() = default;

    virtual QDateTime selectedDate() const = 0;
    virtual void setSelectedDate(const QDateTime &date) = 0;
    // First date of the loaded history.
    virtual QDateTime dateDebut() const = 0;
    virtual void setDateDebut(const QDateTime &date) = 0;
    // The first day the shown calendar or timeline displays; null when none.
    virtual QDateTime displayDate() const = 0;
    // The days the calendar last reported showing, first to last.
    virtual QList<QDate> visibleDates() const = 0;
    // Moves the calendar (and every groomer column for "Tous") to date.
    virtual void showDateInCalendars(const QDateTime &date) = 0;
    // The view of the tapped calendar; switching sets every shown calendar.
    virtual ScheduleViewKind calendarView() const = 0;
    virtual void switchView(ScheduleViewKind view, const QDateTime &date, bool storePreference) = 0;
    virtual int calendarFontSize() const = 0;
};

// The groomer, the client panel's choice and the waiting list's filter.
class CalendarChoice
{
public:
    virtual ~CalendarChoice() = default;

    // The selected groomer ("1001" all of them).
    virtual QString idToiletteur() const = 0;
    // The groomer column last touched.
    virtual QString idToiletteurColonne() const = 0;
    // Selects the groomer of that name and id (the id tells apart groomers
    // who share a first name) and reloads (nothing while a load runs).
    virtual void selectToiletteur(const QString &name, const QString &id) = 0;
    // Takes the groomer as selected without a reload: a move that follows
    // reloads.
    virtual void setToiletteur(const QString &name, const QString &id) = 0;

    // The client panel's choice and whether it lists availabilities.
    virtual QString chosenIdClient() const = 0;
    virtual QString chosenNomAnimal() const = 0;
    virtual QString chosenCodeSoins() const = 0;
    virtual void setChosenClient(const AnimalClientInfo &client) = 0;
    virtual void setChosenCodeSoins(const QString &code) = 0;
    // The proposals every calendar load shows beside the appointments.
    virtual void setAvailabilities(const QList<CaseHoraire> &availabilities) = 0;
    virtual bool showsAvailabilities() const = 0;
    // Whether an availability is one of the client panel's proposals (never
    // saved), and drops it from them.
    virtual bool isProposedAvailability(const CaseHoraire &record) const = 0;
    virtual void dropProposedAvailability(const CaseHoraire &record) = 0;
    // Forgets the client panel's client and its availabilities (the service
    // code stays) and reloads.
    virtual void dismissClientPanel() = 0;

    // The waiting list's groomer filter, shared with its tab, and the count
    // the badges show.
    virtual QString attenteFilterId() const = 0;
    virtual QString attenteFilterName() const = 0;
    virtual void setAttenteFilter(const QString &id, const QString &name) = 0;
    virtual void setAttenteCount(int count) = 0;
};

// Refreshes; none waits for its load.
class CalendarReloads
{
public:
    virtual ~CalendarReloads() = default;

    virtual void reloadCalendar() = 0;
    virtual void reloadPension() = 0;
    // The three-phase load from a date text.
    virtual void loadHistory(const QString &fromDate) = 0;
    virtual void refreshAttenteListCount() = 0;
    // Asks the shown list tab again.
    virtual void reloadShownList() = 0;
};

// What the main screen hands the interactions: what they post and open pages
// through and read the time from, and its roles.
struct CalendarScreen {
    Session &session;
    WebService &webService;
    const PageRegistry &pages;
    const ScreenClock &clock;
    CalendarHost &host;
    CalendarDates &dates;
    CalendarChoice &choice;
    CalendarReloads &reloads;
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
    // The next tap on an entry counts as a first one.
    virtual void forgetLastTap() = 0;

    virtual void openCaseHorairePage(const CaseHorairePageArgs &args) = 0;
    virtual void openCaseNaPage(const CaseNaPageArgs &args) = 0;
    virtual void openClientPage(const ClientPageArgs &args) = 0;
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

using InteractionsFactory = std::function<std::unique_ptr<CalendarInteractions>(const CalendarScreen &screen)>;
