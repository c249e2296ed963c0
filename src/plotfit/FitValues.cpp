/*
 * Evaluates a stored fit at worksheet rows and writes predictions or residuals, with a parallel
 * skip mark per row. The last usable row sizes both outputs; then a Probability plot is ranked by
 * Y and evaluated at plotting positions, while other plots send their rows through a predictor
 * chosen once for the fit. Category data in the settings is prepared before this work and cleared
 * after it. The calculator's registers are saved before a general fit is compiled and stored back
 * at the end.
 */
#include "plotfit/FitValues.h"

#include "axes/CategoryScaling.h"
#include "calc/CProgramData.h"
#include "calc/Calculator.h"
#include "calc/CalculatorFitModel.h"
#include "calc/FormulaServices.h"
#include "calc/GeneralFitCompiler.h"
#include "core/AbortCheck.h"
#include "core/AppServices.h"
#include "data/AbstractDataColumn.h"
#include "data/ColumnCurveFit.h"
#include "data/ColumnValueReader.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "fit/CentredPolynomial.h"
#include "fit/FitCurveValue.h"
#include "fit/FitDataRef.h"
#include "fit/FitKinds.h"
#include "fit/FitRecordBounds.h"
#include "fit/RegressionFits.h"
#include "plot/AxisFrame.h"
#include "plot/PlotSettings.h"
#include "plotfit/CategoryFitData.h"
#include "plotfit/FittedPoints.h"
#include "stats/NormalDistribution.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Values this close are one value when the rows of a Probability plot are
// ordered: the row decides.
constexpr double kTieTolerance = 1e-12;
// Milliseconds between the abort polls of a general fit's evaluations.
constexpr int kAbortInterval = 500;

// A missing column counts as invalid at every row, so a fit without one of its columns finds no
// last row and ends with empty outputs.
bool bothValid(const DataColumnPtr &a, const DataColumnPtr &b, int row)
{
    return a && b && a->isValidValue(row) && b->isValidValue(row);
}

// What a row's prediction gave.
enum class Prediction { Value, PassOver, Failed };

// The curve kinds read the stored curve and set skip from fitCurveValue's answer. The other kinds
// leave skip untouched, so the caller must start it at false.
double standardValue(const ColumnCurveFit &fit, double x, bool &skip)
{
    const auto m = [&fit](int i) { return FitRecordBounds::coefficient(fit, i); };
    switch (fit.kind) {
    case FitKind::Linear:
        return m(0) + m(1) * x;
    case FitKind::Polynomial: {
        const int order = FitRecordBounds::order(fit.order);
        double v = 0;
        // Horner's scheme from the highest coefficient down: for order 2 with coefficients 1, 2, 3
        // at x = 2, v becomes 3, then 8, then 17, which is 1 + 4 + 12.
        for (int k = order; k >= 0; --k)
            v = v * x + m(k);
        return v;
    }
    case FitKind::Exponential:
        return m(0) * std::exp(m(1) * x);
    case FitKind::Logarithmic:
        return x > 0 ? m(0) + m(1) * std::log10(x) : 0.0;
    case FitKind::Power:
        return m(0) * std::pow(x, m(1));
    case FitKind::Weighted:
    case FitKind::CubicSpline:
    case FitKind::Smooth:
    case FitKind::Interpolate: {
        double v = 0;
        skip = fitCurveValue(fit.resultX, fit.resultY, x, v);
        return v;
    }
    default:
        return 0.0;
    }
}

// The centred form a polynomial fit solved, which its curve is drawn from:
// solved again from the same points. At x = 1990..2020 the raw powers of x
// lose the digits of the residuals (0.5 % at order 5). False when the
// points no longer give the stored coefficients (the data changed since the
// fit): those are then all there is.
bool centredFormOf(const PlotSettings &s, const Worksheet &sheet, int variable, const FitDataRef &ref,
                   const ColumnCurveFit &fit, CentredPolynomial &centred)
{
    const FittedPoints gathered = FittedPoints::gather(s, sheet, variable, ref);
    QVector<double> coefficients;
    if (fitPolynomial(gathered.points, coefficients, fit.order, &centred))
        return false;
    // The comparison is exact: a difference in the last digit is enough to send the caller back to
    // the stored coefficients.
    for (int k = 0; k <= FitRecordBounds::order(fit.order); ++k) {
        if (coefficients.at(k) != FitRecordBounds::coefficient(fit, k))
            return false;
    }
    return true;
}

} // namespace

