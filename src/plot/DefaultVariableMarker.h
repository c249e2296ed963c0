#pragma once

// The marker type a plotted variable gets by default, cycling through 33
// markers by variable number.
int defaultVariableMarker(int variable);
