#pragma once

#include <QImage>
#include <QScrollBar>

// A scroll bar that keeps its last drawing while nothing it shows changes.
// The style draws a bar with gradients the painter splits over threads; a
// row of calendars repaints a dozen tall bars whenever a busy layer comes or
// goes over them, which held the UI thread for most of a frame. Under the
// mouse or while pressed it draws as a plain scroll bar.
class CachedScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit CachedScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Paints that drew the bar anew, for tests.
    int drawnCount() const { return m_drawn; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What the style's drawing depends on, for the bar at rest.
    struct Key {
        QRect rect;
        int state = 0;
        int direction = 0;
        qint64 palette = 0;
        int minimum = 0;
        int maximum = 0;
        int position = 0;
        int value = 0;
        int singleStep = 0;
        int pageStep = 0;
        bool upsideDown = false;
        qreal ratio = 1;
        const QStyle *style = nullptr;
        bool operator==(const Key &) const = default;
    };

    QImage m_image;
    Key m_key;
    bool m_cached = false;
    int m_drawn = 0;
};
