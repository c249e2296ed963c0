/*
 * Replays a QPicture onto an enhanced-metafile device and, for the Windows forms, passes the
 * resulting bytes to the converter. pictureToMetafile() does the drawing for all three outputs, so
 * its empty result is passed on without converting. The device is measured first, then sized, then
 * painted.
 */
#include "core/MetafileConversion.h"

#include "core/EmfPaintDevice.h"
#include "core/EmfToWmfConverter.h"

#include <QPainter>

#include <cmath>

qint64 metafileBufferSize(qint64 pictureBytes)
{
    if (pictureBytes <= 32768)
        return 32768;
    if (pictureBytes < 1073741823)
        return 2 * pictureBytes;
    // Doubling stops where the result would pass the int32 maximum; 2 * 1073741822 = 2147483644
    // still fits.
    return 2147483647;
}

QByteArray pictureToMetafile(const QPicture &picture)
{
    const QRect bounds = picture.boundingRect();
    if (picture.isNull() || bounds.width() <= 0 || bounds.height() <= 0)
        return QByteArray();

    // The resolution of the device the metafile refers to.
    double fx = 1, fy = 1;
    {
        // This device is only asked for its resolution; the real one cannot be sized before that
        // is known.
        EmfPaintDevice reference(QSize(500, 500), 1024);
        QPainter probe;
        if (!probe.begin(&reference))
            return QByteArray();
        fx = probe.device()->physicalDpiX() / 96.0;
        fy = probe.device()->physicalDpiY() / 96.0;
        probe.end();
    }

    // At 120 dpi fx is 1.25, so bounds 300 wide give 300 * 1.25 * 4 / 3 = 500 device pixels.
    const QSize size(int(std::lround(bounds.width() * fx * 4 / 3)), int(std::lround(bounds.height() * fy * 4 / 3)));
    EmfPaintDevice device(size, metafileBufferSize(picture.size()));
    QPainter painter;
    if (!painter.begin(&device))
        return QByteArray();
    // The clip is the whole device: the picture's own rectangle before the
    // 4/3 scale would cut off its last quarter.
    painter.setClipping(true);
    painter.setClipRect(QRect(QPoint(0, 0), size), Qt::ReplaceClip);
    painter.scale(4.0 / 3, 4.0 / 3);
    // Coming after scale(), the shift is in unscaled units: a left edge of 30 at 96 dpi moves by
    // 40 device pixels and lands on 0.
    painter.translate(-bounds.left() * fx, -bounds.top() * fy);
    painter.drawPicture(0, 0, picture);
    if (!painter.end())
        return QByteArray();
    // Taken only after end() has succeeded, so a failed painting gives no partial metafile.
    return device.bytes();
}

QByteArray pictureToWindowsMetafile(const QPicture &picture)
{
    const QByteArray emf = pictureToMetafile(picture);
    if (emf.isEmpty())
        return QByteArray();
    return EmfToWmfConverter::convert(emf);
}

QByteArray pictureToWindowsMetafileFile(const QPicture &picture)
{
    const QByteArray emf = pictureToMetafile(picture);
    if (emf.isEmpty())
        return QByteArray();
    return EmfToWmfConverter::convert(emf, EmfToWmfConverter::PlaceableHeader);
}
