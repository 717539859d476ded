#include "foundation/ui/pageframe.h"

#include "foundation/ui/dialogs.h"
#include "platform/navigation/navigator.h"

#include <QScrollArea>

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
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *form = new QWidget(scroll);
    form->setObjectName(QStringLiteral("form"));
    scroll->setWidget(form);
    return {scroll, form};
}
