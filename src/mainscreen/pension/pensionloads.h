#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <optional>

#include "foundation/shell/maintab.h"
#include "mainscreen/calendar/calendardisplay.h"
#include "mainscreen/pension/pensionstate.h"

class PensionTimeline;
class QWidget;
class ScheduleController;
class Session;
class WebService;

// The boarding tab: one timeline row per boarding groomer over several days,
// the boarding load that fills it, and the stays cancelled in the loaded range.
// Its loads share the calendar's flags (the overlay, the refresh button): it
// says when one starts and ends, and the screen sets them.
class PensionLoads : public QObject
{
    Q_OBJECT
public:
    // How the screen stands at a redraw, for the timeline.
    struct Frame {
        bool loading = false;
        MainTab tab = MainTab::Calendar;
    };

    // display: the calendar's, read for the hours and the timeline's cells.
    // screen: where the timeline and the toasts go. start: the first date shown.
    PensionLoads(Session &session, WebService &service, const CalendarDisplay &display, QWidget *screen,
                 const QDateTime &start);

    const PensionState &state() const { return m_pensionState; }
    // The timeline's controller; the main one while the boarding tab is shown.
    ScheduleController *controller() const { return m_pensionController; }
    // The tab's body: the timeline under its loading overlay, drawn as frame says.
    QWidget *widget(const Frame &frame);
    // Draws the timeline again, once it is made.
    void show(const Frame &frame);

    // The timeline, while it leads the dates, shows other days: loads them.
    void showDays(const QList<QDate> &visibleDates);
    // Loads the days shown last (by the calendar or the timeline); nothing when none.
    void reloadPension(const std::optional<QList<QDate>> &shownDays);
    void loadPensionDays(const QDateTime &first, const QDateTime &last);

signals:
    // The timeline shows other days, whether its tab leads the dates or not.
    void timelineDaysChanged(const QList<QDate> &days);
    // The days now shown, and the first one, which the loads start at.
    void daysShown(const QList<QDate> &days);
    void rangeStarted(const QDateTime &start);
    // A boarding load is posted; it ended, offline when it failed.
    void loadStarted();
    void loadEnded(bool offline);

private:
    Session &m_session;
    WebService &m_service;
    const CalendarDisplay &m_display;
    QWidget *m_screen;
    PensionState m_pensionState;
    ScheduleController *m_pensionController;
    PensionTimeline *m_pension = nullptr;
};
