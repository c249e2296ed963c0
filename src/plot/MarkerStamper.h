#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QVector>

#include <limits>
#include <memory>
#include <vector>

class DevicePixelPainter;
class MarkerSymbolPainter;

// Markers stamped on a raster painter: each marker style is drawn once,
// by MarkerSymbolPainter, into a small image at the device's resolution,
// and the image is copied to every centre. A centre lands on a device
// pixel plus a fraction of one; the stamp is drawn for that fraction
// rounded to a sixteenth of a pixel. Where the fractions are sixteenths
// (device pixel ratios 1, 1.25, 1.5, 2 ...) the stamps paint exactly the
// pixels the symbol painter paints there; elsewhere the shapes sit up to a
// thirty-second of a pixel off, which moves a few edge pixels.
//
// Markers are queued by add() and drawn in their order by flush(). A stamp
// whose pixels are all either fully painted or untouched (no antialiasing,
// opaque colours) hides an earlier copy of itself at the same device pixel
// entirely, whatever is drawn in between, so such earlier copies are left out: the picture is the one
// of drawing every marker. A style too large for an image is drawn as
// shapes, in its place in the order.
class MarkerStamper
{
public:
    // The device mapping must apply to the painter. basePen and baseBrush
    // are those MarkerSymbolPainter takes.
    MarkerStamper(QPainter &painter, DevicePixelPainter &device, const QPen &basePen, const QBrush &baseBrush);
    ~MarkerStamper();

    MarkerStamper(const MarkerStamper &) = delete;
    MarkerStamper &operator=(const MarkerStamper &) = delete;

    // As MarkerSymbolPainter::setStyle.
    void setStyle(int type, int size, int resolution, const QColor &line, const QColor &fill,
                  const QColor &background, bool antialias);
    // A marker of the current style; the centre is in the painter's
    // coordinates and is rounded to whole units as the symbol painter
    // rounds it.
    void add(const QPointF &centre);
    // Room for that many more markers in the queue.
    void reserve(int markers);
    // Draws the markers added since the last flush; the number of stamps
    // drawn.
    int flush();

    // Sub-pixel positions a stamp is drawn for, per axis.
    static constexpr int Phases = 16;

private:
    struct Style
    {
        int type = 0;
        int size = 0;
        int resolution = 100;
        QColor line;
        QColor fill;
        QColor background;
        bool antialias = false;
        double reach = 0;       // MarkerSymbolPainter::reach
        bool direct = false;    // drawn as shapes, too large to stamp

        bool operator==(const Style &o) const;
    };
    struct Stamp
    {
        QImage image;     // empty when the style paints nothing
        QPoint offset;    // of the image's corner from the centre's pixel
        bool opaque = false;
        bool rendered = false;
    };
    struct Queued
    {
        qint32 x;         // the centre's device pixel
        qint32 y;
        quint32 stamp;
    };

    Stamp &stampAt(quint32 index);
    void render(Stamp &stamp, const Style &style, int phaseX, int phaseY) const;
    // Marks the queued markers that a later copy hides.
    void dropHiddenCopies();

    QPainter &m_painter;
    DevicePixelPainter &m_device;
    QPen m_basePen;
    QBrush m_baseBrush;
    QPainter::RenderHints m_hints;
    double m_scale = 1;     // the device mapping
    double m_dx = 0;
    double m_dy = 0;
    int m_paintLeft = 0;    // the device pixels that can be painted
    int m_paintTop = 0;
    int m_paintRight = -1;
    int m_paintBottom = -1;
    QVector<Style> m_styles;
    std::vector<Stamp> m_stamps;   // Phases x Phases per style
    std::vector<Queued> m_queue;
    // The queued centres' pixels lie within these.
    qint32 m_queuedLeft = std::numeric_limits<qint32>::max();
    qint32 m_queuedTop = std::numeric_limits<qint32>::max();
    qint32 m_queuedRight = std::numeric_limits<qint32>::min();
    qint32 m_queuedBottom = std::numeric_limits<qint32>::min();
    int m_current = -1;
    // The shapes of the style drawn directly, and how many since the last
    // flush.
    std::unique_ptr<MarkerSymbolPainter> m_direct;
    int m_directStyle = -1;
    int m_drawnDirectly = 0;
};
