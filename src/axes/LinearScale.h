#pragma once

struct ALimits;

// Scales a linear axis in place: the limits' minimum and maximum arrive as
// the data extent (the user's fixed limits already in it) and leave as the
// axis range, with a rounded major step and the interval count. flags are
// ORed with the limits' own (ScaleRules::ScaleFlag); tickMode is a
// ScaleRules::TickMode (other values count as automatic); with
// originAutomatic the anchor becomes 0.
//
// Returns true on failure: minimum above maximum (message 98, limits
// unchanged), or a range that cannot be widened (no message).
bool autoScaleLinear(ALimits &limits, int flags, int tickMode, bool originAutomatic);
