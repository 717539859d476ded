/*
 * Draws a solid triangle pointing down or up, and gives the painter back with the pen, brush and
 * hints it came with.
 */
#include "foundation/ui/trianglepainter.h"

#include <QPainter>
#include <QPainterPath>

void TrianglePainter::paint(QPainter &painter, const QSizeF &size) const
{
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath path;
    if (isDown) {
        // For a 20 by 10 box the corners are (0, -1), (20, -1) and (10, 10).
        path.moveTo(0, -1);
        path.lineTo(w, -1);
        path.lineTo(w / 2, h);
    } else {
        path.moveTo(w / 2, 0);
        path.lineTo(0, h + 1);
        path.lineTo(w, h + 1);
    }
    path.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2));
    painter.setBrush(color);
    painter.drawPath(path);
    painter.restore();
}
