#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/scheduler/schedulelayout.h"

// One row of the timeline view.
struct ScheduleResource {
    QString id;
    QString name;
    QColor colour;
};

// What a ScheduleView draws, by entry index. The view keeps the indexes it is
// given (in taps, long presses, tiles and tooltips), so a caller can map them
// back to its own records. Call notifyChanged() after changing what the
// accessors answer; the view indexes the entries again on its next paint.
// Entries only added behind the others are told with notifyAdded(): the
// view then lays out and redraws only the days they touch.
class ScheduleDataSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual int count() const = 0;
    virtual QDateTime startTime(int index) const = 0;
    virtual QDateTime endTime(int index) const = 0;
    virtual QString subject(int index) const = 0;
    virtual bool isAllDay(int index) const = 0;
    virtual QColor colour(int index) const = 0;
    // The ids of the timeline rows the entry is drawn on.
    virtual QStringList resourceIds(int index) const;
    virtual QList<ScheduleResource> resources() const;
    // The entries by day, built beforehand (off the UI thread, say) for
    // entries drawn at least `minimumMinutes` long; none lets the view build
    // its own on its next paint. One given must answer for the entries as
    // they are now.
    virtual std::shared_ptr<const ScheduleDayIndex> dayIndex(double minimumMinutes) const;

    void notifyChanged() { emit changed(); }
    // The first `kept` entries are those there were, at the same indexes, and
    // the resources are the same; the entries after them are listed only on
    // `days` (Julian day numbers).
    void notifyAdded(int kept, const QSet<qint64> &days) { emit added(kept, days); }

signals:
    void changed();
    void added(int kept, const QSet<qint64> &days);
};

struct ScheduleEntry {
    QDateTime start;
    QDateTime end;
    QString text;
    QColor colour;
    bool allDay = false;
    QStringList resourceIds;
};

// A data source over a list of its own.
class ScheduleEntryList : public ScheduleDataSource
{
    Q_OBJECT
public:
    using ScheduleDataSource::ScheduleDataSource;

    void setEntries(QList<ScheduleEntry> entries);
    void setResources(QList<ScheduleResource> resources);
    const QList<ScheduleEntry> &entries() const { return m_entries; }

    int count() const override { return int(m_entries.size()); }
    QDateTime startTime(int index) const override { return m_entries.at(index).start; }
    QDateTime endTime(int index) const override { return m_entries.at(index).end; }
    QString subject(int index) const override { return m_entries.at(index).text; }
    bool isAllDay(int index) const override { return m_entries.at(index).allDay; }
    QColor colour(int index) const override { return m_entries.at(index).colour; }
    QStringList resourceIds(int index) const override { return m_entries.at(index).resourceIds; }
    QList<ScheduleResource> resources() const override { return m_resources; }

private:
    QList<ScheduleEntry> m_entries;
    QList<ScheduleResource> m_resources;
};
