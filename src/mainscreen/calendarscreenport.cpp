/*
 * Lets the calendar's dialogs and actions read and change the main screen through one narrow
 * object. Most methods forward a single call: reads come from the calendar's or the lists' current
 * state, and changes go through the calendar's own methods, never by writing to that state here.
 * The port keeps no copy, so each read gives the value of that moment. A few methods do more: they
 * move several calendars together, choose which controller answers, or edit the proposed
 * availabilities and then reload.
 */
#include "mainscreen/calendarscreenport.h"

#include "foundation/text/fixedwords.h"
#include "mainscreen/calendar/calendarloads.h"
#include "mainscreen/maincalendar.h"
#include "mainscreen/pension/pensionloads.h"
#include "mainscreen/startup/startupflow.h"
#include "mainscreen/tabs/listactions.h"

// The port passes itself for the last four members. The web service and the clock are dereferenced
// here, so both must be set before this is called.
CalendarScreen CalendarScreenPort::screen()
{
    return {m.session(), *m.app().webService, m.app().pages, *m.app().clock, *this, *this, *this, *this};
}

QWidget *CalendarScreenPort::widget()
{
    return &m;
}

// Falls back to the main screen itself, so the caller always gets a widget to put a bar on.
QWidget *CalendarScreenPort::barHost()
{
    return m.barHost() ? m.barHost() : &m;
}

MainTab CalendarScreenPort::currentTab() const
{
    return m.selectedTab();
}

SubPage CalendarScreenPort::currentSubPage() const
{
    return m.selectedSubPage();
}

QString CalendarScreenPort::idToiletteur() const
{
    return m.calendar().state().toiletteurs.idToiletteur;
}

QString CalendarScreenPort::idToiletteurColonne() const
{
    return m.calendar().state().toiletteurs.idToiletteurColonne;
}

QDateTime CalendarScreenPort::selectedDate() const
{
    return m.calendar().state().selectedDate;
}

void CalendarScreenPort::setSelectedDate(const QDateTime &date)
{
    m.calendar().selectDate(date);
}

QDateTime CalendarScreenPort::dateDebut() const
{
    return m.calendar().state().dateDebut;
}

void CalendarScreenPort::setDateDebut(const QDateTime &date)
{
    m.calendar().startRangeAt(date);
}

QString CalendarScreenPort::chosenIdClient() const
{
    return m.calendar().state().selectedAnimalClientInfo.idClient();
}

QString CalendarScreenPort::chosenNomAnimal() const
{
    return m.calendar().state().selectedAnimalClientInfo.nomAnimal();
}

QString CalendarScreenPort::chosenCodeSoins() const
{
    return m.calendar().state().codeSoins;
}

void CalendarScreenPort::setChosenClient(const AnimalClientInfo &client)
{
    m.calendar().chooseClient(client);
}

void CalendarScreenPort::setChosenCodeSoins(const QString &code)
{
    m.calendar().chooseSoins(code);
}

void CalendarScreenPort::setAvailabilities(const QList<CaseHoraire> &availabilities)
{
    m.calendar().showAvailabilities(availabilities);
}

bool CalendarScreenPort::showsAvailabilities() const
{
    return !m.calendar().state().listDispo.isEmpty();
}

QList<ClientInfo> CalendarScreenPort::listClientInfo() const
{
    return m.listActions().state().listClientInfo;
}

// The fraction is cut off, not rounded: 13.5 gives 13.
int CalendarScreenPort::calendarFontSize() const
{
    return int(m.calendar().state().display.fontSize);
}

QPoint CalendarScreenPort::tapPosition() const
{
    return m.calendar().state().tapPosition;
}

// An invalid date-time means there is no main controller yet; callers have to check for it.
QDateTime CalendarScreenPort::displayDate() const
{
    return m.mainController() ? m.mainController()->displayDate() : QDateTime();
}

QList<StatutInfo> CalendarScreenPort::listStatutInfo() const
{
    return m.calendar().state().listStatut;
}

// Empty until the calendar has reported its visible dates for the first time.
QList<QDate> CalendarScreenPort::visibleDates() const
{
    return m.calendar().state().lastViewChange.value_or(QList<QDate>());
}

void CalendarScreenPort::selectToiletteur(const QString &name, const QString &id)
{
    m.calendar().onSelectToiletteuseWithId(name, id);
}

void CalendarScreenPort::setToiletteur(const QString &name, const QString &id)
{
    m.calendar().pickToiletteur(name, id);
}

// Capped at the number of groomers in the session; with fewer controllers than groomers, the list
// is simply shorter.
QList<ScheduleController *> CalendarScreenPort::toiletteurCalendars() const
{
    return m.calendar().toiletteurControllers().mid(0, m.session().toiletteurs().size());
}

