#pragma once

#include <QPixmap>
#include <QSize>

// The pictures of a photo slot: empty (no photo) and while the photo loads.
// Drawn here rather than shipped as files.
QPixmap nullImage(const QSize &size = QSize(120, 120));
QPixmap loadingImage(const QSize &size = QSize(120, 120));
