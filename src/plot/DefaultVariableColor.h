#pragma once

// The palette colour a plotted variable gets by default, cycling through 20
// colours by variable number; 71 for a negative number.
int defaultVariableColor(int variable);
