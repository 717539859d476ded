#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "platform/scheduler/schedulecontroller.h"
#include "platform/scheduler/scheduledatasource.h"
#include "platform/scheduler/schedulelabels.h"
#include "platform/scheduler/schedulelayout.h"
#include "platform/scheduler/scheduletextcache.h"

class QPainter;
class ScheduleViewGroup;
class ScheduleViewPainter;
class ScreenClock;
struct ScheduleGeometry;
struct SchedulePlacedTile;

// What lies under the pointer of a tap or a long press.
struct ScheduleHit {
    enum class Element {
        None,           // empty space below the last time slot or row
        Header,         // the month-and-year title
        ViewHeader,     // day names and dates (the timeline's day and time labels)
        TimeRuler,      // the time labels beside the slots
        AllDayPanel,    // the all-day strip, outside its entries
        CalendarCell,   // a time slot, a month day, a timeline slot
        Appointment,    // an entry (timed, all-day, in the agenda or on the timeline)
        Agenda,         // the month view's list of the selected day, outside its entries
        ResourceHeader, // a row's name on the timeline
    };

    Element element = Element::None;
    // The time slot under the pointer, snapped to the slot interval. Day
    // headers, all-day strips, month days and the agenda give the day at
    // 00:00; the title, the ruler and empty space give none (null).
    QDateTime dateTime;
    // Indexes in the data source: the entry under the pointer, or every entry
    // of the day for a month day.
    QList<int> entries;
    // Timeline row under the pointer, -1 outside every row (and in other views).
    int resourceRow = -1;
    QString resourceId;
    QPoint globalPos;
};

// An entry to draw, handed to the tile painter.
struct ScheduleTile {
    enum class Place { TimeSlot, AllDay, Agenda, Timeline };

    int entry = 0;
    QRectF rect;
    Place place = Place::TimeSlot;
    QDate day;
    const ScheduleDataSource *source = nullptr;

    // Draws the entry's text in the view's entry font inside `area`, wrapped to
    // its width at blanks, with the layout kept from one paint to the next. A
    // tile too short for one line inside `area` still shows its first line,
    // cut at the tile's rect.
    void drawText(QPainter &painter, const QRectF &area, const QColor &colour) const;

    ScheduleTextCache *textCache = nullptr; // set by the view
};

// Sizes, fonts, colours and patterns of a ScheduleView. Patterns are QLocale
// patterns, read in the view's locale(). The colours are plain black on
// white until the program gives its own.
struct ScheduleStyle {
    qreal headerHeight = 28;
    QFont headerFont;
    QColor headerColour = Qt::black;
    QString headerPattern = QStringLiteral("MMMM yyyy");

    qreal viewHeaderHeight = 48;
    QFont dayNameFont;
    QColor dayNameColour = Qt::black;
    QString dayPattern = QStringLiteral("ddd");
    QFont dateFont;
    QColor dateColour = Qt::black;
    QString datePattern = QStringLiteral("d");

    qreal timeRulerWidth = 56;
    QFont timeLabelFont;
    QColor timeLabelColour = Qt::black;
    QString timeLabelPattern = QStringLiteral("HH:mm");

    qreal allDayRowHeight = 22;
    QFont entryFont;
    QColor entryTextColour = Qt::white;

    QColor backgroundColour = Qt::white;
    QColor gridColour = Qt::black;
    QColor otherMonthColour = Qt::black;
    QColor todayColour = Qt::black;
    QColor selectionColour = Qt::black;
    qreal selectionWidth = 2;
    qreal selectionRadius = 4;

    qreal resourceHeaderWidth = 100;
    QFont resourceFont;
    QColor resourceTextColour = Qt::black;

    // Month view: the agenda of the selected day below the grid; a height of
    // 0 or less gives it a third of the view.
    qreal agendaHeight = -1;
    qreal agendaItemHeight = 44;
    QFont agendaFont;
    QColor agendaColour = Qt::black;
    qreal markerSize = 6;
};

