#include "plottypes/PolarPlotBuilder.h"

#include "core/GeometryHelpers.h"
#include "data/AbstractDataColumn.h"
#include "objects/ObjectAttributes.h"
#include "plot/AxisPosition.h"
#include "plot/PlotDisplayList.h"
#include "plot/PlotTransforms.h"
#include "plot/VariableSettings.h"
#include "plottypes/BarMarkers.h"
#include "plottypes/MarkerSpacing.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/XYVariableWalk.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int RoundCap = 1;

// The logarithm of a ratio in the base of a log scale type; the ratio
// itself on a linear axis.
double logInBase(double ratio, int scaleType)
{
    switch (scaleType) {
    case AxisPosition::Log10Scale: return std::log10(ratio);
    case AxisPosition::NaturalLogScale: return std::log(ratio);
    default: return std::log2(ratio);
    }
}

bool clockwise(const PlotSettings &s)
{
    return s.generalOptions.polarDirection == 1;
}

} // namespace

bool PolarRadiusAxis::of(const PlotSettings &s, const ALimits &y, PolarRadiusAxis &axis)
{
    const PlotDimensions &d = s.dimensions;
    const int type = s.axes.yAxis.position.scaleType;
    const bool log = isLogScaleType(type);
    const double min = y.minimum, max = y.maximum;
    // A log axis needs both limits above 0: a damaged document can bring a
    // minimum of 0 or below, whose ratio has no usable logarithm.
    if (log && !(min > 0 && max > 0))
        return false;
    const double span = log ? 2 * logInBase(max / min, type) : 2 * std::fabs(max - min);
    const double factor = d.yAxisLength / span;
    if (span == 0 || !std::isfinite(span) || !std::isfinite(factor))
        return false;
    axis.side = d.yAxisLength;
    axis.centreX = d.frameLeft + axis.side / 2;
    axis.centreY = d.frameTop + axis.side / 2;
    axis.minimum = min;
    axis.factor = factor;
    axis.scaleType = log ? type : int(AxisPosition::LinearScale);
    return true;
}

QPointF polarDataPoint(const PlotSettings &s, double angle, double radius, const PolarRadiusAxis &axis)
{
    const GeneralPlotOptions &g = s.generalOptions;
    if (g.polarDataType == GeneralPlotOptions::XYPolarData) {
        double x = angle, y = radius;
        cartesianToPolar(x, y);
        radius = x;
        angle = y;
    }
    double r = 0;
    if (!isLogScaleType(axis.scaleType)) {
        r = (radius - axis.minimum) * axis.factor;
    } else if (radius > 0) {
        r = logInBase(radius / axis.minimum, axis.scaleType) * axis.factor;
    } else if (radius < 0) {
        r = logInBase(-radius / axis.minimum, axis.scaleType) * axis.factor;
        angle += 180;
    } else {
        // No place on a log axis: far outside the frame, so that clipping
        // removes it and no marker falls there.
        r = -2 * axis.side;
    }
    const bool cw = clockwise(s);
    if (g.polarReferenceAngle != 0)
        angle = cw ? angle - g.polarReferenceAngle : angle + g.polarReferenceAngle;
    double dx = angle, dy = r;
    polarToCartesian(dx, dy);
    const double x = clampPlotCoordinate(axis.centreX + dx);
    const double y = clampPlotCoordinate(cw ? axis.centreY + dy : axis.centreY - dy);
    return QPointF(qRound(x), qRound(y));
}

// One variable: the angle (or X) column and its radius (or Y) column.
struct PolarPlotBuilder::Variable
{
    int number = 0;
    const VariableSettings *settings = nullptr;
    const AbstractDataColumn *angle = nullptr;
    const AbstractDataColumn *radius = nullptr;
    int firstRow = 0;
    int endRow = 0;   // one past the last

    bool used(int row) const { return angle->isValidValue(row) && radius->isValidValue(row); }
    QPointF point(const PlotSettings &s, const PolarRadiusAxis &axis, int row) const
    {
        return polarDataPoint(s, angle->value(row), radius->value(row), axis);
    }
};

int PolarPlotBuilder::build()
{
    PlotSettings &s = m_ctx.settings;
    const Limits &ext = m_ctx.work.extents;
    if (!PolarRadiusAxis::of(s, ext.y, m_axis))
        return 1;

    PlotDisplayList &list = m_ctx.list();
    const QRect clip = s.axisFrameRect().toRect();
    list.recordClipFrame(QRectF(clip));
    list.recordPenNormal();
    m_circular = s.generalOptions.polarGridType == GeneralPlotOptions::CircularPolarGrid;
    m_markerArea = QRectF(clip).adjusted(-1, -1, 1, 1);
    m_barBase = qRound(100 * s.dimensions.internalScale());

    int &counter = m_ctx.work.variableCounter;
    counter = 0;
    // No variable beyond the styles the settings hold (99, fewer in a
    // damaged document).
    const int maxVariables = std::min<int>(VariableSettings::MaxVariables, s.variables.size());
    walkXYVariables(m_ctx.selection, m_ctx.work, maxVariables, counter, [&](const XYVariableSlot &slot) {
        if (!slot.x || !slot.y)
            return;
        Variable v;
        v.number = slot.number;
        v.settings = &s.variables.at(slot.number);
        v.angle = slot.x;
        v.radius = slot.y;
        v.firstRow = slot.firstRow;
        v.endRow = slot.endRow;
        drawVariable(v);
    });
    return 0;
}

