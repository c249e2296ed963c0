#pragma once

#include <functional>

class PlotDataSelection;
class PlotSettings;
struct ColumnCurveFit;
struct FitDataRef;
struct FitResult;

// The extended statistics of a computed linear fit of a plotted variable,
// from its points gathered again as the plot fits them (category points,
// Probability positions, normal quantiles on an XY Probability plot).
namespace StandardFitStatistics {

// The confidence setting of the run (1 - level), 0.05 at start.
double &confidenceAlpha();

// Asks for the confidence level (ConfLimitDialog through the small-dialog
// runner unless replaced); false when the user cancels.
using ConfidenceAsker = std::function<bool(double *alpha)>;
void setConfidenceAsker(ConfidenceAsker asker);

// Fills result for the record of variable (its number on the plot). True
// on failure: a record never computed (beep), fewer than three points (two
// points set statisticsUnavailable, no beep), a cancelled confidence
// question or failed statistics (beep). A missing data window leaves the
// result alone and is no failure. With askConfidence the limits at the
// record's curve x are computed for the level asked.
bool runStandardFit(PlotSettings &settings, const PlotDataSelection &selection, int variable, const FitDataRef &ref,
                    bool askConfidence, const ColumnCurveFit &fit, FitResult &result);

} // namespace StandardFitStatistics
