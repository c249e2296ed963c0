#pragma once

// What the user waits for after a plot's recalculation: the plot painted
// into an image, and the image saved as PNG.

#include "plot/Plot.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace bench {

// The PNG bytes of the image, as a save writes them.
inline QByteArray savePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The plot's display list and marker points on white, at 72 dpi.
inline QImage paintPlot(Plot &plot, const QRectF &target)
{
    QImage image(target.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    plot.replayDisplayList(p, target, 72);
    plot.drawMarkPoints(p, target, 72);
    return image;
}

} // namespace bench
