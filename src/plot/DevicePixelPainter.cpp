#include "plot/DevicePixelPainter.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace {

// The device in its own pixels: a widget measures itself in logical
// pixels, images and pixmaps in their own.
QRect devicePixels(const QPaintDevice &device)
{
    const double ratio = device.devType() == QInternal::Widget ? device.devicePixelRatioF() : 1.0;
    return QRect(0, 0, int(std::ceil(device.width() * ratio)), int(std::ceil(device.height() * ratio)));
}

} // namespace

DevicePixelPainter::DevicePixelPainter(QPainter &painter) : m_painter(painter)
{
    const QPaintEngine *engine = painter.isActive() ? painter.paintEngine() : nullptr;
    if (!engine || engine->type() != QPaintEngine::Raster)
        return;
    // The device the engine paints (a widget's backing store, the image
    // a widget renders into), in the pixels the mapping leads to.
    const QPaintDevice *device = engine->paintDevice() ? engine->paintDevice() : painter.device();
    if (!device)
        return;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return;
    m_toDevice = painter.deviceTransform();
    if (m_toDevice.type() > QTransform::TxScale)
        return;
    m_scale = m_toDevice.m11();
    if (!(m_scale > 0) || std::fabs(m_toDevice.m22() - m_scale) > 1e-12 * m_scale)
        return;
    m_paintable = devicePixels(*device);
    if (painter.hasClipping())
        m_paintable &= m_toDevice.mapRect(painter.clipBoundingRect()).toAlignedRect();
    m_applies = true;
}

DevicePixelPainter::~DevicePixelPainter()
{
    end();
}

void DevicePixelPainter::begin()
{
    if (!m_applies || m_begun)
        return;
    m_begun = true;
    m_savedWorld = m_painter.worldTransform();
    // The world transformation that undoes the rest of the mapping.
    m_painter.setWorldTransform(m_toDevice.inverted() * m_savedWorld);
}

void DevicePixelPainter::end()
{
    if (!m_begun)
        return;
    m_begun = false;
    m_painter.setWorldTransform(m_savedWorld);
}
