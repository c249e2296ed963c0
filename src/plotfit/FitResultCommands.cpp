/*
 * Carries out the result commands on one fit record. Each command starts with findFit(), which
 * looks up the data window and copies the record into m_window and m_fit; the rest of the command
 * works on those two. Viewing and the clipboard copy go through a results text and the table made
 * from it, while the column copies build value vectors and append them to the data window in a
 * single call. Confidence limits, predicted values and residuals are computed when asked for,
 * whereas the curve comes from the points stored in the record.
 */
#include "plotfit/FitResultCommands.h"

#include "calc/FitToCalculator.h"
#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/PlotTypeCodes.h"
#include "core/TextSyntaxChars.h"
#include "core/WindowBase.h"
#include "data/NumberFormat.h"
#include "data/NumberFormatting.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "fit/FitKinds.h"
#include "fit/FitRecordBounds.h"
#include "fit/FitResult.h"
#include "fit/GeneralFitTable.h"
#include "objects/ZPTable.h"
#include "plot/AxisFrame.h"
#include "plot/PlotSettings.h"
#include "plotfit/DisplayFitResults.h"
#include "plotfit/FitResultsClipboard.h"
#include "plotfit/FitResultsText.h"
#include "plotfit/FitValues.h"
#include "plotfit/StandardFitStatistics.h"
#include "stats/NormalDistribution.h"

#include <algorithm>

namespace {

enum : int {
    XValuesTitle = 828,         // MiscStrings
    FitValuesTitle = 829,
    ResidualsTitle = 830,
    LowerLimitTitle = 831,
    UpperLimitTitle = 832,
    PercentSign = 833,
    CopyFitValuesUndo = 834,
    CopyResidualsUndo = 835,
    CopyConfidenceUndo = 836,
    CopyPredictedUndo = 837,
    StatisticsFailedMessage = 139   // ErrorStrings
};

constexpr int LevelDigits = 3;

// Null without a shell, or when the id belongs to no data window.
DataWindow *dataWindowOf(int id)
{
    AppShell *shell = appShell();
    return shell ? qobject_cast<DataWindow *>(shell->windowById(WindowKind::Data, id)) : nullptr;
}

} // namespace

// Settings, selection and library are held by reference and must outlive this object; the data
// reference is copied.
FitResultCommands::FitResultCommands(PlotSettings &settings, const PlotDataSelection &selection,
                                     const GeneralFitTable &library, int kind, int variable, const FitDataRef &ref,
                                     QWidget *parent)
    : m_settings(settings)
    , m_selection(selection)
    , m_library(library)
    , m_kind(kind)
    , m_variable(variable)
    , m_ref(ref)
    , m_parent(parent)
{
}

bool FitResultCommands::offersResults(int kind)
{
    return FitKind::isRegression(kind) || ColumnCurveFit::isGeneralFitKind(kind);
}

bool FitResultCommands::offersConfidence(int kind)
{
    return kind == FitKind::Linear;
}

QString FitResultCommands::confidenceTitle(bool upper, double alpha)
{
    // An alpha of 0.0125 gives (1 - 0.0125) * 100, shown as 98.75.
    return appText(upper ? UpperLimitTitle : LowerLimitTitle) + textSyntaxChars()->space
           + formatNumber((1.0 - alpha) * 100.0, LevelDigits, NumberFormat::Fixed, false) + appText(PercentSign);
}

// Runs anew for each command, because the window or the record may have gone since the last one.
// After false, m_fit may still hold an earlier record, so callers have to return at once.
bool FitResultCommands::findFit()
{
    m_window = dataWindowOf(m_ref.dataWindowId);
    const Worksheet *sheet = m_window ? m_window->worksheet() : nullptr;
    // -1 stands for a missing window or sheet as well as for a missing record.
    const int at = sheet ? sheet->findColumnFitResult(m_ref.yColumn, m_kind, false) : -1;
    if (at < 0)
        return false;
    // A copy, so the results window can keep pointing at m_fit even if the column's own list
    // changes.
    m_fit = sheet->columnFitResults(m_ref.yColumn)->at(at);
    return true;
}

// Both conditions have to hold. A quantile of 0 becomes 50, since normalCdf(0) is 0.5.
double FitResultCommands::shownX(double x) const
{
    if (m_settings.plotType == PlotType::Probability && AxisFrame::usesNormalProbabilityScale(m_settings))
        return 100.0 * normalCdf(x);
    return x;
}

