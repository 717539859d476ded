#pragma once

#include <QPixmap>
#include <QSize>

// The pictures of a photo slot: blank, while the photo loads, and the
// add-photo camera an empty slot shows so it can be seen and tapped. Drawn
// here rather than shipped as files.
QPixmap nullImage(const QSize &size = QSize(120, 120));
QPixmap loadingImage(const QSize &size = QSize(120, 120));
QPixmap cameraAddImage(const QSize &size = QSize(60, 60));
