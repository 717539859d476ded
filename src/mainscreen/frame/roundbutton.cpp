#include "mainscreen/frame/roundbutton.h"

#include <QToolButton>

QToolButton *roundButton(const QString &name, int size, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(size, size);
    button->setIconSize(QSize(size * 5 / 9, size * 5 / 9));
    return button;
}

void paintRound(QToolButton *button, const QColor &background)
{
    const int radius = button->width() / 2;
    button->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }")
            .arg(background.alpha() == 0 ? QStringLiteral("transparent") : background.name(QColor::HexArgb))
            .arg(radius));
}
