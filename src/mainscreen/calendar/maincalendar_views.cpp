// The calendar area: the one-groomer calendar, or one calendar per groomer
// side by side for "Tous", under the loading overlay. The views stay; each
// redraw hands them the state's entries, hours and display values, and only
// what changed reaches them, so their laid-out days survive a redraw.

#include "mainscreen/maincalendar.h"
#include "foundation/ui/plaintext.h"

#include "mainscreen/calendar/calendartile.h"
#include "platform/widgets/loadingoverlay.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

const QString kTous = QStringLiteral("Tous");
const QColor kPrimary(0x80, 0x00, 0x80);
const QColor kSecondary(0x39, 0xC9, 0xBB);
const QColor kGreyText(0x42, 0x42, 0x42);

// What a calendar is given on each redraw; compared before it is applied,
// because a new style or slot height makes the view lay out its days again.
struct CalendarConfig {
    double firstHour = 0;
    double lastHour = 24;
    int interval = 15;
    qreal slotHeight = -1;
    QList<int> nonWorkingDays;
    double fontSize = 14;
    bool single = true;
    bool operator==(const CalendarConfig &) const = default;
};

ScheduleStyle calendarStyle(double fontSize, bool single)
{
    ScheduleStyle s;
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
    s.allDayRowHeight = std::max(22.0, (fontSize + 1) * 1.6);

    s.todayColour = kSecondary;
    s.selectionColour = kSecondary;
    s.selectionWidth = 2;
    s.selectionRadius = 4;

    s.agendaFont = calendarFont(15);
    s.agendaColour = QColor(0x75, 0x75, 0x75);
    return s;
}

} // namespace

class MainCalendar::CalendarArea : public QWidget
{
public:
    explicit CalendarArea(MainCalendar *screen);

    void refresh();
    QWidget *column(int i);
    // The dates the calendar of the current mode shows now; none before it has a view.
    std::optional<QList<QDate>> shownDates();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Calendar {
        ScheduleView *view = nullptr;
        CalendarCaseHoraireDataSource *source = nullptr;
        std::optional<CalendarConfig> applied;
    };
    struct Column {
        QString name;
        QString id;
        QPointer<ScheduleController> controller;
        QWidget *block = nullptr;
        QLabel *title = nullptr;
        Calendar calendar;
    };

    bool tous() const { return m->m_groomers.nomToiletteur == kTous; }
    Calendar makeCalendar(QWidget *parent, ScheduleController *controller, std::function<QString()> groomerId);
    void apply(Calendar &calendar, const CalendarConfig &config, const QList<CalendarCaseHoraire> &entries);
    void syncColumns();
    void reportShownRange();

    MainCalendar *m;
    Calendar m_single;
    QWidget *m_row = nullptr;
    QHBoxLayout *m_rowLayout = nullptr;
    QList<Column> m_columns;
    LoadingOverlay *m_overlay = nullptr;
};

