/*
 * Paints the pictures of a photo slot in memory with QPainter and theme colours. Shapes are placed
 * in proportion to the asked size, so they grow and shrink with the slot.
 */
#include "foundation/ui/placeholders.h"

#include <QPainter>

#include "foundation/ui/theme.h"

QPixmap nullImage(const QSize &size)
{
    QPixmap empty(size);
    // The pixels of a new QPixmap are uninitialised, so it has to be filled even to be blank.
    empty.fill(Qt::transparent);
    return empty;
}

QPixmap loadingImage(const QSize &size)
{
    QPixmap picture(size);
    picture.fill(Theme::color(Theme::Role::LoadingGround));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // For 120 by 120, side is 40, the circle starts at (40, 40) and the pen below is 5 wide.
    const int side = qMin(size.width(), size.height()) / 3;
    const QRect circle((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    p.setPen(QPen(Theme::primaryColor(), qMax(2, side / 8), Qt::SolidLine, Qt::RoundCap));
    // Angles count in sixteenths of a degree, counter-clockwise from three o'clock: the arc starts
    // at the top and leaves the upper right quarter open.
    p.drawArc(circle, 90 * 16, 270 * 16);
    return picture;
}

QPixmap cameraAddImage(const QSize &size)
{
    QPixmap out(size);
    out.fill(Theme::color(Theme::Role::PhotoGround));
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 60 by 60 grid, scaled to the slot.
    p.scale(size.width() / 60.0, size.height() / 60.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::color(Theme::Role::PhotoPlaceholder));
    p.drawRoundedRect(QRectF(12, 20, 36, 24), 4, 4);
    p.drawRect(QRectF(22, 15, 14, 6));
    p.setBrush(Theme::color(Theme::Role::PhotoGround));
    p.drawEllipse(QPointF(30, 32), 8, 8);
    p.setPen(QPen(Theme::primaryColor(), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(46, 44), QPointF(46, 54));
    p.drawLine(QPointF(41, 49), QPointF(51, 49));
    return out;
}
