#include "plottypes/ProbabilityPlotBuilder.h"

#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "objects/ObjectAttributes.h"
#include "plot/AxisFrame.h"
#include "plot/AxisPosition.h"
#include "plot/PlotDisplayList.h"
#include "plot/PlotTransforms.h"
#include "plot/VariableSettings.h"
#include "plottypes/BarMarkers.h"
#include "plottypes/ErrorBars.h"
#include "plottypes/FittedCurves.h"
#include "plottypes/MarkerSpacing.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/PlotSegmentRunner.h"
#include "plottypes/ValueLabels.h"
#include "plottypes/XYPlotBuilder.h"
#include "stats/MomentSums.h"
#include "stats/NormalDistribution.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr int RoundCap = 1;
constexpr int FlatCap = 2;
constexpr int SolidPen = -2;
// Points between a point and the text of a text half.
constexpr double TextDistance = 7;

double roundHalfUp(double v)
{
    return std::floor(v + 0.5);
}

// Internal units per scale unit; an empty or unusable span puts every
// value at the minimum.
double factorOf(double length, double span)
{
    return std::isfinite(span) && span != 0 ? length / span : 0.0;
}

const AbstractDataColumn *columnAt(const Worksheet &w, int column)
{
    if (column < 0 || column >= w.columnCount())
        return nullptr;
    return w.column(column).data();
}

// Which in-frame values get markers: every one (mode 2); about N, or N /
// 100 percent, spread over all n values of the variable (modes 1 and 3),
// a point one spacing on from the last marked one not yet counting; every
// N-th from the middle of the first N (mode 4).
class MarkerRule
{
public:
    MarkerRule(int mode, int number, qint64 n)
        : m_mode(mode), m_number(std::max(number, 1)),
          m_spread(spreads(mode) ? MarkerSpacing::spacing(mode, n, number) : 1, MarkerSpacing::Test::Past),
          m_count(std::max(1, (m_number + 1) / 2))
    {
    }
    bool active() const { return m_mode >= VariableSettings::FixedNumber && m_mode <= VariableSettings::EveryNth; }
    // For the next in-frame point.
    bool next()
    {
        switch (m_mode) {
        case VariableSettings::AllMarkers: return true;
        case VariableSettings::FixedNumber:
        case VariableSettings::Percentage: return m_spread.next();
        case VariableSettings::EveryNth: return m_count++ % m_number == 0;
        default: return false;
        }
    }

private:
    static bool spreads(int mode)
    {
        return mode == VariableSettings::FixedNumber || mode == VariableSettings::Percentage;
    }

    int m_mode;
    int m_number;
    MarkerSpacing m_spread;
    qint64 m_count;
};

} // namespace

bool placeProbabilityPoint(const PlotSettings &s, QPointF &placed, double x, double y, const ProbabilityAxes &a,
                           double *unplacedX)
{
    double h = (x - a.xMin) * a.xFactor;
    double k = PlotTransforms::axisOffset(y, a.yMin, a.yScaleType) * a.yFactor;
    const bool clamped = clampPointToPlotRange(h, k);
    h = roundHalfUp(h);
    k = roundHalfUp(k);
    if (unplacedX)
        *unplacedX = h;
    PlotTransforms::placeInFrame(s, h, k);
    placed = QPointF(h, k);
    return clamped;
}

bool mapProbabilityPoint(PlotDisplayList &list, const PlotSettings &s, double &px, double &py, double x, double y,
                         const ProbabilityAxes &axes, int lineStyle, bool drawLine, bool &runStarted,
                         double *unplacedX)
{
    QPointF p;
    const bool clamped = placeProbabilityPoint(s, p, x, y, axes, unplacedX);
    px = p.x();
    py = p.y();
    if (drawLine) {
        if (!runStarted) {
            list.recordMoveTo(px, py);
            list.recordLineStyle(lineStyle);
            runStarted = true;
        } else {
            list.recordClippedLineTo(px, py);
        }
    }
    return clamped;
}

