#pragma once

// The calendar area: the one-groomer calendar, or one calendar per groomer
// side by side for "Tous", under the loading overlay. The views stay; each
// refresh hands them the entries, hours and display values, and only what
// changed reaches them, so their laid-out days survive a refresh. Taps,
// presses and the dates shown are reported; the main screen decides.

#include <QDate>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "mainscreen/calendar/calendardatasource.h"
#include "mainscreen/calendar/calendarentries.h"

class LoadingOverlay;
class QHBoxLayout;
class QLabel;
class ScheduleController;
class ScheduleView;
class ScheduleViewGroup;
class ScreenClock;
enum class ScheduleViewKind;

class CalendarArea : public QWidget
{
    Q_OBJECT
public:
    struct State {
        bool loading = false;
        int tab = 0; // the main screen's tab, which the tooltips read
        bool tous = false;
        // The groomer of the one-groomer calendar's taps.
        QString singleToiletteurId;
        ScheduleViewKind view{};
        int timeInterval = 15;
        QList<int> nonWorkingDays;
        double fontSize = 14;
        double startHour = 0;
        double endHour = 24;
        double cellHeight = -1;
        // The salon's opening, which the days open on.
        double openingHour = 7;
        // "Tous": a column per groomer, with its controller and entries.
        QStringList columnNames;
        QStringList columnIds;
        QList<ScheduleController *> columnControllers;
        QSet<QString> shownColumns; // by groomer id
        QList<CalendarCaseHoraire> entries;
        QList<QList<CalendarCaseHoraire>> columnEntries;
        // Their day indexes where they were built with them.
        std::shared_ptr<const ScheduleDayIndex> entriesIndex;
        QList<std::shared_ptr<const ScheduleDayIndex>> columnIndexes;
        // What they add to the lists shown before, where that is all they do.
        std::optional<CalendarAddition> entriesAdded;
        QList<std::optional<CalendarAddition>> columnsAdded;
        // The dates last reported, to tell a return to the tab that shows others.
        std::optional<QList<QDate>> lastReported;
    };

    CalendarArea(ScheduleController *mainController, QWidget *parent);

    void refresh(const State &state);
    // The clock whose day the calendars mark as today.
    void setClock(const ScreenClock &clock);
    QWidget *column(int i);
    // The dates the calendar of the current mode shows now; none before it has a view.
    std::optional<QList<QDate>> shownDates();

signals:
    void tapped(const CalendarTapDetails &details, const QString &idToiletteur);
    void longPressed(const CalendarTapDetails &details, const QString &idToiletteur);
    // Where the last press was, in window coordinates: the menus open there.
    void pressedAt(const QPoint &windowPos);
    // A calendar on screen shows other dates.
    void shownDatesChanged(const QList<QDate> &dates, ScheduleController *controller);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Config {
        double firstHour = 0;
        double lastHour = 24;
        int interval = 15;
        qreal slotHeight = -1;
        double openingHour = 7;
        QList<int> nonWorkingDays;
        double fontSize = 14;
        bool single = true;
        bool operator==(const Config &) const = default;
    };
    struct Calendar {
        ScheduleView *view = nullptr;
        CalendarCaseHoraireDataSource *source = nullptr;
        std::optional<Config> applied;
    };
    struct Column {
        QString name;
        QString id;
        QPointer<ScheduleController> controller;
        QWidget *block = nullptr;
        QLabel *title = nullptr;
        Calendar calendar;
    };

    Calendar makeCalendar(QWidget *parent, ScheduleController *controller, std::function<QString()> toiletteurId);
    void apply(Calendar &calendar, const Config &config, const QList<CalendarCaseHoraire> &entries,
               const std::shared_ptr<const ScheduleDayIndex> &index, const std::optional<CalendarAddition> &added);
    void forgetAdditions();
    void syncColumns();
    void reportShownRange();

    ScheduleController *m_mainController;
    const ScreenClock *m_clock = nullptr;
    State m_state;
    Calendar m_single;
    QWidget *m_row = nullptr;
    QHBoxLayout *m_rowLayout = nullptr;
    QList<Column> m_columns;
    // The "Tous" calendars on one time axis and one scroll.
    ScheduleViewGroup *m_columnGroup = nullptr;
    LoadingOverlay *m_overlay = nullptr;
};