void FitResultCommands::viewResults()
{
    if (!findFit())
        return;
    const QString text = fitResultsText(m_settings, m_selection, m_library, m_variable, m_ref, m_fit, true);
    const ZPTable table = makeFitResultsTable(m_settings, text, m_fit.kind == FitKind::Linear);
    if (table.isEmpty()) {
        appBeep();
        return;
    }
    // The window keeps pointers to m_fit and to the local table, so it must not outlive this call.
    DisplayFitResults window(&m_fit, &m_library, text, &table, m_parent);
    SmallDialogRunner::run(window);
}

void FitResultCommands::copyParametersToClipboard()
{
    if (!findFit())
        return;
    const QString text = fitResultsText(m_settings, m_selection, m_library, m_variable, m_ref, m_fit, false);
    const ZPTable table = makeFitResultsTable(m_settings, text, m_fit.kind == FitKind::Linear);
    // Tested before the copy, so an empty table leaves the clipboard as it was.
    if (table.isEmpty()) {
        appBeep();
        return;
    }
    copyFitResults(text, table);
}

void FitResultCommands::copyParametersToCalculator()
{
    if (findFit())
        copyFitToCalculator(m_fit, m_library);
}

void FitResultCommands::copyCurve()
{
    if (!findFit())
        return;
    // A record read from a document may hold fewer curve points than it
    // counts: only what both vectors hold is copied.
    const int n = std::min<int>(m_fit.resultsStamp, FitRecordBounds::curveLength(m_fit));
    // With 100 points counted and 80 held, n is 80; a record without a curve gives 0.
    if (n <= 0) {
        appBeep();
        return;
    }
    // mid() makes a new vector, so the conversion to shown values does not reach the record.
    QVector<double> x = m_fit.resultX.mid(0, n);
    for (double &v : x)
        v = shownX(v);
    m_window->appendValueColumns({appText(XValuesTitle), appText(FitValuesTitle)}, {x, m_fit.resultY.mid(0, n)}, {},
                                 CopyFitValuesUndo);
}

void FitResultCommands::copyConfidenceLimits()
{
    if (!findFit())
        return;
    // runStandardFit() returns true on failure; the limits are looked at only when it succeeded.
    FitResult result;
    // Data edited down to a point or none since the fit leave no limits,
    // which is the statistics failing too.
    if (StandardFitStatistics::runStandardFit(m_settings, m_selection, m_variable, m_ref, true, m_fit, result)
        || result.limits.isEmpty()) {
        showErrorMessage(StatisticsFailedMessage, m_parent);
        return;
    }
    const int n = result.limits.size();
    QVector<double> x(n), lower(n), upper(n);
    // The three vectors share one index, so each row keeps a point's X together with its own
    // limits.
    for (int i = 0; i < n; ++i) {
        const FitResult::Limit &limit = result.limits.at(i);
        x[i] = shownX(limit.x);
        lower[i] = limit.lower;
        upper[i] = limit.upper;
    }
    // The titles take alpha from the same result as the limits, so the percentage matches the
    // numbers.
    m_window->appendValueColumns(
        {appText(XValuesTitle), confidenceTitle(false, result.alpha), confidenceTitle(true, result.alpha)},
        {x, lower, upper}, {}, CopyConfidenceUndo);
}

void FitResultCommands::copyPredictedValues()
{
    copyFitValues(false);
}

void FitResultCommands::copyResiduals()
{
    copyFitValues(true);
}

// Shared by predicted values and residuals; the flag picks what is computed, the column title and
// the undo text.
void FitResultCommands::copyFitValues(bool residuals)
{
    if (!findFit())
        return;
    if (m_fit.resultsStamp == 0) {
        appBeep();
        return;
    }
    QVector<double> values;
    QVector<quint8> skip;
    // A nonzero return means failure, and nothing is appended then.
    if (computeFitValues(m_settings, m_selection, m_library, m_variable, m_window, m_fit, m_ref, values, skip,
                         residuals)) {
        appBeep();
        return;
    }
    if (values.isEmpty()) {
        // No row of the variable holds a point.
        appBeep();
        return;
    }
    // Sized beforehand, since transform() writes into existing elements. Any nonzero mark becomes
    // true.
    QVector<bool> skipped(skip.size());
    std::transform(skip.cbegin(), skip.cend(), skipped.begin(), [](quint8 s) { return s != 0; });
    m_window->appendValueColumns({appText(residuals ? ResidualsTitle : FitValuesTitle)}, {values}, {skipped},
                                 residuals ? CopyResidualsUndo : CopyPredictedUndo);
}