void drawProbabilityErrorBarHalf(PlotDisplayList &list, const PlotSettings &s, double length,
                                 const ProbabilityPointMapping &point, double capAlongX, double capAlongY,
                                 int direction, bool axesSwapped, bool capsOnly)
{
    if (length < 0) {
        length = -length;
        direction = direction == 1 ? 3 : 1;
    }
    const ProbabilityAxes &a = point.axes;
    const double farValue = direction == 1 ? point.value + length : point.value - length;
    double fx = point.unplacedX;
    double fy = clampPlotCoordinate(PlotTransforms::axisOffset(farValue, a.yMin, a.yScaleType) * a.yFactor);
    PlotTransforms::placeInFrame(s, fx, fy);
    // With the X axis drawn vertically the bar lies across the page.
    const bool horizontal = axesSwapped;
    recordErrorBarStroke(list, point.placed, QPointF(fx, fy), horizontal, horizontal ? capAlongY : capAlongX,
                         capsOnly);
}

double probabilityPosition(qint64 rank, qint64 n, bool normalScale)
{
    const double p = (double(rank) - 0.5) / double(n);
    return normalScale ? normalQuantile(p) : 100 * p;
}

ProbabilityStatistics probabilityStatistics(const double *values, qint64 n)
{
    ProbabilityStatistics out;
    if (n <= 0)
        return out;
    MomentSums sums;
    for (qint64 i = 0; i < n; ++i)
        sums.addFirst(values[i]);
    sums.beginSecond();
    for (qint64 i = 0; i < n; ++i)
        sums.addSecond(values[i]);
    const double mean = sums.mean();
    out.mean = std::isfinite(mean) && std::fabs(mean) < PlotRebuildWork::Huge ? mean : 0.0;
    if (n == 1)
        return out;
    const double variance = sums.variance();
    out.deviation = std::isfinite(variance) && variance >= 0 && variance < PlotRebuildWork::Huge
        ? std::sqrt(variance)
        : 0.0;
    out.error = out.deviation / std::sqrt(double(n));
    return out;
}

// One variable of a segment.
struct ProbabilityPlotBuilder::Variable
{
    int number = 0;
    const VariableSettings *settings = nullptr;
    const Worksheet *sheet = nullptr;
    const AbstractDataColumn *column = nullptr;
    int columnIndex = 0;
    int firstRow = 0;
    int endRow = 0;   // one past the last
};

int ProbabilityPlotBuilder::build()
{
    PlotSegmentRunner::run(m_ctx, [this](const QRectF &frame, int, int &counter) {
        // The runner limits the extents and the Y axis's scale type to the
        // part of a broken axis the segment shows.
        const Limits &ext = m_ctx.work.extents;
        ProbabilitySegment segment;
        segment.xMin = ext.x.minimum;
        segment.xMax = ext.x.maximum;
        segment.yMin = ext.y.minimum;
        segment.yMax = ext.y.maximum;
        segment.yScaleType = m_ctx.settings.axes.yAxis.position.scaleType;
        return drawVariables(segment, frame, counter);
    });
    return 0;
}

