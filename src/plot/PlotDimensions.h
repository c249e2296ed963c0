#pragma once

#include <QRectF>

class QDataStream;

// The rectangles that tie a plot's page (points), its internal space (the
// page scaled so that its longer side is about 6000 units) and its plot
// units (0..6000 over the inner rectangle) together, and the frame values
// the plot-type builders store.
class PlotDimensions
{
public:
    static constexpr double PlotUnitExtent = 6000;
    // The largest page side, in points: 400 inches, the most Set Plot Size
    // hands on (and what a page resize stops at).
    static constexpr double MaxPageExtent = 28800;
    // Stored page, inner and canvas rectangles lie within this of the
    // origin (room for an inner rectangle moved off the largest page): a
    // page window sized from them stays far inside int at any scale.
    static constexpr double PageCoordinateLimit = 4 * MaxPageExtent;
    // A stored rectangle the plot can take: finite, not negative in size,
    // every edge within PageCoordinateLimit.
    static bool usablePageRect(const QRectF &r);

    PlotDimensions() = default;
    PlotDimensions(const PlotDimensions &) = default;
    PlotDimensions &operator=(const PlotDimensions &) = default;
    virtual ~PlotDimensions();

    // 6000 / the page's longer side, cut to a whole number when above 1.
    // A page without a positive extent has the scale 1.
    double internalScale() const;
    // (0, 0, page width x k, page height x k).
    QRectF internalRect() const;
    QRectF innerRectInternal() const;
    QRectF plotRect() const { return plotUnitRect; }
    // A length in points in internal units, along the vertical direction
    // when vertical is set; the sign is kept.
    double internalLength(double points, bool vertical) const;

    bool operator==(const PlotDimensions &o) const;
    bool operator!=(const PlotDimensions &o) const { return !(*this == o); }

    QDataStream &write(QDataStream &out) const;
    // Throws ZPException on a wrong tag, version or a cut record, and on
    // rectangles no page can have (usablePageRect) or frame values that
    // are no internal coordinates, and then leaves the object as it was.
    QDataStream &read(QDataStream &in);

    QRectF canvasRect;     // the room the plot widget makes: at least the page
    QRectF pageRect;       // points
    QRectF innerRect;      // the axes-and-data area, page points
    QRectF plotUnitRect;   // (0, 0, 6000, 6000) once a geometry is applied
    double xAxisLength = 1.0;   // internal units, whole numbers
    double yAxisLength = 1.0;
    double frameLeft = 0;
    double frameTop = 0;
};

QDataStream &operator<<(QDataStream &out, const PlotDimensions &dimensions);
QDataStream &operator>>(QDataStream &in, PlotDimensions &dimensions);