// The date is selected and the main calendar moved in every case. The groomers' own calendars
// follow only while "Tous" is chosen and the boarding tab is not shown.
void CalendarScreenPort::showDateInCalendars(const QDateTime &date)
{
    m.calendar().selectDate(date);
    if (m.mainController())
        m.mainController()->setDisplayDate(date);
    if (m.calendar().state().toiletteurs.idToiletteur != FixedWords::idTous() || m.selectedTab() == MainTab::Pension)
        return;
    for (ScheduleController *c : toiletteurCalendars()) {
        c->setDisplayDate(date);
        c->setSelectedDate(date);
    }
}

QString CalendarScreenPort::attenteFilterId() const
{
    return m.calendar().state().toiletteurs.idToiletteurAttente;
}

QString CalendarScreenPort::attenteFilterName() const
{
    return m.calendar().state().toiletteurs.nomToiletteurAttente;
}

void CalendarScreenPort::setAttenteFilter(const QString &id, const QString &name)
{
    m.calendar().chooseAttenteFilter(id, name);
}

void CalendarScreenPort::setAttenteCount(int count)
{
    m.listActions().showAttenteCount(count);
}

// While "Tous" is shown the first groomer's controller answers for all columns, whichever was
// touched. Otherwise it is the main controller, which may be null.
ScheduleController *CalendarScreenPort::tapped() const
{
    if (m.calendar().state().toiletteurs.nomToiletteur == FixedWords::tous() &&
        !m.calendar().toiletteurControllers().isEmpty())
        return m.calendar().toiletteurControllers().first();
    return m.mainController();
}

// Without a controller the view kept in the display settings is given.
ScheduleViewKind CalendarScreenPort::calendarView() const
{
    ScheduleController *c = tapped();
    return c ? c->view() : m.calendar().state().display.calendarView;
}

void CalendarScreenPort::switchView(ScheduleViewKind view, const QDateTime &date, bool storePreference)
{
    m.calendar().switchView(view, date, storePreference);
}

void CalendarScreenPort::reloadCalendar()
{
    m.calendar().reloadCalendar();
}

void CalendarScreenPort::reloadPension()
{
    m.reloadPension();
}

// The history is loaded for the groomer selected at the time of the call.
void CalendarScreenPort::loadHistory(const QString &fromDate)
{
    m.calendar().loadHistory(fromDate, m.calendar().state().toiletteurs.idToiletteur);
}

void CalendarScreenPort::refreshAttenteListCount()
{
    m.startup().reloadAttenteCount();
}

void CalendarScreenPort::reloadShownList()
{
    m.listActions().reloadShownList();
}

// Availabilities and client are cleared before the reload, so the calendar is not filled again
// with the slots of the closed panel.
void CalendarScreenPort::dismissClientPanel()
{
    m.calendar().showAvailabilities({});
    m.calendar().chooseClient(AnimalClientInfo());
    m.calendar().reloadCalendar();
}

void CalendarScreenPort::setBusy(bool busy)
{
    busy ? m.calendar().startLoading() : m.calendar().stopLoading();
}

void CalendarScreenPort::fillListCaseHoraireDialog(const QString &ids, const QString &date, int mode)
{
    m.fillListCaseHoraireDialog(ids, date, mode);
}

void CalendarScreenPort::runWithAccess(std::function<void()> action)
{
    m.runWithAccess(std::move(action));
}

// Index of the first proposed slot equal to the record in id, groomer, day and start time, or -1.
// All four must agree: proposals for one groomer on one day at 9:00 and 10:00 are different ones.
qsizetype CalendarScreenPort::proposal(const CaseHoraire &record) const
{
    const QList<CaseHoraire> &shown = m.calendar().state().listDispo;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const CaseHoraire &a = shown.at(i);
        if (a.idCaseHoraire() == record.idCaseHoraire() && a.idToiletteur() == record.idToiletteur() &&
            a.dateJour() == record.dateJour() && a.hreDebut() == record.hreDebut())
            return i;
    }
    return -1;
}

bool CalendarScreenPort::isProposedAvailability(const CaseHoraire &record) const
{
    return proposal(record) >= 0;
}

// Does nothing, not even a reload, when the record is not among the proposals.
void CalendarScreenPort::dropProposedAvailability(const CaseHoraire &record)
{
    const qsizetype at = proposal(record);
    if (at < 0)
        return;
    // A copy is edited because the state is read-only here; the calendar takes the shortened list
    // before it reloads. If several proposals match, only the first goes.
    QList<CaseHoraire> shown = m.calendar().state().listDispo;
    shown.removeAt(at);
    m.calendar().showAvailabilities(shown);
    m.calendar().reloadCalendar();
}
