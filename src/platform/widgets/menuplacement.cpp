#include "platform/widgets/menuplacement.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>

namespace
{

MenuPlacement *placement = nullptr;

// The window a menu belongs to: a submenu's is its first menu's.
QWidget *ownerWindow(const QMenu *menu)
{
    for (QWidget *w = menu->parentWidget(); w; w = w->parentWidget()) {
        if (!qobject_cast<QMenu *>(w))
            return w->window();
    }
    return nullptr;
}

} // namespace

MenuPlacement::MenuPlacement(QObject *parent) : QObject(parent)
{
}

void MenuPlacement::install()
{
    if (placement)
        return;
    placement = new MenuPlacement(qApp);
    qApp->installEventFilter(placement);
    QObject::connect(placement, &QObject::destroyed, [] { placement = nullptr; });
}

void MenuPlacement::keepInside(QMenu *menu)
{
    QWidget *window = ownerWindow(menu);
    if (!window || !window->isVisible())
        return;
    const QRect room(window->mapToGlobal(QPoint(0, 0)), window->size());
    QRect placed = menu->geometry();
    // Too large for the window, it keeps its left and top edges in it.
    if (placed.right() > room.right())
        placed.moveRight(room.right());
    if (placed.bottom() > room.bottom())
        placed.moveBottom(room.bottom());
    if (placed.left() < room.left())
        placed.moveLeft(room.left());
    if (placed.top() < room.top())
        placed.moveTop(room.top());
    if (placed.topLeft() != menu->pos())
        menu->move(placed.topLeft());
}

bool MenuPlacement::eventFilter(QObject *watched, QEvent *event)
{
    // Before the menu's window is mapped: it appears where it stays.
    if (event->type() == QEvent::Show) {
        if (auto *menu = qobject_cast<QMenu *>(watched); menu && menu->isWindow())
            keepInside(menu);
    }
    return QObject::eventFilter(watched, event);
}
