#include "plot/PlotFrameGeometry.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "data/ColumnStream.h"
#include "plot/PlotDimensions.h"
#include "plot/PlotTypes.h"

#include <QDataStream>

#include <algorithm>

namespace {

// The plot types whose page, inner rectangle and legends differ from the
// rest; the last row (no type) holds every other type.
// Page a x b, a x (b - 100), or b x (b - 50) for a and b of the screen.
enum PageShape { FullPage, ShortPage, NarrowPage };
// The page itself, 100 points off its right, or 50 off the left and 25 off
// the right.
enum InnerShape { WholePage, RightMargin, BothMargins };

struct TypeLayout
{
    int plotType;
    PageShape pageShape;
    InnerShape innerShape;
    QPointF legend;
    QPointF secondLegend;
    double legendWidth;
    double secondLegendWidth;
};

const TypeLayout kTypeLayouts[] = {
    {PlotType::Probability, ShortPage, RightMargin, {5400, 600}, {0, 0}, 360, 0},
    // Double Y draws a second legend, so it needs a place for it: at (0, 0)
    // with no width that legend came out above the page's top-left corner,
    // its entry out of sight. It takes the place the other types use.
    {PlotType::DoubleY, NarrowPage, BothMargins, {800, 150}, {5000, 150}, 360, 360},
    {PlotType::Fill, FullPage, RightMargin, {1200, 150}, {7000, 1200}, 360, 800},
    {PlotType::None, FullPage, WholePage, {1200, 150}, {5000, 150}, 360, 360},   // all others
};

const TypeLayout &layoutOf(int plotType)
{
    for (const TypeLayout &l : kTypeLayouts) {
        if (l.plotType == plotType)
            return l;
    }
    return kTypeLayouts[std::size(kTypeLayouts) - 1];
}

} // namespace

void PlotFrameGeometry::defaultsForType(int plotType, const QSize &availableSize)
{
    double a = std::min(double(availableSize.width()) - 200, 540.0);
    if (a <= 398)
        a = 398;
    double b = std::min(double(availableSize.height()), 540.0);
    if (b <= 281)
        b = 281;

    const TypeLayout &layout = layoutOf(plotType);
    switch (layout.pageShape) {
    case ShortPage: pageRect = QRectF(0, 0, a, b - 100); break;
    case NarrowPage: pageRect = QRectF(0, 0, b, b - 50); break;
    case FullPage: pageRect = QRectF(0, 0, a, b); break;
    }
    switch (layout.innerShape) {
    case RightMargin: innerRect = pageRect.adjusted(0, 0, -100, 0); break;
    case BothMargins: innerRect = pageRect.adjusted(50, 0, -25, 0); break;
    case WholePage: innerRect = pageRect; break;
    }
    canvasRect = pageRect.adjusted(0, 0, 15, 15);
    legendPosition = layout.legend;
    secondLegendPosition = layout.secondLegend;
    legendWidth = layout.legendWidth;
    secondLegendWidth = layout.secondLegendWidth;

    const bool fill = plotType == PlotType::Fill;
    if (plotType == PlotType::StackBar)
        titlePosition = QPointF(3000, 1000);
    else if (plotType == PlotType::HighLow || plotType == PlotType::DoubleX || plotType == PlotType::DoubleYColumn)
        titlePosition = QPointF(3200, 600);
    else
        titlePosition = QPointF(3200, 1000);
    xTitlePosition = QPointF(3200, 5850);
    x2TitlePosition = QPointF(3200, 800);
    yTitlePosition = fill ? QPointF(600, 3200) : QPointF(400, 3200);
    y2TitlePosition = QPointF(5650, 3200);

    legendBoxAttributes.fillPattern = 8;
    legendBoxAttributes.penPattern = 1;
    legendBoxAttributes.foreColor = 7;
    legendBoxAttributes.backColor = 0;
    legendBoxAttributes.lineWidth = 2;
    legendBoxAttributes.lineStyle = fill ? 8 : 0;
    hideTitle = false;
    hideLegend = false;
    showValues = false;
}

bool PlotFrameGeometry::operator==(const PlotFrameGeometry &o) const
{
    return innerRect == o.innerRect && pageRect == o.pageRect && canvasRect == o.canvasRect
        && titlePosition == o.titlePosition && xTitlePosition == o.xTitlePosition
        && x2TitlePosition == o.x2TitlePosition && yTitlePosition == o.yTitlePosition
        && y2TitlePosition == o.y2TitlePosition && legendPosition == o.legendPosition
        && secondLegendPosition == o.secondLegendPosition && legendWidth == o.legendWidth
        && secondLegendWidth == o.secondLegendWidth && legendBoxAttributes == o.legendBoxAttributes
        && hideTitle == o.hideTitle && hideLegend == o.hideLegend && showValues == o.showValues;
}

QDataStream &PlotFrameGeometry::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::PlotFrameGeometryRects);
    out << innerRect << pageRect << canvasRect;
    writeRecordHeader(out, RecordTags::PlotFrameGeometryPoints);
    out << titlePosition << xTitlePosition << x2TitlePosition << yTitlePosition << y2TitlePosition
        << legendPosition << secondLegendPosition;
    writeDouble(out, legendWidth);
    writeDouble(out, secondLegendWidth);
    out << legendBoxAttributes << hideTitle << hideLegend << showValues;
    return out;
}

QDataStream &PlotFrameGeometry::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    PlotFrameGeometry r;
    readRecordHeader(in, RecordTags::PlotFrameGeometryRects);
    in >> r.innerRect >> r.pageRect >> r.canvasRect;
    readRecordHeader(in, RecordTags::PlotFrameGeometryPoints);
    in >> r.titlePosition >> r.xTitlePosition >> r.x2TitlePosition >> r.yTitlePosition
        >> r.y2TitlePosition >> r.legendPosition >> r.secondLegendPosition;
    r.legendWidth = readDouble(in);
    r.secondLegendWidth = readDouble(in);
    in >> r.legendBoxAttributes >> r.hideTitle >> r.hideLegend >> r.showValues;
    guard.check();
    if (!PlotDimensions::usablePageRect(r.innerRect) || !PlotDimensions::usablePageRect(r.pageRect)
        || !PlotDimensions::usablePageRect(r.canvasRect))
        throwDamagedStream();
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const PlotFrameGeometry &geometry)
{
    return geometry.write(out);
}

QDataStream &operator>>(QDataStream &in, PlotFrameGeometry &geometry)
{
    return geometry.read(in);
}
