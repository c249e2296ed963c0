#include "plottypes/DropLines.h"

#include "plot/PlotDisplayList.h"
#include "plot/PlotSettings.h"
#include "plot/VariableSettings.h"
#include "plottypes/PlotVariable.h"

namespace {

constexpr int FlatCap = 2;
constexpr int SolidPen = -2;

} // namespace

void drawVariableDropLines(PlotDisplayList &list, const PlotSettings &s, const PlotVariable &v, bool alongX,
                           double foot)
{
    const VariableSettings &vs = *v.settings;
    list.recordBeginGroup();
    list.recordPenPattern(SolidPen);
    list.recordForeColorOnWhite(alongX ? vs.xDropColor : vs.yDropColor);
    list.recordLineWidth(s.generalOptions.lineThickness, alongX ? vs.xDropWidth : vs.yDropWidth);
    list.recordLineStyle(alongX ? vs.xDropStyle : vs.yDropStyle);
    list.recordCapStyle(FlatCap);
    list.reservePointCommands(2 * v.rowSpan());
    PointMapping m = v.mapping;
    for (int r = v.firstRow; r < v.endRow; ++r) {
        if (!v.used(r))
            continue;
        const double x = v.x->value(r), y = v.y->value(r);
        m.map(s, x, y);
        list.recordMoveTo(m.px, m.py);
        if (alongX)
            m.map(s, x, foot);
        else
            m.map(s, foot, y);
        list.recordClippedLineTo(m.px, m.py);
    }
    list.recordCapStyle(0);
    list.recordPenSize(1);
    list.recordLineStyle(0);
    list.recordEndGroup();
}
