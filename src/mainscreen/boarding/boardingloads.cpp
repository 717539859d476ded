// The boarding tab: one timeline row per boarding groomer over several days,
// the boarding load that fills it, and the stays cancelled in the loaded range.

#include "mainscreen/boarding/boardingloads.h"

#include "foundation/service/form.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/webservice.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/toast.h"
#include "mainscreen/boarding/boardingentries.h"
#include "mainscreen/boarding/boardingtimeline.h"
#include "mainscreen/calendar/calendarloads.h"
#include "mainscreen/maincalendar.h"

// The screen owns this object, which in turn is the parent of the controller. The screen's
// calendar part must already exist, since its selected date gives the timeline its first display
// date.
BoardingLoads::BoardingLoads(MainCalendar &screen)
    : QObject(&screen), m_screen(screen), m_pensionController(new ScheduleController(this))
{
    setObjectName(QStringLiteral("boardingLoads"));
    m_pensionController->setView(ScheduleViewKind::Timeline);
    m_pensionController->setDisplayDate(m_screen.calendar().state().selectedDate);
    m_boardingState.events = new CalendarCaseHoraireDataSource({}, {}, this);
}

// Builds the timeline on the first call and keeps it: later calls return the same one, so its
// signals are connected once.
QWidget *BoardingLoads::widget()
{
    if (m_boarding)
        return m_boarding;
    m_boarding = new BoardingTimeline(m_pensionController, m_boardingState.events, &m_screen);
    // The timeline speaks for the dates only while its tab is shown.
    connect(m_boarding, &BoardingTimeline::shownDatesChanged, this, [this](const QList<QDate> &dates) {
        // Without this check a date change in the hidden timeline would replace the calendar's
        // shown days and start a boarding load.
        if (m_screen.selectedTab() == MainTab::Pension && m_screen.mainController() == m_pensionController)
            onPensionDateChanged(dates);
    });
    // Reads the display settings afresh at each state change, so a new hour range or cell size
    // reaches the timeline without rebuilding it.
    auto refresh = [this] {
        BoardingTimeline::Config config;
        const CalendarDisplay &display = m_screen.calendar().display();
        config.firstHour = display.startHour;
        config.lastHour = display.endHour;
        config.nonWorkingDays = display.nonWorkingDays;
        config.interval = display.pensionCellEchelle;
        config.timeFormat = display.pensionTimeFormat;
        config.cellWidth = display.pensionCellWidth;
        config.cellHeight = display.pensionCellHeight;
        config.fontSize = display.fontSize;
        m_boarding->refresh(config, m_screen.calendar().state().isLoading, int(m_screen.selectedTab()));
    };
    // With m_boarding as the context, the connection ends with the timeline. The direct call below
    // gives the first configuration without waiting for a state change.
    connect(&m_screen, &MainCalendar::stateChanged, m_boarding, refresh);
    refresh();
    return m_boarding;
}

// The days are stored first because reloadPension takes its range from the calendar state, not
// from an argument.
void BoardingLoads::onPensionDateChanged(const QList<QDate> &visibleDates)
{
    m_screen.calendar().setShownDays(visibleDates);
    reloadPension();
}

// Loads the days last shown again, and does nothing while there are none. The first and last items
// are taken as the ends of the range, so the list must be in date order.
void BoardingLoads::reloadPension()
{
    const std::optional<QList<QDate>> &shown = m_screen.calendar().state().lastViewChange;
    if (!shown || shown->isEmpty())
        return;
    // A copy, because shown refers into the calendar state, which is being changed from here on.
    const QList<QDate> days = *shown;
    m_screen.calendar().setDateDebut(QDateTime(days.first(), QTime(0, 0)));
    getData_fillCaseHorairePension(QDateTime(days.first(), QTime(0, 0)), QDateTime(days.last(), QTime(0, 0)));
}

// Posts the date range and fills m_boardingState from the reply. That state is written only after
// both the rows and the entries made from them are accepted, so a failure at either step leaves
// the old stays in place.
void BoardingLoads::getData_fillCaseHorairePension(const QDateTime &first, const QDateTime &last)
{
    // The flags are set and drawn before the request, so the screen shows the load while the reply
    // is awaited. Both the failure and the success path have to reset them.
    m_screen.calendar().setLoadFlags(true, false);
    m_screen.calendar().setLoading(true);
    m_screen.redraw();

    const Form form = m_screen.session().form(
        {{QStringLiteral("dateDebut"), getDatePart(first)}, {QStringLiteral("dateFin"), getDatePart(last)}});
    m_screen.app().webService->post(
        QStringLiteral("getCaseHorairePension_V1.php"), form, &m_screen, [this](const ServiceReply &reply) {
            // The timeline keeps what it showed; the refresh button turns to its offline look.
            auto failed = [this](const QString &why) {
                textToast(&m_screen, why);
                m_screen.calendar().setLoading(false);
                m_screen.calendar().setLoadFlags(false, true);
                m_screen.redraw();
            };
            // Any status but 200 is a failed load, never a timeline without stays.
            const auto records = strictLoadSkippingRows<CaseHoraire>(reply);
            if (!records)
                return failed(records.errorText());

            // The hours are read when the reply comes, so a setting changed during the wait is the
            // one used.
            BoardingSettings settings;
            settings.startHour = m_screen.calendar().display().startHour;
            settings.endHour = m_screen.calendar().display().endHour;
            settings.hreOuverture = m_screen.session().params().hreOuverture;
            settings.hreFermeture = m_screen.session().params().hreFermeture;
            const auto made = makeBoardingEntries(records->rows, settings);
            if (!made)
                return failed(made.errorText());

            // Names and rows both come from the groomer list as it stands now, so they agree even
            // if it changed during the load.
            m_boardingState.nameCollection.clear();
            for (const ToiletteurInfo &groomer : std::as_const(m_screen.session().listToiletteurPension()))
                m_boardingState.nameCollection.append(groomer.prenomToiletteur);
            m_boardingState.listAnnulationPension = made->cancelled;
            // The count is stored beside its list, so the two must be set together.
            m_boardingState.nbAnnulationPension = int(m_boardingState.listAnnulationPension.size());
            m_boardingState.events->setResources(boardingRows(m_screen.session().listToiletteurPension()));
            m_boardingState.events->setEntries(made->entries);
            m_screen.calendar().setLoadFlags(false, false);
            m_screen.calendar().setLoading(false);
            m_screen.redraw();
            // One toast for the load, as the calendar gives.
            const int skipped = records->skipped + made->skipped;
            if (skipped > 0)
                textToast(&m_screen,
                          skipped == 1
                              ? QStringLiteral("1 case horaire illisible a été laissée de côté.")
                              : QStringLiteral("%1 cases horaires illisibles ont été laissées de côté.").arg(skipped));
        });
}