MainCalendar::CalendarArea::CalendarArea(MainCalendar *screen) : QWidget(screen), m(screen)
{
    setObjectName(QStringLiteral("calendarViews"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The calendar opens on the selected date.
    m->m_mainController->setDisplayDate(m->m_calendar.selectedDate);
    m_single = makeCalendar(this, m->m_mainController, [this] {
        // While "Tous" is being left or entered, the first groomer stands for the column.
        if (m->m_groomers.nomToiletteur == kTous)
            return m->session().listIdToiletteur().isEmpty() ? m->m_groomers.idToiletteur
                                                             : m->session().listIdToiletteur().first();
        return m->m_groomers.idToiletteur;
    });
    m_single.view->setObjectName(QStringLiteral("calendarSingle"));
    layout->addWidget(m_single.view);

    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("calendarTous"));
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(2);
    layout->addWidget(m_row);
    m_row->hide();

    m_overlay = new LoadingOverlay(this);
    connect(m, &MainCalendar::stateChanged, this, &CalendarArea::refresh);
    refresh();
}

MainCalendar::CalendarArea::Calendar MainCalendar::CalendarArea::makeCalendar(QWidget *parent,
                                                                              ScheduleController *controller,
                                                                              std::function<QString()> groomerId)
{
    Calendar c;
    c.view = new ScheduleView(parent);
    c.source = new CalendarCaseHoraireDataSource({}, {}, c.view);
    c.view->setController(controller);
    c.view->setDataSource(c.source);
    c.view->setMinimumEntryMinutes(15);
    c.view->setFirstDayOfWeek(Qt::Sunday);
    c.view->setToolTipTiming(10, 5000);
    c.view->viewport()->installEventFilter(this);

    ScheduleView *view = c.view;
    CalendarCaseHoraireDataSource *source = c.source;
    view->setTilePainter([source](QPainter &painter, const ScheduleTile &tile) {
        appointmentBuilder(painter, tile, source->entry(tile.entry));
    });
    view->setToolTipProvider([this, source](int entry) {
        return plainToolTip(appointmentToolTip(source->entry(entry), int(m->selectedTab())));
    });
    connect(view, &ScheduleView::tapped, this, [this, source, groomerId](const ScheduleHit &hit) {
        const QString id = groomerId();
        m->m_groomers.idToiletteurColonne = id;
        m->onTapCalendar(CalendarTapDetails::from(hit, *source), id);
    });
    connect(view, &ScheduleView::longPressed, this, [this, source, groomerId](const ScheduleHit &hit) {
        const QString id = groomerId();
        m->m_groomers.idToiletteurColonne = id;
        m->onLongPressCalendar(CalendarTapDetails::from(hit, *source), id);
    });
    connect(view, &ScheduleView::visibleRangeChanged, this, [this, view](const QList<QDate> &dates) {
        // A calendar put aside (the other mode, another tab) still follows its
        // controller; only the calendars on screen speak for the dates shown.
        if (view->isVisible())
            m->onCalendarDateChanged(dates, view->controller());
    });
    return c;
}

void MainCalendar::CalendarArea::apply(Calendar &calendar, const CalendarConfig &config,
                                       const QList<CalendarCaseHoraire> &entries)
{
    ScheduleView *view = calendar.view;
    if (calendar.applied != config) {
        view->setTimeInterval(config.interval);
        view->setHours(config.firstHour, config.lastHour);
        view->setNonWorkingDays(config.nonWorkingDays);
        if (!calendar.applied || calendar.applied->slotHeight != config.slotHeight)
            view->setTimeSlotHeight(config.slotHeight);
        if (!calendar.applied || calendar.applied->fontSize != config.fontSize ||
            calendar.applied->single != config.single) {
            view->setScheduleStyle(calendarStyle(config.fontSize, config.single));
            view->setStyleSheet(appointmentToolTipStyle(config.fontSize));
        }
        calendar.applied = config;
    }
    if (view->controller()->view() != m->m_display.calendarView)
        view->controller()->setView(m->m_display.calendarView);
    if (!calendar.source->entries().isSharedWith(entries))
        calendar.source->setEntries(entries);
}

void MainCalendar::CalendarArea::syncColumns()
{
    const qsizetype groomers = std::max<qsizetype>(0, m->session().listToiletteur().size() - 1);
    bool same = m_columns.size() == groomers;
    for (qsizetype i = 0; same && i < groomers; ++i) {
        const Column &c = m_columns.at(i);
        same = c.name == m->session().listToiletteur().at(i) && c.id == m->session().listIdToiletteur().value(i) &&
               c.controller == m->m_listControllerToiletteur.value(i);
    }
    if (same)
        return;

    for (Column &c : m_columns)
        delete c.block;
    m_columns.clear();
    for (qsizetype i = 0; i < groomers; ++i) {
        Column c;
        c.name = m->session().listToiletteur().at(i);
        c.id = m->session().listIdToiletteur().value(i);
        c.controller = m->m_listControllerToiletteur.value(i);
        c.block = new QWidget(m_row);
        c.block->setObjectName(QStringLiteral("calendarColumn%1").arg(i));
        auto *layout = new QVBoxLayout(c.block);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        c.title = plainLabel(c.name, c.block);
        c.title->setObjectName(QStringLiteral("calendarColumnTitle"));
        c.title->setAlignment(Qt::AlignCenter);
        c.title->setStyleSheet(QStringLiteral("color: #424242;"));
        layout->addWidget(c.title);
        // Every column shows the week the main calendar shows.
        if (c.controller && c.controller != m->m_mainController)
            c.controller->setDisplayDate(m->m_mainController->displayDate());
        const QString id = c.id;
        c.calendar = makeCalendar(c.block, c.controller, [id] { return id; });
        layout->addWidget(c.calendar.view, 1);
        m_rowLayout->addWidget(c.block, 1);
        m_columns.append(c);
    }
}

void MainCalendar::CalendarArea::refresh()
{
    m_overlay->setBusy(m->m_calendar.isLoading);

    const bool all = tous();
    CalendarConfig config;
    config.interval = m->m_display.timeInterval;
    config.nonWorkingDays = m->m_display.nonWorkingDays;
    config.fontSize = m->m_display.fontSize;
    if (!all) {
        // The one-groomer calendar keeps its hours within the day and may
        // have a fixed slot height.
        config.single = true;
        config.firstHour = std::max(0.0, m->m_display.startHour);
        config.lastHour = std::min(24.0, m->m_display.endHour);
        config.slotHeight = m->m_display.cellHeight > 0 ? m->m_display.cellHeight * m->m_display.fontSize / 10 : -1;
        apply(m_single, config, m->m_calendar.listCalendarCaseHoraire);
        m_row->hide();
        m_single.view->show();
        return;
    }

    syncColumns();
    config.single = false;
    config.firstHour = m->m_display.startHour;
    config.lastHour = m->m_display.endHour;
    config.slotHeight = -1;
    const QFont titleFont = calendarFont(m->m_display.fontSize + 4);
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        Column &c = m_columns[i];
        apply(c.calendar, config, m->m_calendar.listCalendarCaseHoraireToiletteur.value(i));
        if (c.title->font() != titleFont)
            c.title->setFont(titleFont);
        c.title->setVisible(all);
        c.block->setVisible(m->m_groomers.toiletteursAffiches.contains(c.name));
    }
    m_single.view->hide();
    m_row->show();
}