int ProbabilityPlotBuilder::drawVariables(const ProbabilitySegment &segment, const QRectF &frame, int &counter)
{
    const PlotSettings &s = m_ctx.settings;
    const PlotDimensions &d = s.dimensions;
    PlotDisplayList &list = m_ctx.list();
    counter = 0;

    list.recordClipFrame(frame);
    m_barBase = int(roundHalfUp(100 * d.internalScale()));
    m_axes.xMin = segment.xMin;
    m_axes.xFactor = factorOf(d.xAxisLength, segment.xMax - segment.xMin);
    m_axes.yMin = segment.yMin;
    m_axes.yFactor = factorOf(d.yAxisLength, XYPlotBuilder::axisSpan(segment.yMin, segment.yMax, segment.yScaleType));
    m_axes.yScaleType = segment.yScaleType;
    const double capSize = s.generalOptions.errorBarLength;
    m_capAlongX = capSize != 0 ? d.internalLength(capSize, false) : 0;
    m_capAlongY = capSize != 0 ? d.internalLength(capSize, true) : 0;

    const PlotDataSelection &sel = m_ctx.selection;
    // No variable beyond the styles the settings hold (99, fewer in a
    // damaged document).
    const int maxVariables = std::min<int>(VariableSettings::MaxVariables, s.variables.size());
    for (int e = 0; e < sel.count() && counter < maxVariables; ++e) {
        const Worksheet *w = sel.sheetOf(e);
        if (!w)
            continue;
        const PlotDataSelectionEntry &entry = sel.entries[e];
        const int columns = entry.usedColumns();
        for (int k = 0; k < columns && counter < maxVariables; ++k) {
            Variable v;
            v.number = counter++;
            v.columnIndex = entry.columns[k];
            v.column = columnAt(*w, v.columnIndex);
            if (!v.column)
                continue;
            v.settings = &s.variables.at(v.number);
            v.sheet = w;
            v.firstRow = std::max(0, int(entry.firstRow));
            const qint64 end = qint64(entry.firstRow) + m_ctx.work.rowCount(e, v.columnIndex);
            v.endRow = int(std::min<qint64>(end, v.column->rowCount()));
            drawVariable(v, segment, frame);
        }
    }
    list.recordPenSize(1);
    list.recordLinePattern(0);
    return 0;
}

