// The boarding tab: one timeline row per boarding groomer over several days,
// the boarding load that fills it, and the stays cancelled in the loaded range.

#include "mainscreen/maincalendar.h"
#include "foundation/ui/plaintext.h"

#include "mainscreen/boarding/boardingtimeline.h"
#include "mainscreen/calendar/calendartile.h"
#include "foundation/service/form.h"
#include "platform/widgets/loadingoverlay.h"
#include "foundation/service/replycheck.h"
#include "platform/scheduler/scheduleview.h"
#include "foundation/ui/toast.h"
#include "foundation/text/utils_time.h"
#include "foundation/service/webservice.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// What the timeline is given on each redraw; applied only when it changed,
// so the laid-out days survive the redraws that change nothing of it.
struct TimelineConfig {
    double firstHour = 0;
    double lastHour = 24;
    QList<int> nonWorkingDays;
    int interval = 60;
    QString timeFormat;
    double cellWidth = 100;
    double cellHeight = 35;
    double fontSize = 14;
    bool operator==(const TimelineConfig &) const = default;
};

ScheduleStyle timelineStyle(const TimelineConfig &c)
{
    ScheduleStyle s;
    s.datePattern = QStringLiteral("d");
    s.dayPattern = QStringLiteral("ddd");
    s.timeLabelPattern = c.timeFormat;
    s.timeLabelFont = calendarFont(c.fontSize, QFont::Medium);
    s.timeLabelColour = QColor(0x42, 0x42, 0x42);
    s.entryFont = calendarFont(c.fontSize + 0.5, QFont::Medium);
    s.entryTextColour = Qt::white;
    s.resourceFont = calendarFont(c.fontSize, QFont::Medium);
    s.todayColour = QColor(0x39, 0xC9, 0xBB);
    s.selectionColour = QColor(0x39, 0xC9, 0xBB);
    return s;
}

} // namespace

class MainCalendar::BoardingTimeline : public QWidget
{
public:
    explicit BoardingTimeline(MainCalendar *screen);

    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void touched(const ScheduleHit &hit, bool longPress);
    void reportShownDates();

    MainCalendar *m;
    ScheduleView *m_view;
    LoadingOverlay *m_overlay;
    std::optional<TimelineConfig> m_applied;
    bool m_reported = false;
    bool m_reportQueued = false;
};

