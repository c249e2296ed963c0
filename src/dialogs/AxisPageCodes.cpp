/*
 * Translates between the positions of combo entries and the codes kept in axis records, mostly in
 * pairs: one function finds the entry for a stored code, its partner gives the code for a chosen
 * entry. A code or index outside the listed cases falls to a fixed default, so an index of -1 is
 * accepted too. The date functions share one rule for which date codes have a time entry, which
 * keeps the list and the entry picked in it in step. Nothing here holds state, so calls may come
 * in any order.
 */
#include "dialogs/AxisPageCodes.h"

#include "core/AppServices.h"
#include "plot/ATics.h"
#include "plot/AxisPosition.h"
#include "plot/LabelFormat.h"

#include <algorithm>
#include <cmath>

namespace AxisPageCodes {

namespace {

// MenuStrings of the precision entries.
constexpr int kMonth = 443;         // "month", "month/day", "month/d/y", "month/d/y H:M:S"
constexpr int kDay = 447;           // "day", "day/month", "d/month/y", "d/month/y H:M:S"
constexpr int kYear = 451;          // "year", "year/month", "y/month/d", "y/month/d H:M:S"
constexpr int kLastDateCode = 13;
// In the order of the list entries, so that datePrecisionForIndex can use the entry as the
// subscript.
constexpr qint16 kPrecisionCodes[] = {1, 3, 5, 6};
constexpr double kMostTicks = 1000;

constexpr int kExponentBits[] = {LabelFormat::ExponentSpaceTimesTen, LabelFormat::ExponentTimesTen,
                                 LabelFormat::ExponentLetter, LabelFormat::ExponentUpperLetter};

// The date codes whose precision list ends with a time entry.
bool withTimeEntry(int dateCode)
{
    return (dateCode >= 4 && dateCode <= 7) || (dateCode >= 11 && dateCode <= 13);
}

} // namespace

int tickDisplayIndex(bool inside, bool outside)
{
    // Both flags are tested first, since either single test would also match a mark drawn on both
    // sides.
    if (inside && outside)
        return 2;
    if (inside)
        return 0;
    return outside ? 1 : 3;
}

void tickDisplayFlags(int index, bool &inside, bool &outside)
{
    // Index 3 and any unlisted index clear both flags, which means no marks.
    inside = index == 0 || index == 2;
    outside = index == 1 || index == 2;
}

int gridIndex(int gridStyle, bool circleGrid)
{
    switch (gridStyle) {
    case ATics::GreyGrid: return circleGrid ? 1 : 0;
    case ATics::SolidGrid: return 1;
    default: return 2;
    }
}

int gridStyle(int index, bool circleGrid)
{
    switch (index) {
    // The inverse of gridIndex except on a circle grid, where entries 0 and 1 both give the solid
    // style.
    case 0: return circleGrid ? ATics::SolidGrid : ATics::GreyGrid;
    case 1: return ATics::SolidGrid;
    default: return ATics::NoGrid;
    }
}

int tickModeIndex(int tickMode)
{
    switch (tickMode) {
    case ATics::FixedCount: return 1;
    case ATics::FixedInterval: return 2;
    default: return 0;
    }
}

int tickModeForIndex(int index)
{
    switch (index) {
    case 1: return ATics::FixedCount;
    case 2: return ATics::FixedInterval;
    default: return ATics::AutomaticTicks;
    }
}

int placementIndex(int placement)
{
    switch (placement) {
    case AxisPosition::EveryNthTick: return 1;
    case AxisPosition::NoLabels: return 2;
    default: return 0;
    }
}

int placementForIndex(int index)
{
    switch (index) {
    case 1: return AxisPosition::EveryNthTick;
    case 2: return AxisPosition::NoLabels;
    default: return AxisPosition::AutomaticLabels;
    }
}

int notationIndex(int notation)
{
    switch (notation) {
    case 2: return 0;
    case 1: return 1;
    case 3: return 3;
    // Code 0 and any unlisted code show as entry 2; notationForIndex turns that entry back into 0.
    default: return 2;
    }
}

int notationForIndex(int index)
{
    switch (index) {
    case 0: return 2;
    case 1: return 1;
    case 3: return 3;
    default: return 0;
    }
}

bool countsSignificantDigits(int formatIndex)
{
    return formatIndex == 0 || formatIndex == 3;
}

int exponentStyleIndex(int optionBits)
{
    // The array runs from the lowest bit up, so the first match decides: with 0x20 and 0x40 both
    // set the result is 2.
    for (int i = 0; i < int(std::size(kExponentBits)); ++i)
        if (optionBits & kExponentBits[i])
            return i + 1;
    return 0;
}

int exponentStyleBit(int index)
{
    return index >= 1 && index <= int(std::size(kExponentBits)) ? kExponentBits[index - 1] : 0;
}

QVector<int> datePrecisionTexts(int dateCode)
{
    if (dateCode < 0 || dateCode > kLastDateCode)
        return {};
    // Codes 0, 1, 4 and 5 start with the month, 2, 3, 6 and 7 with the day, 8 to 13 with the year.
    // Code 6 gives 447, 448, 449 and, having a time entry, 450.
    const int first = dateCode <= 1 || dateCode == 4 || dateCode == 5 ? kMonth
        : dateCode <= 7                                              ? kDay
                                                                     : kYear;
    QVector<int> texts{first, first + 1, first + 2};
    if (withTimeEntry(dateCode))
        texts << first + 3;
    return texts;
}

int datePrecisionIndex(int dateCode, int digits)
{
    if (dateCode < 0 || dateCode > kLastDateCode)
        return -1;
    // Without a time entry the list ends at 2, so precision 6 falls back to the full date there.
    if (digits > 5)
        return withTimeEntry(dateCode) ? 3 : 2;
    if (digits == 5)
        return 2;
    return digits >= 3 ? 1 : 0;
}

int datePrecisionForIndex(int index)
{
    return index >= 0 && index < int(std::size(kPrecisionCodes)) ? kPrecisionCodes[index] : 0;
}

double limitedMinorCount(double minor, double major)
{
    // 50 minor by 30 major makes 1500, so the minor count becomes 1000 / 30, rounded to 33. A
    // major count of zero or below leaves the minor count alone.
    if (major > 0 && minor * major > kMostTicks)
        return roundToInt(kMostTicks / major);
    return minor;
}

int boundedInteger(const QString &text, int lo, int hi, int fallback)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || std::isnan(v))
        return fallback;
    // The limits are compared as doubles before any conversion to int, so 1e300 gives hi without
    // reaching roundToInt.
    if (v <= lo)
        return lo;
    if (v >= hi)
        return hi;
    return std::clamp(roundToInt(v), lo, hi);
}

} // namespace AxisPageCodes
