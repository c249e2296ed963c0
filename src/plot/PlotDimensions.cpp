/*
 * Converts between a plot's page in points and its internal space, and stores the rectangles in a
 * tagged record. One scale factor, taken from the page's longer side, fixes the internal
 * rectangle, and the mappings of rectangles and lengths go through that pair of rectangles.
 * Reading checks the values before they replace the current ones.
 */
#include "plot/PlotDimensions.h"

#include "core/GeometryHelpers.h"
#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnStream.h"
#include "plot/PlotTransforms.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>

PlotDimensions::~PlotDimensions() = default;

bool PlotDimensions::usablePageRect(const QRectF &r)
{
    // Comparing with <= also turns away NaN, for which the test is false.
    const auto within = [](double v) { return std::fabs(v) <= PageCoordinateLimit; };
    return within(r.left()) && within(r.top()) && within(r.right()) && within(r.bottom()) && r.width() >= 0
           && r.height() >= 0;
}

double PlotDimensions::internalScale() const
{
    const double longer = std::max(pageRect.width(), pageRect.height());
    // A null page (a new record, or a damaged document) would give an
    // infinite scale and poison every mapped coordinate.
    if (!(longer > 0) || !std::isfinite(longer))
        return 1.0;
    // A page of 612 x 792 gives 6000 / 792 = 7.57, cut to 7, so its internal rectangle is 4284 x
    // 5544. Below 1 the factor stays a fraction, since cutting it would give 0.
    const double k = PlotUnitExtent / longer;
    return k > 1 ? std::floor(k) : k;
}

QRectF PlotDimensions::internalRect() const
{
    const double k = internalScale();
    return QRectF(0, 0, pageRect.width() * k, pageRect.height() * k);
}

QRectF PlotDimensions::innerRectInternal() const
{
    return mapRectBetweenRects(innerRect, pageRect, internalRect());
}

double PlotDimensions::internalLength(double points, bool vertical) const
{
    // The magnitude is scaled as a width and as a height, one of which is then picked; the sign
    // goes back on at the end.
    double w = std::fabs(points);
    double h = w;
    scaleSizeBetweenRects(w, h, pageRect, internalRect(), false);
    const double length = vertical ? h : w;
    return points < 0 ? -length : length;
}

bool PlotDimensions::operator==(const PlotDimensions &o) const
{
    // QRectF compares its coordinates approximately, while the plain doubles must match exactly.
    return canvasRect == o.canvasRect && pageRect == o.pageRect && innerRect == o.innerRect
        && plotUnitRect == o.plotUnitRect && xAxisLength == o.xAxisLength && yAxisLength == o.yAxisLength
        && frameLeft == o.frameLeft && frameTop == o.frameTop;
}

QDataStream &PlotDimensions::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::PlotDimensions);
    // The order of the fields is the record's format, and read() must follow it.
    out << canvasRect << pageRect << innerRect << plotUnitRect;
    writeDouble(out, xAxisLength);
    writeDouble(out, yAxisLength);
    writeDouble(out, frameLeft);
    writeDouble(out, frameTop);
    return out;
}

QDataStream &PlotDimensions::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::PlotDimensions);
    // Filled in place of the object itself, so that a throw further down changes nothing.
    PlotDimensions r;
    in >> r.canvasRect >> r.pageRect >> r.innerRect >> r.plotUnitRect;
    r.xAxisLength = readDouble(in);
    r.yAxisLength = readDouble(in);
    r.frameLeft = readDouble(in);
    r.frameTop = readDouble(in);
    guard.check();
    const auto internal = [](double v) { return std::fabs(v) <= PlotTransforms::CoordinateLimit; };
    if (!usablePageRect(r.canvasRect) || !usablePageRect(r.pageRect) || !usablePageRect(r.innerRect)
        || !usablePageRect(r.plotUnitRect) || !internal(r.xAxisLength) || !internal(r.yAxisLength)
        || !internal(r.frameLeft) || !internal(r.frameTop))
        throwDamagedStream();
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const PlotDimensions &dimensions)
{
    return dimensions.write(out);
}

QDataStream &operator>>(QDataStream &in, PlotDimensions &dimensions)
{
    return dimensions.read(in);
}
