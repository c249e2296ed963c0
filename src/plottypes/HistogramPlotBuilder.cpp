#include "plottypes/HistogramPlotBuilder.h"

#include "core/ColorPalette.h"
#include "plot/PlotTransforms.h"
#include "plot/VariableSettings.h"
#include "plottypes/HistogramBinning.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/ValueLabels.h"

#include <algorithm>
#include <cmath>

namespace {

double roundHalfUp(double v)
{
    return std::floor(v + 0.5);
}

bool positiveFinite(double v)
{
    return std::isfinite(v) && v > 0;
}

} // namespace

int HistogramPlotBuilder::build()
{
    PlotSettings &s = m_ctx.settings;
    PlotDisplayList &list = m_ctx.list();
    const GeneralPlotOptions &g = s.generalOptions;
    const PlotDimensions &d = s.dimensions;
    const QRectF frame = s.axisFrameRect();

    list.recordClipFrame(frame);
    list.recordPenNormal();
    list.recordLineWidth(g.lineThickness, 0);
    list.recordLineStyle(0);

    // Bars are always filled: "no fill" on the first entry's variables
    // turns solid, and the settings keep it.
    if (!m_ctx.selection.entries.isEmpty()) {
        const int c = std::min({m_ctx.selection.entries[0].usedColumns(), int(HistogramBinning::MaxVariables),
                                int(s.variables.size())});
        for (int v = 0; v < c; ++v) {
            if (s.variables[v].style.fillPattern == NoFillPattern)
                s.variables[v].style.fillPattern = 0;
        }
    }

    const QVector<QVector<int>> &counts = m_ctx.work.binCounts;
    const int bins = std::clamp<int>(g.binsInUse, 1, HistogramBinning::MaxBins);
    const int variables = std::min({m_ctx.work.variableCounter, int(counts.size()), int(s.variables.size()),
                                    int(HistogramBinning::MaxVariables)});
    const double xl = d.xAxisLength;
    const double yl = d.yAxisLength;
    const double yMax = m_ctx.work.extents.y.maximum;
    // A damaged or empty frame or count range has no bar to draw, rather
    // than bars of infinite or undefined height.
    const bool drawable = positiveFinite(xl) && std::isfinite(yl) && positiveFinite(yMax);
    bool labelFailed = !s.showValues || !m_ctx.host;

    for (int m = 0; drawable && m < bins; ++m) {
        const double x0 = roundHalfUp(m * xl / bins);
        const double x1 = roundHalfUp((m + 1) * xl / bins);
        double base = 0;
        for (int v = variables - 1; v >= 0; --v) {
            const int k = m < counts[v].size() ? counts[v][m] : 0;
            if (k == 0)
                continue;
            const VariableSettings::Style &st = s.variables[v].style;
            list.recordBeginGroup();
            const double top = roundHalfUp(clampPlotCoordinate(k / yMax * yl + base));
            double ax = x0, ay = top, bx = x1, by = base;
            PlotTransforms::placeInFrame(s, ax, ay);
            PlotTransforms::placeInFrame(s, bx, by);
            const QRectF bar = QRectF(QPointF(ax, ay), QPointF(bx, by)).normalized();
            list.recordVariableFill(bar, v);
            if (g.drawColumnFrame) {
                if (!g.blackColumnFrame)
                    list.recordForeColorOnWhite(st.lineColor);
                list.recordMoveTo(bar.left(), bar.bottom());
                list.recordClippedLineTo(bar.left(), bar.top());
                list.recordClippedLineTo(bar.right(), bar.top());
                list.recordClippedLineTo(bar.right(), bar.bottom());
                list.recordClippedLineTo(bar.left(), bar.bottom());
                if (!g.blackColumnFrame)
                    list.recordForeColorOnWhite(BlackColorIndex);
            }
            list.recordEndGroup();
            if (!labelFailed) {
                const double middle = (x1 - x0) / 2 + x0;
                double px = middle, py = top;
                PlotTransforms::placeInFrame(s, px, py);
                if (frame.contains(QPointF(px, py)))
                    labelFailed = ValueLabels::addBarValueLabel(*m_ctx.host, k, middle, top, st.lineColor, v) < 0;
            }
            base = top;
        }
    }
    list.recordPenSize(1);
    return 0;
}
