#include "mainscreen/calendarscreenport.h"

#include "foundation/settings/mainpreferences.h"
#include "foundation/settings/preferences.h"
#include "foundation/text/fixedwords.h"
#include "mainscreen/maincalendar.h"

QWidget *CalendarScreenPort::widget()
{
    return &m;
}

Session &CalendarScreenPort::session()
{
    return m.session();
}

WebService &CalendarScreenPort::webService()
{
    return *m.app().webService;
}

const PageRegistry &CalendarScreenPort::pages()
{
    return m.app().pages;
}

const ScreenClock &CalendarScreenPort::clock()
{
    return *m.app().clock;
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
    return m.groomers().idToiletteur;
}

QString CalendarScreenPort::nomToiletteur() const
{
    return m.groomers().nomToiletteur;
}

QString CalendarScreenPort::idToiletteurColonne() const
{
    return m.groomers().idToiletteurColonne;
}

QDateTime CalendarScreenPort::selectedDate() const
{
    return m.calendarState().selectedDate;
}

void CalendarScreenPort::setSelectedDate(const QDateTime &date)
{
    m.setSelectedDate(date);
}

QDateTime CalendarScreenPort::dateDebut() const
{
    return m.calendarState().dateDebut;
}

void CalendarScreenPort::setDateDebut(const QDateTime &date)
{
    m.setDateDebut(date);
}

QString CalendarScreenPort::chosenIdClient() const
{
    return m.calendarState().selectedAnimalClientInfo.idClient;
}

QString CalendarScreenPort::chosenNomAnimal() const
{
    return m.calendarState().selectedAnimalClientInfo.nomAnimal;
}

QString CalendarScreenPort::chosenCodeSoins() const
{
    return m.calendarState().codeSoins;
}

AnimalClientInfo CalendarScreenPort::chosenClient() const
{
    return m.calendarState().selectedAnimalClientInfo;
}

void CalendarScreenPort::setChosenClient(const AnimalClientInfo &client)
{
    m.setChosenClient(client);
}

void CalendarScreenPort::setChosenCodeSoins(const QString &code)
{
    m.setCodeSoins(code);
}

void CalendarScreenPort::setAvailabilities(const QList<CaseHoraire> &availabilities)
{
    m.setAvailabilities(availabilities);
}

bool CalendarScreenPort::showsAvailabilities() const
{
    return !m.calendarState().listDispo.isEmpty();
}

QList<ClientInfo> CalendarScreenPort::listClientInfo() const
{
    return m.lists().listClientInfo;
}

int CalendarScreenPort::calendarFontSize() const
{
    return int(m.display().fontSize);
}

QPoint CalendarScreenPort::tapPosition() const
{
    return m.calendarState().tapPosition;
}

QDateTime CalendarScreenPort::displayDate() const
{
    return m.mainController() ? m.mainController()->displayDate() : QDateTime();
}

QList<StatutInfo> CalendarScreenPort::listStatutInfo() const
{
    return m.calendarState().listStatut;
}

QList<QDate> CalendarScreenPort::visibleDates() const
{
    return m.calendarState().lastViewChange.value_or(QList<QDate>());
}

void CalendarScreenPort::selectGroomer(const QString &name, const QString &id)
{
    m.onSelectToiletteuseWithId(name, id);
}

void CalendarScreenPort::setGroomer(const QString &name, const QString &id)
{
    m.setGroomer(name, id);
}

QList<ScheduleController *> CalendarScreenPort::groomerCalendars() const
{
    const qsizetype groomers = m.session().listToiletteur().size() - 1;
    return m.groomerControllers().mid(0, std::max<qsizetype>(groomers, 0));
}

void CalendarScreenPort::showDateInCalendars(const QDateTime &date)
{
    m.setSelectedDate(date);
    if (m.mainController())
        m.mainController()->setDisplayDate(date);
    if (m.groomers().idToiletteur != FixedWords::idTous() || m.selectedTab() == MainTab::Pension)
        return;
    for (ScheduleController *c : groomerCalendars()) {
        c->setDisplayDate(date);
        c->setSelectedDate(date);
    }
}

