/*
 * Turns slot records into timeline entries one at a time: the date and decimal hours are read
 * first, then type and status decide between one entry, several day pieces, the cancelled list or
 * nothing. Results gather in one shared output, so a slot that fails midway is undone by cutting
 * the lists back to their earlier sizes. Rows carry the groomer's id, and entries name that same
 * id to land on them.
 */
#include "mainscreen/pension/pensionentries.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "mainscreen/calendar/calendarentries.h"

namespace
{

ServiceError unreadable(const QString &what, const QString &text)
{
    return ServiceError::make(ServiceError::Kind::Format, QStringLiteral("%1 illisible: « %2 »").arg(what, text));
}

Result<double> readHours(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return unreadable(QStringLiteral("heure"), text);
    return value;
}

// The day at 00:00 plus the hours, to the nearest minute, on the wall clock.
QDateTime atPensionHours(const QDate &day, double hours)
{
    const qint64 minutes = std::llround(hours * 60);
    // floor rather than truncation sends negative hours to the day before: -1 gives -60 minutes,
    // day -1 and 1380 minutes, so 23:00. Likewise 25.5 gives 1530 minutes, day 1 and 01:30.
    const qint64 days = qint64(std::floor(double(minutes) / 1440));
    return QDateTime(day.addDays(days), QTime(0, 0).addSecs(int((minutes - days * 1440) * 60)));
}

// Decimal hours as a time of the same day: 24 and past it are its last minute.
QTime timeOfDay(double hours)
{
    // QTime cannot hold 24:00, so 24 hours, 1440 minutes, is cut to 1439 and becomes 23:59;
    // negative hours become 00:00.
    const qint64 minutes = std::clamp<qint64>(std::llround(hours * 60), 0, 24 * 60 - 1);
    return QTime(0, 0).addSecs(int(minutes * 60));
}

Result<QTime> readTimeOfDay(const QString &text, const char *what)
{
    QTime time = QTime::fromString(text.trimmed(), QStringLiteral("HH:mm"));
    if (!time.isValid())
        time = QTime::fromString(text.trimmed(), QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        return unreadable(QLatin1String(what), text);
    return time;
}

// Works through one list of records. The settings are held by reference and must outlive it, and
// take() moves the result out, so it comes last.
class Maker
{
public:
    explicit Maker(const PensionSettings &settings) : s(settings) {}

    std::optional<ServiceError> add(const CaseHoraire &slot);
    // A stay that cannot be read is left out whole, its pieces drawn so far
    // taken back, and counted.
    void addOrSkip(const CaseHoraire &slot)
    {
        // The sizes before the slot mark where to cut if add fails after some pieces were already
        // appended.
        const qsizetype entries = out.entries.size();
        const qsizetype cancelled = out.cancelled.size();
        if (!add(slot))
            return;
        out.entries.resize(entries);
        out.cancelled.resize(cancelled);
        ++out.skipped;
    }
    PensionEntries take() { return std::move(out); }

private:
    std::optional<ServiceError> append(const std::shared_ptr<CaseHoraire> &slot, const QString &prefix,
                                       const QDateTime &from, const QDateTime &to);
    void readOpeningHours();

    const PensionSettings &s;
    PensionEntries out;
    // Both hours are filled at the first stay over nights and reused for the rest of the run.
    std::optional<QTime> opening;
    std::optional<QTime> closing;
};

// The salon's hours bound the days of a stay; where one cannot be read, the
// timeline's own first or last hour does, so the stay is still drawn.
void Maker::readOpeningHours()
{
    if (opening && closing)
        return;
    const auto open = readTimeOfDay(s.hreOuverture, "heure d'ouverture");
    const auto close = readTimeOfDay(s.hreFermeture, "heure de fermeture");
    opening = open ? *open : timeOfDay(s.startHour);
    closing = close ? *close : timeOfDay(s.endHour);
}

// The text is made first, so a failure appends nothing. Pieces of one stay share the same slot
// object and differ only in prefix and times.
std::optional<ServiceError> Maker::append(const std::shared_ptr<CaseHoraire> &slot, const QString &prefix,
                                          const QDateTime &from, const QDateTime &to)
{
    const auto text = slot->toStringTimeline();
    if (!text)
        return text.error();
    CalendarCaseHoraire entry;
    entry.texte = prefix + *text;
    entry.from = from;
    entry.fin = to;
    entry.couleurFond = slotFill(*slot);
    entry.journeeEntiere = false;
    entry.idCaseHoraire = slot->idCaseHoraire();
    entry.typeCase = slot->typeCase();
    entry.caseHoraire = slot;
    entry.idsRessource = QStringList{slot->idToiletteur()};
    out.entries.append(entry);
    return std::nullopt;
}

std::optional<ServiceError> Maker::add(const CaseHoraire &record)
{
    // Only the first ten characters count, so a time following the ISO date is ignored.
    const QDate day = QDate::fromString(record.dateJour().left(10), Qt::ISODate);
    if (!day.isValid())
        return unreadable(QStringLiteral("date"), record.dateJour());
    const auto debut = readHours(record.hreDebut());
    if (!debut)
        return debut.error();
    const auto fin = readHours(record.hreFin());
    if (!fin)
        return fin.error();

    const QDateTime start = atPensionHours(day, *debut);
    QDateTime end = atPensionHours(day, *fin);
    int nights = 0;
    // An end beyond 24 counts hours from the first day's midnight: 58.5 gives 2 nights and 3510 -
    // 2880 = 630 minutes, so 10:30 two days later. Exactly 24 stays a single entry ending at the
    // next midnight.
    if (*fin > 24) {
        nights = int(*fin / 24);
        const qint64 minutes = qint64(*fin * 60 - double(nights) * 1440);
        end = QDateTime(start.date().addDays(nights), QTime(0, 0)).addSecs(minutes * 60);
    }

    const QString &type = record.typeCase();
    const bool cancelled = record.idStatut() == QLatin1String("99");
    auto slot = std::make_shared<CaseHoraire>(record);

    // This type keeps its own end but starts at the timeline's first hour; the next one keeps its
    // start and runs to the last hour. When cancelled, both fall through to the dash test below,
    // which drops them.
    if (type == QLatin1String("-1") && !cancelled)
        return append(slot, QString(), atPensionHours(day, s.startHour), end);
    if (type == QLatin1String("-2") && !cancelled)
        return append(slot, QString(), start, atPensionHours(day, s.endHour));
    if (type == QLatin1String("-99"))
        return std::nullopt;
    if (type.contains(QLatin1Char('-')))
        return cancelled ? std::nullopt : append(slot, QString(), start, end);
    // Cancelled slots of this type alone are set aside; the test comes before the pieces are cut,
    // so a cancelled stay of several days is listed once.
    if (type == QLatin1String("1") && cancelled) {
        out.cancelled.append(record);
        return std::nullopt;
    }
    if (nights == 0)
        return append(slot, QString(), start, end);

    // A stay over nights: one piece per day, the inner days from opening to closing.
    readOpeningHours();
    // Two nights give three pieces, "(1/3)" to "(3/3)". With one night the loop below doesn't run,
    // leaving the first and last pieces.
    const int pieces = nights + 1;
    auto prefix = [pieces](int k) { return QStringLiteral("(%1/%2) ").arg(k).arg(pieces); };
    const QDate first = start.date();
    if (auto failed = append(slot, prefix(1), start, QDateTime(first, *closing)))
        return failed;
    for (int k = 2; k < pieces; ++k) {
        const QDate inner = first.addDays(k - 1);
        if (auto failed = append(slot, prefix(k), QDateTime(inner, *opening), QDateTime(inner, *closing)))
            return failed;
    }
    return append(slot, prefix(pieces), QDateTime(first.addDays(nights), *opening), end);
}

} // namespace

// Slot failures are counted inside the result, so one bad record never turns the whole list into
// an error.
Result<PensionEntries> makePensionEntries(const QList<CaseHoraire> &records, const PensionSettings &settings)
{
    Maker maker(settings);
    for (const CaseHoraire &slot : records)
        maker.addOrSkip(slot);
    return maker.take();
}

QColor pensionRowColour(int row)
{
    // The colour follows the row's position, not the groomer: row 0 gives (35, 95, 33) and row 3
    // gives (65, 206, 75).
    return QColor((10 * row + 35) % 255, (37 * row + 95) % 255, (99 * row + 33) % 255);
}

QList<ScheduleResource> pensionRows(const QList<ToiletteurInfo> &toiletteurs)
{
    QList<ScheduleResource> rows;
    for (int i = 0; i < toiletteurs.size(); ++i)
        rows.append(
            ScheduleResource{toiletteurs[i].idToiletteur(), toiletteurs[i].prenomToiletteur(), pensionRowColour(i)});
    return rows;
}

// A count above the list's size is capped, and a count of zero or an empty list gives just "-999",
// so the text is never empty.
QString cancelledStayIds(const QList<CaseHoraire> &cancelled, int count)
{
    QString ids;
    for (int i = 0; i < count && i < cancelled.size(); ++i)
        ids += cancelled[i].idCaseHoraire() + QLatin1Char(',');
    return ids + QStringLiteral("-999");
}
