#pragma once

#include <QImage>

// The pixels of an image that are mostly opaque: what an icon drew.
inline int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128;
    return count;
}