MainCalendar::BoardingTimeline::BoardingTimeline(MainCalendar *screen) : QWidget(screen), m(screen)
{
    setObjectName(QStringLiteral("boardingTimeline"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new ScheduleView(this);
    m_view->setObjectName(QStringLiteral("boardingView"));
    m_view->setController(m->m_pensionController);
    m_view->setDataSource(m->m_boardingState.events);
    m_view->setNavigationArrows(true);
    m_view->setMinimumEntryMinutes(15);
    m_view->setToolTipTiming(10, 5000);
    m_view->viewport()->installEventFilter(this);
    layout->addWidget(m_view);

    CalendarCaseHoraireDataSource *source = m->m_boardingState.events;
    m_view->setTilePainter([source](QPainter &painter, const ScheduleTile &tile) {
        appointmentBuilder(painter, tile, source->entry(tile.entry));
    });
    m_view->setToolTipProvider([this, source](int entry) {
        return plainToolTip(appointmentToolTip(source->entry(entry), int(m->selectedTab())));
    });
    connect(m_view, &ScheduleView::tapped, this, [this](const ScheduleHit &hit) { touched(hit, false); });
    connect(m_view, &ScheduleView::longPressed, this, [this](const ScheduleHit &hit) { touched(hit, true); });
    connect(m_view, &ScheduleView::visibleRangeChanged, this, [this] {
        m_reported = true;
        reportShownDates();
    });

    m_overlay = new LoadingOverlay(this);
    connect(m, &MainCalendar::stateChanged, this, &BoardingTimeline::refresh);
    refresh();
}

void MainCalendar::BoardingTimeline::touched(const ScheduleHit &hit, bool longPress)
{
    // Outside the rows there is no groomer to work for.
    if (hit.resourceRow < 0)
        return;
    const QString id = hit.resourceId;
    m->m_groomers.idToiletteurColonne = id;
    const CalendarTapDetails details = CalendarTapDetails::from(hit, *m->m_boardingState.events);
    if (longPress)
        m->onLongPressCalendar(details, id);
    else
        m->onTapCalendar(details, id);
}

void MainCalendar::BoardingTimeline::refresh()
{
    m_overlay->setBusy(m->m_calendar.isLoading);
    TimelineConfig config;
    config.firstHour = m->m_display.startHour;
    config.lastHour = m->m_display.endHour;
    config.nonWorkingDays = m->m_display.nonWorkingDays;
    config.interval = m->m_display.pensionCellEchelle;
    config.timeFormat = m->m_display.pensionTimeFormat;
    config.cellWidth = m->m_display.pensionCellWidth;
    config.cellHeight = m->m_display.pensionCellHeight;
    config.fontSize = m->m_display.fontSize;
    if (m_applied == config)
        return;
    m_view->setHours(std::clamp(config.firstHour, 0.0, 24.0), std::clamp(config.lastHour, 0.0, 24.0));
    m_view->setNonWorkingDays(config.nonWorkingDays);
    m_view->setTimeInterval(std::max(1, config.interval));
    // -1 lets the timeline fit its slots to the width.
    m_view->setTimelineSlotWidth(config.cellWidth);
    m_view->setResourceRowHeight(config.cellHeight);
    if (!m_applied || m_applied->fontSize != config.fontSize || m_applied->timeFormat != config.timeFormat) {
        m_view->setScheduleStyle(timelineStyle(config));
        m_view->setStyleSheet(appointmentToolTipStyle(config.fontSize));
    }
    m_applied = config;
}

bool MainCalendar::BoardingTimeline::eventFilter(QObject *watched, QEvent *event)
{
    // The menus open where the last press was.
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto *widget = qobject_cast<QWidget *>(watched)) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            m->m_calendar.tapPosition = widget->window()->mapFromGlobal(mouse->globalPosition().toPoint());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainCalendar::BoardingTimeline::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each return to the tab loads the days shown again; the first showing
    // is reported by the view itself.
    if (m_reported)
        reportShownDates();
}

void MainCalendar::BoardingTimeline::reportShownDates()
{
    // Once for a change of days and a return to the tab that come together;
    // the timeline speaks for the dates only while its tab is shown.
    if (m_reportQueued)
        return;
    m_reportQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_reportQueued = false;
        if (m->selectedTab() == MainTab::Pension && m->m_mainController == m->m_pensionController)
            m->onPensionDateChanged(m_view->visibleDates());
    });
}

QWidget *MainCalendar::boardingWidget()
{
    if (!m_boarding)
        m_boarding = new BoardingTimeline(this);
    return m_boarding;
}

void MainCalendar::onPensionDateChanged(const QList<QDate> &visibleDates)
{
    m_calendar.lastViewChange = visibleDates;
    reloadPension();
}

void MainCalendar::reloadPension()
{
    if (!m_calendar.lastViewChange || m_calendar.lastViewChange->isEmpty())
        return;
    m_calendar.dateDebut = QDateTime(m_calendar.lastViewChange->first(), QTime(0, 0));
    getData_fillCaseHorairePension(m_calendar.dateDebut, QDateTime(m_calendar.lastViewChange->last(), QTime(0, 0)));
}

void MainCalendar::getData_fillCaseHorairePension(const QDateTime &first, const QDateTime &last)
{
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
        if (!records)
            return failed(records.errorText());

        BoardingSettings settings;
        settings.startHour = m_display.startHour;
        settings.endHour = m_display.endHour;
        settings.hreOuverture = m_session.params().hreOuverture;
        settings.hreFermeture = m_session.params().hreFermeture;
        const auto made = makeBoardingEntries(records->rows, settings);
        if (!made)
            return failed(made.errorText());

        m_boardingState.nameCollection.clear();
        for (const ToiletteurInfo &groomer : std::as_const(m_session.listToiletteurPension()))
            m_boardingState.nameCollection.append(groomer.prenomToiletteur);
        m_boardingState.listAnnulationPension = made->cancelled;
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
