#pragma once

#include <QImage>
#include <QRect>

// Pixels of the area (the whole image when the area is null) darker than
// middle grey: ink, whatever its colour, against a white ground.
inline int darkPixels(const QImage &image, const QRect &area = QRect())
{
    const QRect r = area.isNull() ? image.rect() : area.intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}
