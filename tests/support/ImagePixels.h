#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QVector>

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

// Dark pixels (grey below half), row by row.
inline QVector<bool> inkMask(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QVector<bool> m(rgb.width() * rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            m[y * rgb.width() + x] = qGray(rgb.pixel(x, y)) < 128;
    return m;
}

// Pixels inked in both over pixels inked in either; 1 for two blank pictures.
inline double overlap(const QImage &a, const QImage &b)
{
    const QVector<bool> ma = inkMask(a), mb = inkMask(b);
    int both = 0, either = 0;
    for (int i = 0; i < ma.size() && i < mb.size(); ++i) {
        both += ma[i] && mb[i];
        either += ma[i] || mb[i];
    }
    return either == 0 ? 1.0 : double(both) / either;
}

// The same, forgiving a pixel's shift: a pixel of either mask counts as
// matched when the other has ink within one pixel of it.
inline double overlapWithin1(const QImage &a, const QImage &b)
{
    const int w = a.width(), h = a.height();
    const QVector<bool> ma = inkMask(a), mb = inkMask(b);
    const auto near = [&](const QVector<bool> &m, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int xx = x + dx, yy = y + dy;
                if (xx >= 0 && yy >= 0 && xx < w && yy < h && m[yy * w + xx])
                    return true;
            }
        return false;
    };
    int matched = 0, inked = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool ia = ma[y * w + x], ib = mb[y * w + x];
            if (!ia && !ib)
                continue;
            ++inked;
            matched += (ia && near(mb, x, y)) || (ib && near(ma, x, y));
        }
    return inked == 0 ? 1.0 : double(matched) / inked;
}

inline QImage whiteImage(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}