// A calendar drawn as one widget: day, week, work-week and month views with
// time slots, and a timeline with one row per resource over several days.
// Entries come from a ScheduleDataSource and are drawn by the tile painter;
// they are indexed by day, and only the days shown are laid out. What is
// shown (view, dates) lives in the ScheduleController. A day taller than
// the widget scrolls; so does a timeline wider or taller than it.
//
// A left press held for the long-press interval, or a right click, is a long
// press; any other left click is a tap, the second click of a double click
// included. A tap on a slot, an entry or the all-day strip also makes its
// time the controller's selected date.
class ScheduleView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // Draws one entry inside tile.rect. It may change the painter's pen,
    // brush and font, but must leave its clip and transform as they were.
    using TilePainter = std::function<void(QPainter &painter, const ScheduleTile &tile)>;
    // The tooltip of an entry; an empty text shows none.
    using ToolTipProvider = std::function<QString(int entry)>;

    explicit ScheduleView(QWidget *parent = nullptr);
    ~ScheduleView() override;

    // The view follows `controller` (not owned); null gives it back its own.
    void setController(ScheduleController *controller);
    ScheduleController *controller() const;

    // Not owned; the view follows its changed() signal.
    void setDataSource(ScheduleDataSource *source);
    ScheduleDataSource *dataSource() const { return m_source; }

    // Null restores the plain tile: the entry's colour with its text.
    void setTilePainter(TilePainter painter);
    void setToolTipProvider(ToolTipProvider provider);
    // Wait before a tooltip shows and how long it stays, in milliseconds.
    void setToolTipTiming(int waitMs, int showMs);

    // First and last hour of each day, decimal (7.5 is 07:30), within 0 to 24.
    void setHours(double firstHour, double lastHour);
    double firstHour() const { return m_firstMinute / 60.0; }
    double lastHour() const { return m_lastMinute / 60.0; }
    // Minutes per time slot (on the timeline, per column).
    void setTimeInterval(int minutes);
    int timeInterval() const { return m_interval; }
    // Pixels per time slot; 0 or less fits the hours to the height.
    void setTimeSlotHeight(qreal height);
    qreal timeSlotHeight() const { return m_slotHeight; }
    // Room scrolled below the last hour, the agenda's last item or the last
    // row, so what ends there can come out from under buttons floating over
    // the view's bottom.
    void setBottomMargin(int pixels);
    int bottomMargin() const { return m_bottomMargin; }
    // The hour a change of view or of date opens the day, week and work-week
    // views on (7.5 is 07:30), or the start of the first entry of the days
    // shown when it is earlier; NaN (the default) stands for the first hour.
    // The view never opens lower than its last hour allows, so no room below
    // the last hour shows. Paging keeps the place the user scrolled to.
    void setOpeningHour(double hour);
    // Room around the days that never scrolls, for buttons floating over
    // the view: no entry passes under it.
    using QAbstractScrollArea::setViewportMargins;
    using QAbstractScrollArea::viewportMargins;
    // Timeline: pixels per slot across; 0 or less fits the days to the width.
    void setTimelineSlotWidth(qreal width);
    // Timeline: the least height of a row; rows grow to fill the view.
    void setResourceRowHeight(qreal height);
    // Shortest length an entry is drawn with, in minutes.
    void setMinimumEntryMinutes(int minutes);
    // Weekdays (Qt::Monday 1 .. Qt::Sunday 7) the work-week view leaves out.
    void setNonWorkingDays(const QList<int> &days);
    QList<int> nonWorkingDays() const { return m_nonWorkingDays; }
    void setFirstDayOfWeek(Qt::DayOfWeek day);
    void setScheduleStyle(const ScheduleStyle &style);
    const ScheduleStyle &scheduleStyle() const { return m_style; }
    // Arrows at both ends of the title that move the controller backward
    // and forward; off by default.
    void setNavigationArrows(bool shown);
    // How long a press must be held to count as a long press.
    void setLongPressInterval(int ms);
    // The clock that says which day is today (the wall clock by default); not owned.
    void setClock(const ScreenClock &clock);

    // The days shown, in order (the month view: its whole grid).
    QList<QDate> visibleDates() const;
    // What lies at `pos`, in viewport coordinates.
    ScheduleHit hitTest(const QPoint &pos) const;

