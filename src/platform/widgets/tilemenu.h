#pragma once

#include <QIcon>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>

class QMenu;
class QWidget;

// One entry of a tile's menu: its label, the value its choice hands over,
// whether it can be chosen, and an optional icon.
struct TileMenuEntry {
    TileMenuEntry(const QString &label, const QString &value, bool enabled = true, const QIcon &icon = QIcon())
        : label(label), value(value), enabled(enabled), icon(icon)
    {
    }

    QString label;
    QString value;
    bool enabled = true;
    QIcon icon;
};

// Opens the menu of a tile's button under rect (global coordinates) without
// waiting; chosen gets the value of the entry picked. Closing it without a
// choice does nothing. The menu deletes itself when it closes.
QMenu *popupTileMenu(QWidget *parent, const QRect &rect, const QList<TileMenuEntry> &entries,
                     std::function<void(const QString &)> chosen);
