/*
 * Shows either one calendar or a row of them, one per column, and keeps them in step with the
 * State given to refresh(). That call stores the state, chooses the mode, fills a Config and hands
 * it with the entries to apply(), which compares them with what the view already has.
 * syncColumns() runs first in column mode, because the columns are rebuilt when their names, ids
 * or controllers change. makeCalendar() wires a view to its data source and turns its taps,
 * presses and date changes into signals. Callbacks read m_state when they fire, so they follow the
 * latest refresh.
 */
#include "mainscreen/calendar/calendararea.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/ui/elidedlabel.h"
#include "foundation/ui/plaintext.h"
#include "foundation/ui/theme.h"
#include "mainscreen/calendar/calendartile.h"
#include "platform/scheduler/scheduleview.h"
#include "platform/scheduler/scheduleviewgroup.h"
#include "platform/widgets/loadingoverlay.h"

namespace
{

const QColor kPrimary = Theme::primaryColor();
const QColor kSecondary = Theme::color(Theme::Role::Secondary);
const QColor kGreyText = Theme::color(Theme::Role::HeadingText);

// Most sizes scale with the font size, so the calendar keeps its proportions when the text grows.
// At 14 the header is 28 high and the time ruler 56 wide, while the view header is 70 for the
// single calendar and 56 for a column. The agenda font stays at 15.
ScheduleStyle calendarStyle(double fontSize, bool single)
{
    ScheduleStyle s = calendarColours();
    s.headerHeight = fontSize * 2;
    QFont header = calendarFont(single ? fontSize + 4 : fontSize, QFont::Medium);
    header.setItalic(true);
    header.setLetterSpacing(QFont::AbsoluteSpacing, single ? 4 : 2);
    s.headerFont = header;
    s.headerColour = kPrimary;

    s.viewHeaderHeight = fontSize * (single ? 5 : 4);
    s.dayNameFont = calendarFont(fontSize + 2, QFont::Medium);
    s.dayNameColour = kSecondary;
    s.dayPattern = QStringLiteral("ddd");
    s.dateFont = calendarFont(fontSize, QFont::Medium);
    s.dateColour = kSecondary;
    s.datePattern = QStringLiteral("d");

    s.timeRulerWidth = fontSize * 4;
    s.timeLabelFont = calendarFont(fontSize, QFont::Medium);
    s.timeLabelColour = kGreyText;
    s.timeLabelPattern = QStringLiteral("HH:mm");

    // The tiles write their text one pixel larger than the font size.
    s.entryFont = calendarFont(fontSize + 1);
    s.entryTextColour = Qt::white;
    // The floor of 22 holds for small fonts: size 10 gives 17.6 and so 22, size 14 gives 24.
    s.allDayRowHeight = std::max(22.0, (fontSize + 1) * 1.6);

    s.todayColour = kSecondary;
    s.selectionColour = kSecondary;
    s.selectionWidth = 2;
    s.selectionRadius = 4;

    s.agendaFont = calendarFont(15);
    s.agendaColour = Theme::color(Theme::Role::SecondaryText);
    return s;
}

} // namespace

