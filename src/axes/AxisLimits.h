#pragma once

struct ALimits;

// Operations on one axis's limits record that the scaling routines and
// the plot recalculation share.

// The last check of every scaling: non-finite minimum, maximum and step
// become 1.79e308; a step of 0 becomes a tenth of the span with 10
// intervals; a step that would give more than 2000 intervals (or a count
// that is not finite, or an interval count above 2000) becomes a 2000th of
// the span with 2000 intervals.
void validateLimits(ALimits &limits);

// Store the working minimum (maximum) and mark it as overridden.
void setWorkingMinimum(ALimits &limits, double value);
void setWorkingMaximum(ALimits &limits, double value);
