#include "plot/PlotIdentifyReadout.h"

PlotIdentifyReadout::~PlotIdentifyReadout() = default;
