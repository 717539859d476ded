/*
 * Gives sources without timeline rows or a prebuilt index empty answers, and has the entry list
 * store its new content before announcing it, so listeners read the new lists.
 */
#include "platform/scheduler/scheduledatasource.h"

QStringList ScheduleDataSource::resourceIds(int) const
{
    return {};
}

QList<ScheduleResource> ScheduleDataSource::resources() const
{
    return {};
}

std::shared_ptr<const ScheduleDayIndex> ScheduleDataSource::dayIndex(double) const
{
    return nullptr;
}

void ScheduleEntryList::setEntries(QList<ScheduleEntry> entries)
{
    m_entries = std::move(entries);
    notifyChanged();
}

void ScheduleEntryList::setResources(QList<ScheduleResource> resources)
{
    m_resources = std::move(resources);
    notifyChanged();
}
