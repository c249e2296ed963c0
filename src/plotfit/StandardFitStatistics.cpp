/*
 * Rebuilds the points behind a finished linear fit and derives its regression statistics, with
 * limits along the fitted curve on request. The worksheet is looked up, the points are gathered,
 * the coefficients are copied into the result, and both go to computeRegressionStatistics.
 * Category plots need their fit data prepared before the gathering and cleared at the end. The
 * alpha setting and the replaceable question are function-local statics, so all calls share them.
 */
#include "plotfit/StandardFitStatistics.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/WindowBase.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "fit/FitDataRef.h"
#include "fit/FitRecordBounds.h"
#include "fit/FitResult.h"
#include "fit/RegressionStatistics.h"
#include "plot/AxisFrame.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotSettings.h"
#include "plotfit/CategoryFitData.h"
#include "plotfit/ConfLimitDialog.h"
#include "plotfit/FittedPoints.h"
#include "stats/NormalDistribution.h"

#include <algorithm>
#include <cmath>

namespace StandardFitStatistics {

namespace {

StandardFitStatistics::ConfidenceAsker &asker()
{
    static ConfidenceAsker a;
    return a;
}

bool askForConfidence(double *alpha)
{
    // An empty asker, as at start, tests false and leads to the dialog.
    if (asker())
        return asker()(alpha);
    AppShell *shell = appShell();
    ConfLimitDialog dialog(alpha, shell ? shell->mainWindowWidget() : nullptr);
    return SmallDialogRunner::run(dialog) == QDialog::Accepted;
}

DataWindow *dataWindow(int id)
{
    AppShell *shell = appShell();
    return shell ? qobject_cast<DataWindow *>(shell->windowById(WindowKind::Data, id)) : nullptr;
}

} // namespace

double &confidenceAlpha()
{
    static double alpha = 0.05;
    return alpha;
}

void setConfidenceAsker(ConfidenceAsker a) { asker() = std::move(a); }

bool runStandardFit(PlotSettings &s, const PlotDataSelection &selection, int variable, const FitDataRef &ref,
                    bool askConfidence, const ColumnCurveFit &fit, FitResult &result)
{
    DataWindow *window = dataWindow(ref.dataWindowId);
    const Worksheet *sheet = window ? window->worksheet() : nullptr;
    if (!sheet)
        return false;
    if (fit.resultsStamp == 0) {
        appBeep();
        return true;
    }
    const int type = s.plotType;
    const bool category = CategoryFitData::isCategoryType(type);
    const bool probability = type == PlotType::Probability;
    const bool anyProbability = probability || type == PlotType::XYProbability;
    // There is no early return after this point, so the clear at the end is reached from each
    // branch.
    if (category)
        CategoryFitData::prepare(s, selection);
    FittedPoints gathered = FittedPoints::gather(s, *sheet, variable, ref);
    const int d = gathered.rows;

    const double r10 = FitRecordBounds::coefficient(fit, 10);
    // With the option on, coefficient 10 is treated as a square: 0.81 becomes 0.9. The sign is
    // lost, and fabs keeps a negative value from giving NaN.
    const double shownR = s.fitOptionShowsRSquared() ? std::sqrt(std::fabs(r10)) : r10;
    const auto fillHead = [&] {
        result.zeroIntercept = s.fitOptionForceZero() && !anyProbability;
        result.limitCount = fit.resultsStamp;
        result.m0 = FitRecordBounds::coefficient(fit, 0);
        result.m1 = FitRecordBounds::coefficient(fit, 1);
        result.r = shownR;
        result.limits.clear();
    };

    bool failed = false;
    if (d < 2) {
        // nothing to say
    } else if (d == 2) {
        // A line with an intercept has no residual degrees of freedom at two points, so just the
        // coefficients are filled in.
        fillHead();
        result.statisticsUnavailable = true;
        failed = true;
    } else {
        QVector<QPointF> &points = gathered.points;
        if (probability) {
            // Sorting by y gives each point its rank j, and x becomes (j + 0.5) / n: four points
            // get 0.125, 0.375, 0.625 and 0.875, or 12.5 to 87.5 on a percent scale. The added
            // half keeps p strictly between 0 and 1, where the normal quantile is finite.
            std::stable_sort(points.begin(), points.end(), [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
            const int n = points.size();
            for (int j = 0; j < n; ++j) {
                const double p = (j + 0.5) / n;
                points[j].setX(AxisFrame::usesPercentProbabilityScale(s) ? p * 100
                                                              : AxisFrame::usesNormalProbabilityScale(s) ? normalQuantile(p) : p);
            }
        }
        fillHead();
        result.alpha = confidenceAlpha();
        bool asked = true;
        if (askConfidence) {
            // The question edits the shared setting in place, so an accepted level carries over to
            // later runs and has to be read again for this result.
            asked = askForConfidence(&confidenceAlpha());
            if (asked) {
                result.alpha = confidenceAlpha();
                // The smaller count keeps the loop below within the record's curve.
                const int count = std::min<int>(result.limitCount, FitRecordBounds::curveLength(fit));
                result.limitCount = count;
                result.limits.resize(count);
                for (int j = 0; j < count; ++j)
                    result.limits[j].x = fit.resultX.at(j);
            }
        }
        if (!asked) {
            appBeep();
            failed = true;
        } else if (computeRegressionStatistics(points, result)) {
            result.statisticsUnavailable = true;
            appBeep();
            failed = true;
        }
    }
    if (category)
        CategoryFitData::clear(s);
    return failed;
}

} // namespace StandardFitStatistics
