#pragma once

struct ALimits;

// Scales a text (category-position) axis, whose positions are 1, 2, 3, ...,
// in place, on whole numbers: a free end gets one empty position. The
// arguments are those of autoScaleLinear.
//
// Returns true on failure: minimum above maximum (message 98) or a range
// that is 0 at both ends (message 99); the limits are then unchanged.
bool autoScaleInteger(ALimits &limits, int flags, int tickMode, bool originAutomatic);
