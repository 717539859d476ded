#pragma once

// The tile of a calendar entry, in every calendar of the main screen and on
// the boarding timeline: the entry's colour, a border when its slot asks for
// one, and its text in white.

#include <QColor>
#include <QFont>
#include <QString>

#include "foundation/records/casehoraire.h"
#include "platform/scheduler/scheduleview.h"

class QPainter;
class QWidget;
struct ScheduleTile;

struct TileBorder {
    QColor colour;
    qreal width = 2;
    bool operator==(const TileBorder &) const = default;
};

// Transparent and 2 wide for an entry without a slot, a cancelled slot, and a
// border colour that is empty, white or no colour; otherwise the slot's
// colour, 4 wide.
TileBorder caseHoraireBorder(const CalendarCaseHoraire &entry);

// The boarding tab (4) shows the entry's own text; every other tab the
// slot's long text ("" without a slot).
QString caseHoraireToolTip(const CalendarCaseHoraire &entry, int selectedIndex);

// The tooltips of a calendar view: a grey box with white text, one pixel
// larger than the calendar's text.
void styleCaseHoraireToolTips(QWidget *view, double fontSize);

// A calendar view's style in the program's colours: the views set their
// sizes, fonts and patterns on it.
ScheduleStyle calendarColours();

// The calendars' fonts are sized in pixels at 96 dots per inch, halves included.
QFont calendarFont(double pixels, QFont::Weight weight = QFont::Normal);

// Fills tile.rect with the entry's colour, draws its border inside the rect
// and its text in white, 2 pixels inside the border.
void caseHoraireBuilder(QPainter &painter, const ScheduleTile &tile, const CalendarCaseHoraire &entry);
