#pragma once

// Where the last press on a tile list landed, so a tap can tell the badge
// from the rest of the tile.

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>

// Presses left of this on a tile fall on its badge.
constexpr int tileBadgeRight = 16 + 40 + 4;

class TilePressWatcher : public QObject
{
public:
    TilePressWatcher(QObject *parent, QPoint *pos) : QObject(parent), m_pos(pos) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            *m_pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        return false;
    }

private:
    QPoint *m_pos;
};
