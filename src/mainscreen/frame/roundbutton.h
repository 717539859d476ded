#pragma once

// The main screen's round buttons: the floating column and the turning pair.

#include <QColor>
#include <QString>

class QToolButton;
class QWidget;

QToolButton *roundButton(const QString &name, int size, QWidget *parent);
// Fills the button's disc (transparent: none).
void paintRound(QToolButton *button, const QColor &background);
