#pragma once

#include <QLocale>
#include <QRect>

#include "platform/scheduler/schedulegeometry.h"
#include "platform/scheduler/schedulelabels.h"
#include "platform/scheduler/schedulelayout.h"
#include "platform/scheduler/scheduleview.h"

// What the painters of a ScheduleView share: the painter, the geometry and
// the view's laid-out days for one paint, and the drawing of labels, tiles,
// the selection, today's disc, the title and the arrows.
class ScheduleViewPainter
{
public:
    ScheduleViewPainter(ScheduleView &view, QPainter &painter, const ScheduleGeometry &geometry, const QRect &dirty);

    void paintArrows();

protected:
    void label(ScheduleLabel kind, qint64 value, const std::function<QString()> &text, const QRectF &rect,
               Qt::Alignment align, const QColor &colour);
    void tile(const SchedulePlacedTile &placed);
    void selection(const QRectF &rect);
    // The disc behind today's date; the date is then written in white.
    void todayDisc(const QRectF &dateRect);
    void title(QDate day);
    void timeLabel(double minute, const QRectF &rect, Qt::Alignment align);
    // A part of labels only, drawn from the view's kept picture of it (see
    // ScheduleLabels::drawPart); `key` holds what it shows besides the view's
    // style and locale.
    void labelPart(ScheduleLabelPart kind, const QRectF &area, const QList<qreal> &key,
                   const std::function<void(QPainter &)> &paint);
    ScheduleView &view() const { return m_view; }

    QVector<ScheduleSegment> daySegments(QDate day) const { return m_view.daySegments(day); }
    QVector<ScheduleSegment> timelineSegments(QDate day) const { return m_view.timelineSegments(day); }
    QVector<ScheduleAllDaySpan> allDaySpans() const { return m_view.allDaySpans(g.days, nullptr); }
    QList<int> dayEntries(QDate day) const { return m_view.dayEntries(day); }
    QList<int> agendaEntries() const { return m_view.agendaEntries(); }
    QDate agendaDay() const { return m_view.agendaDay(); }
    const QList<ScheduleResource> &resources() const { return m_view.m_resources; }
    QColor entryColour(int entry) const { return m_view.m_source->colour(entry); }
    ScheduleController *controller() const { return m_view.controller(); }

    QPainter &p;
    const ScheduleGeometry &g;
    const QRect dirty;
    const ScheduleStyle &style;
    const QLocale loc;
    const QDate today;
    const double firstMinute;
    const double lastMinute;
    const int interval;

private:
    ScheduleView &m_view;
};

// Day, week and work-week: the time slots of each day, the all-day strip,
// the time ruler and the day names.
class ScheduleTimeSlotPainter : public ScheduleViewPainter
{
public:
    using ScheduleViewPainter::ScheduleViewPainter;
    void paint();

private:
    void paintGrid(qreal firstY, qreal lastY);
    void paintSelectedSlot(qreal firstY);
    void paintTiles(qreal firstY);
    void paintAllDay();
    void paintRuler(qreal firstY);
    void rulerLabels(const QRectF &ruler, qreal firstY);
    void paintHeader();
    void headerLabels();
};

// The month's grid of six weeks, a marker per entry, and the agenda of the
// selected day below it.
class ScheduleMonthPainter : public ScheduleViewPainter
{
public:
    using ScheduleViewPainter::ScheduleViewPainter;
    void paint();

private:
    void paintGrid();
    void paintDay(int k, QDate display, const QDateTime &selected);
    void paintMarkers(const QRectF &cell, const QRectF &dateRect, const QList<int> &entries);
    void paintAgenda();
};

// One row per resource across the days, the row names, and the day and time
// labels over them.
class ScheduleTimelinePainter : public ScheduleViewPainter
{
public:
    using ScheduleViewPainter::ScheduleViewPainter;
    void paint();

private:
    void paintGrid();
    void paintTiles();
    void paintNames();
    void paintDayLabels();
    void paintTimeLabels(qreal dayX, qreal top);

    qreal slot() const { return interval * g.perMinute; }
    qreal originX() const { return g.left - g.scrollX; }
    qreal originY() const { return g.bodyTop - g.scrollY; }
};
