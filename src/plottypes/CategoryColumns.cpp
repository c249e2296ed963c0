#include "plottypes/CategoryColumns.h"

#include "core/ColorPalette.h"
#include "plot/Limits.h"
#include "plot/PlotDisplayList.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTransforms.h"
#include "plot/PlotTypes.h"

#include <algorithm>
#include <cmath>

namespace {

// A frame-relative position as a whole number: never beyond the
// coordinate range, so that rounding cannot overflow.
double wholePosition(double v)
{
    return std::floor(clampPlotCoordinate(v) + 0.5);
}

} // namespace

CategoryColumns::CategoryColumns(const PlotSettings &s, const Limits &extents) : m_settings(s)
{
    m_swap = plotAxesSwapped(s);
    m_reverseX = s.axes.xAxis.position.reverseDirection;
    m_reverseValue = s.axes.yAxis.position.reverseDirection;
    m_xMin = extents.x.minimum;
    m_xMax = extents.x.maximum;
    m_yMin = extents.y.minimum;
    m_yMax = extents.y.maximum;
    m_xLength = s.dimensions.xAxisLength;
    m_yLength = s.dimensions.yAxisLength;
    m_slot = m_xLength / (m_xMax - m_xMin);
    m_halfGap = s.generalOptions.columnOffset * m_slot / 200;
}

CategoryColumns::Span CategoryColumns::span(int i) const
{
    Span out;
    out.left = wholePosition((i - m_xMin) * m_slot + m_halfGap);
    out.right = std::min(wholePosition((i + 1 - m_xMin) * m_slot - m_halfGap), m_xLength);
    out.centre = wholePosition((out.right - out.left) / 2 + out.left);
    return out;
}

double CategoryColumns::mapped(double value) const
{
    return wholePosition((value - m_yMin) * m_yLength / (m_yMax - m_yMin));
}

QPointF CategoryColumns::place(double across, double along) const
{
    PlotTransforms::placeInFrameWithFlags(m_settings, across, along, m_swap, m_reverseX, m_reverseValue);
    return QPointF(across, along);
}

void CategoryColumns::recordSetUp(PlotDisplayList &list, const QRectF &frame) const
{
    list.recordPenNormal();
    list.recordLineWidth(m_settings.generalOptions.lineThickness, 0);
    list.recordLineStyle(0);
    list.recordClipFrame(frame);
}

void CategoryColumns::recordZeroLine(PlotDisplayList &list) const
{
    if (!(m_yMin < 0 && 0 < m_yMax))
        return;
    const double zero = mapped(0);
    const QPointF from = place(0, zero);
    const QPointF to = place(m_xLength, zero);
    list.recordMoveTo(from.x(), from.y());
    list.recordLineTo(to.x(), to.y());
}

void CategoryColumns::recordPiece(PlotDisplayList &list, const Span &span, double from, double to, int variable,
                                  int lineColor) const
{
    const QRectF rect = QRectF(place(span.left, from), place(span.right, to)).normalized();
    list.recordVariableFill(rect, variable);
    const GeneralPlotOptions &g = m_settings.generalOptions;
    if (!g.drawColumnFrame)
        return;
    if (!g.blackColumnFrame)
        list.recordForeColorOnWhite(lineColor);
    list.recordMoveTo(rect.left(), rect.bottom());
    list.recordClippedLineTo(rect.left(), rect.top());
    list.recordClippedLineTo(rect.right(), rect.top());
    list.recordClippedLineTo(rect.right(), rect.bottom());
    list.recordClippedLineTo(rect.left(), rect.bottom());
    if (!g.blackColumnFrame)
        list.recordForeColorOnWhite(BlackColorIndex);
}
