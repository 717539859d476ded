/*
 * Paints a scroll bar from a kept image while it is at rest, and through QScrollBar otherwise. At
 * rest, paintEvent() gathers the style's inputs into a Key, and only a missing image or a changed
 * key makes the style draw again.
 */
#include "platform/scheduler/cachedscrollbar.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

CachedScrollBar::CachedScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent)
{
}

void CachedScrollBar::paintEvent(QPaintEvent *event)
{
    // The hovered or pressed part is known only to the bar itself.
    if (underMouse() || isSliderDown() || QApplication::mouseButtons() != Qt::NoButton) {
        // Drops the image, so the next paint at rest draws anew even with an equal key.
        m_cached = false;
        ++m_drawn;
        QScrollBar::paintEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    const qreal ratio = devicePixelRatioF();
    const Key key{option.rect,
                  int(option.state),
                  int(option.direction),
                  option.palette.cacheKey(),
                  option.minimum,
                  option.maximum,
                  option.sliderPosition,
                  option.sliderValue,
                  option.singleStep,
                  option.pageStep,
                  option.upsideDown,
                  ratio,
                  style()};
    if (!m_cached || !(key == m_key)) {
        // Sized in device pixels: a 16 by 200 bar at ratio 1.5 gets 24 by 300, while the ratio set
        // below lets the style draw in widget coordinates.
        QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // A new QImage holds uninitialised pixels, which would show wherever the style paints
        // nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        // The painter must let go of the image before it is moved away.
        painter.end();
        m_image = std::move(image);
        m_key = key;
        m_cached = true;
        ++m_drawn;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_image);
}
