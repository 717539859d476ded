// The calendar area on the main screen: what each redraw hands it, and what
// its taps and dates do.

#include "mainscreen/maincalendar.h"

#include "foundation/text/fixedwords.h"
#include "foundation/text/utils_time.h"
#include "mainscreen/calendar/calendararea.h"

#include <algorithm>

// Builds the area on the first call, connects it and fills it; later calls return the same widget
// without refreshing it.
QWidget *MainCalendar::calendarAreaWidget()
{
    if (m_calendarViews)
        return m_calendarViews;
    // The calendar opens on the selected date.
    m_mainController->setDisplayDate(m_calendar.selectedDate);
    m_calendarViews = new CalendarArea(m_mainController, this);
    // Makes the handler for a tap or a long press. The touched column's groomer id is stored
    // before the handler runs, so code reached from it already sees the new column.
    auto touched = [this](bool longPress) {
        return [this, longPress](const CalendarTapDetails &details, const QString &id) {
            m_groomers.idToiletteurColonne = id;
            if (longPress)
                onLongPressCalendar(details, id);
            else
                onTapCalendar(details, id);
        };
    };
    connect(m_calendarViews, &CalendarArea::tapped, this, touched(false));
    connect(m_calendarViews, &CalendarArea::longPressed, this, touched(true));
    connect(m_calendarViews, &CalendarArea::pressedAt, this,
            [this](const QPoint &pos) { m_calendar.tapPosition = pos; });
    // A change of visible dates is what starts a load: the slot records the dates and reloads
    // unless they were already asked for.
    connect(m_calendarViews, &CalendarArea::shownDatesChanged, this, &MainCalendar::onCalendarDateChanged);
    // Gathers a full snapshot of the screen's state each time, so the area has no need to read the
    // screen's members itself.
    auto refresh = [this] {
        CalendarArea::State state;
        state.loading = m_calendar.isLoading;
        state.tab = int(m_tab);
        state.tous = m_groomers.nomToiletteur == FixedWords::tous();
        // While "Tous" is being left or entered, the first groomer stands for the column.
        state.singleGroomerId = state.tous && !m_session.listIdToiletteur().isEmpty()
                                    ? m_session.listIdToiletteur().first()
                                    : m_groomers.idToiletteur;
        state.view = m_display.calendarView;
        state.timeInterval = m_display.timeInterval;
        state.nonWorkingDays = m_display.nonWorkingDays;
        state.fontSize = m_display.fontSize;
        state.startHour = m_display.startHour;
        state.endHour = m_display.endHour;
        state.cellHeight = m_display.cellHeight;
        state.openingHour = m_display.startHour;
        // The day's start hour stands in when no opening hour is set or its text cannot be read.
        if (!m_session.params().hreOuverture.isEmpty()) {
            if (const Result<double> opening = strTimeFloatFormat(m_session.params().hreOuverture))
                state.openingHour = *opening;
        }
        // The last name and id are "Tous" and its id: no column of their own.
        const qsizetype groomers = std::max<qsizetype>(0, m_session.listToiletteur().size() - 1);
        // With four names, the last being "Tous", three columns are made. Ids and controllers are
        // then read with value(), so a shorter list yields an empty id or a null controller
        // instead of an out-of-range access.
        state.columnNames = m_session.listToiletteur().mid(0, groomers);
        for (qsizetype i = 0; i < groomers; ++i) {
            state.columnIds.append(m_session.listIdToiletteur().value(i));
            state.columnControllers.append(m_listControllerToiletteur.value(i));
        }
        state.shownColumns = m_groomers.toiletteursAffiches;
        state.entries = m_calendar.listCalendarCaseHoraire;
        state.columnEntries = m_calendar.listCalendarCaseHoraireToiletteur;
        // The indexes belong to the two entry lists handed over just above; lists and indexes have
        // to come from the same load.
        state.entriesIndex = m_calendar.dayIndexes.single;
        state.columnIndexes = m_calendar.dayIndexes.columns;
        state.lastReported = m_calendar.lastViewChange;
        m_calendarViews->refresh(state);
    };
    // With the area as context, the connection ends when the area is destroyed. The direct call
    // after it gives the new area its first content without waiting for a state change.
    connect(this, &MainCalendar::stateChanged, m_calendarViews, refresh);
    refresh();
    return m_calendarViews;
}

// Before the area is built there are no dates on screen, and a reload then keeps the ones last
// reported.
std::optional<QList<QDate>> MainCalendar::shownCalendarDates()
{
    return m_calendarViews ? m_calendarViews->shownDates() : std::nullopt;
}

// Asking for the area first makes sure it exists before its column is read.
QWidget *MainCalendar::getCalendarToiletteur(int i)
{
    calendarAreaWidget();
    return m_calendarViews->column(i);
}
