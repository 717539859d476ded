/*
 * Turns the text a closed page left into a set of flags for the main screen to act on, with no
 * side effects of its own. The text is checked first, and a page that closed without a saved
 * result leaves the flags unset, apart from a cancelled appointment editor. The two slot editors
 * then share slotEditorSaved, while the other four pages go through a second switch.
 */
#include "interactions/openeroutcome.h"

#include <QStringList>

#include "foundation/shell/calendarinteractions.h"
#include "foundation/text/fixedwords.h"

namespace
{

OpenerOutcome slotEditorSaved(OpenedPage page, const QString &result, MainTab tab, bool showsAvailabilities)
{
    OpenerOutcome out;
    out.toast = true;
    if (tab == MainTab::Calendar) {
        // Closing the client panel already reloads the calendar, so only one of the two flags is
        // set.
        if (page == OpenedPage::CaseHoraire && showsAvailabilities)
            out.dismissClientPanel = true;
        else
            out.reloadCalendar = true;
    } else if (tab == MainTab::Pension) {
        out.reloadPension = true;
    }
    // The entry panel shows the slot as it was before the edit.
    out.dismissInfoPanel = true;
    if (page == OpenedPage::CaseHoraire) {
        // The flag closes the text however many fields the save reply had.
        const QStringList items = result.split(QLatin1Char('~'));
        // A text ending in "~updateAttente" sets the flag; without a "~" there is one item and the
        // flag stays off.
        out.refreshAttenteListCount = items.size() > 1 && items.last().trimmed() == QLatin1String("updateAttente");
        out.reloadShownList = true;
    }
    return out;
}

} // namespace

OpenerOutcome openerOutcome(OpenedPage page, const std::optional<QString> &result, MainTab tab,
                            bool showsAvailabilities)
{
    OpenerOutcome out;
    if (!result)
        return out;
    const QString &text = *result;
    switch (page) {
    case OpenedPage::CaseHoraire:
        // A cancelled appointment editor still closes the entry panel; a cancelled CaseNa changes
        // nothing.
        if (text == FixedWords::cancel()) {
            out.dismissInfoPanel = true;
            return out;
        }
        [[fallthrough]];
    case OpenedPage::CaseNa:
        // The slot editors' text can hold "~" fields around the saved word, so contains is used
        // where the other pages need an exact match.
        if (text == FixedWords::cancel() || !text.contains(FixedWords::saved()))
            return out;
        return slotEditorSaved(page, text, tab, showsAvailabilities);
    case OpenedPage::Client:
    case OpenedPage::Animal:
    case OpenedPage::Attente:
    case OpenedPage::Horaire:
        if (text != FixedWords::saved())
            return out;
        break;
    }
    out.toast = true;
    switch (page) {
    case OpenedPage::Client:
        out.reloadCalendar = tab == MainTab::Calendar;
        out.reloadShownList = true; // the clients tab reads its search text again
        break;
    case OpenedPage::Animal:
        out.loadHistory = tab == MainTab::Calendar;
        out.reloadShownList = true;
        break;
    case OpenedPage::Attente:
        out.refreshAttenteListCount = true;
        out.reloadShownList = true;
        break;
    case OpenedPage::Horaire:
        if (tab == MainTab::Pension)
            out.reloadPension = true;
        else
            out.reloadCalendar = true;
        break;
    default:
        break;
    }
    return out;
}
