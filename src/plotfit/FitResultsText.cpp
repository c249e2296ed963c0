/*
 * Turns one stored fit into tab-separated results text, and such a text into a laid-out table. A
 * linear fit is run again on its points for the extended statistics; the other kinds, and a linear
 * fit whose statistics cannot be had, go through fitEquationText with an equation template. The
 * two functions share no state: the caller hands the text of the first to the second and says
 * itself whether the fit was linear.
 */
#include "plotfit/FitResultsText.h"

#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "core/PlotTypeCodes.h"
#include "data/ColumnCurveFit.h"
#include "fit/FitKinds.h"
#include "fit/FitResult.h"
#include "objects/TableText.h"
#include "objects/ZPTable.h"
#include "objects/ZPTableDefaults.h"
#include "plot/AxisFrame.h"
#include "plot/FitEquationText.h"
#include "plot/FitResultsTable.h"
#include "plot/LabelTableOptions.h"
#include "plot/PlotLabel.h"
#include "plot/PlotSettings.h"
#include "plotfit/LinearResultsText.h"
#include "plotfit/StandardFitStatistics.h"

namespace {

// Tables are laid out at 72 dpi, one device unit a point, so their stored
// bounds do not depend on the screen.
constexpr double kLayoutResolution = 72, kLayoutScale = 1;

// Only the linear and exponential templates depend on the normal scale, and the scale counts only
// on the two probability plot types. A kind without a case here, such as a spline or a smoothed
// curve, gets an empty string.
QString equationTemplate(const PlotSettings &s, int kind, int order)
{
    const bool normalScale = (s.plotType == PlotType::Probability || s.plotType == PlotType::XYProbability)
                             && AxisFrame::usesNormalProbabilityScale(s);
    switch (kind) {
    case FitKind::Linear:
        return appText(normalScale ? FitText::LinearNormTemplate : FitText::LinearTemplate);
    case FitKind::Polynomial:
        return polynomialEquationTemplate(order);
    case FitKind::Exponential:
        return appText(normalScale ? FitText::ExponentialNormTemplate : FitText::ExponentialTemplate);
    case FitKind::Logarithmic:
        return appText(FitText::LogarithmicTemplate);
    case FitKind::Power:
        return appText(FitText::PowerTemplate);
    default:
        return QString();
    }
}

} // namespace

QString fitResultsText(PlotSettings &s, const PlotDataSelection &selection, const GeneralFitTable &library,
                       int variable, const FitDataRef &ref, const ColumnCurveFit &fit, bool forDisplay)
{
    const bool showRSquared = s.fitOptionShowsRSquared();
    FitTextFlags flags;
    flags.setFlag(FitTextFlag::ShowRSquared, showRSquared);
    flags.setFlag(FitTextFlag::ShortEquation, forDisplay);
    // A general fit is kept out of the switch on kinds and passes an empty header.
    const QString header = fit.isGeneralFit() ? QString() : equationTemplate(s, fit.kind, fit.order);
    if (fit.kind != FitKind::Linear)
        return fitEquationText(fit, library, s.fitResultFormat, header, flags);

    FitResult result;
    const bool failed = StandardFitStatistics::runStandardFit(s, selection, variable, ref, false, fit, result);
    // Without the statistics the equation and R still say what was fitted;
    // the plain template, as the statistics would have named it.
    if (failed || result.statisticsUnavailable)
        return fitEquationText(fit, library, s.fitResultFormat, appText(FitText::LinearTemplate), flags);
    return linearResultsText(result, showRSquared, s.fitResultFormat, header);
}

ZPTable makeFitResultsTable(const PlotSettings &s, const QString &text, bool linear)
{
    const ZPTableDefaults d = FitResultsTable::styledDefaults(s.labelKindAttributes.value(PlotLabel::FitEquation),
                                                              BlackColorIndex, linear);
    ZPTable table = makeTableFromText(text, d, false);
    // An empty text gives an empty table, which is returned as it is, without a layout.
    if (!table.isEmpty())
        table.computeLayout(tableLabelOptionsOf(s.labelOptions), kLayoutResolution, kLayoutScale, nullptr);
    return table;
}
