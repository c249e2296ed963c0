#include "plottypes/PiePlotBuilder.h"

#include "axes/CategoryScaling.h"
#include "core/AppServices.h"
#include "plot/PieInfo.h"
#include "plottypes/HistogramPlotBuilder.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/ValueLabels.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace PiePlot {

namespace {

enum Triple { Start = 0, Sweep = 1, Slice = 2 };

bool isUpdate(int mode)
{
    return mode == 0 || mode == 2;
}

// A record read from an older or damaged file may hold shorter vectors;
// every one indexed by slice number has 99 entries.
void ensureSliceVectors(PieInfo &pie)
{
    if (pie.sliceRects.size() < MaxSlices)
        pie.sliceRects.resize(MaxSlices);
    for (QVector<double> *v : {&pie.startAngles, &pie.spanAngles, &pie.sliceValues, &pie.sliceFractions})
        if (v->size() < MaxSlices)
            v->resize(MaxSlices);
    if (pie.roundedShares.size() < MaxSlices)
        pie.roundedShares.resize(MaxSlices);
    for (QVector<QPointF> *v : {&pie.sliceCentres, &pie.startEdgePoints, &pie.endEdgePoints})
        if (v->size() < MaxSlices)
            v->resize(MaxSlices);
}

// The values of the first variable's categories, at most 99; false when
// the user refused the absolute values.
bool readSliceValues(const PlotSettings &s, int mode, QVector<double> &values)
{
    bool asked = false;
    for (int j = 0; j < s.categories.categoryCount && values.size() < MaxSlices; ++j) {
        double x = 0;
        double y = 0;
        if (CategoryScaling::getCategoryPoint(s, 0, j, x, y))
            continue;
        if (y < 0) {
            if (!isUpdate(mode) && !asked) {
                if (!confirmOkCancel(appText(NegativeValuesQuestion)))
                    return false;
                asked = true;
            }
            y = -y;
        }
        values.append(y);
    }
    return true;
}

// The rim point of the pie moved to centre at an angle, in whole units.
QPointF rimPoint(const QPointF &centre, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    return QPointF(qRound(centre.x() + Radius * std::sin(a)), qRound(centre.y() - Radius * std::cos(a)));
}

bool isFinitePoint(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

bool gatherPieData(PlotBuildContext &ctx, int mode)
{
    PlotSettings &s = ctx.settings;
    PlotRebuildWork &work = ctx.work;
    // The rebuild's resets clear the count before the builder runs.
    work.previousPieSlices = std::clamp(int(s.pie.sliceCount), 0, MaxSlices);
    s.axes.xAxis.position.scaleType = AxisPosition::LinearScale;
    s.axes.yAxis.position.scaleType = AxisPosition::LinearScale;

    const PlotDataSelection &sel = ctx.selection;
    // Slot 0 names the slices, slot 1 holds their values.
    if (sel.isEmpty() || sel.entries[0].usedColumns() < 2)
        return true;
    CategoryScaling::CategoryOptions options;
    options.setFlag(CategoryScaling::CategoryOption::Ask, mode == 1 || mode == 3);
    const int rows = work.rowCount(0, sel.entries[0].columns[0]);
    if (CategoryScaling::gatherCategoryData(s, sel, rows, options) || s.categories.categoryCount <= 0)
        return true;

    QVector<double> values;
    if (!readSliceValues(s, mode, values))
        return true;
    double sum = 0;
    for (double v : values)
        sum += v;
    // A NaN cell or values near the largest double leave no angles to
    // round.
    if (sum == 0 || !std::isfinite(sum))
        return true;

    const int k = std::min(int(values.size()), int(work.variableStats.size()));
    PieInfo &pie = s.pie;
    ensureSliceVectors(pie);
    double start = 0;
    double cumulative = 0;
    for (int m = 0; m < k; ++m) {
        cumulative += values.at(m);
        double sweep = 360 - start;
        if (m < k - 1) {
            // Times 360 first, as whole-number data divides exactly; a
            // product past the largest double divides first.
            const double scaled = cumulative * 360;
            const double boundary = std::isfinite(scaled) ? scaled / sum : cumulative / sum * 360;
            sweep = qRound(boundary - start);
        }
        std::array<double, PlotRebuildWork::StatValues> &triple = work.variableStats[m];
        triple.fill(0);
        triple[Start] = start;
        triple[Sweep] = sweep;
        triple[Slice] = m;
        pie.sliceValues[m] = values.at(m);
        pie.sliceFractions[m] = values.at(m) / sum;
        start += sweep;
    }
    work.variableCounter = k;
    return false;
}

QPointF sliceLabelPoint(double start, double sweep, double fraction)
{
    const double mid = qDegreesToRadians(start + sweep / 2);
    const double r = fraction < SmallSlice ? OuterLabelRadius : InnerLabelRadius;
    return QPointF(Centre + r * std::sin(mid), Centre - r * std::cos(mid));
}

void buildPiePlot(PlotBuildContext &ctx, int mode)
{
    PlotSettings &s = ctx.settings;
    const PlotRebuildWork &work = ctx.work;
    PieInfo &pie = s.pie;
    ensureSliceVectors(pie);
    const int k = std::clamp(work.variableCounter, 0, std::min(MaxSlices, int(work.variableStats.size())));

    for (int i = 0; i < std::min(k, int(s.variables.size())); ++i) {
        qint16 &pattern = s.variables[i].style.fillPattern;
        if (pattern == HistogramPlotBuilder::NoFillPattern)
            pattern = 0;
    }

    // Offsets of the slices the last build laid out; one that is new has
    // no rectangle to keep an offset from and starts in the pie.
    QVector<QPointF> offsets(k);
    if (isUpdate(mode)) {
        const int kept = std::min(k, work.previousPieSlices);
        for (int i = 0; i < kept; ++i) {
            const QPointF offset = pie.sliceRects.at(i).topLeft() - pie.pieRect.topLeft();
            if (isFinitePoint(offset))
                offsets[i] = offset;
        }
    }

    pie.pieRect = pieRect();
    pie.sliceCount = qint16(k);
    for (int i = 0; i < k; ++i) {
        const std::array<double, PlotRebuildWork::StatValues> &triple = work.variableStats.at(i);
        const QPointF centre = QPointF(Centre, Centre) + offsets.at(i);
        pie.sliceRects[i] = pie.pieRect.translated(offsets.at(i));
        pie.startAngles[i] = triple[Start];
        pie.spanAngles[i] = triple[Sweep];
        pie.roundedShares[i] = qint16(qRound(triple[Slice]));
        pie.sliceCentres[i] = centre;
        pie.startEdgePoints[i] = rimPoint(centre, triple[Start]);
        pie.endEdgePoints[i] = rimPoint(centre, triple[Start] + triple[Sweep]);
    }

    if (!s.showValues || !ctx.host)
        return;
    const bool values = s.generalOptions.showPieValues;
    for (int i = 0; i < k; ++i) {
        const QPointF at = sliceLabelPoint(pie.startAngles.at(i), pie.spanAngles.at(i), pie.sliceFractions.at(i));
        const double shown = values ? pie.sliceValues.at(i) : pie.sliceFractions.at(i) * 100;
        // A label that cannot be made leaves its slice unlabelled only.
        (void)ValueLabels::addPieLabel(*ctx.host, shown, at, 0, !values);
    }
}

} // namespace PiePlot
