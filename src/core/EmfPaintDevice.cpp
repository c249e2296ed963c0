/*
 * Reports the measures of a 96 dpi reference device to QPainter and leaves the recording to the
 * engine it owns. Physical resolution and millimetres follow ReferenceDpi, while the logical
 * resolution is asked of a QPicture.
 */
#include "core/EmfPaintDevice.h"

#include "core/EmfPaintEngine.h"

#include <QPicture>

#include <climits>

namespace {

int pictureDpi(bool vertical)
{
    static const QPicture probe;
    return vertical ? probe.logicalDpiY() : probe.logicalDpiX();
}

} // namespace

// m_size is declared before m_engine, so the engine is built with the size already raised to at
// least 1 x 1; swapping the members would break that.
EmfPaintDevice::EmfPaintDevice(const QSize &pixelSize, qint64 bufferHint)
    : m_size(pixelSize.expandedTo(QSize(1, 1))), m_engine(std::make_unique<EmfPaintEngine>(m_size, bufferHint))
{
}

EmfPaintDevice::~EmfPaintDevice() = default;

QPaintEngine *EmfPaintDevice::paintEngine() const
{
    return m_engine.get();
}

QByteArray EmfPaintDevice::bytes() const
{
    return m_engine->bytes();
}

int EmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // 1920 pixels give 1920 * 25.4 / 96 = 508 mm.
        return qRound(m_size.width() * 25.4 / ReferenceDpi);
    case PdmHeightMM:
        return qRound(m_size.height() * 25.4 / ReferenceDpi);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
        return pictureDpi(false);
    case PdmDpiY:
        return pictureDpi(true);
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return ReferenceDpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}