signals:
    void tapped(const ScheduleHit &hit);
    void longPressed(const ScheduleHit &hit);
    // Once when the view is first shown, then each time the days shown change.
    void visibleRangeChanged(const QList<QDate> &dates);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The painters draw from the view's settings and laid-out days.
    friend class ScheduleViewPainter;

    ScheduleViewKind kind() const;
    QDate today() const;
    ScheduleGeometry layoutGeometry() const;
    void ensureIndex() const;
    QVector<ScheduleSegment> daySegments(QDate day) const;
    QVector<ScheduleSegment> timelineSegments(QDate day) const;
    QVector<ScheduleAllDaySpan> allDaySpans(const QList<QDate> &days, int *lanes) const;
    QList<int> dayEntries(QDate day) const;
    QList<int> agendaEntries() const;
    QDate agendaDay() const;

    // Hit testing, beside the geometry it reads.
    QDateTime slotAt(QDate day, double minute) const;
    int arrowAt(const ScheduleGeometry &g, const QPoint &pos) const;
    std::optional<SchedulePlacedTile> tileAt(const ScheduleGeometry &g, const QPoint &pos) const;
    std::optional<SchedulePlacedTile> timeSlotTileAt(const ScheduleGeometry &g, const QPointF &pos) const;
    std::optional<SchedulePlacedTile> agendaTileAt(const ScheduleGeometry &g, const QPointF &pos) const;
    std::optional<SchedulePlacedTile> timelineTileAt(const ScheduleGeometry &g, const QPointF &pos) const;
    void hitTimeSlots(const ScheduleGeometry &g, const QPointF &pos, const std::optional<SchedulePlacedTile> &tile,
                      ScheduleHit &hit) const;
    void hitMonth(const ScheduleGeometry &g, const QPointF &pos, const std::optional<SchedulePlacedTile> &tile,
                  ScheduleHit &hit) const;
    void hitTimeline(const ScheduleGeometry &g, const QPointF &pos, const std::optional<SchedulePlacedTile> &tile,
                     ScheduleHit &hit) const;

    void dataChanged();
    void entriesAdded(int kept, const QSet<qint64> &days);
    void releaseIndex();
    void layoutChanged();
    // What is shown changed: the columns line up again and the view redraws.
    void redrawChanged();
    // Group: what this view adds to the calendars beside it, and their change.
    friend class ScheduleViewGroup;
    int ownAllDayLanes() const;
    double ownOpeningMinute() const;
    void groupChanged();
    void rangeMayHaveChanged();
    void emitRangeIfChanged();
    void displayDateMoved();
    void updateScrollBars();
    void applyPendingScroll();
    void beginPress(const QPoint &pos, const QPoint &globalPos);
    void showToolTip();

    ScheduleController *m_ownController = nullptr;
    QPointer<ScheduleController> m_controller;
    QList<QMetaObject::Connection> m_controllerConnections;
    QPointer<ScheduleDataSource> m_source;
    QMetaObject::Connection m_sourceConnection;
    QMetaObject::Connection m_sourceAdded;
    QMetaObject::Connection m_sourceGone;
    TilePainter m_tilePainter;
    ToolTipProvider m_toolTipProvider;

    double m_firstMinute = 0;
    double m_lastMinute = 1440;
    int m_interval = 60;
    qreal m_slotHeight = 40;
    int m_bottomMargin = 0;
    qreal m_timelineSlotWidth = 100;
    qreal m_resourceRowHeight = 60;
    int m_minimumMinutes = 15;
    bool m_navigationArrows = false;
    QList<int> m_nonWorkingDays{int(Qt::Saturday), int(Qt::Sunday)};
    Qt::DayOfWeek m_firstDayOfWeek = Qt::Sunday;
    ScheduleStyle m_style;

    // Caches, rebuilt on demand; mutable because painting and hit tests fill them.
    mutable bool m_indexValid = false;
    // The entries the caches below were made from.
    int m_knownCount = 0;
    mutable std::shared_ptr<const ScheduleDayIndex> m_index; // the source's own, or one built here
    mutable QHash<qint64, QVector<ScheduleSegment>> m_dayLayouts;
    mutable QHash<qint64, QVector<ScheduleSegment>> m_timelineLayouts;
    mutable QList<QDate> m_allDayDays;
    mutable QVector<ScheduleAllDaySpan> m_allDaySpans;
    mutable int m_allDayLanes = 0;
    mutable bool m_allDayValid = false;
    mutable QHash<QString, int> m_resourceRows;
    mutable QList<ScheduleResource> m_resources;
    ScheduleTextCache m_textCache;
    ScheduleLabels m_labels;
    const ScreenClock *m_clock;

    bool m_shown = false;
    bool m_rangeCheckQueued = false;
    bool m_rangeReported = false;
    QList<QDate> m_reportedRange;
    bool m_scrollToDisplay = true;
    // Still where it opened (the user has not scrolled since): a new size or
    // new entries open it again.
    bool m_atOpening = false;
    bool m_scrollingItself = false;
    double m_openingMinute = std::numeric_limits<double>::quiet_NaN();
    ScheduleViewGroup *m_group = nullptr;
    QTime m_displayTime;

    // Press in progress: where, and whether it already became a long press.
    bool m_pressed = false;
    bool m_pressConsumed = false;
    QPoint m_pressPos;
    QPoint m_pressGlobal;
    QTimer m_longPressTimer;

    QTimer m_toolTipTimer;
    QPoint m_hoverPos;
    int m_toolTipShowMs = 5000;
};
