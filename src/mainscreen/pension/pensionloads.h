#pragma once

#include "mainscreen/pension/pensionstate.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>

class PensionTimeline;
class MainCalendar;
class QWidget;
class ScheduleController;

// The boarding tab: one timeline row per boarding groomer over several days,
// the boarding load that fills it, and the stays cancelled in the loaded range.
// Its loads share the calendar's flags (the overlay, the refresh button).
class PensionLoads : public QObject
{
    Q_OBJECT
public:
    explicit PensionLoads(MainCalendar &screen);

    const PensionState &state() const { return m_pensionState; }
    // The timeline's controller; the main one while the boarding tab is shown.
    ScheduleController *controller() const { return m_pensionController; }
    // The tab's body: the timeline under its loading overlay.
    QWidget *widget();

    void onPensionDateChanged(const QList<QDate> &visibleDates);
    void reloadPension();
    void getData_fillCaseHorairePension(const QDateTime &first, const QDateTime &last);

private:
    MainCalendar &m_screen;
    PensionState m_pensionState;
    ScheduleController *m_pensionController;
    PensionTimeline *m_pension = nullptr;
};
