#pragma once

// Rounded ("nice") steps: the step not below |x| taken from a short table of
// mantissas in the base, with the sign of x; 0 gives 0 and a non-finite
// result gives 1.79e308.

// Base 10: 1, 2, 5, 10.
double niceStep10(double x);
// Base 10, finer: 1, 2, 4, 5, 8, 10.
double niceStep10Fine(double x);
// Seconds and minutes, base 60: 1, 2, 5, 10, 15, 20, 30, 60; between 60 and
// 3600 also halves (1.5, 2.5) and 3 and 4 sixties.
double niceStep60(double x);
// Hours, base 24: 1, 2, 3, 4, 6, 8, 12, 24; between 24 and 576 a table with
// halves.
double niceStep24(double x);
// Months, base 12: 1, 2, 3, 4, 6, 12; between 12 and 144 a table with halves.
double niceStep12(double x);
