#include "foundation/ui/tabicons.h"

#include "foundation/ui/materialicons.h"
#include "foundation/ui/theme.h"
#include "platform/widgets/tilelist.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace
{

// The icon font's name of each glyph; "" for the figures it lacks.
const char *glyphName(TabGlyph glyph)
{
    switch (glyph) {
    case TabGlyph::Calendar:
        return "calendar_today";
    case TabGlyph::Person:
        return "person_outline";
    case TabGlyph::Race:
        return "pets";
    case TabGlyph::Service:
        return "content_cut";
    case TabGlyph::Clock:
        return "schedule";
    case TabGlyph::MoreDots:
        return "more_vert";
    case TabGlyph::Refresh:
        return "refresh";
    case TabGlyph::WifiOff:
        return "wifi_off";
    case TabGlyph::Plus:
        return "add";
    case TabGlyph::ArrowLeft:
        return "arrow_back";
    case TabGlyph::ArrowRight:
        return "arrow_forward";
    case TabGlyph::Phone:
        return "phone";
    case TabGlyph::Mobile:
        return "phone_android";
    case TabGlyph::Message:
        return "message";
    case TabGlyph::Mail:
        return "mail_outline";
    case TabGlyph::Navigation:
        return "navigation";
    case TabGlyph::Contacts:
        return "contacts";
    case TabGlyph::Bin:
        return "delete_outline";
    case TabGlyph::Clip:
        return "attach_file";
    case TabGlyph::Cancel:
        return "highlight_off";
    case TabGlyph::Merge:
        return "merge_type";
    case TabGlyph::DropDown:
        return "arrow_drop_down";
    case TabGlyph::AnimalRecord:
    case TabGlyph::Dog:
    case TabGlyph::Cat:
    case TabGlyph::Loading:
        break;
    }
    return "";
}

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

// The program's own figures, on a 24 x 24 grid: the animal card, the two
// heads and the turning arc.
void drawOwnGlyph(QPainter &p, TabGlyph glyph, const QColor &color)
{
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case TabGlyph::AnimalRecord: // a paw on a card
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 15), 3.5, 2.8);
        p.drawEllipse(QPointF(8, 10), 1.4, 1.8);
        p.drawEllipse(QPointF(12, 8), 1.4, 1.8);
        p.drawEllipse(QPointF(16, 10), 1.4, 1.8);
        break;
    case TabGlyph::Dog: // a head with hanging ears
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 13), 6, 6.5);
        for (const qreal side : {-1.0, 1.0}) {
            p.save();
            p.translate(12 + side * 6.5, 11);
            p.rotate(-side * 15);
            p.drawEllipse(QPointF(0, 0), 2.6, 5.5);
            p.restore();
        }
        clearFeatures(p, 15.5);
        break;
    case TabGlyph::Cat: // a head with pointed ears
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 14), 7, 6);
        p.drawPolygon(QPolygonF({QPointF(5.5, 12), QPointF(6, 3), QPointF(11, 8.5)}));
        p.drawPolygon(QPolygonF({QPointF(18.5, 12), QPointF(18, 3), QPointF(13, 8.5)}));
        clearFeatures(p, 16);
        break;
    case TabGlyph::Loading:
        p.drawArc(QRectF(4, 4, 16, 16), 90 * 16, 270 * 16);
        break;
    default:
        break;
    }
}

QIcon ownGlyphIcon(TabGlyph glyph, const QColor &color, int size)
{
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    drawOwnGlyph(p, glyph, color);
    p.end();
    // The same drawing hovered and selected: left to the style, a selected
    // icon would come out tinted with the highlight colour.
    QIcon icon;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected})
        icon.addPixmap(pixmap, mode);
    return icon;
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
    const char *name = glyphName(glyph);
    const QIcon icon = *name ? materialIcon(QLatin1String(name), color, size) : ownGlyphIcon(glyph, color, size);
    drawn->insert(key, icon);
    return icon;
}

TileButton tileMenuButton()
{
    return {QStringLiteral("menu"), tabIcon(TabGlyph::MoreDots, Theme::color(Theme::Role::TileIcon)),
            QStringLiteral("Afficher menu")};
}
