/*
 * Turns booking slots into the entries the calendars draw, in one list or one per groomer.
 * buildCalendarEntries() feeds each slot to a Builder, which places it, merges appointments with
 * the same start and holds cancelled ones back. Once all slots are in, the cancellations are
 * merged by date and the lists are taken out. The order of the slots matters, since both merges
 * look only at the latest open group. publishCalendarEntries() then replaces the lists on show or
 * extends them, without changing storage the calendars may share.
 */
#include "mainscreen/calendar/calendarentries.h"

#include <QLocale>
#include <cmath>
#include <utility>

#include "foundation/core/lookups.h"
#include "foundation/text/fixedwords.h"
#include "foundation/text/phone.h"
#include "foundation/text/utils_colors.h"
#include "foundation/text/utils_time.h"
#include "foundation/ui/theme.h"
#include "mainscreen/calendar/calendardatasource.h"

namespace
{

const QString kSeparator = QStringLiteral("\n==========\n");

ServiceError formatError(const QString &what, const QString &text)
{
    return ServiceError::make(ServiceError::Kind::Type, QStringLiteral("%1 illisible: « %2 »").arg(what, text));
}

// The whole text must be a number: an empty text or "1.5" is an error, not zero.
Result<int> parseInteger(const QString &text, const char *what)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        return formatError(QLatin1String(what), text);
    return value;
}

Result<double> parseHours(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return formatError(QStringLiteral("heure"), text);
    return value;
}

bool isWeekView(ScheduleViewKind view)
{
    return view == ScheduleViewKind::Week || view == ScheduleViewKind::WorkWeek;
}

// The calendar's "d MMM HH:mm" in French (Canada).
QString dateTimeText(const QDateTime &dt)
{
    static const QLocale locale(QLocale::French, QLocale::Canada);
    return locale.toString(dt, QStringLiteral("d MMM HH:mm"));
}

// Hours may lie outside the day: 25.5 is 1530 minutes, so 01:30 on the next day, and -0.5 is 23:30
// on the day before. Rounding down with floor keeps the rest between 0 and 1439 for negative hours
// too. Exactly 24 gives 00:00 of the next day.
QDateTime atHours(const QDate &day, double hours)
{
    // Wall clock: the day at 00:00 plus the hours, to the nearest minute.
    const qint64 minutes = qint64(std::llround(hours * 60));
    const QDate date = day.addDays(qint64(std::floor(double(minutes) / 1440)));
    const qint64 rest = minutes - qint64(std::floor(double(minutes) / 1440)) * 1440;
    return QDateTime(date, QTime(0, 0).addSecs(int(rest * 60)));
}

// Collects the entries of one build: add() for each slot, then finishCancellations(), then take(),
// which empties it. The settings are held by reference and must outlive it. An error from add()
// means that nothing was appended for that slot.
class Builder
{
public:
    Builder(const EntryBuilderSettings &settings, QString *lastId)
        : s(settings), lastId(lastId), tous(s.tous && !s.toiletteurs.isEmpty())
    {
        const qsizetype columnCount = s.toiletteurs.size();
        // The columns get their final number here and are not resized again, because Group keeps a
        // pointer to one of these lists.
        out.columns.resize(columnCount);
        cancelledColumns.resize(columnCount);
    }

    std::optional<ServiceError> add(const std::shared_ptr<CaseHoraire> &slot);
    std::optional<ServiceError> finishCancellations();
    CalendarEntries take() { return std::move(out); }

private:
    // The appointment entry that later ones with the same start may join. The entry is held by
    // index, since appending to its list can move the entries in memory.
    struct Group {
        QDateTime start;
        EntryList *target = nullptr;
        qsizetype index = -1;
        SlotList members;
    };

    // Column of the slot's groomer in "Tous" mode, or the one-groomer list. A
    // groomer who has no column (gone from the list, or never in it) is
    // drawn in the first one rather than hidden, so the slot is not booked
    // twice.
    EntryList *targetFor(qsizetype column)
    {
        if (!tous)
            return &out.single;
        return &out.columns[placedColumn(column)];
    }
    // Anything out of range, such as -1, lands in column 0. This needs at least one column, which
    // the tous flag guarantees.
    qsizetype placedColumn(qsizetype column) const { return column >= 0 && column < out.columns.size() ? column : 0; }

