/*
 * Builds a menu from a list of entries, opens it below a rectangle and hands the picked entry's
 * value to a callback.
 */
#include "platform/widgets/tilemenu.h"

#include <QMenu>

QMenu *popupTileMenu(QWidget *parent, const QRect &rect, const QList<TileMenuEntry> &entries,
                     std::function<void(const QString &)> chosen)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("tileMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const TileMenuEntry &entry : entries) {
        QAction *action = menu->addAction(entry.icon, entry.label);
        action->setData(entry.value);
        action->setEnabled(entry.enabled);
    }
    // The connection belongs to the menu, so the callback lives until the menu is deleted;
    // anything it captures must last as long.
    QObject::connect(menu, &QMenu::triggered, menu, [chosen = std::move(chosen)](QAction *action) {
        if (chosen)
            chosen(action->data().toString());
    });
    // Under the button, its right edge on the button's: tiles end at the window's edge.
    menu->popup(QPoint(rect.right() - menu->sizeHint().width(), rect.bottom()));
    return menu;
}
