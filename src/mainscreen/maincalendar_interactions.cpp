// The main screen as the calendar interactions see it, and what it hands
// them: taps, long presses, the information panel and the page openers.

#include "mainscreen/maincalendar.h"

#include "foundation/settings/mainpreferences.h"
#include "foundation/settings/preferences.h"
#include "foundation/text/fixedwords.h"

class MainCalendar::Screen : public CalendarScreen
{
public:
    explicit Screen(MainCalendar *m) : m(m) {}

    QWidget *widget() override { return m; }
    Session &session() override { return m->session(); }
    WebService &webService() override { return *m->app().webService; }
    const PageRegistry &pages() override { return m->app().pages; }
    const ScreenClock &clock() override { return *m->app().clock; }
    int currentTab() const override { return int(m->selectedTab()); }
    int currentSubPage() const override { return int(m->selectedSubPage()); }
    QString idToiletteur() const override { return m->m_groomers.idToiletteur; }
    QString nomToiletteur() const override { return m->m_groomers.nomToiletteur; }
    QString idToiletteurColonne() const override { return m->m_groomers.idToiletteurColonne; }
    QDateTime selectedDate() const override { return m->m_calendar.selectedDate; }
    void setSelectedDate(const QDateTime &date) override { m->m_calendar.selectedDate = date; }
    QDateTime dateDebut() const override { return m->m_calendar.dateDebut; }
    void setDateDebut(const QDateTime &date) override { m->m_calendar.dateDebut = date; }
    QString chosenIdClient() const override { return m->m_calendar.selectedAnimalClientInfo.idClient; }
    QString chosenNomAnimal() const override { return m->m_calendar.selectedAnimalClientInfo.nomAnimal; }
    QString chosenCodeSoins() const override { return m->m_calendar.codeSoins; }
    AnimalClientInfo chosenClient() const override { return m->m_calendar.selectedAnimalClientInfo; }
    void setChosenClient(const AnimalClientInfo &client) override { m->m_calendar.selectedAnimalClientInfo = client; }
    void setChosenCodeSoins(const QString &code) override { m->m_calendar.codeSoins = code; }
    void setAvailabilities(const QList<CaseHoraire> &availabilities) override
    {
        m->m_calendar.listDispo = availabilities;
    }
    bool showsAvailabilities() const override { return !m->m_calendar.listDispo.isEmpty(); }
    QList<ClientInfo> listClientInfo() const override { return m->m_lists.listClientInfo; }
    int calendarFontSize() const override { return int(m->m_display.fontSize); }
    QPoint tapPosition() const override { return m->m_calendar.tapPosition; }
    QDateTime displayDate() const override
    {
        return m->m_mainController ? m->m_mainController->displayDate() : QDateTime();
    }
    QList<StatutInfo> listStatutInfo() const override { return m->m_calendar.listStatut; }
    QList<QDate> visibleDates() const override { return m->m_calendar.lastViewChange.value_or(QList<QDate>()); }

    void selectGroomer(const QString &name) override { m->onSelectToiletteuse(name); }
    void setGroomer(const QString &name, const QString &id) override
    {
        m->m_groomers.nomToiletteur = name;
        m->m_groomers.idToiletteur = id;
    }
    void showDateInCalendars(const QDateTime &date) override
    {
        m->m_calendar.selectedDate = date;
        if (m->m_mainController)
            m->m_mainController->setDisplayDate(date);
        if (m->m_groomers.idToiletteur != FixedWords::idTous() || m->m_tab == MainTab::Pension)
            return;
        const qsizetype groomers = m->session().listToiletteur().size() - 1;
        for (ScheduleController *c : m->m_listControllerToiletteur.mid(0, std::max<qsizetype>(groomers, 0))) {
            c->setDisplayDate(date);
            c->setSelectedDate(date);
        }
    }

    QString waitingFilterId() const override { return m->m_groomers.idToiletteurAttente; }
    QString waitingFilterName() const override { return m->m_groomers.nomToiletteurAttente; }
    void setWaitingFilter(const QString &id, const QString &name) override
    {
        m->m_groomers.idToiletteurAttente = id;
        m->m_groomers.nomToiletteurAttente = name;
    }
    void setWaitingCount(int count) override
    {
        m->setWaitingCount(count);
        m->redraw();
    }

    // The tapped calendar: the first groomer's while "Tous" is selected.
    ScheduleController *tapped() const
    {
        if (m->m_groomers.nomToiletteur == FixedWords::tous() && !m->m_listControllerToiletteur.isEmpty())
            return m->m_listControllerToiletteur.first();
        return m->m_mainController;
    }
    ScheduleViewKind calendarView() const override
    {
        ScheduleController *c = tapped();
        return c ? c->view() : m->m_display.calendarView;
    }
    void switchView(ScheduleViewKind view, const QDateTime &date, bool storePreference) override
    {
        m->m_display.calendarView = view;
        m->m_calendar.selectedDate = date;
        QList<ScheduleController *> shown;
        if (m->m_groomers.nomToiletteur == FixedWords::tous()) {
            const qsizetype groomers = m->session().listToiletteur().size() - 1;
            shown = m->m_listControllerToiletteur.mid(0, std::max<qsizetype>(groomers, 0));
        } else if (ScheduleController *c = tapped()) {
            shown.append(c);
        }
        for (ScheduleController *c : std::as_const(shown)) {
            c->setView(view);
            c->setDisplayDate(date);
            if (!storePreference)
                c->setSelectedDate(date);
        }
        if (storePreference)
            MainPrefs::lastCalendarView.write(Preferences::shared(), calendarViewName(view));
        m->redraw();
        m->reloadCalendar();
    }