    // The entry shares the slot rather than copying it. Callers that merge slots overwrite the id
    // and type afterwards.
    CalendarCaseHoraire entry(const std::shared_ptr<CaseHoraire> &slot, const QString &texte, const QDateTime &from,
                              const QDateTime &fin, const QColor &colour, bool allDay)
    {
        CalendarCaseHoraire e;
        e.texte = texte;
        e.from = from;
        e.fin = fin;
        e.couleurFond = colour;
        e.journeeEntiere = allDay;
        e.idCaseHoraire = slot->idCaseHoraire();
        e.typeCase = slot->typeCase();
        e.caseHoraire = slot;
        return e;
    }

    // The day view takes the long text, the week views the short or long one by the setting, and
    // the remaining views a single line.
    Result<QString> textForView(const CaseHoraire &slot) const
    {
        if (s.view == ScheduleViewKind::Day)
            return slot.toStringLong();
        if (isWeekView(s.view))
            return s.infoAbrege ? slot.toStringShort() : slot.toStringLong();
        return slot.toStringSingleLine();
    }

    std::optional<ServiceError> addCaseHoraire(const std::shared_ptr<CaseHoraire> &slot, qsizetype column,
                                               const QDateTime &start, const QDateTime &end, int days);

    const EntryBuilderSettings &s;
    QString *lastId;
    // "Tous" with a column per groomer; with no groomer listed, "Tous" is
    // drawn as one calendar, so no slot is left without a place.
    const bool tous;
    CalendarEntries out;
    SlotList cancelledSingle;
    QList<SlotList> cancelledColumns;
    Group group;
};

// Reads the slot's date and hours first, then sorts it by type and status. The tests run from
// special to general, so their order decides where a slot that fits several of them ends up.
std::optional<ServiceError> Builder::add(const std::shared_ptr<CaseHoraire> &slotPtr)
{
    const CaseHoraire &slot = *slotPtr;
    // Written before anything can fail, so that after an error the caller can tell which slot was
    // being read.
    if (lastId)
        *lastId = slot.idCaseHoraire();
    // The slot's own groomer, even where a first name is shared or was changed.
    const qsizetype column = s.toiletteurs.indexOfToiletteur(slot.idToiletteur(), slot.prenomToiletteur());

    // The first ten characters are the ISO day; a time after them is ignored.
    const QDate day = QDate::fromString(slot.dateJour().left(10), Qt::ISODate);
    if (!day.isValid())
        return formatError(QStringLiteral("date"), slot.dateJour());
    const auto debut = parseHours(slot.hreDebut());
    if (!debut)
        return debut.error();
    const auto finHours = parseHours(slot.hreFin());
    if (!finHours)
        return finHours.error();

    const QDateTime start = atHours(day, *debut);
    QDateTime end = atHours(day, *finHours);
    int days = 0;
    // An end past 24 counts on into later days: 49.5 gives two days and 90 minutes, so 01:30 two
    // days after the start. Exactly 24 is not a stay, and days remains 0.
    if (*finHours > 24) {
        days = int(*finHours / 24);
        const qint64 minutes = qint64(*finHours * 60) - qint64(days) * 1440;
        end = QDateTime(start.date().addDays(days), QTime(0, 0)).addSecs(minutes * 60);
    }
    // With 30-minute slots, an entry from 10:00 to 10:15 is drawn until 10:30. An end before the
    // start is lifted the same way.
    if (start.secsTo(end) / 60 < 30 && s.timeInterval == 30)
        end = start.addSecs(30 * 60);

    // Cuts an entry to the hours on display: a start at 7 with a day from 7.5 becomes 07:30. The
    // end is cut on the first day, so an end hour past 24 does not run into the next. Appointments
    // do not pass through here.
    auto clip = [&](QDateTime *from, QDateTime *to) {
        if (*debut < s.startHour)
            *from = atHours(day, s.startHour);
        if (*finHours > s.endHour)
            *to = atHours(day, s.endHour);
    };

    const bool cancelled = slot.idStatut() == QLatin1String("99");
    // Cancelled appointments wait for finishCancellations(), which needs them all to merge them by
    // date.
    if (slot.typeCase() == QLatin1String("1") && cancelled) {
        if (tous) {
            cancelledColumns[placedColumn(column)].append(slotPtr);
        } else {
            cancelledSingle.append(slotPtr);
        }
        return std::nullopt;
    }
    if (slot.typeCase() == QLatin1String("1"))
        return addCaseHoraire(slotPtr, column, start, end, days);

    // This type is tested before the general cancelled check below, so status 99 does not drop it.
    // It goes to the single list in either mode.
    if (slot.typeCase() == QLatin1String("-98")) {
        QDateTime from = start, to = end;
        clip(&from, &to);
        out.single.append(entry(slotPtr,
                                slot.descFr() + QStringLiteral(": ") + slot.nomAnimal() + QLatin1Char(' ') +
                                    phoneFormat(slot.tel(), QStringLiteral("-")) + QLatin1Char('\n'),
                                from, to, slotFill(slot), false));
        return std::nullopt;
    }

    // A type that is no number is one of the service's own: drawn as those are.
    const auto type = parseInteger(slot.typeCase(), "type de case");
    // Of the types from zero up that get this far, only "0" is drawn, and only when not cancelled.
    // A cancelled slot of the remaining types is dropped as well. Negative numbers and types that
    // are no number carry on below.
    if ((type && *type >= 0) || cancelled) {
        if (slot.typeCase() != QLatin1String("0") || cancelled)
            return std::nullopt; // nothing to draw
        const auto text = slot.toStringShort();
        if (!text)
            return text.error();
        targetFor(column)->append(entry(slotPtr, *text, start, end, slotFill(slot), false));
        return std::nullopt;
    }

    // Opening, closing, lunch, pause, holidays, days off, notes of the day,
    // proposed availabilities and the service's other types.
    QDateTime from = start, to = end;
    clip(&from, &to);
    const bool note = slot.typeCase() == QLatin1String("-99");
    const auto text = textForView(slot);
    if (!text)
        return text.error();
    // In the month view a note is an ordinary entry with its own hours; elsewhere it is all-day.
    const bool allDay = note && s.view != ScheduleViewKind::Month;
    const CalendarCaseHoraire made = entry(slotPtr, *text, from, to, slotFill(slot), allDay);
    // A note concerns everyone, so each column gets a copy, whichever groomer the slot names.
    if (tous && note) {
        for (EntryList &list : out.columns)
            list.append(made);
        return std::nullopt;
    }
    targetFor(column)->append(made);
    return std::nullopt;
}

