#pragma once

#include <QString>
#include <QVector>

// What the axis dialog's combos mean in the axis records, and the limits it
// holds typed numbers to. The combos list their choices in an order of
// their own, so every index is turned into a stored code here and nowhere
// else.
namespace AxisPageCodes {

// Tick marks: 0 "In", 1 "Out", 2 "Both", 3 "None".
int tickDisplayIndex(bool inside, bool outside);
void tickDisplayFlags(int index, bool &inside, bool &outside);

// Grids: 0 "Gray" (style 1), 1 "Solid" (2), 2 "None" (0). A circle grid has
// no grey form: grey shows, and is stored, as solid there.
int gridIndex(int gridStyle, bool circleGrid);
int gridStyle(int index, bool circleGrid);

// Tick quantities: 0 "Auto" (mode 1), 1 "Fixed #" (mode 0), 2 "Interval"
// (mode 2; the minor combos have no interval entry).
int tickModeIndex(int tickMode);
int tickModeForIndex(int index);

// Tick labels: 0 "Auto" (placement 1), 1 "Every Nth" (0), 2 "None" (2).
int placementIndex(int placement);
int placementForIndex(int index);

// Notations: 0 "General" (2), 1 "Fixed" (1), 2 "Scientific" (0),
// 3 "Engineering" (3).
int notationIndex(int notation);
int notationForIndex(int index);
// General and Engineering count significant digits and need one at least.
bool countsSignificantDigits(int formatIndex);

// Exponent styles: 0 none, 1-4 the bits 0x10-0x80 of the second option
// word; the lowest bit set wins.
int exponentStyleIndex(int optionBits);
int exponentStyleBit(int index);

// Precision of date labels: the menu texts a date code offers (none for a
// code outside 0-13), the entry that shows a precision code, and the
// precision code of an entry (1, 3, 5, 6; 0 for any other entry).
QVector<int> datePrecisionTexts(int dateCode);
int datePrecisionIndex(int dateCode, int digits);
int datePrecisionForIndex(int index);

// A minor count whose product with the major count passes 1000 becomes
// 1000 / major, rounded half up.
double limitedMinorCount(double minor, double major);

// A typed whole number within lo..hi; a text that is no number gives
// fallback. A number of any size is clamped, never wrapped.
int boundedInteger(const QString &text, int lo, int hi, int fallback);

} // namespace AxisPageCodes
