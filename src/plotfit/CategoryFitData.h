#pragma once

class PlotDataSelection;
class PlotSettings;

// The category data a fit needs outside a recalculation (the fit commands,
// the statistics and the values at data rows build them and clear them
// again): the first group's rows up to its last valid category value.
namespace CategoryFitData {

// Column and Horizontal Bar (mode 0) and the Double Y kinds (mode 1, the
// variables' Y2 flags read): whether the plot type has category data.
bool isCategoryType(int plotType);
// True when the first group's data window is missing.
bool prepare(PlotSettings &s, const PlotDataSelection &sel);
void clear(PlotSettings &s);

} // namespace CategoryFitData
