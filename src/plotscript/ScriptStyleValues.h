#pragma once

#include <QtGlobal>

// The stored forms of the style numbers a plot script gives. Every number
// is truncated toward zero and limited before it is stored.

// A script colour c: palette index clamp(c + 7, 0, 71).
qint16 scriptPaletteIndex(double c);
// A line style 1 to 11 (11 no line): the line style code of combo position
// clamp(s, 1, 11) - 1, so 1-8 give 0-7, 9 gives 9, 10 gives 10, 11 gives 8.
qint16 scriptLineStyle(double s);
// A line width 1 to 10: the width code clamp(w, 1, 10) - 1.
qint16 scriptLineWidth(double w);
// A thickness 1 to 10: the percentage of size choice clamp(t, 1, 10) - 1.
qint16 scriptThickness(double t);
// A marker size choice 1 to 13: 0, 1, 2, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30.
qint16 scriptMarkerSize(double n);
// The marker spacing of a display mode's choice: mode 1 (a fixed count)
// 1 to 10 of 2, 3, 4, 5, 6, 10, 15, 20, 30, 50; mode 3 (a percentage) 1 to
// 12 of 5 ... 5000; mode 4 (every nth) 1 to 12 of 2 ... 1000.
qint16 scriptMarkerSpacing(int mode, double n);
