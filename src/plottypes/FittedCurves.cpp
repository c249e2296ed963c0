#include "plottypes/FittedCurves.h"

#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "plot/PlotDisplayList.h"
#include "plot/PlotSettings.h"
#include "plot/VariableSettings.h"

#include <algorithm>

namespace {

constexpr int RoundCap = 1;
constexpr int LinearFit = 0;

} // namespace

void drawFittedCurves(PlotDisplayList &list, const PlotSettings &s, const Worksheet &sheet, int column,
                      const VariableSettings &variable, bool straightLines, const FitPointMap &map)
{
    if (!sheet.columnHasFitResults(column))
        return;
    const QVector<ColumnCurveFit> *fits = sheet.columnFitResults(column);
    if (!fits || fits->isEmpty())
        return;
    const VariableSettings::Style &fs = variable.fitStyle;

    list.recordBeginGroup();
    list.recordForeColorOnWhite(fs.lineColor);
    list.recordLineWidth(s.generalOptions.lineThickness, fs.lineWidth);
    list.recordCapStyle(RoundCap);
    for (const ColumnCurveFit &fit : *fits) {
        const int count = std::min(fit.resultX.size(), fit.resultY.size());
        if (count > 0) {
            QPointF p;
            const bool firstClamped = map(fit.resultX.at(0), fit.resultY.at(0), p);
            list.recordMoveTo(p.x(), p.y());
            list.recordLineStyle(fs.lineStyle);
            QPointF last;
            const bool lastClamped = map(fit.resultX.at(count - 1), fit.resultY.at(count - 1), last);
            if (fit.kind == LinearFit && straightLines && !firstClamped && !lastClamped) {
                if (count > 1)
                    list.recordClippedLineTo(last.x(), last.y());
            } else {
                for (int i = 1; i < count; ++i) {
                    map(fit.resultX.at(i), fit.resultY.at(i), p);
                    list.recordClippedLineTo(p.x(), p.y());
                }
            }
        }
        list.recordLineStyle(0);
    }
    list.recordCapStyle(0);
    list.recordEndGroup();
}