// The single calendar is built here and the row starts empty and hidden. Columns are made by
// syncColumns() once a state names them.
CalendarArea::CalendarArea(ScheduleController *mainController, QWidget *parent)
    : QWidget(parent), m_mainController(mainController)
{
    setObjectName(QStringLiteral("calendarViews"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The id is read from m_state at the time of the tap, so a refresh that changes the groomer
    // needs no new connection.
    m_single = makeCalendar(this, m_mainController, [this] { return m_state.singleToiletteurId; });
    m_single.view->setObjectName(QStringLiteral("calendarSingle"));
    layout->addWidget(m_single.view);

    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("calendarTous"));
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(2);
    layout->addWidget(m_row);
    m_row->hide();
    m_columnGroup = new ScheduleViewGroup(this);

    m_overlay = new LoadingOverlay(this);
}

// The returned Calendar has no applied Config, which makes the first apply() set every display
// value. The id function is called at each tap or long press.
CalendarArea::Calendar CalendarArea::makeCalendar(QWidget *parent, ScheduleController *controller,
                                                  std::function<QString()> toiletteurId)
{
    Calendar c;
    c.view = new ScheduleView(parent);
    // The view is the parent of its source, so deleting the view frees both. The callbacks below
    // hold the bare source pointer and count on that shared lifetime.
    c.source = new CalendarCaseHoraireDataSource({}, {}, c.view);
    c.view->setController(controller);
    if (m_clock)
        c.view->setClock(*m_clock);
    c.view->setDataSource(c.source);
    c.view->setMinimumEntryMinutes(kCalendarMinimumMinutes);
    c.view->setFirstDayOfWeek(Qt::Sunday);
    c.view->setToolTipTiming(10, 5000);
    // Mouse presses in a scroll area arrive at its viewport, so the filter has to sit there rather
    // than on the view.
    c.view->viewport()->installEventFilter(this);

    ScheduleView *view = c.view;
    CalendarCaseHoraireDataSource *source = c.source;
    view->setTilePainter([source](QPainter &painter, const ScheduleTile &tile) {
        caseHoraireBuilder(painter, tile, source->entry(tile.entry));
    });
    view->setToolTipProvider(
        [this, source](int entry) { return plainToolTip(caseHoraireToolTip(source->entry(entry), m_state.tab)); });
    // The hit carries indexes into the source. They are turned into entries before the signal goes
    // out, so receivers need no access to the source.
    connect(view, &ScheduleView::tapped, this, [this, source, toiletteurId](const ScheduleHit &hit) {
        emit tapped(CalendarTapDetails::from(hit, *source), toiletteurId());
    });
    connect(view, &ScheduleView::longPressed, this, [this, source, toiletteurId](const ScheduleHit &hit) {
        emit longPressed(CalendarTapDetails::from(hit, *source), toiletteurId());
    });
    connect(view, &ScheduleView::visibleRangeChanged, this, [this, view](const QList<QDate> &dates) {
        // A calendar put aside (the other mode, another tab) still follows its
        // controller; only the calendars on screen speak for the dates shown.
        if (view->isVisible())
            emit shownDatesChanged(dates, view->controller());
    });
    return c;
}

// Display values are compared with the Config last applied, and entries by whether both lists
// share the same storage. A refresh that changes nothing therefore costs a few comparisons and
// leaves the view alone.
void CalendarArea::apply(Calendar &calendar, const Config &config, const QList<CalendarCaseHoraire> &entries,
                         const std::shared_ptr<const ScheduleDayIndex> &index,
                         const std::optional<CalendarAddition> &added)
{
    ScheduleView *view = calendar.view;
    if (calendar.applied != config) {
        view->setTimeInterval(config.interval);
        view->setHours(config.firstHour, config.lastHour);
        view->setOpeningHour(config.openingHour);
        view->setNonWorkingDays(config.nonWorkingDays);
        // The slot height is passed on only when it differs itself, so a change of hours or
        // interval does not set it again.
        if (!calendar.applied || calendar.applied->slotHeight != config.slotHeight)
            view->setTimeSlotHeight(config.slotHeight);
        // The style depends on just these two values, so the fonts and tooltips are not rebuilt
        // for other changes.
        if (!calendar.applied || calendar.applied->fontSize != config.fontSize ||
            calendar.applied->single != config.single) {
            view->setScheduleStyle(calendarStyle(config.fontSize, config.single));
            styleCaseHoraireToolTips(view, config.fontSize);
        }
        calendar.applied = config;
    }
    // The kind of view belongs to the controller, not to the Config, so it is checked on each
    // refresh even when the Config is unchanged.
    if (view->controller()->view() != m_state.view)
        view->controller()->setView(m_state.view);
    // This compares storage, not contents: it takes constant time, but an equal list built
    // separately is set again.
    if (calendar.source->entries().isSharedWith(entries))
        return;
    // An addition describes the step from its base list to the new one. If the source holds
    // another list, the named days would not cover every difference, so the whole list is set.
    if (added && calendar.source->entries().isSharedWith(added->base))
        calendar.source->appendEntries(entries, index, added->days);
    else
        calendar.source->setEntries(entries, index);
}

// Compares the built columns with the state position by position and rebuilds the whole row on any
// difference, a mere change of order included. Callers run it freely, since a row that matches
// returns early. An id or controller list shorter than the names yields an empty id or a null
// controller.
void CalendarArea::syncColumns()
{
    const qsizetype toiletteurs = m_state.columnNames.size();
    bool same = m_columns.size() == toiletteurs;
    for (qsizetype i = 0; same && i < toiletteurs; ++i) {
        const Column &c = m_columns.at(i);
        same = c.name == m_state.columnNames.at(i) && c.id == m_state.columnIds.value(i) &&
               c.controller == m_state.columnControllers.value(i);
    }
    if (same)
        return;

    // The block owns its title, view and source, so this one delete frees the column's widgets and
    // takes the block out of the layout.
    for (Column &c : m_columns)
        delete c.block;
    m_columns.clear();
    for (qsizetype i = 0; i < toiletteurs; ++i) {
        Column c;
        c.name = m_state.columnNames.at(i);
        c.id = m_state.columnIds.value(i);
        c.controller = m_state.columnControllers.value(i);
        c.block = new QWidget(m_row);
        c.block->setObjectName(QStringLiteral("calendarColumn%1").arg(i));
        auto *layout = new QVBoxLayout(c.block);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        c.title = new ElidedLabel(c.name, c.block);
        c.title->setObjectName(QStringLiteral("calendarColumnTitle"));
        c.title->setAlignment(Qt::AlignCenter);
        layout->addWidget(c.title);
        // Every column shows the week the main calendar shows.
        if (c.controller && c.controller != m_mainController)
            c.controller->setDisplayDate(m_mainController->displayDate());
        // The callback gets its own copy of the id, because the local Column is gone after this
        // turn of the loop.
        const QString id = c.id;
        c.calendar = makeCalendar(c.block, c.controller, [id] { return id; });
        // The stretch gives the view the height left under the title. The equal stretch on the
        // blocks below shares the width evenly.
        layout->addWidget(c.calendar.view, 1);
        m_rowLayout->addWidget(c.block, 1);
        m_columns.append(c);
    }
}

// The address is kept, so the clock must outlive this widget or be replaced before it goes.
// Columns built later receive it in makeCalendar().
void CalendarArea::setClock(const ScreenClock &clock)
{
    m_clock = &clock;
    m_single.view->setClock(clock);
    for (Column &column : m_columns)
        column.calendar.view->setClock(clock);
}

void CalendarArea::refresh(const State &state)
{
    // The state is stored before anything else, because apply(), syncColumns() and the callbacks
    // read m_state rather than the argument.
    m_state = state;
    m_overlay->setBusy(m_state.loading);

    // "Tous" with no groomer listed has no column to draw: one calendar shows
    // its slots, as the entries put them.
    const bool all = m_state.tous && !m_state.columnNames.isEmpty();
    Config config;
    config.interval = m_state.timeInterval;
    config.nonWorkingDays = m_state.nonWorkingDays;
    config.fontSize = m_state.fontSize;
    config.openingHour = m_state.openingHour;
    if (!all) {
        // The one-groomer calendar keeps its hours within the day and may
        // have a fixed slot height.
        config.single = true;
        // Hours outside the day are cut to it: -1 becomes 0 and 25 becomes 24.
        config.firstHour = std::max(0.0, m_state.startHour);
        config.lastHour = std::min(24.0, m_state.endHour);
        // The cell height is given for a font size of 10 and scales with it: 35 stays 35 at size
        // 10 and becomes 49 at 14. Zero or less gives -1, for no fixed height.
        config.slotHeight = m_state.cellHeight > 0 ? m_state.cellHeight * m_state.fontSize / 10 : -1;
        apply(m_single, config, m_state.entries, m_state.entriesIndex, m_state.entriesAdded);
        forgetAdditions();
        m_row->hide();
        m_single.view->show();
        return;
    }

    // The columns must match the state before the loop, which pairs them with the state's lists by
    // position.
    syncColumns();
    config.single = false;
    config.firstHour = m_state.startHour;
    config.lastHour = m_state.endHour;
    config.slotHeight = -1;
    const QFont titleFont = calendarFont(m_state.fontSize + 4);
    QList<ScheduleView *> shown;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        Column &c = m_columns[i];
        // Hidden columns are brought up to date too, so one shown later already has its entries. A
        // missing list counts as empty.
        apply(c.calendar, config, m_state.columnEntries.value(i), m_state.columnIndexes.value(i),
              m_state.columnsAdded.value(i));
        if (c.title->font() != titleFont)
            c.title->setFont(titleFont);
        c.title->setVisible(all);
        c.block->setVisible(m_state.shownColumns.contains(c.id));
        if (m_state.shownColumns.contains(c.id))
            shown.append(c.calendar.view);
    }
    forgetAdditions();
    m_columnGroup->setViews(shown);
    // The single calendar is hidden before the row appears, so the two do not share the layout for
    // a moment.
    m_single.view->hide();
    m_row->show();
}