// Draws an appointment within one day, alone or merged into the open group, or a stay as one entry
// per day. Texts are made before anything is appended, so a failure leaves the lists as they were.
std::optional<ServiceError> Builder::addCaseHoraire(const std::shared_ptr<CaseHoraire> &slotPtr, qsizetype column,
                                                    const QDateTime &start, const QDateTime &end, int days)
{
    const CaseHoraire &slot = *slotPtr;
    EntryList *const target = targetFor(column);
    const QColor colour = slotFill(slot);

    if (days == 0) {
        const auto text = textForView(slot);
        if (!text)
            return text.error();
        const bool grouping =
            (s.groupRdvDay && s.view == ScheduleViewKind::Day) || (s.groupRdvWeek && isWeekView(s.view));
        // Only the latest group is compared, so appointments merge when they follow one another in
        // the same list with the same start. One for another column in between opens a new group.
        if (grouping && group.target == target && group.start == start && group.index >= 0) {
            group.members.append(slotPtr);
            const auto info = getInfosFromListCaseHoraire(group.members, s.listStatut);
            if (!info) {
                // The group stays as drawn without it, and it is drawn on its own.
                group.members.removeLast();
                target->append(entry(slotPtr, *text, start, end, colour, false));
                return std::nullopt;
            }
            // The start is left alone, since all members share it, and the entry keeps the first
            // member's slot.
            CalendarCaseHoraire &shown = (*group.target)[group.index];
            shown.texte = info->texte;
            shown.idCaseHoraire = info->idCaseHoraire;
            shown.typeCase = info->typeCase;
            shown.couleurFond = info->couleurFond;
            shown.fin = info->fin;
            return std::nullopt;
        }
        target->append(entry(slotPtr, *text, start, end, colour, false));
        // Each appointment drawn here opens a group of one, which turns into a merged entry when
        // the next one joins it.
        group = Group{start, target, target->size() - 1, {slotPtr}};
        return std::nullopt;
    }

    // A stay over one or more nights: one entry per day, the same text on each.
    QString text;
    const QString range = dateTimeText(start) + QLatin1Char('\n') + dateTimeText(end) + QLatin1Char('\n');
    if (s.view == ScheduleViewKind::Day) {
        const auto detail = slot.toStringLong();
        if (!detail)
            return detail.error();
        // The date range takes the place of the first 13 characters of the long text, and below of
        // the first 12 of the short one. A change to the head of either text has to be matched
        // here.
        text = range + detail->mid(13);
    } else if (isWeekView(s.view)) {
        const auto detail = slot.toStringShort();
        if (!detail)
            return detail.error();
        text = range + detail->mid(12);
    } else {
        const auto detail = slot.toStringSingleLine();
        if (!detail)
            return detail.error();
        text = *detail;
    }
    const QDate first = start.date();
    // The first day runs from the start to closing, the days between take the full display hours,
    // and the last runs from opening to the end. With days at 2 that makes three entries; with 1
    // the loop does not run.
    target->append(entry(slotPtr, text, start, atHours(first, s.endHour), colour, false));
    for (int k = 1; k < days; ++k)
        target->append(entry(slotPtr, text, atHours(first.addDays(k), s.startHour),
                             atHours(first.addDays(k), s.endHour), colour, false));
    target->append(entry(slotPtr, text, atHours(first.addDays(days), s.startHour), end, colour, false));
    return std::nullopt;
}