std::optional<QList<QDate>> MainCalendar::CalendarArea::shownDates()
{
    if (!tous())
        return m_single.view->visibleDates();
    syncColumns();
    if (m_columns.isEmpty())
        return std::nullopt;
    return m_columns.first().calendar.view->visibleDates();
}

QWidget *MainCalendar::CalendarArea::column(int i)
{
    syncColumns();
    return i >= 0 && i < m_columns.size() ? m_columns.at(i).block : nullptr;
}

bool MainCalendar::CalendarArea::eventFilter(QObject *watched, QEvent *event)
{
    // The menus of the calendar open where the last press was.
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto *widget = qobject_cast<QWidget *>(watched)) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            QWidget *window = widget->window();
            m->m_calendar.tapPosition = window->mapFromGlobal(mouse->globalPosition().toPoint());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainCalendar::CalendarArea::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Back on screen after another tab: the dates shown speak again, as a
    // calendar does when it is laid out anew.
    QTimer::singleShot(0, this, [this] { reportShownRange(); });
}

void MainCalendar::CalendarArea::reportShownRange()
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
    if (!view || !m->m_calendar.lastViewChange)
        return; // the views report their first range themselves
    const QList<QDate> dates = view->visibleDates();
    if (dates != *m->m_calendar.lastViewChange)
        m->onCalendarDateChanged(dates, view->controller());
}

QWidget *MainCalendar::calendarAreaWidget()
{
    if (!m_calendarViews)
        m_calendarViews = new CalendarArea(this);
    return m_calendarViews;
}

std::optional<QList<QDate>> MainCalendar::shownCalendarDates()
{
    return m_calendarViews ? m_calendarViews->shownDates() : std::nullopt;
}

QWidget *MainCalendar::getCalendarToiletteur(int i)
{
    calendarAreaWidget();
    return m_calendarViews->column(i);
}