// Must run after the last apply() of a refresh, which reads the additions by reference from
// m_state.
void CalendarArea::forgetAdditions()
{
    // Their lists were for this refresh only: the state lets them go after it.
    m_state.entriesAdded.reset();
    m_state.columnsAdded.clear();
}

// Uses the same mode test as refresh(). In column mode the first column answers, whether or not it
// is shown.
std::optional<QList<QDate>> CalendarArea::shownDates()
{
    if (!m_state.tous || m_state.columnNames.isEmpty())
        return m_single.view->visibleDates();
    syncColumns();
    if (m_columns.isEmpty())
        return std::nullopt;
    return m_columns.first().calendar.view->visibleDates();
}

// The index follows the order of the column names in the state. One out of range gives null, and
// the pointer holds until the columns are next rebuilt.
QWidget *CalendarArea::column(int i)
{
    syncColumns();
    return i >= 0 && i < m_columns.size() ? m_columns.at(i).block : nullptr;
}

bool CalendarArea::eventFilter(QObject *watched, QEvent *event)
{
    // The menus of the calendar open where the last press was.
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto *widget = qobject_cast<QWidget *>(watched)) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            QWidget *window = widget->window();
            // A filter runs before the view handles the press, so the position is known before any
            // tap or long press that comes of it. The event is passed on unchanged.
            emit pressedAt(window->mapFromGlobal(mouse->globalPosition().toPoint()));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CalendarArea::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Back on screen after another tab: the dates shown speak again, as a
    // calendar does when it is laid out anew.
    QTimer::singleShot(0, this, [this] { reportShownRange(); });
}

// The first calendar found on screen speaks for the dates, and the signal goes out only when they
// differ from those last reported. Returning to the tab on the same week is therefore silent.
void CalendarArea::reportShownRange()
{
    ScheduleView *view = nullptr;
    if (m_single.view->isVisible()) {
        view = m_single.view;
    } else {
        for (const Column &c : std::as_const(m_columns)) {
            if (c.block->isVisible()) {
                view = c.calendar.view;
                break;
            }
        }
    }
    if (!view || !m_state.lastReported)
        return; // the views report their first range themselves
    const QList<QDate> dates = view->visibleDates();
    if (dates != *m_state.lastReported)
        emit shownDatesChanged(dates, view->controller());
}
