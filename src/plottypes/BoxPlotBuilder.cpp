#include "plottypes/BoxPlotBuilder.h"

#include "data/AbstractDataColumn.h"
#include "plot/PlotTransforms.h"
#include "plot/PlotTypes.h"
#include "plot/VariableSettings.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/PlotSegmentRunner.h"
#include "plottypes/XYPlotBuilder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SolidPen = -2;
constexpr int SolidLine = 0;

double roundHalfUp(double v)
{
    return std::floor(v + 0.5);
}

using S = BoxStatistics;

} // namespace

double BoxPlotBuilder::Geometry::left(int i) const
{
    return roundHalfUp(i * slot + halfGap);
}

double BoxPlotBuilder::Geometry::right(int i) const
{
    return roundHalfUp((i + 1) * slot - halfGap);
}

double BoxPlotBuilder::Geometry::slotCentre(int i) const
{
    return roundHalfUp(i * slot + slot / 2);
}

int BoxPlotBuilder::buildBoxPlot()
{
    return build(S::Kind::Box);
}

int BoxPlotBuilder::buildPercentilePlot()
{
    return build(S::Kind::Percentile);
}

int BoxPlotBuilder::build(S::Kind kind)
{
    m_boxes = S::boxesOf(m_ctx.selection, m_ctx.work);
    // The box count is what the statistics counted; the runner hands a
    // broken axis's parts a counter of their own and keeps the first's.
    const int boxes = m_ctx.work.variableCounter;
    return PlotSegmentRunner::run(m_ctx, [this, kind, boxes](const QRectF &frame, int, int &counter) {
        counter = boxes;
        return kind == S::Kind::Box ? drawBoxes(frame, boxes) : drawPercentiles(frame, boxes);
    });
}

BoxPlotBuilder::Geometry BoxPlotBuilder::geometryOf(S::Kind kind, int boxes) const
{
    const PlotSettings &s = m_ctx.settings;
    const PlotDimensions &d = s.dimensions;
    const ALimits &y = m_ctx.work.extents.y;
    Geometry g;
    g.scaleType = s.axes.yAxis.position.scaleType;
    g.axisMinimum = y.minimum;
    // A Box plot measures in whole units, a Percentile plot does not.
    const bool whole = kind == S::Kind::Box;
    const double xl = whole ? std::trunc(d.xAxisLength) : d.xAxisLength;
    const double yl = whole ? std::trunc(d.yAxisLength) : d.yAxisLength;
    g.slot = boxes >= 2 ? (whole ? std::trunc(xl / boxes) : xl / boxes) : xl;
    if (!std::isfinite(g.slot))
        g.slot = 0;
    g.halfGap = s.generalOptions.columnOffset * g.slot / 200;
    const double span = XYPlotBuilder::axisSpan(y.minimum, y.maximum, g.scaleType);
    // An empty or unusable span puts every value at the axis minimum.
    g.factor = std::isfinite(span) && span != 0 && std::isfinite(yl) ? yl / span : 0;
    return g;
}

void BoxPlotBuilder::resetStyleWords(S::Kind kind)
{
    QVector<VariableSettings> &vars = m_ctx.settings.variables;
    const int n = std::min<int>(VariableSettings::MaxVariables, vars.size());
    for (int v = 0; v < n; ++v) {
        VariableSettings::Style &st = vars[v].style;
        if (kind == S::Kind::Box && st.fillPattern == NoFillPattern)
            st.fillPattern = 0;
        if (st.markerType == BarMarkerType)
            st.markerType = 0;
    }
}

QPointF BoxPlotBuilder::placed(double x, double y) const
{
    PlotTransforms::placeInFrame(m_ctx.settings, x, y);
    return QPointF(x, y);
}

double BoxPlotBuilder::mapped(const Geometry &g, double value) const
{
    return PlotTransforms::scaleToAxisUnits(value, g.axisMinimum, g.factor, g.scaleType);
}

