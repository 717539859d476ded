#pragma once

#include <QPixmap>

// The picture filling a square of side pixels with rounded corners: the
// photo slots of the animal and expense screens.
QPixmap roundedPhoto(const QPixmap &source, int side);
