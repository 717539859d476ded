/*
 * Helpers for record pages: closing a page through its Navigator, choosing what a back arrow does,
 * and building a form whose scroll bars follow keyboard focus. closePage and the unchanged path of
 * leavePage pop only while the page is still the current one. formScroll creates the scroll area,
 * whose focus override calls valueShowing once per axis.
 */
#include "foundation/ui/pageframe.h"

#include <QApplication>
#include <QScrollBar>
#include <algorithm>

#include "foundation/ui/dialogs.h"
#include "platform/navigation/navigator.h"

namespace
{

// The bar's value that shows [start, start + length) in a view of room
// pixels, moving as little as it can; a part longer than the view shows its
// start.
int valueShowing(const QScrollBar *bar, int start, int length, int room)
{
    int value = bar->value();
    // With the bar at 0 and room 100, a part at 80 of length 50 gives 130 - 100 = 30, so its end
    // meets the view's edge.
    if (start + length > value + room)
        value = start + length - room;
    // Must come second, so that the start wins for an oversized part: start 80, length 150, room
    // 100 gives 130 above, then 80 here.
    if (start < value)
        value = start;
    return std::clamp(value, bar->minimum(), bar->maximum());
}

} // namespace

bool FormScrollArea::focusNextPrevChild(bool next)
{
    if (!QScrollArea::focusNextPrevChild(next))
        return false;
    QWidget *field = QApplication::focusWidget();
    // Focus may have moved to a widget outside the form. mapTo needs an ancestor of the field, so
    // there is nothing to scroll then.
    if (!field || !widget() || !widget()->isAncestorOf(field))
        return true;
    const QRect at(field->mapTo(widget(), QPoint(0, 0)), field->size());
    const QSize room = viewport()->size();
    horizontalScrollBar()->setValue(valueShowing(horizontalScrollBar(), at.x(), at.width(), room.width()));
    verticalScrollBar()->setValue(valueShowing(verticalScrollBar(), at.y(), at.height(), room.height()));
    return true;
}

void closePage(QWidget *page, const QString &result)
{
    Navigator *navigator = Navigator::of(page);
    if (navigator && navigator->currentPage() == page)
        navigator->pop(result);
}

void leavePage(QWidget *page, bool changed, std::function<void()> save, LeaveUnchanged unchanged)
{
    if (changed) {
        askSaveBeforeLeaving(page, std::move(save));
        return;
    }
    Navigator *navigator = Navigator::of(page);
    if (!navigator || navigator->currentPage() != page)
        return;
    if (unchanged == LeaveUnchanged::Cancel)
        navigator->pop(QStringLiteral("cancel"));
    else
        navigator->pop();
}

FormScroll formScroll(QWidget *parent)
{
    auto *scroll = new FormScrollArea(parent);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *form = new QWidget(scroll);
    form->setObjectName(QStringLiteral("form"));
    // setWidget passes ownership of form to the scroll area.
    scroll->setWidget(form);
    return {scroll, form};
}
