// The boarding tab: one timeline row per boarding groomer over several days,
// the boarding load that fills it, and the stays cancelled in the loaded range.

#include "mainscreen/pension/pensionloads.h"

#include "foundation/service/form.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/session.h"
#include "foundation/service/webservice.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/toast.h"
#include "mainscreen/calendar/leftoutnotice.h"
#include "mainscreen/pension/pensionentries.h"
#include "mainscreen/pension/pensiontimeline.h"

// The display is kept by reference and read again at each redraw and reply, so it must outlive
// this object. The controller and the data source are children of this object, itself a child of
// the screen.
PensionLoads::PensionLoads(Session &session, WebService &service, const CalendarDisplay &display, QWidget *screen,
                           const QDateTime &start)
    : QObject(screen), m_session(session), m_service(service), m_display(display), m_screen(screen),
      m_pensionController(new ScheduleController(this))
{
    setObjectName(QStringLiteral("boardingLoads"));
    m_pensionController->setView(ScheduleViewKind::Timeline);
    m_pensionController->setDisplayDate(start);
    // The source exists before the timeline does, so a load can fill it even if the tab was never
    // opened.
    m_pensionState.events = new CalendarCaseHoraireDataSource({}, {}, this);
}

QWidget *PensionLoads::widget(const Frame &frame)
{
    // The timeline is made once; later calls return it and ignore frame, so changes go through
    // show.
    if (m_pension)
        return m_pension;
    m_pension = new PensionTimeline(m_pensionController, m_pensionState.events, m_screen);
    connect(m_pension, &PensionTimeline::shownDatesChanged, this, &PensionLoads::timelineDaysChanged);
    // Must follow the assignment of m_pension, since show returns at once without a timeline.
    show(frame);
    return m_pension;
}

void PensionLoads::show(const Frame &frame)
{
    if (!m_pension)
        return;
    PensionTimeline::Config config;
    config.firstHour = m_display.startHour;
    config.lastHour = m_display.endHour;
    config.nonWorkingDays = m_display.nonWorkingDays;
    config.interval = m_display.pensionCellEchelle;
    config.timeFormat = m_display.pensionTimeFormat;
    config.cellWidth = m_display.pensionCellWidth;
    config.cellHeight = m_display.pensionCellHeight;
    config.fontSize = m_display.fontSize;
    // Safe to repeat at each redraw: the timeline compares the configuration with the last one
    // applied.
    m_pension->refresh(config, frame.loading, int(frame.tab));
}

void PensionLoads::showDays(const QList<QDate> &visibleDates)
{
    emit daysShown(visibleDates);
    reloadPension(visibleDates);
}

// The first and last elements become the range, so the days must be in date order.
void PensionLoads::reloadPension(const std::optional<QList<QDate>> &shownDays)
{
    if (!shownDays || shownDays->isEmpty())
        return;
    // The copy keeps the range fixed even if a slot of rangeStarted changes the list that was
    // passed by reference.
    const QList<QDate> days = *shownDays;
    emit rangeStarted(QDateTime(days.first(), QTime(0, 0)));
    loadPensionDays(QDateTime(days.first(), QTime(0, 0)), QDateTime(days.last(), QTime(0, 0)));
}

void PensionLoads::loadPensionDays(const QDateTime &first, const QDateTime &last)
{
    // Each reply handled below ends in exactly one loadEnded, true on failure and false on
    // success, which lets the screen pair it with this signal.
    emit loadStarted();

    const Form form = m_session.form(
        {{QStringLiteral("dateDebut"), getDatePart(first)}, {QStringLiteral("dateFin"), getDatePart(last)}});
    m_service.post(QStringLiteral("getCaseHorairePension_V1.php"), form, m_screen, [this](const ServiceReply &reply) {
        // The timeline keeps what it showed; the refresh button turns to its offline look.
        auto failed = [this](const QString &why) {
            textToast(m_screen, why);
            emit loadEnded(true);
        };
        // Any status but 200 is a failed load, never a timeline without stays.
        const auto records = strictLoadSkippingRows<CaseHoraire>(reply);
        if (!records)
            return failed(records.errorText());

        // The hours are read when the reply arrives, so a setting changed while the load was on
        // its way already applies.
        PensionSettings settings;
        settings.startHour = m_display.startHour;
        settings.endHour = m_display.endHour;
        settings.hreOuverture = m_session.params().hreOuverture();
        settings.hreFermeture = m_session.params().hreFermeture();
        // Entries are made before any state is touched, so a failure here also leaves the previous
        // stays and rows in place.
        const auto made = makePensionEntries(records->rows, settings);
        if (!made)
            return failed(made.errorText());

        m_pensionState.nameCollection.clear();
        m_pensionState.nameCollection.append(m_session.toiletteursPension().prenoms());
        m_pensionState.listAnnulationPension = made->cancelled;
        // Derived from the list just assigned, so the two have to be updated together.
        m_pensionState.nbAnnulationPension = int(m_pensionState.listAnnulationPension.size());
        // Rows go in before the entries, which refer to them by groomer id.
        m_pensionState.events->setResources(pensionRows(m_session.toiletteursPension().records()));
        m_pensionState.events->setEntries(made->entries);
        emit loadEnded(false);
        // One notice for the load, as the calendar gives.
        const int skipped = records->skipped + made->skipped;
        if (skipped > 0)
            showLeftOutNotice(m_screen, skipped);
    });
}