// Call once, after the last add(). The merged entries follow all others in their list.
std::optional<ServiceError> Builder::finishCancellations()
{
    // Makes one all-day entry for each run of slots with the same date. Dates A, A, B give two
    // entries, but A, B, A give three, because only the open entry is compared.
    auto merge = [&](const SlotList &cancelled, EntryList &target) -> std::optional<ServiceError> {
        QString rememberedDate;
        qsizetype open = -1;
        for (const auto &slotPtr : cancelled) {
            const CaseHoraire &slot = *slotPtr;
            if (lastId)
                *lastId = slot.idCaseHoraire();
            const auto shortText = slot.toStringShort();
            if (!shortText)
                return shortText.error();
            const QString block = slot.prenomClient() + QLatin1Char(' ') + slot.nomClient() + QLatin1Char('\n') +
                                  phoneFormat(slot.tel(), QStringLiteral("-")) + QLatin1Char('\n') + *shortText;
            if (open < 0 || slot.dateJour() != rememberedDate) {
                const auto from = getDateTimeFromStrings(slot.dateJour(), slot.hreDebut());
                if (!from)
                    return from.error();
                const auto to = getDateTimeFromStrings(slot.dateJour(), slot.hreFin());
                if (!to)
                    return to.error();
                CalendarCaseHoraire e =
                    entry(slotPtr, QStringLiteral("Annulation") + kSeparator + block + QLatin1Char('\n'), *from, *to,
                          Theme::color(Theme::Role::PastUnavailability), true);
                // Each id is followed by a semicolon, the last one too, so later slots can simply
                // be appended: "12;" becomes "12;15;".
                e.idCaseHoraire = slot.idCaseHoraire() + QLatin1Char(';');
                e.typeCase = QStringLiteral("-1000");
                target.append(e);
                // An index stays right when the list grows, where a reference to the entry might
                // not.
                open = target.size() - 1;
                rememberedDate = slot.dateJour();
            } else {
                // Only text and ids grow; the hours and the slot remain those of the first
                // cancellation.
                CalendarCaseHoraire &e = target[open];
                e.texte += kSeparator + block;
                e.idCaseHoraire += slot.idCaseHoraire() + QLatin1Char(';');
            }
        }
        return std::nullopt;
    };
    if (tous) {
        for (qsizetype i = 0; i < cancelledColumns.size(); ++i) {
            // A failure in one column ends the whole build, unlike one in add(), which costs a
            // single slot.
            if (auto failure = merge(cancelledColumns[i], out.columns[i]))
                return failure;
        }
        return std::nullopt;
    }
    return merge(cancelledSingle, out.single);
}