// A true result can come with partly filled outputs: when a general fit fails at some row, the
// rows done before it keep their values and the rest stay marked as skipped. Look at the result
// before using them.
bool computeFitValues(PlotSettings &s, const PlotDataSelection &selection, const GeneralFitTable &library,
                      int variable, DataWindow *window, const ColumnCurveFit &fit, const FitDataRef &ref,
                      QVector<double> &values, QVector<quint8> &skip, bool residuals)
{
    // Emptied unless filled below, which then writes each element once.
    const auto empty = [&values, &skip] {
        values.clear();
        skip.clear();
    };
    if (fit.resultsStamp == 0) {
        empty();
        appBeep();
        return false;
    }
    const Worksheet *sheet = window ? window->worksheet() : nullptr;
    if (!sheet) {
        empty();
        return true;
    }
    const int type = s.plotType;
    const bool category = CategoryFitData::isCategoryType(type);
    const bool probability = type == PlotType::Probability;
    // The category count and points read below come from the settings, so this has to run first.
    // Both early returns lie above it, so prepared data reaches the clear at the end.
    if (category)
        CategoryFitData::prepare(s, selection);
    const DataColumnPtr xc = sheet->column(ref.xColumn);
    const DataColumnPtr yc = sheet->column(ref.yColumn);

    int n = 0;
    if (category) {
        if (s.categories.categoryCount > 0)
            n = CategoryScaling::categoryRowOf(s, s.categories.categoryCount - 1) + 1;
    } else {
        // Scans from the bottom and stops at the first usable row: valid data in rows 0, 3 and 7
        // gives n = 8. A Probability plot needs only Y, because its X comes from the rank.
        for (int row = sheet->rowCount() - 1; row >= 0 && n == 0; --row) {
            if (probability ? (yc && yc->isValidValue(row)) : bothValid(xc, yc, row))
                n = row + 1;
        }
    }

    bool failed = false;
    // Having no usable row is not a failure: the outputs are empty and the result is false.
    if (n <= 0)
        empty();
    if (n > 0) {
        values.fill(0.0, n);
        // Each row counts as skipped until a value is written, so invalid cells and passed-over
        // rows need no handling of their own.
        skip.fill(1, n);
        const bool general = fit.isGeneralFit();
        Calculator *calculator = general ? formulaCalculator() : nullptr;
        QVector<double> savedRegisters;
        CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
        if (general) {
            // Saved ahead of the compile and the runs. The restore lies outside the branches
            // below, so a failed compile gets it too.
            if (calculator)
                savedRegisters = calculator->registerValues();
            failed = !calculator || compileGeneralFitEvaluator(window, fit, library, program);
        }
        if (failed) {
            // nothing is evaluated
        } else if (probability) {
            struct Pair
            {
                int row;
                double y;
            };
            QVector<Pair> pairs;
            for (int row = 0; row < n; ++row) {
                if (yc->isValidValue(row))
                    pairs.append({row, yc->value(row)});
            }
            // Sorted by exact Y first and regrouped below, because a comparison with a tolerance
            // would not be transitive, which the standard sorts require.
            std::stable_sort(pairs.begin(), pairs.end(), [](const Pair &a, const Pair &b) { return a.y < b.y; });
            // Values equal but for rounding keep their rows' order.
            for (int a = 0; a < pairs.size();) {
                int b = a + 1;
                // The tolerance is relative to the group's first value: near 100, values within
                // 1e-10 tie, while at 0 only exact equals do. Comparing with the first member
                // rather than the neighbour keeps many small steps from chaining into one group.
                while (b < pairs.size()
                       && std::fabs(pairs.at(b).y - pairs.at(a).y) <= kTieTolerance * std::fabs(pairs.at(a).y))
                    ++b;
                std::sort(pairs.begin() + a, pairs.begin() + b, [](const Pair &p, const Pair &q) { return p.row < q.row; });
                a = b;
            }
            const int count = pairs.size();
            const bool percent = AxisFrame::usesPercentProbabilityScale(s);
            const bool normal = AxisFrame::usesNormalProbabilityScale(s);
            for (int k = 0; k < count; ++k) {
                // Plotting position of the rank: four values get 0.125, 0.375, 0.625 and 0.875.
                // The half keeps p off 0 and 1, where a normal quantile is infinite. The first
                // becomes 12.5 on a percent scale and about -1.15 on a normal one.
                double p = (k + 0.5) / count;
                if (percent)
                    p *= 100;
                else if (normal)
                    p = normalQuantile(p);
                const double m0 = FitRecordBounds::coefficient(fit, 0), m1 = FitRecordBounds::coefficient(fit, 1);
                double predicted = 0;
                if (fit.kind == FitKind::Linear)
                    predicted = m0 + m1 * p;
                else if (fit.kind == FitKind::Exponential)
                    predicted = m0 * std::exp(m1 * p);
                const Pair &pair = pairs.at(k);
                // The walk goes by rank, but each result lands in the row its Y came from.
                values[pair.row] = finiteOrErrorValue(residuals ? pair.y - predicted : predicted);
                skip[pair.row] = 0;
            }
        } else {
            const bool normalX = type == PlotType::XYProbability && AxisFrame::usesNormalProbabilityScale(s);
            // One set-up and one abort check for the computation, one run
            // of the program per row.
            AbortCheck abort(kAbortInterval);
            std::unique_ptr<CalculatorFitModel> model;
            if (general) {
                abort.begin();
                model = std::make_unique<CalculatorFitModel>(*calculator, window, program, QVector<int>(), &abort);
            }
            // Taking the pointers detaches the vectors once instead of checking at each write.
            // Neither vector may be resized while they are in use.
            double *out = values.data();
            quint8 *outSkip = skip.data();
            // Every row through predict(x, predicted), made once per kind
            // so that the loop over a million rows calls nothing per row.
            const auto run = [&](auto predict) {
                // Returning false ends the walk over the rows. A passed-over row returns true and
                // merely keeps its skip mark.
                const auto compute = [&](int row, double x, double y) {
                    // X is a percentage here: 50 becomes 0 and 97.5 about 1.96.
                    if (normalX)
                        x = normalQuantile(x / 100);
                    double predicted = 0;
                    const Prediction made = predict(x, predicted);
                    if (made == Prediction::Failed) {
                        failed = true;
                        return false;
                    }
                    if (made == Prediction::Value) {
                        out[row] = finiteOrErrorValue(residuals ? y - predicted : predicted);
                        outSkip[row] = 0;
                    }
                    return true;
                };
                if (category) {
                    // n comes from the last category alone, so the range test on the row is what
                    // keeps every write inside the arrays.
                    for (int i = 0; i < n && i < s.categories.categoryCount; ++i) {
                        double x = 0, y = 0;
                        const int row = CategoryScaling::categoryRowOf(s, i);
                        if (row < 0 || row >= n || CategoryScaling::getCategoryPoint(s, variable, i, x, y))
                            continue;
                        if (!compute(row, x, y))
                            break;
                    }
                    return;
                }
                // A block of rows at a time from the columns' own arrays:
                // a million rows would otherwise cost two virtual calls
                // each.
                const ColumnValueReader readX(*xc), readY(*yc);
                const qint16 *statusX = xc->statusWords().constData();
                const qint16 *statusY = yc->statusWords().constData();
                // The status words are read without a range check, so the walk ends with the
                // shorter column.
                const int last = std::min({n, xc->rowCount(), yc->rowCount()}) - 1;
                double blockX[ColumnValueReader::Block];
                double blockY[ColumnValueReader::Block];
                // The break below leaves only the current block; the test of failed stops the
                // blocks after it.
                for (int start = 0; start <= last && !failed; start += ColumnValueReader::Block) {
                    const int count = std::min(ColumnValueReader::Block, last - start + 1);
                    const double *x = readX.read(start, count, blockX);
                    const double *y = readY.read(start, count, blockY);
                    for (int i = 0; i < count; ++i) {
                        if (isUsableStatus(statusX[start + i]) && isUsableStatus(statusY[start + i])
                            && !compute(start + i, x[i], y[i]))
                            break;
                    }
                }
            };
            const double m0 = FitRecordBounds::coefficient(fit, 0), m1 = FitRecordBounds::coefficient(fit, 1);
            if (model) {
                run([&model](double x, double &predicted) {
                    return model->evaluate(x, predicted, nullptr) ? Prediction::Failed : Prediction::Value;
                });
            } else if (fit.kind == FitKind::Linear) {
                run([m0, m1](double x, double &predicted) {
                    predicted = m0 + m1 * x;
                    return Prediction::Value;
                });
            } else if (CentredPolynomial centred;
                       fit.kind == FitKind::Polynomial && centredFormOf(s, *sheet, variable, ref, fit, centred)) {
                run([&centred](double x, double &predicted) {
                    predicted = centred.valueAt(x);
                    return Prediction::Value;
                });
            } else {
                // Takes the remaining kinds, and a polynomial whose centred form did not reproduce
                // the stored coefficients.
                run([&fit](double x, double &predicted) {
                    bool passOver = false;
                    predicted = standardValue(fit, x, passOver);
                    return passOver ? Prediction::PassOver : Prediction::Value;
                });
            }
            // The model was given the address of the abort check, so it is destroyed before the
            // check ends.
            model.reset();
            if (general)
                abort.end();
        }
        if (calculator && !savedRegisters.isEmpty())
            calculator->storeRegisterValues(savedRegisters);
    }
    if (category)
        CategoryFitData::clear(s);
    return failed;
}
