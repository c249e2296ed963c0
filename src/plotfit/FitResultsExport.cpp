/*
 * Writes the computed regression and general fits of a plot's variables into a new data window,
 * one row per fit. run() goes over the variables twice: the first pass finds which sorts of fit
 * occur, headingTexts() turns that into the column list, and the second pass fills the rows.
 * Values reach their columns through a map keyed by heading number, so the list and the writing
 * code have to use the same numbers. The statistics of a line are computed again on the way, while
 * coefficients come from the records.
 */
#include "plotfit/FitResultsExport.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "data/AbstractDataColumn.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "fit/FitDataRef.h"
#include "fit/FitKinds.h"
#include "fit/FitResult.h"
#include "fit/GeneralFit.h"
#include "plot/Plot.h"
#include "plotfit/StandardFitStatistics.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// MiscStrings numbers of the headings and the fit names.
enum : int {
    FitHeading = 788,
    YDataHeading = 789,
    WindowHeading = 790,
    RHeading = 791,
    RSqHeading = 792,
    // headingTexts() walks the numbers from here to 808 and run() adds offsets to M0Heading and
    // M1Heading, so this stretch must stay unbroken and in order.
    AdjRSqHeading = 793,
    StdErrorHeading = 794,
    FValueHeading = 795,
    PValueHeading = 796,
    M0Heading = 797,      // then its error, t, P, lower and upper 95 %
    M1Heading = 803,      // likewise
    M1ErrorHeading = 804,
    ChiSqHeading = 817,
    GeneralM1ErrorHeading = 819,   // reads as 804 does
    LinearName = 753,     // .. 757 "Power", in kind order
    GeneralName = 758
};

// Holds R, or R squared when the plot shows that instead.
constexpr int RIndex = 10;
// The export reads at most nine general parameters, at 0 to 8, so this entry lies just past them.
constexpr int ChiSquareIndex = 9;
constexpr qint32 HasParameterErrors = 0x1;
constexpr int RowBlock = 100;

// 2 gives 809 and 9 gives 816; 0 and 1 stand apart because their statistics follow them.
int coefficientHeading(int k)
{
    return k == 0 ? M0Heading : k == 1 ? M1Heading : 807 + k;
}

int errorHeading(int k)
{
    return 818 + k;
}

struct Found
{
    bool linear = false;
    bool regression = false;
    bool general = false;
};

// Both passes of run() use this test, so each row written has had its headings counted.
bool exported(const ColumnCurveFit &fit)
{
    return fit.resultsStamp != 0 && (FitKind::isRegression(fit.kind) || fit.isGeneralFit());
}

// The plotted variables with their worksheets, columns and references.
struct Variable
{
    // Position among all plotted variables, counting those that variablesOf() leaves out.
    int number = 0;
    DataWindow *window = nullptr;
    int column = 0;
    FitDataRef ref;
};

// Leaves out variables whose window or sheet is gone or whose sheet has no columns.
QVector<Variable> variablesOf(const Plot &plot)
{
    QVector<Variable> out;
    const PlotDataSelection &sel = plot.dataSelection;
    const QVector<PlotVariableSlot> plotted = sel.plottedVariables(plot.settings.plotType);
    const bool takesX = plot.takesXVariables();
    for (int n = 0; n < plotted.size(); ++n) {
        const PlotVariableSlot &slot = plotted.at(n);
        DataWindow *w = sel.windowOf(slot.entry);
        Worksheet *sheet = w ? w->worksheet() : nullptr;
        if (!sheet || sheet->columnCount() <= 0)
            continue;
        const PlotDataSelectionEntry &entry = sel.entries[slot.entry];
        Variable v;
        v.number = n;
        v.window = w;
        // Column 7 of a sheet with 5 columns becomes 4. The reference takes the same clamped
        // column, so the records and the statistics concern one column.
        v.column = std::clamp(int(entry.columns[size_t(slot.slot)]), 0, sheet->columnCount() - 1);
        v.ref.dataWindowId = entry.dataWindowId;
        v.ref.xColumn = takesX ? int(entry.columns[0]) : 0;
        v.ref.yColumn = v.column;
        v.ref.firstRow = entry.firstRow;
        v.ref.lastRow = entry.lastRow;
        out << v;
    }
    return out;
}

} // namespace