// An unknown id takes the colour of the first status in the list, so only an empty list or an
// unreadable colour is an error.
Result<QColor> statusColour(const QList<StatutInfo> &statuts, const QString &id)
{
    if (statuts.isEmpty())
        return ServiceError::make(ServiceError::Kind::Range, QStringLiteral("aucun statut chargé"));
    for (const StatutInfo &st : statuts) {
        if (st.idStatut() == id)
            return HexColor(st.couleur());
    }
    return HexColor(statuts.first().couleur());
}

} // namespace

// A slot whose fill cannot be determined is still drawn, in the neutral colour. The slot's own
// colour is used when no fixed fill applies.
QColor slotFill(const CaseHoraire &slot)
{
    const Result<CaseHoraire::Fill> fill = slot.getFill();
    if (!fill)
        return Theme::color(Theme::Role::Neutral);
    switch (*fill) {
    case CaseHoraire::Fill::Credit:
        return Theme::color(Theme::Role::CreditEntry);
    case CaseHoraire::Fill::Charge:
        return Theme::color(Theme::Role::ChargeEntry);
    case CaseHoraire::Fill::DayNote:
        return Theme::color(Theme::Role::DayNoteEntry);
    case CaseHoraire::Fill::Own:
        break;
    }
    return *HexColor(slot.couleur());
}

// A slot that cannot be read is counted in skipped and the rest are still drawn. The id pointer
// may be null; otherwise it names the last slot handled, which on failure is the one the merge
// stopped at.
Result<CalendarEntries> buildCalendarEntries(const SlotList &slotList, const EntryBuilderSettings &settings,
                                             QString *lastIdCaseHoraire)
{
    Builder builder(settings, lastIdCaseHoraire);
    int skipped = 0;
    for (const auto &slot : slotList) {
        // A value here is an error, so this counts failures, not entries.
        if (builder.add(slot))
            ++skipped;
    }
    if (auto failure = builder.finishCancellations())
        return *failure;
    CalendarEntries built = builder.take();
    built.skipped = skipped;
    return built;
}