    void reloadCalendar() override { m->reloadCalendar(); }
    void reloadPension() override { m->reloadPension(); }
    void loadHistory(const QString &fromDate) override
    {
        m->getData_fillCaseHoraire(fromDate, m->m_groomers.idToiletteur);
    }
    void refreshWaitingListCount() override { m->getNbListeAttente(); }
    void reloadShownList() override { m->reloadShownList(); }
    void dismissClientPanel() override
    {
        m->m_calendar.listDispo.clear();
        m->m_calendar.selectedAnimalClientInfo = AnimalClientInfo();
        m->reloadCalendar();
    }
    void setBusy(bool busy) override { busy ? m->startLoading() : m->stopLoading(); }
    void fillListCaseHoraireDialog(const QString &ids, const QString &date, int mode) override
    {
        m->fillListCaseHoraireDialog(ids, date, mode);
    }
    void runWithAccess(std::function<void()> action) override { m->runWithAccess(std::move(action)); }
    bool isProposedAvailability(const CaseHoraire &record) const override { return proposal(record) >= 0; }
    void dropProposedAvailability(const CaseHoraire &record) override
    {
        const qsizetype at = proposal(record);
        if (at < 0)
            return;
        m->m_calendar.listDispo.removeAt(at);
        m->reloadCalendar();
    }

private:
    // The proposal of the client panel that the record is, -1 when none.
    qsizetype proposal(const CaseHoraire &record) const
    {
        const QList<CaseHoraire> &shown = m->m_calendar.listDispo;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const CaseHoraire &a = shown.at(i);
            if (a.idCaseHoraire == record.idCaseHoraire && a.idToiletteur == record.idToiletteur &&
                a.dateJour == record.dateJour && a.hreDebut == record.hreDebut)
                return i;
        }
        return -1;
    }

    MainCalendar *m;
};

namespace
{

CalendarTouch touchOf(const CalendarTapDetails &details)
{
    return {details.date, details.targetElement == ScheduleHit::Element::Appointment, details.appointments,
            details.globalPos};
}

} // namespace

void MainCalendar::makeInteractions()
{
    if (!m_app.makeInteractions)
        return;
    m_screenPort = std::make_unique<Screen>(this);
    m_interactions = m_app.makeInteractions(*m_screenPort);
}

void MainCalendar::onTapCalendar(const CalendarTapDetails &details, const QString &idToiletteur)
{
    emit calendarTapped(details, idToiletteur);
    if (m_interactions)
        m_interactions->onTap(touchOf(details), idToiletteur);
}

void MainCalendar::onLongPressCalendar(const CalendarTapDetails &details, const QString &idToiletteur)
{
    emit calendarLongPressed(details, idToiletteur);
    if (m_interactions)
        m_interactions->onLongPress(touchOf(details), idToiletteur);
}

void MainCalendar::dismissFlushbarInfoCh()
{
    if (m_interactions)
        m_interactions->dismissInfoPanel();
    redraw();
}

void MainCalendar::openClientPage(const QString &idClient, const ParamAppInfo &settings)
{
    if (m_interactions)
        m_interactions->openClientPage(idClient, settings);
}

void MainCalendar::openAnimalPage(const QString &idAnimal, const QString &idClient, const QStringList &names,
                                  const ParamAppInfo &settings)
{
    if (m_interactions)
        m_interactions->openAnimalPage(idAnimal, idClient, names, settings);
}

void MainCalendar::openAttentePage(const QString &idAttente, const QList<ClientInfo> &clients, const QStringList &names,
                                   const QStringList &ids, const QString &groomer, const QString &session,
                                   const ParamAppInfo &settings, const QString &idCaseHoraire)
{
    if (m_interactions)
        m_interactions->openAttentePage(idAttente, clients, names, ids, groomer, session, settings, idCaseHoraire);
}

void MainCalendar::openCaseHorairePage(const QString &idCaseHoraire, const QList<ClientInfo> &clients,
                                       const QStringList &names, const QStringList &ids, const QString &groomer,
                                       const QString &session, const QDateTime &start, const ParamAppInfo &settings,
                                       const QString &idAttente, const QString &idClient, const QString &nomAnimal,
                                       const QString &codeSoinsChosen)
{
    if (m_interactions)
        m_interactions->openCaseHorairePage(idCaseHoraire, clients, names, ids, groomer, session, start, settings,
                                            idAttente, idClient, nomAnimal, codeSoinsChosen);
}

void MainCalendar::openCaseNaPage(const QString &idCaseHoraire, const QString &groomer, const QDateTime &start)
{
    if (m_interactions)
        m_interactions->openCaseNaPage(idCaseHoraire, groomer, start);
}

void MainCalendar::openHorairePage(const QDateTime &date, const ParamAppInfo &settings)
{
    if (m_interactions)
        m_interactions->openHorairePage(date, settings);
}
