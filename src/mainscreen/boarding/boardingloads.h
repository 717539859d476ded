#pragma once

#include "mainscreen/boarding/boardingstate.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>

class BoardingTimeline;
class MainCalendar;
class QWidget;
class ScheduleController;

// The boarding tab: one timeline row per boarding groomer over several days,
// the boarding load that fills it, and the stays cancelled in the loaded range.
// Its loads share the calendar's flags (the overlay, the refresh button).
class BoardingLoads : public QObject
{
    Q_OBJECT
public:
    explicit BoardingLoads(MainCalendar &screen);

    const BoardingState &state() const { return m_boardingState; }
    // The timeline's controller; the main one while the boarding tab is shown.
    ScheduleController *controller() const { return m_pensionController; }
    // The tab's body: the timeline under its loading overlay.
    QWidget *widget();

    void onPensionDateChanged(const QList<QDate> &visibleDates);
    void reloadPension();
    void getData_fillCaseHorairePension(const QDateTime &first, const QDateTime &last);

private:
    MainCalendar &m_screen;
    BoardingState m_boardingState;
    ScheduleController *m_pensionController;
    BoardingTimeline *m_boarding = nullptr;
};
