/*
 * Builds a pop-up menu from a list of entries, opens it without waiting, and passes the picked
 * entry's value to a callback.
 */
#include "tilemenu.h"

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
    QObject::connect(menu, &QMenu::triggered, menu, [chosen = std::move(chosen)](QAction *action) {
        if (chosen)
            chosen(action->data().toString());
    });
    // popup() takes global coordinates, so rect must already be in screen space.
    menu->popup(rect.bottomLeft());
    return menu;
}