bool PolarPlotBuilder::inMarkerArea(const QPointF &p) const
{
    return m_circular ? pointInCircleOfRect(p, m_markerArea) : m_markerArea.contains(p);
}

void PolarPlotBuilder::drawVariable(const Variable &v)
{
    PlotDisplayList &list = m_ctx.list();
    const PlotSettings &s = m_ctx.settings;
    const GeneralPlotOptions &g = s.generalOptions;
    const VariableSettings &vs = *v.settings;
    const VariableSettings::Style &st = vs.style;
    const int mode = st.markerMode;
    const int n = std::max<int>(st.markerNumber, 1);
    const bool line = st.lineStyle != ObjectAttributes::NoLine;
    const bool markers = mode == VariableSettings::AllMarkers || mode == VariableSettings::EveryNth;
    const bool spread = mode == VariableSettings::FixedNumber || mode == VariableSettings::Percentage;
    const bool barMarkers = st.markerType == VariableSettings::BarMarker;
    const qint64 rows = std::max(0, v.endRow - v.firstRow);

    const auto mark = [&](const QPointF &p) {
        if (barMarkers)
            m_barPoints.append(p);
        else
            m_ctx.state.markPoints.append(PlotMarkPoint(p.x(), p.y(), qint16(v.number)));
    };
    if ((markers || spread) && !barMarkers) {
        // A million markers go in without the list growing step by step.
        QVector<PlotMarkPoint> &marks = m_ctx.state.markPoints;
        const qint64 wanted = marks.size() + (mode == VariableSettings::EveryNth ? rows / n + 1 : rows);
        if (wanted > marks.capacity() && wanted <= std::numeric_limits<int>::max())
            marks.reserve(int(std::max<qint64>(wanted, 2 * qint64(marks.capacity()))));
    }

    list.recordForeColorOnWhite(st.lineColor);
    list.recordLineWidth(g.lineThickness, st.lineWidth);
    list.recordBeginGroup();
    list.recordCapStyle(RoundCap);

    // The line and the markers of modes 2 and 4; the in-frame points are
    // counted for the spread-out modes.
    qint64 inArea = mode == VariableSettings::EveryNth ? (n + 1) / 2 : 0;
    const qint64 firstCount = inArea;
    if (line || markers || spread) {
        if (line)
            list.reservePointCommands(rows);
        const bool breaks = g.breakLinesAtMissingData;
        bool penUp = true;
        for (int r = v.firstRow; r < v.endRow; ++r) {
            if (!v.used(r)) {
                if (breaks)
                    penUp = true;
                continue;
            }
            const QPointF p = v.point(s, m_axis, r);
            if (line) {
                if (penUp) {
                    list.recordMoveTo(p.x(), p.y());
                    list.recordLineStyle(st.lineStyle);
                    penUp = false;
                } else if (m_circular) {
                    list.recordOvalClippedLineTo(p.x(), p.y());
                } else {
                    list.recordClippedLineTo(p.x(), p.y());
                }
            }
            if ((markers || spread) && inMarkerArea(p)) {
                const qint64 before = inArea++;
                if (mode == VariableSettings::AllMarkers || (mode == VariableSettings::EveryNth && before % n == 0))
                    mark(p);
            }
        }
    }
    list.recordCapStyle(0);
    list.recordEndGroup();
    list.recordPenSize(1);
    list.recordLineStyle(0);

    // Modes 1 and 3: a second walk spreading the markers evenly.
    const qint64 counted = inArea - firstCount;
    if (spread && counted > 0) {
        MarkerSpacing spacing(MarkerSpacing::spacing(mode, counted, n));
        for (int r = v.firstRow; r < v.endRow; ++r) {
            if (!v.used(r))
                continue;
            const QPointF p = v.point(s, m_axis, r);
            if (inMarkerArea(p) && spacing.next())
                mark(p);
        }
    }

    if (!m_barPoints.isEmpty()) {
        // The bars stand on the radius 0, kept inside the radius range.
        const ALimits &y = m_ctx.work.extents.y;
        const double b = y.minimum > 0 ? y.minimum : y.maximum < 0 ? y.maximum : 0.0;
        drawBarMarkers(list, s, m_barPoints, vs, m_barBase, polarDataPoint(s, 0, b, m_axis));
    }
}
