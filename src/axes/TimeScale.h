#pragma once

struct ALimits;

// Scales a date and time axis (seconds since 1904-01-01) in place, in
// calendar steps: the limits' step becomes an amount of its step unit
// (TimeUnit). flags are the fixed bits of linear scaling (the floors do
// not apply); tickMode as for autoScaleLinear; with originAutomatic the
// anchor becomes the new minimum. Dates before the epoch or beyond the
// calendar are held to its ends.
//
// Returns true on failure: minimum above maximum (message 98).
bool autoScaleTime(ALimits &limits, int flags, int tickMode, bool originAutomatic);
