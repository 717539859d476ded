// The boarding tab: one timeline row per boarding groomer over several days,
// the boarding load that fills it, and the stays cancelled in the loaded range.

#include "mainscreen/pension/pensionloads.h"

#include "foundation/service/form.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/webservice.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/toast.h"
#include "mainscreen/pension/pensionentries.h"
#include "mainscreen/pension/pensiontimeline.h"
#include "mainscreen/calendar/calendarloads.h"
#include "mainscreen/calendar/leftoutnotice.h"
#include "mainscreen/maincalendar.h"

PensionLoads::PensionLoads(MainCalendar &screen)
    : QObject(&screen), m_screen(screen), m_pensionController(new ScheduleController(this))
{
    setObjectName(QStringLiteral("boardingLoads"));
    m_pensionController->setView(ScheduleViewKind::Timeline);
    m_pensionController->setDisplayDate(m_screen.calendar().state().selectedDate);
    m_pensionState.events = new CalendarCaseHoraireDataSource({}, {}, this);
}

QWidget *PensionLoads::widget()
{
    if (m_pension)
        return m_pension;
    m_pension = new PensionTimeline(m_pensionController, m_pensionState.events, &m_screen);
    // The timeline speaks for the dates only while its tab is shown.
    connect(m_pension, &PensionTimeline::shownDatesChanged, this, [this](const QList<QDate> &dates) {
        if (m_screen.selectedTab() == MainTab::Pension && m_screen.mainController() == m_pensionController)
            onPensionDateChanged(dates);
    });
    auto refresh = [this] {
        PensionTimeline::Config config;
        const CalendarDisplay &display = m_screen.calendar().display();
        config.firstHour = display.startHour;
        config.lastHour = display.endHour;
        config.nonWorkingDays = display.nonWorkingDays;
        config.interval = display.pensionCellEchelle;
        config.timeFormat = display.pensionTimeFormat;
        config.cellWidth = display.pensionCellWidth;
        config.cellHeight = display.pensionCellHeight;
        config.fontSize = display.fontSize;
        m_pension->refresh(config, m_screen.calendar().state().isLoading, int(m_screen.selectedTab()));
    };
    connect(&m_screen, &MainCalendar::stateChanged, m_pension, refresh);
    refresh();
    return m_pension;
}

void PensionLoads::onPensionDateChanged(const QList<QDate> &visibleDates)
{
    m_screen.calendar().setShownDays(visibleDates);
    reloadPension();
}

void PensionLoads::reloadPension()
{
    const std::optional<QList<QDate>> &shown = m_screen.calendar().state().lastViewChange;
    if (!shown || shown->isEmpty())
        return;
    const QList<QDate> days = *shown;
    m_screen.calendar().setDateDebut(QDateTime(days.first(), QTime(0, 0)));
    getData_fillCaseHorairePension(QDateTime(days.first(), QTime(0, 0)), QDateTime(days.last(), QTime(0, 0)));
}

void PensionLoads::getData_fillCaseHorairePension(const QDateTime &first, const QDateTime &last)
{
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

            PensionSettings settings;
            settings.startHour = m_screen.calendar().display().startHour;
            settings.endHour = m_screen.calendar().display().endHour;
            settings.hreOuverture = m_screen.session().params().hreOuverture();
            settings.hreFermeture = m_screen.session().params().hreFermeture();
            const auto made = makePensionEntries(records->rows, settings);
            if (!made)
                return failed(made.errorText());

            m_pensionState.nameCollection.clear();
            m_pensionState.nameCollection.append(m_screen.session().toiletteursPension().prenoms());
            m_pensionState.listAnnulationPension = made->cancelled;
            m_pensionState.nbAnnulationPension = int(m_pensionState.listAnnulationPension.size());
            m_pensionState.events->setResources(pensionRows(m_screen.session().toiletteursPension().records()));
            m_pensionState.events->setEntries(made->entries);
            m_screen.calendar().setLoadFlags(false, false);
            m_screen.calendar().setLoading(false);
            m_screen.redraw();
            // One notice for the load, as the calendar gives.
            const int skipped = records->skipped + made->skipped;
            if (skipped > 0)
                showLeftOutNotice(&m_screen, skipped);
        });
}
