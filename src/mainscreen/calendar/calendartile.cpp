/*
 * Paints one calendar entry and supplies the fonts, colours and tooltip style that go with it. The
 * painter fills the whole tile first, then asks the border rule for a colour and width, lays four
 * strips inside the edge and leaves the text to the tile itself. A border colour or long text that
 * cannot be read never stops the drawing: the entry falls back to no visible border or an empty
 * tooltip. Nothing is kept between calls.
 */
#include "mainscreen/calendar/calendartile.h"

#include <QPainter>
#include <algorithm>

#include "foundation/text/utils_colors.h"
#include "foundation/ui/theme.h"
#include "platform/scheduler/scheduleview.h"

ScheduleStyle calendarColours()
{
    ScheduleStyle s;
    const QColor heading = Theme::color(Theme::Role::HeadingText);
    s.headerColour = heading;
    s.dayNameColour = heading;
    s.dateColour = heading;
    s.timeLabelColour = heading;
    s.resourceTextColour = heading;
    s.gridColour = Theme::color(Theme::Role::CalendarGrid);
    s.otherMonthColour = Theme::color(Theme::Role::OtherMonth);
    s.todayColour = Theme::color(Theme::Role::Today);
    s.selectionColour = Theme::color(Theme::Role::Today);
    s.agendaColour = Theme::color(Theme::Role::SecondaryText);
    return s;
}

QFont calendarFont(double pixels, QFont::Weight weight)
{
    QFont font;
    // At 96 dots per inch a pixel is 0.75 point: 16 pixels give 12 points. The floor of 1 pixel
    // keeps the size positive, which Qt requires.
    font.setPointSizeF(std::max(1.0, pixels) * 0.75);
    font.setWeight(weight);
    return font;
}

TileBorder caseHoraireBorder(const CalendarCaseHoraire &entry)
{
    const TileBorder none{Qt::transparent, 2};
    if (!entry.caseHoraire)
        return none;
    const CaseHoraire &slot = *entry.caseHoraire;
    if (slot.idStatut() == QLatin1String("99") || slot.borderColor().isEmpty() ||
        slot.borderColor().toLower() == noBorderColorHex())
        return none;
    const Result<QColor> colour = HexColor(slot.borderColor());
    if (!colour)
        return none;
    return TileBorder{*colour, 4};
}

QString caseHoraireToolTip(const CalendarCaseHoraire &entry, int selectedIndex)
{
    // Tested before the slot, so a boarding entry without one still has its tip.
    if (selectedIndex == 4)
        return entry.texte;
    if (!entry.caseHoraire)
        return QString();
    const Result<QString> text = entry.caseHoraire->toStringLong();
    return text ? *text : QString();
}

// The size is rounded after the extra pixel is added: 12.5 gives 14.
void styleCaseHoraireToolTips(QWidget *view, double fontSize)
{
    // The view's own sheet: the tips follow the calendar's chosen text size.
    view->setStyleSheet(QStringLiteral("QToolTip { background-color: %1; color: white; border: 1px solid %1;"
                                       " border-radius: 6px; padding: 4px; font-size: %2px; }")
                            .arg(Theme::color(Theme::Role::Tooltip).name())
                            .arg(qRound(fontSize + 1)));
}

void caseHoraireBuilder(QPainter &painter, const ScheduleTile &tile, const CalendarCaseHoraire &entry)
{
    const QRectF rect = tile.rect;
    painter.fillRect(rect, entry.couleurFond);
    const TileBorder border = caseHoraireBorder(entry);
    // A tile too small for two borders gets none: at width 4 both sides must exceed 8 pixels. The
    // side strips run between the top and bottom ones, so no corner is painted twice.
    if (border.colour.alpha() > 0 && rect.width() > 2 * border.width && rect.height() > 2 * border.width) {
        const qreal w = border.width;
        painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), w), border.colour);
        painter.fillRect(QRectF(rect.left(), rect.bottom() - w, rect.width(), w), border.colour);
        painter.fillRect(QRectF(rect.left(), rect.top() + w, w, rect.height() - 2 * w), border.colour);
        painter.fillRect(QRectF(rect.right() - w, rect.top() + w, w, rect.height() - 2 * w), border.colour);
    }
    // The width counts even when no border is drawn: text starts 4 pixels in without one, 6 with a
    // coloured one.
    const qreal inset = border.width + 2;
    tile.drawText(painter, rect.adjusted(inset, inset, -inset, -inset), Qt::white);
}
