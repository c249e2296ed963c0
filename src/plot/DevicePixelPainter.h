#pragma once

#include <QPointF>
#include <QRect>
#include <QTransform>

class QPainter;

// A painter's mapping to the pixels of its device, and a way to draw in
// those pixels directly. It applies when the painter paints pixels in a
// way that drawing at device resolution reproduces: a raster engine, a
// mapping of one positive scale and a translation (the device pixel ratio
// and any world scale), source-over composition.
//
// begin() makes the painter's mapping the identity until end() (or the
// destructor): coordinates are device pixels, and an image is copied
// pixel for pixel.
class DevicePixelPainter
{
public:
    explicit DevicePixelPainter(QPainter &painter);
    ~DevicePixelPainter();

    DevicePixelPainter(const DevicePixelPainter &) = delete;
    DevicePixelPainter &operator=(const DevicePixelPainter &) = delete;

    bool applies() const { return m_applies; }
    // Device pixels per logical unit.
    double scale() const { return m_scale; }
    QPointF map(const QPointF &logical) const { return m_toDevice.map(logical); }
    // The device pixels that can be painted: the device, within the
    // painter's clip; empty when nothing can.
    QRect paintableRect() const { return m_paintable; }

    void begin();
    void end();

private:
    QPainter &m_painter;
    QTransform m_toDevice;
    QTransform m_savedWorld;
    QRect m_paintable;
    double m_scale = 1;
    bool m_applies = false;
    bool m_begun = false;
};
