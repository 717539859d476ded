#include "platform/navigation/navigator.h"

#include <QApplication>
#include <utility>

namespace
{

// Where the keys of a page go when it is shown again: the control it last
// had, else its first control, else the page itself (as a stacked widget
// hands the focus on).
QWidget *keysHolder(QWidget *page)
{
    QWidget *last = page->focusWidget();
    if (last && last->isVisible() && last->isEnabled())
        return last;
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible() &&
            w->isEnabled())
            return w;
    }
    return page;
}

} // namespace

Navigator::Navigator(QWidget *parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("navigator"));
    // A control that lets the focus go (a loaded record closing the keyboard,
    // a pause before an action, a widget hidden or deleted) leaves it nowhere,
    // and the page's keys with it: the shown page takes it back.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (now || !old || QApplication::activeWindow() != window() || !isAncestorOf(old))
            return;
        QMetaObject::invokeMethod(this, &Navigator::focusCurrent, Qt::QueuedConnection);
    });
}

Navigator::~Navigator() = default;

void Navigator::focusCurrent()
{
    // The keys of the page shown (Escape for its back arrow) reach it even
    // when nothing on it has been clicked yet.
    QWidget *page = currentPage();
    if (!page || !isVisible())
        return;
    QWidget *focused = QApplication::focusWidget();
    if (focused && (focused == page || page->isAncestorOf(focused)))
        return;
    if (focused && focused->window() == window() && !isAncestorOf(focused))
        return; // a dialog or bar over the pages keeps it
    keysHolder(page)->setFocus(Qt::OtherFocusReason);
}

void Navigator::push(QWidget *page, OnClosed onClosed)
{
    if (!page)
        return;
    m_entries.append(Entry{page, std::move(onClosed)});
    addWidget(page);
    setCurrentWidget(page);
    focusCurrent();
    emit currentPageChanged(page);
}

void Navigator::pop(const QString &result)
{
    popWith(result);
}

void Navigator::pop()
{
    popWith(std::nullopt);
}

void Navigator::popWith(std::optional<QString> result)
{
    if (m_entries.size() < 2)
        return;
    Entry top = m_entries.takeLast();
    QWidget *below = m_entries.last().page;
    if (below)
        setCurrentWidget(below);
    discard(top.page);
    focusCurrent();
    emit currentPageChanged(below);
    // The opener may push another page from here; the popped one is gone by then.
    if (top.onClosed)
        top.onClosed(std::move(result));
}

void Navigator::replace(QWidget *page, OnClosed onClosed)
{
    if (!page)
        return;
    if (m_entries.isEmpty()) {
        push(page, std::move(onClosed));
        return;
    }
    Entry old = m_entries.takeLast();
    m_entries.append(Entry{page, std::move(onClosed)});
    addWidget(page);
    setCurrentWidget(page);
    discard(old.page);
    focusCurrent();
    emit currentPageChanged(page);
}

void Navigator::clearTo(QWidget *page)
{
    const QList<Entry> old = std::exchange(m_entries, {});
    if (page) {
        m_entries.append(Entry{page, {}});
        addWidget(page);
        setCurrentWidget(page);
    }
    for (const Entry &entry : old) {
        if (entry.page != page)
            discard(entry.page);
    }
    emit currentPageChanged(page);
}

void Navigator::discard(QWidget *page)
{
    if (!page)
        return;
    removeWidget(page);
    page->hide();
    // Deleted later: the page may be running the slot that popped it.
    page->deleteLater();
}

QWidget *Navigator::currentPage() const
{
    return m_entries.isEmpty() ? nullptr : m_entries.last().page.data();
}

int Navigator::depth() const
{
    return int(m_entries.size());
}

bool Navigator::contains(const QWidget *page) const
{
    for (const Entry &entry : m_entries) {
        if (entry.page == page)
            return true;
    }
    return false;
}

Navigator *Navigator::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *nav = qobject_cast<Navigator *>(const_cast<QWidget *>(w)))
            return nav;
    }
    return nullptr;
}
