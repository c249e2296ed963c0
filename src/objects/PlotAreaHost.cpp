#include "objects/PlotAreaHost.h"

PlotAreaHost::~PlotAreaHost() = default;
