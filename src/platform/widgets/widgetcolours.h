#pragma once

#include <QColor>

// The colours the widgets here draw with, given once by the program's look
// before a widget is shown. Until then they are plain black, so a widget
// shown alone still draws.
struct WidgetColours {
    QColor tileTitle = Qt::black;
    QColor tileSubtitle = Qt::black;
    QColor tileHover = Qt::transparent;
    // A type-ahead's note row, a day that cannot be chosen.
    QColor note = Qt::black;
    QColor unavailableDay = Qt::black;
    // The wash over a window while it loads or a dialog is open, and the
    // open dialog's frame.
    QColor loadingShade = Qt::transparent;
    QColor backdropDim = Qt::transparent;
    QColor dialogFrame = Qt::black;
    // The dialog's shadow, whose rings fade by their own alpha.
    QColor dialogShadow = Qt::black;
};

const WidgetColours &widgetColours();
void setWidgetColours(const WidgetColours &colours);