QRectF BoxPlotBuilder::boxRect(const Geometry &g, int i, double a, double b) const
{
    return QRectF(placed(g.left(i), mapped(g, a)), placed(g.right(i), mapped(g, b))).normalized();
}

void BoxPlotBuilder::fillBox(const QRectF &box, int variable, const QRectF &frame)
{
    const bool outside = plotAxesSwapped(m_ctx.settings)
        ? box.right() < frame.left() || box.left() > frame.right()
        : box.bottom() < frame.top() || box.top() > frame.bottom();
    if (!outside)
        m_ctx.list().recordVariableFill(box, variable);
}

void BoxPlotBuilder::lineAcross(const Geometry &g, int i, double value)
{
    PlotDisplayList &list = m_ctx.list();
    const double y = mapped(g, value);
    const QPointF a = placed(g.left(i), y);
    const QPointF b = placed(g.right(i), y);
    list.recordMoveTo(a.x(), a.y());
    list.recordClippedLineTo(b.x(), b.y());
}

void BoxPlotBuilder::outline(const QRectF &box)
{
    PlotDisplayList &list = m_ctx.list();
    list.recordMoveTo(box.left(), box.top());
    list.recordClippedLineTo(box.left(), box.bottom());
    list.recordClippedLineTo(box.right(), box.bottom());
    list.recordClippedLineTo(box.right(), box.top());
    list.recordClippedLineTo(box.left(), box.top());
}

void BoxPlotBuilder::markIfInside(double x, double y, int variable, const QRectF &frame)
{
    const QPointF p = placed(x, y);
    if (frame.adjusted(-1, -1, 1, 1).contains(p))
        m_ctx.state.markPoints.append(PlotMarkPoint(p.x(), p.y(), qint16(variable)));
}

int BoxPlotBuilder::drawBoxes(const QRectF &frame, int count)
{
    PlotSettings &s = m_ctx.settings;
    PlotDisplayList &list = m_ctx.list();
    list.recordClipFrame(frame);
    resetStyleWords(S::Kind::Box);
    list.recordPenNormal();
    const int boxes = std::clamp(count, 0, S::MaxBoxes);
    if (boxes == 0)
        return 1;
    list.recordLineWidth(s.generalOptions.lineThickness, 0);
    list.recordLinePattern(SolidLine);

    const Geometry g = geometryOf(S::Kind::Box, boxes);
    const QVector<S::Values> &stats = m_ctx.work.variableStats;
    const bool outliers = !s.boxShowsPoints || m_ctx.selection.anyColumnFlagged();
    const int drawn = std::min({boxes, int(stats.size()), int(s.variables.size())});
    for (int i = 0; i < drawn; ++i) {
        const S::Values &v = stats.at(i);
        const int color = s.variables.at(i).style.lineColor;
        list.recordBeginGroup();
        const QRectF box = boxRect(g, i, v[S::LowerHinge], v[S::UpperHinge]);
        fillBox(box, i, frame);
        list.recordForeColorOnWhite(color);
        lineAcross(g, i, v[S::Median]);
        list.recordForeColorOnWhite(color);
        outline(box);

        const double left = g.left(i);
        const double centre = (g.right(i) - left) / 2 + left;
        const auto whisker = [&](double x, double hinge, double end) {
            const double yEnd = mapped(g, end);
            const QPointF from = placed(x, mapped(g, hinge));
            const QPointF to = placed(x, yEnd);
            list.recordMoveTo(from.x(), from.y());
            list.recordClippedLineTo(to.x(), to.y());
            const QPointF capFrom = placed(x - CapHalfWidth, yEnd);
            const QPointF capTo = placed(x + CapHalfWidth, yEnd);
            list.recordMoveTo(capFrom.x(), capFrom.y());
            list.recordClippedLineTo(capTo.x(), capTo.y());
        };
        whisker(centre, v[S::LowerHinge], v[S::LowerEnd]);
        whisker(roundHalfUp(centre), v[S::UpperHinge], v[S::UpperEnd]);
        if (outliers && i < m_boxes.boxes.size())
            drawBoxOutliers(g, i, m_boxes.boxes.at(i), v[S::LowerHinge], v[S::UpperHinge], frame);
        list.recordEndGroup();
    }
    list.recordPenSize(1);
    if (m_ctx.selection.anyColumnFlagged())
        drawFlaggedColumnPoints(g, boxes, frame);
    return 0;
}

