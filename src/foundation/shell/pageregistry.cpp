/*
 * Opens pages through the navigator found from a widget, and hands the closing result back to the
 * opener.
 */
#include "foundation/shell/pageregistry.h"

#include "foundation/ui/pageplaceholder.h"
#include "platform/navigation/navigator.h"

bool PageRegistry::canOpen(QWidget *from)
{
    return Navigator::of(from) != nullptr;
}

QWidget *PageRegistry::placeholder(const QString &title)
{
    return new PagePlaceholder(title);
}

void PageRegistry::push(QWidget *from, QWidget *page, OnClosed onClosed)
{
    Navigator *navigator = Navigator::of(from);
    if (!navigator) {
        // push() owns the page even on failure; onClosed is then not called.
        delete page;
        return;
    }
    // Becomes null if the opener is destroyed first, which drops onClosed.
    QPointer<QWidget> guard(from);
    navigator->push(page, [guard, onClosed = std::move(onClosed)](std::optional<QString> result) {
        if (guard && onClosed)
            onClosed(result);
    });
}
