#include "core/LegacyCodes.h"

#include <algorithm>
#include <cmath>
#include <limits>

int toLegacyFontSize(int size)
{
    return qRound(size * 96.0 / 72.0);
}

int fromLegacyFontSize(int size)
{
    return qRound(size * 72.0 / 96.0);
}

int quickDrawColorToPaletteIndex(int constant)
{
    switch (constant) {
    case 30:
        return 0;
    case 69:
        return 6;
    case 137:
        return 3;
    case 205:
        return 2;
    case 273:
        return 5;
    case 341:
        return 4;
    case 409:
        return 1;
    default:
        return 7;
    }
}

int quickDrawColorToFillPattern(int constant)
{
    switch (constant) {
    case 30:
        return 11;
    case 69:
        return 7;
    case 137:
        return 8;
    case 205:
        return 15;
    case 273:
        return 4;
    case 341:
        return 3;
    case 409:
        return 12;
    default:
        return 1;
    }
}

int legacyColorToPaletteIndex(int code)
{
    static const int map[] = {2, 1, 4, 0, 3, 5, 6};
    return code >= 1 && code <= 7 ? map[code - 1] : 7;
}

int legacyColorToPaletteIndexZeroBased(int code)
{
    return code >= 0 && code <= 6 ? legacyColorToPaletteIndex(code + 1) : 7;
}

int legacyStyleCodeToCurrent(int code)
{
    static const int map[] = {3, 6, 8, 2, 4, 5, 7};
    return code >= 1 && code <= 7 ? map[code - 1] : 0;
}

namespace {

double clampedForLegacy(double value, int lo, int hi)
{
    if (std::isnan(value))
        value = 0;
    return std::min(std::max(value, double(lo)), double(hi));
}

} // namespace

int legacyTruncatedInt(double value, int lo, int hi)
{
    return int(std::trunc(clampedForLegacy(value, lo, hi)));
}

int legacyRoundedInt(double value, int lo, int hi)
{
    // Halves upwards as qRound, in floating point: qRound itself overflows
    // at the bottom of the int range.
    return int(std::min(std::floor(clampedForLegacy(value, lo, hi) + 0.5), double(hi)));
}

float legacyFloat(double value)
{
    constexpr double limit = double(std::numeric_limits<float>::max());
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    return float(std::min(std::max(value, -limit), limit));
}
