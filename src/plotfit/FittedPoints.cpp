/*
 * Collects a fit's points as x and y pairs, from the category data in the settings or from
 * worksheet cells. Category plots return early; other plots trim the row range from the bottom and
 * then walk it once, so the row count includes gaps that gave no point.
 */
#include "plotfit/FittedPoints.h"

#include "axes/CategoryScaling.h"
#include "core/PlotTypeCodes.h"
#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "fit/FitDataRef.h"
#include "plot/AxisFrame.h"
#include "plot/PlotSettings.h"
#include "plotfit/CategoryFitData.h"
#include "stats/NormalDistribution.h"

#include <algorithm>
#include <cmath>

namespace {

// The cell holds a number a fit can take.
bool usable(const DataColumnPtr &c, int row)
{
    return c && c->isValidValue(row) && std::isfinite(c->value(row));
}

} // namespace

FittedPoints FittedPoints::gather(const PlotSettings &s, const Worksheet &sheet, int variable, const FitDataRef &ref)
{
    FittedPoints out;
    const int type = s.plotType;
    if (CategoryFitData::isCategoryType(type)) {
        out.rows = std::max(0, int(s.categories.categoryCount));
        for (int i = 0; i < out.rows; ++i) {
            double x = 0, y = 0;
            if (!CategoryScaling::getCategoryPoint(s, variable, i, x, y) && std::isfinite(x) && std::isfinite(y))
                out.points.append(QPointF(x, y));
        }
        return out;
    }
    const bool probability = type == PlotType::Probability;
    const DataColumnPtr xc = sheet.column(ref.xColumn);
    const DataColumnPtr yc = sheet.column(ref.yColumn);
    // With first row 2, last row 9 and rows 8 and 9 unusable, last stops at 7 and rows is 6. With
    // nothing usable it ends at firstRow - 1 and rows is 0.
    int last = ref.lastRow;
    while (last >= ref.firstRow && !(probability ? usable(yc, last) : usable(xc, last) && usable(yc, last)))
        --last;
    out.rows = std::max(0, last - ref.firstRow + 1);
    const bool normalX = type == PlotType::XYProbability && AxisFrame::usesNormalProbabilityScale(s);
    for (int i = 0; i < out.rows; ++i) {
        const int row = ref.firstRow + i;
        if (probability ? !usable(yc, row) : !usable(xc, row) || !usable(yc, row))
            continue;
        // The offset also counts unusable rows, so on a Probability plot x still tells the row.
        double x = probability ? double(i) : xc->value(row);
        if (normalX)
            x = normalQuantile(x / 100);
        if (std::isfinite(x))
            out.points.append(QPointF(x, yc->value(row)));
    }
    return out;
}