// Sums up appointments with a common start in one entry. The start, client name and slot come from
// the first member, the end is the latest of all, and the colour depends on the clients and
// statuses. Any unreadable member fails the call, and the Builder then draws the newcomer on its
// own.
Result<CalendarCaseHoraire> getInfosFromListCaseHoraire(const SlotList &caseHoraires,
                                                        const QList<StatutInfo> &listStatut)
{
    if (caseHoraires.isEmpty())
        return ServiceError::make(ServiceError::Kind::Range, QStringLiteral("groupe vide"));
    // Both colours are looked up before the members, so an empty status list stops here. The use
    // of its first record further down relies on that.
    const auto colour101 = statusColour(listStatut, QStringLiteral("101"));
    if (!colour101)
        return colour101.error();
    const auto colour102 = statusColour(listStatut, QStringLiteral("102"));
    if (!colour102)
        return colour102.error();

    const CaseHoraire &first = *caseHoraires.first();
    bool sameClient = true;
    QStringList statuses;
    QStringList codes;
    QList<int> counts;
    QString ids;
    QDateTime latestEnd;
    // Only statuses above 1 compete for the colour, and a tie keeps the earlier slot: with 2, 3
    // and 3 the second slot gives it.
    int highest = 1;
    QColor highestColour = Qt::transparent;
    for (const auto &slotPtr : caseHoraires) {
        const CaseHoraire &slot = *slotPtr;
        if (slot.idClient() != first.idClient())
            sameClient = false;
        statuses.append(slot.idStatut());
        // Codes and counts run in parallel, in order of first appearance. A, B, A gives counts 2
        // and 1, shown as "2[A]" and "1[B]" on two lines.
        const qsizetype code = codes.indexOf(slot.codeSoins());
        if (code < 0) {
            codes.append(slot.codeSoins());
            counts.append(1);
        } else {
            ++counts[code];
        }
        ids += slot.idCaseHoraire() + QLatin1Char(';');
        const auto end = getDateTimeFromStrings(slot.dateJour(), slot.hreFin());
        if (!end)
            return end.error();
        if (!latestEnd.isValid() || *end > latestEnd)
            latestEnd = *end;
        const auto status = parseInteger(slot.idStatut(), "statut");
        if (!status)
            return status.error();
        if (*status > highest) {
            highest = *status;
            highestColour = slotFill(slot);
        }
    }
    const auto start = getDateTimeFromStrings(first.dateJour(), first.hreDebut());
    if (!start)
        return start.error();

    QString summary;
    for (qsizetype i = 0; i < codes.size(); ++i)
        summary += QString::number(counts[i]) + QLatin1Char('[') + codes[i] + QStringLiteral("]\n");
    const QString times = getTimePart(*start) + QLatin1Char('\n') + getTimePart(latestEnd) + QLatin1Char('\n');

    QString texte;
    QColor colour;
    if (sameClient) {
        texte = QStringLiteral("GROUPE CLIENT\n") + times + first.prenomClient() + QLatin1Char(' ') +
                first.nomClient() + QLatin1Char('\n') + summary;
        colour = highestColour;
    } else {
        texte = QStringLiteral("GROUPE\n") + times + summary;
        // With several clients, status 1 wins over all others. Failing that, 2, 6 and 3 are tried
        // in this order, so a group with 3 and 6 takes the colour of 6.
        if (statuses.contains(QLatin1String("1"))) {
            colour = *colour101;
        } else {
            bool found = false;
            for (const char *id : {"2", "6", "3"}) {
                if (statuses.contains(QLatin1String(id))) {
                    const auto c = statusColour(listStatut, QLatin1String(id));
                    if (!c)
                        return c.error();
                    colour = *c;
                    found = true;
                    break;
                }
            }
            if (!found)
                colour = Theme::color(Theme::Role::DefaultEntry);
        }
    }
    // When all members have the same status, its colour replaces the one chosen above. A status
    // not in the list falls back to the first record.
    if (statuses.count(statuses.first()) == statuses.size()) {
        const StatutInfo *record = &listStatut.first();
        for (const StatutInfo &st : listStatut) {
            if (st.idStatut() == statuses.first()) {
                record = &st;
                break;
            }
        }
        // Status 1 does not use its own colour: a group of one client takes that of 102, a mixed
        // one that of 101.
        if (record->idStatut() == QLatin1String("1")) {
            colour = sameClient ? *colour102 : *colour101;
        } else {
            const auto c = HexColor(record->couleur());
            if (!c)
                return c.error();
            colour = *c;
        }
    }

    CalendarCaseHoraire group;
    group.texte = texte;
    group.from = *start;
    group.fin = latestEnd;
    group.couleurFond = colour;
    group.journeeEntiere = false;
    group.idCaseHoraire = ids;
    // The type tells a group of one client from a mixed one, for code that sees only the entry.
    group.typeCase = sameClient ? QStringLiteral("-2001") : QStringLiteral("-2000");
    group.caseHoraire = caseHoraires.first();
    return group;
}

// Either swaps in the new lists or adds them to those shown. Both pointers must be valid, and the
// old lists are handed to releaseEntriesLater() in both cases.
void publishCalendarEntries(CalendarEntries built, bool replace, EntryList *single, QList<EntryList> *columns)
{
    // The lists put aside may be the last copies of a year of entries.
    if (replace) {
        releaseEntriesLater(std::exchange(*single, std::move(built.single)));
        releaseEntriesLater(std::exchange(*columns, std::move(built.columns)));
        return;
    }
    // The lists shown are shared with the calendars: a new list of both
    // spares copying the larger, built one on the UI thread.
    auto join = [](EntryList *shown, EntryList &&added) {
        // Leaving the list untouched keeps it shared with the calendar's source, so the next
        // CalendarArea::refresh() sees no change there.
        if (added.isEmpty())
            return;
        EntryList joined;
        // Room for both parts is reserved at once, so the list does not grow again while it is
        // filled.
        joined.reserve(shown->size() + added.size());
        joined.append(*shown);
        joined.append(std::move(added));
        releaseEntriesLater(std::exchange(*shown, std::move(joined)));
    };
    join(single, std::move(built.single));
    // Columns are added when the build has more, but not removed when it has fewer; the extra ones
    // keep their entries.
    if (columns->size() < built.columns.size())
        columns->resize(built.columns.size());
    for (qsizetype i = 0; i < built.columns.size(); ++i)
        join(&(*columns)[i], std::move(built.columns[i]));
}
