#include "foundation/ui/frameicons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

#include <cmath>

namespace {

// Every icon is drawn on a 24 by 24 grid, scaled to the size asked for.
void draw(QPainter &p, FrameIcon kind, const QColor &c)
{
    QPen pen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    auto filled = [&p, &c] {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
    };
    auto calendar = [&p] {
        p.drawRoundedRect(QRectF(4, 5, 16, 15), 2, 2);
        p.drawLine(QPointF(4, 9.5), QPointF(20, 9.5));
        p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
    };
    // Eight strokes around the centre, from radius inner to outer.
    auto rays = [&p](double inner, double outer) {
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            p.drawLine(QPointF(12 + inner * std::cos(a), 12 + inner * std::sin(a)),
                       QPointF(12 + outer * std::cos(a), 12 + outer * std::sin(a)));
        }
    };
    auto arrowHead = [&p](QPointF tip, double dx, double dy) {
        // Two strokes back from the tip, on either side of the direction (dx, dy).
        p.drawLine(tip, tip + QPointF(-dx * 4 - dy * 4, -dy * 4 + dx * 4));
        p.drawLine(tip, tip + QPointF(-dx * 4 + dy * 4, -dy * 4 - dx * 4));
    };

    switch (kind) {
    case FrameIcon::Menu:
        for (double y : {6.0, 12.0, 18.0})
            p.drawLine(QPointF(4, y), QPointF(20, y));
        break;
    case FrameIcon::Person:
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        p.drawEllipse(QRectF(9, 6.5, 6, 6));
        p.drawArc(QRectF(6.5, 14, 11, 8), 30 * 16, 120 * 16);
        break;
    case FrameIcon::Check:
        p.drawPolyline(QPolygonF{QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19, 7)});
        break;
    case FrameIcon::Search:
        p.drawEllipse(QRectF(4, 4, 11, 11));
        p.drawLine(QPointF(13.5, 13.5), QPointF(20, 20));
        break;
    case FrameIcon::ArrowLeft:
        p.drawLine(QPointF(19, 12), QPointF(5, 12));
        arrowHead(QPointF(5, 12), -1, 0);
        break;
    case FrameIcon::ArrowRight:
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        arrowHead(QPointF(19, 12), 1, 0);
        break;
    case FrameIcon::Calendar:
        calendar();
        p.drawRect(QRectF(13, 13, 3, 3));
        break;
    case FrameIcon::CalendarCancel:
        calendar();
        p.drawLine(QPointF(9.5, 12.5), QPointF(14.5, 17.5));
        p.drawLine(QPointF(14.5, 12.5), QPointF(9.5, 17.5));
        break;
    case FrameIcon::MoreVert:
        filled();
        for (double y : {5.5, 12.0, 18.5})
            p.drawEllipse(QPointF(12, y), 2, 2);
        break;
    case FrameIcon::Clear: {
        // The cross is cut out of the disc, so it shows whatever lies behind
        // in any colour of the disc (a white cross on a white disc is none).
        QPainterPath disc;
        disc.addEllipse(QRectF(2.5, 2.5, 19, 19));
        QPainterPath cross;
        cross.moveTo(8.5, 8.5);
        cross.lineTo(15.5, 15.5);
        cross.moveTo(15.5, 8.5);
        cross.lineTo(8.5, 15.5);
        QPainterPathStroker stroker;
        stroker.setWidth(2);
        stroker.setCapStyle(Qt::RoundCap);
        filled();
        p.drawPath(disc.subtracted(stroker.createStroke(cross)));
        break;
    }
    case FrameIcon::Gear:
        p.drawEllipse(QPointF(12, 12), 3, 3);
        p.drawEllipse(QPointF(12, 12), 7, 7);
        rays(7, 9.5);
        break;
    case FrameIcon::ImportExport:
        p.drawLine(QPointF(8, 19), QPointF(8, 5));
        arrowHead(QPointF(8, 5), 0, -1);
        p.drawLine(QPointF(16, 5), QPointF(16, 19));
        arrowHead(QPointF(16, 19), 0, 1);
        break;
    case FrameIcon::List:
        for (double y : {6.0, 12.0, 18.0}) {
            p.drawPoint(QPointF(5, y));
            p.drawLine(QPointF(9, y), QPointF(20, y));
        }
        break;
    case FrameIcon::Brightness:
        p.drawEllipse(QPointF(12, 12), 4, 4);
        rays(6.5, 9);
        break;
    case FrameIcon::WifiOff:
        p.drawArc(QRectF(2, 5, 20, 20), 45 * 16, 90 * 16);
        p.drawArc(QRectF(6, 9, 12, 12), 45 * 16, 90 * 16);
        p.drawPoint(QPointF(12, 18.5));
        p.drawLine(QPointF(4, 3), QPointF(20, 21));
        break;
    case FrameIcon::Power:
        p.drawArc(QRectF(4, 5, 16, 16), 120 * 16, -240 * 16);
        p.drawLine(QPointF(12, 3), QPointF(12, 12));
        break;
    case FrameIcon::Refresh:
        p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 280 * 16);
        arrowHead(QPointF(15.5, 5.9), 1, 0.45);
        break;
    case FrameIcon::Save:
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
        p.drawRect(QRectF(8, 4, 8, 5));
        p.drawEllipse(QPointF(12, 14.5), 2.5, 2.5);
        break;
    case FrameIcon::ChevronUp:
        p.drawPolyline(QPolygonF{QPointF(6, 15), QPointF(12, 9), QPointF(18, 15)});
        break;
    case FrameIcon::ChevronDown:
        p.drawPolyline(QPolygonF{QPointF(6, 9), QPointF(12, 15), QPointF(18, 9)});
        break;
    case FrameIcon::Update:
        p.drawLine(QPointF(12, 3), QPointF(12, 14));
        arrowHead(QPointF(12, 14), 0, 1);
        p.drawPolyline(QPolygonF{QPointF(4, 15), QPointF(4, 20), QPointF(20, 20), QPointF(20, 15)});
        break;
    case FrameIcon::Clock:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawPolyline(QPolygonF{QPointF(12, 7), QPointF(12, 12), QPointF(15.5, 14)});
        break;
    case FrameIcon::FontSize: {
        QFont font = p.font();
        font.setPixelSize(18);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case FrameIcon::Height:
        p.drawLine(QPointF(6, 3), QPointF(18, 3));
        p.drawLine(QPointF(6, 21), QPointF(18, 21));
        p.drawLine(QPointF(12, 6), QPointF(12, 18));
        arrowHead(QPointF(12, 6), 0, -1);
        arrowHead(QPointF(12, 18), 0, 1);
        break;
    case FrameIcon::Width:
        p.drawLine(QPointF(3, 6), QPointF(3, 18));
        p.drawLine(QPointF(21, 6), QPointF(21, 18));
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        arrowHead(QPointF(6, 12), -1, 0);
        arrowHead(QPointF(18, 12), 1, 0);
        break;
    case FrameIcon::PhotoLarge:
    case FrameIcon::PhotoSmall: {
        const QRectF box = kind == FrameIcon::PhotoLarge ? QRectF(2.5, 4.5, 19, 15) : QRectF(6, 7.5, 12, 9);
        p.drawRoundedRect(box, 1.5, 1.5);
        p.drawPolyline(QPolygonF{QPointF(box.left() + 1, box.bottom() - 1), QPointF(box.center().x() - 1, box.center().y()),
                                 QPointF(box.right() - 1, box.bottom() - 1)});
        break;
    }
    case FrameIcon::Notes:
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
        for (double y : {8.0, 12.0, 16.0})
            p.drawLine(QPointF(8, y), QPointF(16, y));
        break;
    case FrameIcon::Group:
        p.drawEllipse(QRectF(5, 4, 6, 6));
        p.drawEllipse(QRectF(13, 4, 6, 6));
        p.drawArc(QRectF(2, 12, 11, 10), 0, 180 * 16);
        p.drawArc(QRectF(11, 12, 11, 10), 0, 180 * 16);
        break;
    case FrameIcon::Map: {
        QPainterPath pin;
        pin.moveTo(12, 21);
        pin.cubicTo(5, 13, 5, 3, 12, 3);
        pin.cubicTo(19, 3, 19, 13, 12, 21);
        p.drawPath(pin);
        p.drawEllipse(QPointF(12, 9.5), 2.5, 2.5);
        break;
    }
    case FrameIcon::Minus:
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case FrameIcon::Plus:
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        break;
    }
}

