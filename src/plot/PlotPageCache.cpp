#include "plot/PlotPageCache.h"

#include "plot/DevicePixelPainter.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double kMetresPerInch = 0.0254;
// Pages larger than this (64 MB of pixels: a letter page at 500 %) are
// painted directly rather than kept.
constexpr qint64 kMaxPixels = qint64(1) << 24;

bool sameRatio(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * b;
}

} // namespace

bool PlotPageCache::Key::operator==(const Key &o) const
{
    return size == o.size && devicePixelRatio == o.devicePixelRatio && dpiX == o.dpiX && dpiY == o.dpiY
        && resolution == o.resolution && viewOrigin == o.viewOrigin && palette == o.palette
        && showPageBoundaries == o.showPageBoundaries && printerPage == o.printerPage;
}

void PlotPageCache::release()
{
    m_image = QImage();
    m_valid = false;
}

void PlotPageCache::matchDevice(QImage &image, const Key &key)
{
    image.setDevicePixelRatio(key.devicePixelRatio);
    image.setDotsPerMeterX(qRound(key.dpiX / kMetresPerInch));
    image.setDotsPerMeterY(qRound(key.dpiY / kMetresPerInch));
}

bool PlotPageCache::paint(QPainter &painter, const QRect &area, const Key &key, const PageRenderer &render)
{
    DevicePixelPainter device(painter);
    if (!device.applies() || !sameRatio(device.scale(), key.devicePixelRatio) || key.size.isEmpty())
        return false;
    // At a fractional ratio a child widget starts inside a device pixel;
    // the window system places it at the nearest one, and so does the copy.
    const QPointF origin = device.map(QPointF(0, 0));
    const QPoint at(qRound(origin.x()), qRound(origin.y()));

    const QSize pixels(int(std::ceil(key.size.width() * key.devicePixelRatio)),
                       int(std::ceil(key.size.height() * key.devicePixelRatio)));
    if (qint64(pixels.width()) * pixels.height() > kMaxPixels) {
        release();
        return false;
    }
    if (!m_valid || key != m_key || m_image.size() != pixels) {
        if (m_image.size() != pixels)
            m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Drawn as the widget itself is: at its ratio and its dots per inch.
        matchDevice(m_image, key);
        {
            QPainter p(&m_image);
            render(p);
        }
        // At rest the image is in device pixels, so that it is copied one
        // to one.
        m_image.setDevicePixelRatio(1);
        m_key = key;
        m_valid = true;
        ++m_renders;
    }

    const QRect source = QRectF(QPointF(area.topLeft()) * key.devicePixelRatio,
                                QSizeF(area.size()) * key.devicePixelRatio)
                             .toAlignedRect()
                             .intersected(m_image.rect());
    device.begin();
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(source.topLeft() + at, m_image, source);
    painter.setCompositionMode(mode);
    device.end();
    return true;
}
