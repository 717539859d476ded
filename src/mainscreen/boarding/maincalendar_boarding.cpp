// The boarding tab: one timeline row per boarding groomer over several days,
// the boarding load that fills it, and the stays cancelled in the loaded range.

#include "mainscreen/maincalendar.h"

#include "foundation/service/form.h"
#include "foundation/service/replycheck.h"
#include "foundation/service/webservice.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/toast.h"
#include "mainscreen/boarding/boardingentries.h"
#include "mainscreen/boarding/boardingtimeline.h"

// Returns the one timeline of this screen, made and connected on the first call.
// m_pensionController and the events source must exist by then, as both are handed to it.
QWidget *MainCalendar::boardingWidget()
{
    if (m_boarding)
        return m_boarding;
    m_boarding = new BoardingTimeline(m_pensionController, m_boardingState.events, this);
    // Makes the handler for either kind of touch. longPress is captured by value because the inner
    // lambda outlives this call.
    auto touched = [this](bool longPress) {
        return [this, longPress](const CalendarTapDetails &details, const QString &id) {
            // The touched column is stored before the tap is handled, so code run by the handler
            // that reads it finds this column and not the previous one.
            m_groomers.idToiletteurColonne = id;
            if (longPress)
                onLongPressCalendar(details, id);
            else
                onTapCalendar(details, id);
        };
    };
    connect(m_boarding, &BoardingTimeline::tapped, this, touched(false));
    connect(m_boarding, &BoardingTimeline::longPressed, this, touched(true));
    connect(m_boarding, &BoardingTimeline::pressedAt, this,
            [this](const QPoint &pos) { m_calendar.tapPosition = pos; });
    // The timeline speaks for the dates only while its tab is shown.
    connect(m_boarding, &BoardingTimeline::shownDatesChanged, this, [this](const QList<QDate> &dates) {
        // Both the tab and the main controller must be the boarding ones; otherwise a hidden
        // timeline could overwrite lastViewChange and start a load.
        if (m_tab == MainTab::Pension && m_mainController == m_pensionController)
            onPensionDateChanged(dates);
    });
    // Copies the display settings into a new Config on each run, so the timeline follows them and
    // the loading flag through stateChanged alone.
    auto refresh = [this] {
        BoardingTimeline::Config config;
        config.firstHour = m_display.startHour;
        config.lastHour = m_display.endHour;
        config.nonWorkingDays = m_display.nonWorkingDays;
        config.interval = m_display.pensionCellEchelle;
        config.timeFormat = m_display.pensionTimeFormat;
        config.cellWidth = m_display.pensionCellWidth;
        config.cellHeight = m_display.pensionCellHeight;
        config.fontSize = m_display.fontSize;
        m_boarding->refresh(config, m_calendar.isLoading, int(m_tab));
    };
    // The timeline is the context object, so refresh, which uses m_boarding, is no longer called
    // once the timeline is destroyed.
    connect(this, &MainCalendar::stateChanged, m_boarding, refresh);
    refresh();
    return m_boarding;
}

// lastViewChange has to be written before the reload, which reads its range from there.
void MainCalendar::onPensionDateChanged(const QList<QDate> &visibleDates)
{
    m_calendar.lastViewChange = visibleDates;
    reloadPension();
}

// Asks again for the days in lastViewChange. With 3 to 9 June shown, dateDebut becomes 3 June
// 00:00 and the range ends at 9 June 00:00. An unset or empty list returns before any flag
// changes.
void MainCalendar::reloadPension()
{
    if (!m_calendar.lastViewChange || m_calendar.lastViewChange->isEmpty())
        return;
    m_calendar.dateDebut = QDateTime(m_calendar.lastViewChange->first(), QTime(0, 0));
    // The first argument is passed by reference to m_calendar.dateDebut itself, so a change to
    // that field before the form is built would change the request.
    getData_fillCaseHorairePension(m_calendar.dateDebut, QDateTime(m_calendar.lastViewChange->last(), QTime(0, 0)));
}

// Runs one boarding load from flags to toast. The reply is handled later in the callback, so
// callers can't count on new entries when this returns.
void MainCalendar::getData_fillCaseHorairePension(const QDateTime &first, const QDateTime &last)
{
    // These three flags move together: here, in failed and at the end of a good load. One left
    // behind would keep the screen looking busy or offline.
    m_calendar.isOffline = false;
    m_calendar.isLoading = true;
    m_calendar.isRefreshing = true;
    redraw();

    const Form form = m_session.form(
        {{QStringLiteral("dateDebut"), getDatePart(first)}, {QStringLiteral("dateFin"), getDatePart(last)}});
    post(QStringLiteral("getCaseHorairePension_V1.php"), form, [this](const ServiceReply &reply) {
        // The timeline keeps what it showed; the refresh button turns to its offline look.
        auto failed = [this](const QString &why) {
            textToast(this, why);
            m_calendar.isLoading = false;
            m_calendar.isOffline = true;
            m_calendar.isRefreshing = false;
            redraw();
        };
        // Any status but 200 is a failed load, never a timeline without stays.
        const auto records = strictLoadSkippingRows<CaseHoraire>(reply);
        // The rows can fail as a whole here, and again when entries are made from them; both
        // checks come before the first write to m_boardingState.
        if (!records)
            return failed(records.errorText());

        // Opening hours come from the session's parameters and the shown hours from the display,
        // both as they are when the reply arrives.
        BoardingSettings settings;
        settings.startHour = m_display.startHour;
        settings.endHour = m_display.endHour;
        settings.hreOuverture = m_session.params().hreOuverture;
        settings.hreFermeture = m_session.params().hreFermeture;
        const auto made = makeBoardingEntries(records->rows, settings);
        if (!made)
            return failed(made.errorText());

        // Cleared first, since the names are appended and a second load would otherwise list each
        // groomer twice. The names follow the order of the session's list, the same list the rows
        // are made from.
        m_boardingState.nameCollection.clear();
        for (const ToiletteurInfo &groomer : std::as_const(m_session.listToiletteurPension()))
            m_boardingState.nameCollection.append(groomer.prenomToiletteur);
        m_boardingState.listAnnulationPension = made->cancelled;
        // Derived from the list just stored; any other change to the list needs this count updated
        // as well.
        m_boardingState.nbAnnulationPension = int(m_boardingState.listAnnulationPension.size());
        m_boardingState.events->setResources(boardingRows(m_session.listToiletteurPension()));
        m_boardingState.events->setEntries(made->entries);
        m_calendar.isOffline = false;
        m_calendar.isLoading = false;
        m_calendar.isRefreshing = false;
        redraw();
        // One toast for the load, as the calendar gives.
        const int skipped = records->skipped + made->skipped;
        if (skipped > 0)
            textToast(this,
                      skipped == 1
                          ? QStringLiteral("1 case horaire illisible a été laissée de côté.")
                          : QStringLiteral("%1 cases horaires illisibles ont été laissées de côté.").arg(skipped));
    });
}
