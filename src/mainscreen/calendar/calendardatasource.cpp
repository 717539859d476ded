#include "mainscreen/calendar/calendardatasource.h"

CalendarCaseHoraireDataSource::CalendarCaseHoraireDataSource(QList<CalendarCaseHoraire> entries,
                                                             QList<ScheduleResource> resources, QObject *parent)
    : ScheduleDataSource(parent), m_entries(std::move(entries)), m_resources(std::move(resources))
{
}

void CalendarCaseHoraireDataSource::setEntries(const QList<CalendarCaseHoraire> &entries)
{
    m_entries = entries;
    notifyChanged();
}

void CalendarCaseHoraireDataSource::setResources(const QList<ScheduleResource> &resources)
{
    m_resources = resources;
    notifyChanged();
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
        if (index >= 0 && index < source.count())
            details.appointments.append(source.entry(index));
    }
    details.resourceRow = hit.resourceRow;
    details.resourceId = hit.resourceId;
    details.globalPos = hit.globalPos;
    return details;
}
