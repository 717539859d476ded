/*
 * Makes round icon buttons whose disc colour can be changed later. Callers hold a plain
 * QToolButton pointer; paintRound finds the class with the disc behind it again by a cast, so that
 * class stays private here.
 */
#include "mainscreen/frame/roundbutton.h"

#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace
{

// A tool button on a disc of its own colour, its icon in the middle.
class RoundButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

    void setDisc(const QColor &colour)
    {
        m_disc = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_disc.alpha() > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_disc);
            p.drawEllipse(rect());
        }
        // Nothing of the style's own button is drawn, so a disabled button shows it through its
        // icon alone.
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QRect box = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, iconSize(), rect());
        icon().paint(&p, box, Qt::AlignCenter, mode);
    }

private:
    QColor m_disc = Qt::transparent;
};

} // namespace

QToolButton *roundButton(const QString &name, int size, QWidget *parent)
{
    auto *button = new RoundButton(parent);
    button->setObjectName(name);
    button->setFixedSize(size, size);
    // Five ninths of the button, rounded down: a size of 56 gives an icon of 31.
    button->setIconSize(QSize(size * 5 / 9, size * 5 / 9));
    return button;
}

void paintRound(QToolButton *button, const QColor &background)
{
    // The cast yields null for any other tool button, which is then left untouched.
    if (auto *round = dynamic_cast<RoundButton *>(button))
        round->setDisc(background);
}
