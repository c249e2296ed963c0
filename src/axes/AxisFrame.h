#pragma once

// The frame geometry moved down to the plot model, which needs it for hit
// tests; this name keeps older includes working.
#include "plot/AxisFrame.h"