QString CalendarScreenPort::waitingFilterId() const
{
    return m.groomers().idToiletteurAttente;
}

QString CalendarScreenPort::waitingFilterName() const
{
    return m.groomers().nomToiletteurAttente;
}

void CalendarScreenPort::setWaitingFilter(const QString &id, const QString &name)
{
    m.setWaitingFilter(id, name);
}

void CalendarScreenPort::setWaitingCount(int count)
{
    m.setWaitingCount(count);
    m.redraw();
}

ScheduleController *CalendarScreenPort::tapped() const
{
    if (m.groomers().nomToiletteur == FixedWords::tous() && !m.groomerControllers().isEmpty())
        return m.groomerControllers().first();
    return m.mainController();
}

ScheduleViewKind CalendarScreenPort::calendarView() const
{
    ScheduleController *c = tapped();
    return c ? c->view() : m.display().calendarView;
}

void CalendarScreenPort::switchView(ScheduleViewKind view, const QDateTime &date, bool storePreference)
{
    CalendarDisplay display = m.display();
    display.calendarView = view;
    m.setDisplay(display);
    m.setSelectedDate(date);
    QList<ScheduleController *> shown;
    if (m.groomers().nomToiletteur == FixedWords::tous())
        shown = groomerCalendars();
    else if (ScheduleController *c = tapped())
        shown.append(c);
    for (ScheduleController *c : std::as_const(shown)) {
        c->setView(view);
        c->setDisplayDate(date);
        if (!storePreference)
            c->setSelectedDate(date);
    }
    if (storePreference)
        MainPrefs::lastCalendarView.write(Preferences::shared(), MainCalendar::calendarViewName(view));
    m.redraw();
    m.reloadCalendar();
}

void CalendarScreenPort::reloadCalendar()
{
    m.reloadCalendar();
}

void CalendarScreenPort::reloadPension()
{
    m.reloadPension();
}

void CalendarScreenPort::loadHistory(const QString &fromDate)
{
    m.getData_fillCaseHoraire(fromDate, m.groomers().idToiletteur);
}

void CalendarScreenPort::refreshWaitingListCount()
{
    m.getNbListeAttente();
}

void CalendarScreenPort::reloadShownList()
{
    m.reloadShownList();
}

void CalendarScreenPort::dismissClientPanel()
{
    m.setAvailabilities({});
    m.setChosenClient(AnimalClientInfo());
    m.reloadCalendar();
}

void CalendarScreenPort::setBusy(bool busy)
{
    busy ? m.startLoading() : m.stopLoading();
}

void CalendarScreenPort::fillListCaseHoraireDialog(const QString &ids, const QString &date, int mode)
{
    m.fillListCaseHoraireDialog(ids, date, mode);
}

void CalendarScreenPort::runWithAccess(std::function<void()> action)
{
    m.runWithAccess(std::move(action));
}

qsizetype CalendarScreenPort::proposal(const CaseHoraire &record) const
{
    const QList<CaseHoraire> &shown = m.calendarState().listDispo;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const CaseHoraire &a = shown.at(i);
        if (a.idCaseHoraire == record.idCaseHoraire && a.idToiletteur == record.idToiletteur &&
            a.dateJour == record.dateJour && a.hreDebut == record.hreDebut)
            return i;
    }
    return -1;
}

bool CalendarScreenPort::isProposedAvailability(const CaseHoraire &record) const
{
    return proposal(record) >= 0;
}

void CalendarScreenPort::dropProposedAvailability(const CaseHoraire &record)
{
    const qsizetype at = proposal(record);
    if (at < 0)
        return;
    QList<CaseHoraire> shown = m.calendarState().listDispo;
    shown.removeAt(at);
    m.setAvailabilities(shown);
    m.reloadCalendar();
}