void ProbabilityPlotBuilder::drawVariable(const Variable &v, const ProbabilitySegment &segment, const QRectF &frame)
{
    PlotDisplayList &list = m_ctx.list();
    const PlotSettings &s = m_ctx.settings;
    const GeneralPlotOptions &g = s.generalOptions;
    const VariableSettings &vs = *v.settings;
    const VariableSettings::Style &st = vs.style;
    const int thickness = g.lineThickness;

    static const EBar noBars;
    const EBar &bars = v.number < s.errorBars.size() ? s.errorBars.at(v.number) : noBars;
    const bool yBar = bars.secondOn;
    const EBar::Bar &bar = bars.second;
    // Only a column rule reads the row of a value.
    const bool needRows = yBar && bar.usesType(EBar::DataColumn);

    // The valid values sorted, with their rows when a bar reads them. A
    // valid cell holding NaN has no place in the order and is left out.
    m_values.clear();
    m_rows.clear();
    const AbstractDataColumn &col = *v.column;
    if (needRows) {
        std::vector<std::pair<double, int>> pairs;
        pairs.reserve(size_t(std::max(0, v.endRow - v.firstRow)));
        for (int r = v.firstRow; r < v.endRow; ++r) {
            if (!col.isValidValue(r))
                continue;
            const double value = col.value(r);
            if (!std::isnan(value))
                pairs.emplace_back(value, r);
        }
        std::sort(pairs.begin(), pairs.end());
        m_values.reserve(int(pairs.size()));
        m_rows.reserve(int(pairs.size()));
        for (const auto &p : pairs) {
            m_values.append(p.first);
            m_rows.append(p.second);
        }
    } else {
        m_values.reserve(std::max(0, v.endRow - v.firstRow));
        for (int r = v.firstRow; r < v.endRow; ++r) {
            if (!col.isValidValue(r))
                continue;
            const double value = col.value(r);
            if (!std::isnan(value))
                m_values.append(value);
        }
        std::sort(m_values.begin(), m_values.end());
    }
    const int n = m_values.size();
    if (n == 0)
        return;

    const bool meanLine = s.errorBarUsesType(v.number, true, EBar::StandardDeviation);
    ProbabilityStatistics stats;
    if (meanLine || s.errorBarUsesType(v.number, true, EBar::StandardError))
        stats = probabilityStatistics(m_values.constData(), n);

    MarkerRule markers(st.markerMode, st.markerNumber, n);
    const QRectF markRect = frame.adjusted(-1, -1, 1, 1);
    const bool barMarkers = st.markerType == VariableSettings::BarMarker;
    if (markers.active() && !barMarkers) {
        // A million markers go in without the list growing step by step.
        QVector<PlotMarkPoint> &marks = m_ctx.state.markPoints;
        const qint64 wanted = qint64(marks.size()) + n;
        if (wanted > marks.capacity() && wanted <= std::numeric_limits<int>::max())
            marks.reserve(int(std::max<qint64>(wanted, 2 * qint64(marks.capacity()))));
    }

    const bool line = st.lineStyle != ObjectAttributes::NoLine;
    const bool xDrop = vs.xDropStyle != ObjectAttributes::NoLine;
    const bool yDrop = vs.yDropStyle != ObjectAttributes::NoLine;
    const int halves = yBar ? (bar.upperType != EBar::NoType) + (bar.lowerType != EBar::NoType) : 0;
    // A point of the line is one command, a half bar up to four, a bar's
    // and a drop line's pens about six more.
    const qint64 perPoint = (line ? 1 : 0) + (yBar ? 4 * halves + 6 : 0) + (xDrop ? 8 : 0) + (yDrop ? 8 : 0);
    list.reservePointCommands(perPoint * n);

    list.recordBeginGroup();
    list.recordForeColorOnWhite(st.lineColor);
    list.recordPenPattern(SolidPen);
    list.recordBeginGroup();

    const bool normal = AxisFrame::usesNormalProbabilityScale(s);
    const bool swapped = s.axes.axesSwapped;
    const bool reverseY = s.axes.yAxis.position.reverseDirection;
    ValueLabels::PointLabelFlags labelFlags;
    if (bar.options & EBar::CentreText)
        labelFlags |= ValueLabels::NoOffset;
    if (swapped)
        labelFlags |= ValueLabels::TurnSide;

    // The data line's pen is set again only after a bar or a drop line
    // changed it: the same drawing as setting it for every point.
    bool penSet = false;
    bool runStarted = false;
    const auto restoreLinePen = [&](double px, double py) {
        list.recordPenSize(1);
        list.recordLineStyle(st.lineStyle);
        list.recordRestoreDashPhase();
        list.recordForeColorOnWhite(st.lineColor);
        list.recordLineWidth(thickness, st.lineWidth);
        list.recordMoveTo(px, py);
        penSet = false;
    };
    const auto dropLine = [&](double px, double py, const QPointF &foot, int style, int width, int color) {
        list.recordBeginGroup();
        list.recordSaveDashPhase();
        list.recordPenPattern(SolidPen);
        list.recordForeColorOnWhite(color);
        list.recordLineWidth(thickness, width);
        list.recordLineStyle(style);
        list.recordCapStyle(FlatCap);
        list.recordMoveTo(px, py);
        list.recordClippedLineTo(foot.x(), foot.y());
        list.recordCapStyle(0);
        restoreLinePen(px, py);
        list.recordEndGroup();
    };

    for (int i = 0; i < n; ++i) {
        const double x = probabilityPosition(i + 1, n, normal);
        const double y = m_values.at(i);
        if (!penSet) {
            list.recordLineWidth(thickness, st.lineWidth);
            list.recordCapStyle(RoundCap);
            penSet = true;
        }
        double px = 0, py = 0, ux = 0;
        mapProbabilityPoint(list, s, px, py, x, y, m_axes, st.lineStyle, line, runStarted, &ux);

        if (markers.active() && markRect.contains(QPointF(px, py)) && markers.next()) {
            if (barMarkers)
                m_barPoints.append(QPointF(px, py));
            else
                m_ctx.state.markPoints.append(PlotMarkPoint(px, py, qint16(v.number)));
        }
        if (!yBar && !xDrop && !yDrop)
            continue;
        list.recordCapStyle(0);
        penSet = false;

        if (yBar) {
            list.recordSaveDashPhase();
            list.recordLineStyle(0);
            list.recordLineWidth(thickness, bar.lineWidth);
            list.recordForeColorOnWhite(bar.color);
            list.recordPenPattern(SolidPen);
            const ProbabilityPointMapping at{m_axes, ux, y, QPointF(px, py)};
            bool labelFailed = false;
            for (int k = 0; k < 2 && !labelFailed; ++k) {
                const int rule = k == 0 ? bar.upperType : bar.lowerType;
                if (rule == EBar::NoType)
                    continue;
                ProbabilityPointMapping from = at;
                // A rule 4 half stands about the mean.
                if (rule == EBar::StandardDeviation) {
                    from.value = stats.mean;
                    placeProbabilityPoint(s, from.placed, x, stats.mean, m_axes, &from.unplacedX);
                }
                double length = 0;
                QString text;
                const int row = needRows ? m_rows.at(i) : -1;
                const ErrorBarValue found
                    = errorBarLength(*v.sheet, length, text, y, bar, stats.error, stats.deviation, rule,
                                     k == 0 ? bar.upperColumn : bar.lowerColumn, row);
                if (found == ErrorBarValue::Length) {
                    drawProbabilityErrorBarHalf(list, s, length, from, m_capAlongX, m_capAlongY, k == 0 ? 1 : 3,
                                                swapped, bar.options & EBar::CapOnly);
                } else if (found == ErrorBarValue::Text) {
                    int side = k == 0 ? ValueLabels::Above : ValueLabels::Below;
                    if (reverseY)
                        side = side == ValueLabels::Above ? ValueLabels::Below : ValueLabels::Above;
                    labelFailed = !m_ctx.host
                        || ValueLabels::addPointValueLabel(*m_ctx.host, text, v.number, from.placed.x(),
                                                           from.placed.y(), side, TextDistance, labelFlags, frame,
                                                           bar.color);
                }
            }
            // A label that cannot be made ends this variable's values.
            if (labelFailed)
                break;
            restoreLinePen(px, py);
        }
        if (xDrop) {
            QPointF foot;
            placeProbabilityPoint(s, foot, x, segment.yMin, m_axes);
            dropLine(px, py, foot, vs.xDropStyle, vs.xDropWidth, vs.xDropColor);
        }
        if (yDrop) {
            QPointF foot;
            placeProbabilityPoint(s, foot, segment.xMin, y, m_axes);
            dropLine(px, py, foot, vs.yDropStyle, vs.yDropWidth, vs.yDropColor);
        }
    }
    if (penSet)
        list.recordCapStyle(0);

    if (meanLine) {
        list.recordLinePattern(0);
        list.recordLineWidth(thickness, bar.lineWidth);
        list.recordForeColorOnWhite(bar.color);
        list.recordPenPattern(SolidPen);
        QPointF from, to;
        placeProbabilityPoint(s, from, segment.xMin, stats.mean, m_axes);
        placeProbabilityPoint(s, to, segment.xMax, stats.mean, m_axes);
        list.recordMoveTo(from.x(), from.y());
        list.recordClippedLineTo(to.x(), to.y());
        list.recordForeColorOnWhite(st.lineColor);
        list.recordPenSize(1);
    }
    list.recordEndGroup();

    const double b = segment.yMin > 0 ? segment.yMin : segment.yMax < 0 ? segment.yMax : 0.0;
    QPointF base;
    placeProbabilityPoint(s, base, segment.xMin, b, m_axes);
    drawBarMarkers(list, s, m_barPoints, vs, m_barBase, base);
    list.recordEndGroup();

    drawFittedCurves(list, s, *v.sheet, v.columnIndex, vs, segment.yScaleType == AxisPosition::LinearScale,
                     [&](double x, double y, QPointF &placed) { return placeProbabilityPoint(s, placed, x, y, m_axes); });
}
