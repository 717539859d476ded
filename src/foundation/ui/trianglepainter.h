#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

// The popup menu's arrow, filled in the menu's background colour. It reaches
// one pixel past its box towards the panel so the two overlap.
class TrianglePainter
{
public:
    bool isDown = true;
    QColor color;

    void paint(QPainter &painter, const QSizeF &size) const;
};