class FrameIconEngine : public QIconEngine {
public:
    FrameIconEngine(FrameIcon kind, const QColor &colour) : m_kind(kind), m_colour(colour) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 24.0, rect.height() / 24.0);
        QColor colour = m_colour;
        if (mode == QIcon::Disabled)
            colour.setAlphaF(0.38f);
        draw(*painter, m_kind, colour);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine *clone() const override { return new FrameIconEngine(m_kind, m_colour); }

private:
    FrameIcon m_kind;
    QColor m_colour;
};

} // namespace

QIcon frameIcon(FrameIcon kind, const QColor &colour)
{
    return QIcon(new FrameIconEngine(kind, colour));
}

QString flatBarButtonStyleSheet(const QColor &colour)
{
    const auto wash = [&colour](double alpha) {
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue())
            .arg(alpha);
    };
    return QStringLiteral("QToolButton { color: %1; border: none; border-radius: 4px; background: transparent;"
                          " padding: 3px; }"
                          " QToolButton:hover { background: %2; }"
                          " QToolButton:pressed, QToolButton:checked { background: %3; }")
        .arg(colour.name(), wash(0.16), wash(0.28));
}

QToolButton *frameIconButton(QWidget *parent, FrameIcon kind, const QColor &colour, int iconSize, const QString &name,
                             const QString &toolTip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(frameIcon(kind, colour));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(flatBarButtonStyleSheet(colour));
    return button;
}
