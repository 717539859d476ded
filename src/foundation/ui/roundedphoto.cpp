/*
 * Scales a picture to cover a square, centres it and clips it to rounded corners on a transparent
 * ground.
 */
#include "foundation/ui/roundedphoto.h"

#include <QPainter>
#include <QPainterPath>

QPixmap roundedPhoto(const QPixmap &source, int side)
{
    QPixmap out(side, side);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, side, side), 15, 15);
    painter.setClipPath(clip);
    const QPixmap filled = source.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // A 200 x 100 source with side 50 becomes 100 x 50, drawn at x -25: both ends lose 25 pixels.
    painter.drawPixmap((side - filled.width()) / 2, (side - filled.height()) / 2, filled);
    return out;
}
