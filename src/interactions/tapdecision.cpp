/*
 * Decides what a tap does by pairing it with the one before: a first tap on an entry or a cell is
 * remembered in TapMemory, and a second on the same one goes further, such as opening an editor.
 * decideTap hands entry taps to entryTap and handles cells itself, where a first tap may also ask
 * for older history. TapMemory is the only state changed, so the caller must pass the same one
 * each time and carry out the returned TapOutcome.
 */
#include "interactions/tapdecision.h"

namespace
{

bool isListEntry(const QString &type)
{
    return type == QLatin1String("-1000") || type == QLatin1String("-2000") || type == QLatin1String("-2001");
}

TapOutcome entryTap(const TapInput &in, TapMemory &memory)
{
    TapOutcome out;
    if (in.touch.entries.isEmpty())
        return out;
    const CalendarCaseHoraire &e = in.touch.entries.first();
    out.entry = e;
    out.selectedDate = e.from;
    out.start = e.from;
    const QString &type = e.typeCase;
    // A list entry never counts as a second tap, so each tap on one shows its list.
    if (e.idCaseHoraire == memory.entryId && !isListEntry(type)) {
        if (type == QLatin1String("1")) {
            out.action = TapAction::OpenCaseHoraire;
            out.pensionLists = in.tab == MainTab::Pension;
        } else if (type == QLatin1String("-98")) {
            out.action = TapAction::OpenAnimal;
        } else if (type == QLatin1String("-100")) {
            out.action = TapAction::NewCaseHoraire;
        } else if (type.contains(QLatin1Char('-'))) {
            out.action = TapAction::OpenUnavailable;
        }
        // Both memories are emptied, so a third tap on the entry is a first tap again.
        memory.forgetCell();
        memory.entryId.clear();
        return out;
    }
    // The cell under the entry is remembered too: a next tap on a cell with this date and column
    // counts as its second.
    memory.cellDate = in.touch.date;
    memory.idToiletteurTap = in.toiletteur;
    memory.entryId = e.idCaseHoraire;
    if (type == QLatin1String("-1000") || type == QLatin1String("-2000") || type == QLatin1String("-2001")) {
        out.action = type == QLatin1String("-1000") ? TapAction::CancellationList : TapAction::GroupList;
        memory.forgetCell();
    } else if (type == QLatin1String("-99")) {
        out.action = TapAction::NotePanel;
    } else if (!type.contains(QLatin1Char('-'))) {
        out.action = type == QLatin1String("1") ? TapAction::CaseHorairePanel : TapAction::Nothing;
    } else if (e.caseHoraire && !e.caseHoraire->noteRDV().trimmed().isEmpty()) {
        // Other types with a "-" get a panel only if their record has a note that is not blank;
        // otherwise the tap is just remembered.
        out.action = TapAction::UnavailablePanel;
    }
    return out;
}

} // namespace

TapOutcome decideTap(const TapInput &in, TapMemory &memory)
{
    const QDateTime tapped = in.touch.date.isValid() ? in.touch.date : in.now;
    if (in.touch.onEntry)
        return entryTap(in, memory);

    TapOutcome out;
    out.selectedDate = tapped;
    out.cellToast = in.touch.date.isValid();
    // Both dates must be valid, so a tap without a date is never taken for a repeat.
    const bool sameCell = memory.cellDate.isValid() && in.touch.date.isValid() && memory.cellDate == in.touch.date &&
                          memory.idToiletteurTap == in.toiletteur;
    // On these pages a cell tap is neither remembered nor checked for history; the 00:00 switch
    // below still applies.
    const bool menuPage = in.tab == MainTab::More || in.subPage == SubPage::Rappel;
    if (!menuPage) {
        if (sameCell) {
            if (in.view == ScheduleViewKind::Month) {
                memory.forgetCell();
                out.action = TapAction::MonthToDay;
                return out;
            }
            out.action = TapAction::NewCaseHoraire;
            out.start = tapped;
            if (in.tab == MainTab::Pension) {
                out.pensionLists = true; // the tap stays remembered: a third tap opens another
            } else {
                memory.forgetCell();
            }
        } else {
            memory.cellDate = in.touch.date;
            memory.idToiletteurTap = in.toiletteur;
            // With now on 20 May, historyStart is 5 April. If dateDebut is 1 May, a tap on 25
            // April loads from 11 March, while a tap on 10 May moves the start to 5 April.
            const QDateTime historyStart = in.now.addDays(-45);
            if (in.dateDebut.isValid() && tapped < in.dateDebut) {
                if (in.typeCompte == QLatin1String("user") || in.typeCompte == QLatin1String("single")) {
                    out.history = HistoryStep::Refused;
                } else {
                    out.history = HistoryStep::LoadFrom;
                    out.newDateDebut = tapped.addDays(-45);
                }
            } else if (historyStart < tapped) {
                out.history = HistoryStep::MoveStart;
                out.newDateDebut = historyStart;
            }
        }
    }
    const bool dayViews =
        in.view == ScheduleViewKind::Week || in.view == ScheduleViewKind::WorkWeek || in.view == ScheduleViewKind::Day;
    if (dayViews && in.touch.date.isValid() && in.touch.date.time().hour() == 0 && in.touch.date.time().minute() == 0) {
        // Without the cell date the next tap is a first one, even on the same spot.
        memory.cellDate = QDateTime();
        out.newView = in.view == ScheduleViewKind::Day ? ScheduleViewKind::WorkWeek : ScheduleViewKind::Day;
        // A tap at 00:00 on 10 June in the week view gives the day view with 10 June 12:00
        // selected.
        out.selectedDate = QDateTime(in.touch.date.date(), QTime(12, 0));
        // A new appointment asked on the way still opens; the switch comes with it.
        if (out.action == TapAction::Nothing)
            out.action = TapAction::SwitchView;
    }
    return out;
}
