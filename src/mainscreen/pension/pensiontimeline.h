#pragma once

// The boarding tab's body: one timeline row per boarding groomer over several
// days. It shows what it is given and reports taps, presses and the days it
// shows; the main screen decides what they do.

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "mainscreen/calendar/calendardatasource.h"

class LoadingOverlay;
class ScheduleController;
class ScheduleView;
struct ScheduleHit;

class PensionTimeline : public QWidget
{
    Q_OBJECT
public:
    // What the timeline is drawn with; applied only when it changed, so the
    // laid-out days survive the redraws that change nothing of it.
    struct Config {
        double firstHour = 0;
        double lastHour = 24;
        QList<int> nonWorkingDays;
        int interval = 60;
        QString timeFormat;
        double cellWidth = 100;
        double cellHeight = 35;
        double fontSize = 14;
        bool operator==(const Config &) const = default;
    };

    PensionTimeline(ScheduleController *controller, CalendarCaseHoraireDataSource *events, QWidget *parent);

    // tab: the main screen's tab, which the entries' tooltips read.
    void refresh(const Config &config, bool loading, int tab);

signals:
    // On a groomer's row only.
    void tapped(const CalendarTapDetails &details, const QString &idToiletteur);
    void longPressed(const CalendarTapDetails &details, const QString &idToiletteur);
    // Where the last press was, in window coordinates: the menus open there.
    void pressedAt(const QPoint &windowPos);
    // The days shown changed, or the tab was shown again (once for both).
    void shownDatesChanged(const QList<QDate> &dates);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void touched(const ScheduleHit &hit, bool longPress);
    void reportShownDates();

    CalendarCaseHoraireDataSource *m_events;
    ScheduleView *m_view;
    LoadingOverlay *m_overlay;
    std::optional<Config> m_applied;
    int m_tab = 0;
    bool m_reported = false;
    bool m_reportQueued = false;
};
