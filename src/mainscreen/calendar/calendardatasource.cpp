/*
 * Holds the entries the calendars draw and tells the views when they change. A new list takes the
 * place of the old one, which goes to releaseEntriesLater(), and the day index that came with it
 * is kept only if it fits. The views are notified last, once list and index agree. Taps come back
 * as indexes and leave as copies of the entries.
 */
#include "mainscreen/calendar/calendardatasource.h"

#include <utility>

#include "platform/system/freedmemory.h"

namespace
{

// Below this, freeing on the spot costs less than handing over.
constexpr qsizetype releaseOnPoolFrom = 512;

} // namespace

// The list is moved out first, so the caller's is empty on return whatever its size. With 511
// entries it is freed here when the function ends; with 512 it goes to the pool.
void releaseEntriesLater(QList<CalendarCaseHoraire> &&entries)
{
    QList<CalendarCaseHoraire> taken = std::move(entries);
    if (taken.size() >= releaseOnPoolFrom)
        releaseLater(std::move(taken));
}

// The total decides, not the longest column: three columns of 200 make 600 and go to the pool
// together.
void releaseEntriesLater(QList<QList<CalendarCaseHoraire>> &&columns)
{
    QList<QList<CalendarCaseHoraire>> taken = std::move(columns);
    qsizetype total = 0;
    for (const auto &column : std::as_const(taken))
        total += column.size();
    if (total >= releaseOnPoolFrom)
        releaseLater(std::move(taken));
}

CalendarCaseHoraireDataSource::CalendarCaseHoraireDataSource(QList<CalendarCaseHoraire> entries,
                                                             QList<ScheduleResource> resources, QObject *parent)
    : ScheduleDataSource(parent), m_entries(std::move(entries)), m_resources(std::move(resources))
{
}

std::shared_ptr<const ScheduleDayIndex> calendarDayIndex(const QList<CalendarCaseHoraire> &entries)
{
    auto index = std::make_shared<ScheduleDayIndex>();
    index->rebuild(
        int(entries.size()),
        [&entries](int i) {
            const CalendarCaseHoraire &e = entries.at(i);
            return ScheduleDayIndex::Item{e.from, e.fin, e.journeeEntiere};
        },
        kCalendarMinimumMinutes);
    return index;
}

// An index whose count differs from the list would point at wrong or absent entries, so it is
// dropped and dayIndex() then returns null.
void CalendarCaseHoraireDataSource::setEntries(const QList<CalendarCaseHoraire> &entries,
                                               std::shared_ptr<const ScheduleDayIndex> index)
{
    releaseEntriesLater(std::exchange(m_entries, entries));
    m_index = index && index->count() == m_entries.size() ? std::move(index) : nullptr;
    notifyChanged();
}

void CalendarCaseHoraireDataSource::appendEntries(const QList<CalendarCaseHoraire> &entries,
                                                  std::shared_ptr<const ScheduleDayIndex> index,
                                                  const QSet<qint64> &days)
{
    // The old size is taken before the exchange, because it is the index of the first added entry.
    const int kept = int(m_entries.size());
    releaseEntriesLater(std::exchange(m_entries, entries));
    m_index = index && index->count() == m_entries.size() ? std::move(index) : nullptr;
    notifyAdded(kept, days);
}

void CalendarCaseHoraireDataSource::setResources(const QList<ScheduleResource> &resources)
{
    m_resources = resources;
    notifyChanged();
}

// An index serves only the minimum length it was built for: one built for 15 minutes gives null
// when 30 is asked.
std::shared_ptr<const ScheduleDayIndex> CalendarCaseHoraireDataSource::dayIndex(double minimumMinutes) const
{
    return m_index && m_index->minimumMinutes() == minimumMinutes ? m_index : nullptr;
}

QStringList CalendarCaseHoraireDataSource::resourceIds(int index) const
{
    const std::optional<QStringList> &ids = m_entries.at(index).idsRessource;
    return ids ? *ids : QStringList();
}

CalendarTapDetails CalendarTapDetails::from(const ScheduleHit &hit, const CalendarCaseHoraireDataSource &source)
{
    CalendarTapDetails details;
    details.date = hit.dateTime;
    details.targetElement = hit.element;
    for (int index : hit.entries) {
        // Indexes the source does not have are left out, so the entry list can be shorter than the
        // hit's.
        if (index >= 0 && index < source.count())
            details.caseHoraires.append(source.entry(index));
    }
    details.resourceRow = hit.resourceRow;
    details.resourceId = hit.resourceId;
    details.globalPos = hit.globalPos;
    return details;
}
