#include "plottypes/BarMarkers.h"

#include "core/Brushes.h"
#include "core/ColorPalette.h"
#include "plot/PlotDisplayList.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"
#include "plot/VariableSettings.h"

namespace {

bool typeDrawsBarMarkers(int plotType)
{
    // Box, Percentile, High/Low and Dot plots draw their own shapes.
    return plotType != PlotType::Box && plotType != PlotType::Percentile && plotType != PlotType::HighLow
        && plotType != PlotType::Dot;
}

} // namespace

int barMarkerHalfWidth(int b, int c)
{
    if (c >= 4)
        return b * ((100 * c - 50) / 300) / 100;
    if (c == 3)
        return 2 * b / 300;
    if (c == 2)
        return b / 300;
    return 1;
}

void drawBarMarkers(PlotDisplayList &list, const PlotSettings &s, QVector<QPointF> &points,
                    const VariableSettings &variable, int baseHalfWidth, const QPointF &baseline)
{
    if (points.isEmpty())
        return;
    const VariableSettings::Style &st = variable.style;
    const GeneralPlotOptions &g = s.generalOptions;
    list.recordForeColorOnWhite(st.lineColor);
    list.recordLineWidth(g.lineThickness, 0);
    list.recordPenPattern(-2);

    if (st.markerType == VariableSettings::BarMarker && st.fillPattern != VariableSettings::LineOnlyPattern
        && typeDrawsBarMarkers(s.plotType)) {
        const double h = barMarkerHalfWidth(baseHalfWidth, st.markerSize);
        // The stored swap flag counts only for the types that can swap.
        const bool swapped = plotAxesSwapped(s);
        list.recordPenPattern(st.fillPattern);
        list.recordBeginGroup();
        for (const QPointF &p : points) {
            const double x = p.x(), y = p.y();
            list.recordMoveTo(x, y);
            if (!swapped) {
                const double yb = baseline.y();
                list.startPolygon(x - h, y);
                list.addPolygonPoint(x + h, y);
                list.addPolygonPoint(x + h, yb);
                list.addPolygonPoint(x - h, yb);
                list.addPolygonPoint(x - h, y);
            } else {
                const double xb = baseline.x();
                list.startPolygon(x, y - h);
                list.addPolygonPoint(x, y + h);
                list.addPolygonPoint(xb, y + h);
                list.addPolygonPoint(xb, y - h);
                list.addPolygonPoint(x, y - h);
            }
            list.recordSavePenState();
            // The pattern's background is the plot's interior colour.
            list.recordPlotBackColor();
            if (st.fillPattern < FirstNoPlotFill) {
                list.recordForeColor(st.fillColor);
                list.recordPolygon(int(DisplayOp::PaintPoly));
            }
            list.recordBackColor(0);
            list.recordPenPattern(-2);
            if (g.drawColumnFrame) {
                list.recordForeColor(g.blackColumnFrame ? BlackColorIndex : st.lineColor);
                list.recordPolygon(int(DisplayOp::FramePoly));
            }
            list.clearPolygon();
            list.recordForeColorOnWhite(st.lineColor);
            list.recordRestorePenState();
        }
        list.recordEndGroup();
    }
    points.clear();
    list.recordPenNormal();
    list.recordForeColorOnWhite(BlackColorIndex);
}
