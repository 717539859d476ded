#include "foundation/ui/placeholders.h"

#include <QPainter>

QPixmap nullImage(const QSize &size)
{
    QPixmap empty(size);
    empty.fill(Qt::transparent);
    return empty;
}

QPixmap loadingImage(const QSize &size)
{
    QPixmap picture(size);
    picture.fill(QColor(0xF5, 0xF5, 0xF5));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(size.width(), size.height()) / 3;
    const QRect circle((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    p.setPen(QPen(QColor(0xFF800080), qMax(2, side / 8), Qt::SolidLine, Qt::RoundCap));
    p.drawArc(circle, 90 * 16, 270 * 16);
    return picture;
}