// The list order is the column order, and run() makes the first three text columns.
QVector<int> FitResultsExport::headingTexts(bool linear, bool regression, bool general)
{
    if (!linear && !regression && !general)
        return {};
    QVector<int> h{FitHeading, YDataHeading, WindowHeading, RHeading, RSqHeading};
    if (general)
        h << ChiSqHeading;
    if (linear) {
        // This stretch already holds M0, M1 and the M1 error; lines alone give 5 + 16 = 21
        // columns.
        for (int t = AdjRSqHeading; t <= 808; ++t)
            h << t;
    } else {
        if (regression)
            h << M0Heading;
        if (regression || general)
            h << M1Heading;
        if (general)
            h << (regression ? M1ErrorHeading : GeneralM1ErrorHeading);
    }
    if (regression || general) {
        // With general fits each error follows its parameter: 809, 820, 810, 821 and so on.
        for (int n = 2; n <= 9; ++n) {
            h << coefficientHeading(n);
            if (general)
                h << errorHeading(n);
        }
    }
    return h;
}

FitResultsExport::FitResultsExport(Plot &plot) : m_plot(plot) {}

// Null when no fit qualifies, which is settled before a window is asked for, or when no window is
// made.
DataWindow *FitResultsExport::run()
{
    const QVector<Variable> vars = variablesOf(m_plot);
    Found found;
    for (const Variable &v : vars) {
        for (const ColumnCurveFit &fit : *v.window->worksheet()->columnFitResults(v.column)) {
            if (!exported(fit))
                continue;
            found.linear |= fit.kind == FitKind::Linear;
            // Lines are kept out of this flag, which would add the M2 to M9 columns that a line
            // does not fill.
            found.regression |= fit.kind != FitKind::Linear && FitKind::isRegression(fit.kind);
            found.general |= fit.isGeneralFit();
        }
    }
    const QVector<int> headings = headingTexts(found.linear, found.regression, found.general);
    if (headings.isEmpty())
        return nullptr;
    AppShell *shell = appShell();
    auto *out = shell ? qobject_cast<DataWindow *>(shell->newDataWindow(
                            headings.size(), RowBlock, NewWindowFlag::Shown | NewWindowFlag::ReportLimit))
                      : nullptr;
    if (!out)
        return nullptr;
    Worksheet &sheet = *out->worksheet();
    const LabelFormat &format = m_plot.settings.fitResultFormat;
    QHash<int, int> columnOf;
    for (int c = 0; c < headings.size(); ++c) {
        const int text = headings.at(c);
        // 819 is filed under 804, so the M1 error is found by one key whichever heading was used.
        columnOf.insert(text == GeneralM1ErrorHeading ? M1ErrorHeading : text, c);
        (void)sheet.changeColumnTypeRaw(c, c < 3 ? AbstractDataColumn::TextType : AbstractDataColumn::DoubleType,
                                        false);
        ColumnInfo &info = sheet.column(c)->info;
        info.setNotation(format.notation);
        info.setDigits(format.digits);
        // Cleared first, so that the plot's result format alone decides both flags.
        info.clearFlags(NumberFormat::TrailingZeros | NumberFormat::Thousands);
        if (format.showTrailingZeros())
            info.setFlags(NumberFormat::TrailingZeros);
        if (format.showThousands())
            info.setFlags(NumberFormat::Thousands);
        info.setName(appText(text));
    }

    int row = 0;
    // Row 100 of a sheet with 100 rows makes it grow to 200. False means the row still does not
    // exist and must not be written.
    auto ensureRow = [&sheet](int r) {
        if (r >= sheet.rowCount())
            sheet.setRowCount(sheet.rowCount() + RowBlock);
        return r < sheet.rowCount();
    };
    // Sees row by reference and so writes to the current one. A heading without a column is passed
    // over, and infinite or NaN values are stored as bigDouble.
    auto put = [&sheet, &columnOf, &row](int heading, double x) {
        const int c = columnOf.value(heading, -1);
        if (c >= 0)
            sheet.setCellValue(row, c, std::isfinite(x) ? x : AbstractDataColumn::bigDouble);
    };
    const bool showsRSquared = m_plot.settings.fitOptionShowsRSquared();
    for (const Variable &v : vars) {
        const QVector<ColumnCurveFit> fits = *v.window->worksheet()->columnFitResults(v.column);
        for (const ColumnCurveFit &fit : fits) {
            if (!exported(fit))
                continue;
            // Ends this variable's fits only; the next variable meets the same test.
            if (!ensureRow(row))
                break;
            QString name;
            if (fit.isGeneralFit()) {
                const int slot = fit.generalFitIndex();
                // A fit whose library slot is no longer used gets the generic name.
                name = m_plot.generalFits.isSlotUsed(slot) ? m_plot.generalFits.entryOfSlot(slot).name
                                                           : appText(GeneralName);
            } else {
                name = appText(LinearName + fit.kind);
            }
            sheet.setCellText(row, 0, name);
            sheet.setCellText(row, 1, v.window->worksheet()->columnName(v.column));
            sheet.setCellText(row, 2, v.window->name);

            const double r = fit.coefficients.value(RIndex);
            bool writeR = true;
            if (fit.kind == FitKind::Linear) {
                FitResult result;
                const bool failed = StandardFitStatistics::runStandardFit(m_plot.settings, m_plot.dataSelection,
                                                                          v.number, v.ref, false, fit, result);
                // For a line through zero, R, adjusted R squared, F, P and the intercept's
                // statistics stay unwritten; the slope's statistics and both coefficients are
                // still put.
                const bool fixed = result.zeroIntercept;
                // Without statistics the coefficients still go out, as they come from the record.
                const bool noStats = failed || result.statisticsUnavailable;
                writeR = !fixed;
                if (!fixed && !noStats) {
                    put(AdjRSqHeading, result.adjustedR2);
                    put(FValueHeading, result.fValue);
                    put(PValueHeading, result.fP);
                    put(M0Heading + 1, result.m0StdError);
                    put(M0Heading + 2, result.m0T);
                    put(M0Heading + 3, result.m0P);
                    // An intercept of 2 with a half width of 0.5 gives the limits 1.5 and 2.5.
                    put(M0Heading + 4, fit.coefficients.value(0) - result.m0HalfWidth);
                    put(M0Heading + 5, fit.coefficients.value(0) + result.m0HalfWidth);
                }
                if (!noStats) {
                    put(StdErrorHeading, result.stdError);
                    put(M1Heading + 1, result.m1StdError);
                    put(M1Heading + 2, result.m1T);
                    put(M1Heading + 3, result.m1P);
                    put(M1Heading + 4, fit.coefficients.value(1) - result.m1HalfWidth);
                    put(M1Heading + 5, fit.coefficients.value(1) + result.m1HalfWidth);
                }
                put(M0Heading, fit.coefficients.value(0));
                put(M1Heading, fit.coefficients.value(1));
            } else if (fit.isGeneralFit()) {
                put(ChiSqHeading, fit.coefficients.value(ChiSquareIndex));
                const int slot = fit.generalFitIndex();
                // A library read from a document knows its parameters only
                // once compiled: prepared here, the export does not wait for
                // a refit.
                const quint32 mask = m_plot.generalFits.isSlotUsed(slot)
                                         ? preparedGeneralFit(m_plot.generalFits.entryOfSlot(slot)).parameterMask
                                         : 0;
                const bool errors = fit.reserved & HasParameterErrors;
                // Values are packed in the order of the mask's set bits: with bits 1 and 3 set,
                // entry 0 goes to M1 and entry 1 to M3. The index therefore moves on only for a
                // set bit.
                int index = 0;
                for (int k = 1; k <= 9; ++k) {
                    if (!(mask & (1u << k)))
                        continue;
                    put(coefficientHeading(k), fit.coefficients.value(index));
                    // errorHeading(1) would be 819, which is no key of columnOf, and put() would
                    // drop the value.
                    if (errors)
                        put(k == 1 ? M1ErrorHeading : errorHeading(k), fit.auxValues.value(index));
                    ++index;
                }
            } else {
                // Order 2 has three coefficients, M0 to M2; the clamp keeps the count within the
                // headings up to M9.
                const int count = fit.kind == FitKind::Polynomial ? std::clamp(int(fit.order), 0, 9) + 1 : 2;
                for (int k = 0; k < count; ++k)
                    put(coefficientHeading(k), fit.coefficients.value(k));
            }
            if (writeR) {
                // With the option on, a stored 0.81 gives R 0.9 and R squared 0.81; with it off, a
                // stored 0.9 gives the same pair. The lower bound of 0 keeps a negative value out
                // of the square root.
                put(RHeading, showsRSquared ? std::sqrt(std::max(r, 0.0)) : r);
                put(RSqHeading, showsRSquared ? r : r * r);
            }
            ++row;
        }
    }
    out->autoSizeColumns(0, headings.size() - 1, false);
    // Comes after the filling, so the export's own cell changes cannot be undone one by one.
    sheet.clearUndoStack();
    return out;
}
