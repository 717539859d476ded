#include "foundation/ui/tabicons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace
{

// Eyes and nose cut out of a filled head, so it reads on any background.
void clearFeatures(QPainter &p, qreal noseY)
{
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(9.5, 12), 1.1, 1.1);
    p.drawEllipse(QPointF(14.5, 12), 1.1, 1.1);
    p.drawEllipse(QPointF(12, noseY), 1.6, 1.1);
    p.restore();
}

// Every glyph is drawn on a 24 x 24 grid.
void draw(QPainter &p, TabGlyph glyph, const QColor &color)
{
    QPen pen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    auto filled = [&p, &color] { p.setBrush(color); };
    switch (glyph) {
    case TabGlyph::Calendar:
        p.drawRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
        p.drawLine(QPointF(3, 10), QPointF(21, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 7));
        p.drawLine(QPointF(16, 3), QPointF(16, 7));
        break;
    case TabGlyph::Person:
        p.drawEllipse(QPointF(12, 8), 4, 4);
        p.drawArc(QRectF(4, 14, 16, 14), 0, 180 * 16);
        break;
    case TabGlyph::Breed: // a paw
        filled();
        p.drawEllipse(QPointF(12, 16), 5, 4);
        p.drawEllipse(QPointF(6, 10), 2, 2.5);
        p.drawEllipse(QPointF(10, 6.5), 2, 2.5);
        p.drawEllipse(QPointF(14, 6.5), 2, 2.5);
        p.drawEllipse(QPointF(18, 10), 2, 2.5);
        break;
    case TabGlyph::Service: // scissors
        p.drawEllipse(QPointF(7, 17), 3, 3);
        p.drawEllipse(QPointF(17, 17), 3, 3);
        p.drawLine(QPointF(9, 15), QPointF(18, 3));
        p.drawLine(QPointF(15, 15), QPointF(6, 3));
        break;
    case TabGlyph::Clock:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 12), QPointF(12, 6));
        p.drawLine(QPointF(12, 12), QPointF(16, 14));
        break;
    case TabGlyph::MoreDots:
        filled();
        for (int y : {5, 12, 19})
            p.drawEllipse(QPointF(12, y), 1.8, 1.8);
        break;
    case TabGlyph::Refresh: {
        p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(16, 2);
        head.lineTo(17.5, 7.5);
        head.lineTo(12, 8);
        p.drawPath(head);
        break;
    }
    case TabGlyph::WifiOff:
        p.drawArc(QRectF(2, 6, 20, 20), 45 * 16, 90 * 16);
        p.drawArc(QRectF(6, 10, 12, 12), 45 * 16, 90 * 16);
        filled();
        p.drawEllipse(QPointF(12, 19), 1.5, 1.5);
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
        break;
    case TabGlyph::Plus:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case TabGlyph::ArrowLeft:
        p.drawLine(QPointF(19, 12), QPointF(5, 12));
        p.drawPolyline(QPolygonF({QPointF(11, 6), QPointF(5, 12), QPointF(11, 18)}));
        break;
    case TabGlyph::ArrowRight:
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        p.drawPolyline(QPolygonF({QPointF(13, 6), QPointF(19, 12), QPointF(13, 18)}));
        break;
    case TabGlyph::Phone: {
        filled();
        QPainterPath handset;
        handset.moveTo(6, 3);
        handset.lineTo(10, 7);
        handset.lineTo(8, 10);
        handset.cubicTo(9, 13, 11, 15, 14, 16);
        handset.lineTo(17, 14);
        handset.lineTo(21, 18);
        handset.lineTo(18, 21);
        handset.cubicTo(10, 20, 4, 14, 3, 6);
        handset.closeSubpath();
        p.drawPath(handset);
        break;
    }
    case TabGlyph::Mobile:
        p.drawRoundedRect(QRectF(7, 2, 10, 20), 2, 2);
        p.drawLine(QPointF(11, 18.5), QPointF(13, 18.5));
        break;
    case TabGlyph::Message:
        p.drawRoundedRect(QRectF(3, 4, 18, 13), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(7, 17), QPointF(7, 21), QPointF(11, 17)}));
        break;
    case TabGlyph::Mail:
        p.drawRect(QRectF(3, 6, 18, 13));
        p.drawPolyline(QPolygonF({QPointF(3, 6), QPointF(12, 13), QPointF(21, 6)}));
        break;
    case TabGlyph::Navigation:
        filled();
        p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(19, 20), QPointF(12, 16), QPointF(5, 20)}));
        break;
    case TabGlyph::Contacts:
        p.drawRoundedRect(QRectF(4, 3, 16, 18), 2, 2);
        p.drawEllipse(QPointF(12, 10), 2.5, 2.5);
        p.drawArc(QRectF(7, 14, 10, 8), 0, 180 * 16);
        break;
    case TabGlyph::AnimalRecord: // a paw on a card
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
        filled();
        p.drawEllipse(QPointF(12, 15), 3.5, 2.8);
        p.drawEllipse(QPointF(8, 10), 1.4, 1.8);
        p.drawEllipse(QPointF(12, 8), 1.4, 1.8);
        p.drawEllipse(QPointF(16, 10), 1.4, 1.8);
        break;
    case TabGlyph::Bin:
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(9, 3), QPointF(15, 3), QPointF(15, 6)}));
        p.drawPolygon(QPolygonF({QPointF(6, 6), QPointF(7, 21), QPointF(17, 21), QPointF(18, 6)}));
        p.drawLine(QPointF(10, 10), QPointF(10, 17));
        p.drawLine(QPointF(14, 10), QPointF(14, 17));
        break;
    case TabGlyph::Clip: {
        QPainterPath clip;
        clip.moveTo(15, 7);
        clip.lineTo(15, 17);
        clip.arcTo(QRectF(9, 14, 6, 6), 0, -180);
        clip.lineTo(9, 5);
        clip.arcTo(QRectF(9, 2, 8, 6), 180, -180);
        clip.lineTo(17, 18);
        clip.arcTo(QRectF(7, 14, 10, 8), 0, -180);
        clip.lineTo(7, 8);
        p.drawPath(clip);
        break;
    }
    case TabGlyph::Cancel:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
        p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
        break;
    case TabGlyph::Merge:
        p.drawLine(QPointF(6, 3), QPointF(6, 9));
        p.drawLine(QPointF(18, 3), QPointF(18, 9));
        p.drawPolyline(QPolygonF({QPointF(6, 9), QPointF(12, 14), QPointF(18, 9)}));
        p.drawLine(QPointF(12, 14), QPointF(12, 21));
        p.drawPolyline(QPolygonF({QPointF(9, 18), QPointF(12, 21), QPointF(15, 18)}));
        break;
    case TabGlyph::Dog: // a head with hanging ears
        filled();
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 13), 6, 6.5);
        p.save();
        p.translate(5.5, 11);
        p.rotate(15);
        p.drawEllipse(QPointF(0, 0), 2.6, 5.5);
        p.restore();
        p.save();
        p.translate(18.5, 11);
        p.rotate(-15);
        p.drawEllipse(QPointF(0, 0), 2.6, 5.5);
        p.restore();
        clearFeatures(p, 15.5);
        break;
    case TabGlyph::Cat: // a head with pointed ears
        filled();
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 14), 7, 6);
        p.drawPolygon(QPolygonF({QPointF(5.5, 12), QPointF(6, 3), QPointF(11, 8.5)}));
        p.drawPolygon(QPolygonF({QPointF(18.5, 12), QPointF(18, 3), QPointF(13, 8.5)}));
        clearFeatures(p, 16);
        break;
    case TabGlyph::DropDown:
        filled();
        p.drawPolygon(QPolygonF({QPointF(6, 9), QPointF(18, 9), QPointF(12, 16)}));
        break;
    case TabGlyph::Loading:
        p.drawArc(QRectF(4, 4, 16, 16), 90 * 16, 270 * 16);
        break;
    }
}

} // namespace

QIcon tabIcon(TabGlyph glyph, const QColor &color, int size)
{
    // Tiles are made again each time they are painted: each drawing is kept
    // (a few dozen glyph, colour and size pairs), not drawn for every tile.
    // Never freed: a pixmap must not be destroyed after the application.
    static auto *drawn = new QHash<quint64, QIcon>;
    const quint64 key = quint64(color.rgba()) << 32 | quint64(quint16(size)) << 16 | quint64(glyph);
    if (const auto found = drawn->constFind(key); found != drawn->constEnd())
        return *found;
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    draw(p, glyph, color);
    p.end();
    // The same drawing hovered and selected: left to the style, a selected
    // icon would come out tinted with the highlight colour.
    QIcon icon;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected})
        icon.addPixmap(pixmap, mode);
    drawn->insert(key, icon);
    return icon;
}