int BoxPlotBuilder::drawPercentiles(const QRectF &frame, int count)
{
    const int columns = std::clamp(count, 0, S::MaxBoxes);
    if (columns == 0)
        return 1;
    PlotSettings &s = m_ctx.settings;
    PlotDisplayList &list = m_ctx.list();
    resetStyleWords(S::Kind::Percentile);
    list.recordPenNormal();
    list.recordClipFrame(frame);
    list.recordLineWidth(s.generalOptions.lineThickness, 0);
    list.recordPenPattern(SolidPen);
    list.recordLinePattern(SolidLine);

    const Geometry g = geometryOf(S::Kind::Percentile, columns);
    const QVector<S::Values> &stats = m_ctx.work.variableStats;
    const int drawn = std::min({columns, int(stats.size()), int(s.variables.size())});
    for (int i = 0; i < drawn; ++i) {
        const S::Values &v = stats.at(i);
        const int color = s.variables.at(i).style.lineColor;
        list.recordBeginGroup();
        const QRectF box = boxRect(g, i, v[S::LowerEnd], v[S::UpperEnd]);
        fillBox(box, i, frame);
        list.recordForeColorOnWhite(color);
        lineAcross(g, i, v[S::Median]);
        list.recordLinePattern(DashedPattern);
        lineAcross(g, i, v[S::UpperHinge]);
        lineAcross(g, i, v[S::LowerHinge]);
        list.recordLinePattern(SolidLine);
        list.recordForeColorOnWhite(color);
        outline(box);
        list.recordEndGroup();
    }
    list.recordPenSize(1);
    list.recordPenPattern(SolidPen);
    if (m_ctx.selection.anyColumnFlagged())
        drawFlaggedColumnPoints(g, columns, frame);
    return 0;
}

void BoxPlotBuilder::drawBoxOutliers(const Geometry &g, int box, const S::Source &source, double lowerHinge,
                                     double upperHinge, const QRectF &frame)
{
    if (!source.column)
        return;
    const AbstractDataColumn &c = *source.column;
    const double x = g.slotCentre(box);
    for (int r = source.firstRow; r < source.endRow; ++r) {
        if (!c.isValidValue(r))
            continue;
        const double u = c.value(r);
        if (S::isOutlier(u, lowerHinge, upperHinge))
            markIfInside(x, mapped(g, u), OutlierVariable, frame);
    }
}

void BoxPlotBuilder::drawFlaggedColumnPoints(const Geometry &g, int boxes, const QRectF &frame)
{
    const QVector<S::Source> flagged = S::flaggedColumnsOf(m_ctx.selection, m_ctx.work);
    for (int k = 0; k < flagged.size(); ++k) {
        const int variable = boxes + k;
        if (variable >= VariableSettings::MaxVariables)
            break;
        const S::Source &f = flagged.at(k);
        if (!f.column)
            continue;
        // Row t stands over box t; rows beyond the last box are not marked.
        const int rows = std::min(f.endRow - f.firstRow, boxes);
        for (int t = 0; t < rows; ++t) {
            const int r = f.firstRow + t;
            if (!f.column->isValidValue(r))
                continue;
            const double u = f.column->value(r);
            if (!std::isnan(u))
                markIfInside(g.slotCentre(t), mapped(g, u), variable, frame);
        }
    }
}
