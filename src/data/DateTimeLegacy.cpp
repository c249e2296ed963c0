#include "data/DateTimeLegacy.h"

#include "data/NumberFormatting.h"

#include <algorithm>
#include <cmath>

namespace {

// The old layouts kept each field in a 16-bit integer. The truncated value
// wraps as such a field does, without passing a huge double through an
// integer conversion.
int asInt16(double x)
{
    if (!std::isfinite(x))
        return 0;
    double r = std::fmod(std::trunc(x), 65536.0);
    if (r < 0)
        r += 65536.0;
    const int u = int(r);
    return u >= 32768 ? u - 65536 : u;
}

} // namespace

void spreadsheetValueToSeconds(double &value, int legacyKind)
{
    switch (legacyKind) {
    case 3:
    case 4: {
        // Day 1462 of the 1900 count is 1904-01-01.
        const double seconds = (std::fabs(value) - 1462) * 86400;
        // a missing-value stand-in stays one instead of overflowing
        value = seconds > 0 ? std::min(seconds, kMissingNumber) : 0;
        break;
    }
    case 5: {
        const double u = std::fabs(value);
        const int hours = asInt16(u / 60 + 0.000138888888888);
        const int minutes = asInt16(u - 60.0 * hours + 0.0083333333333);
        const int seconds = asInt16((u - 60.0 * hours - minutes) * 60 + 0.5);
        const double v = 3600.0 * hours + 60.0 * minutes + seconds;
        value = value < 0 ? -v : v;
        break;
    }
    case 6: {
        const double u = std::fabs(value);
        const int hours = asInt16(u + 8.3333333333e-5);
        const double t = (u - hours) * 60;
        const int minutes = asInt16(t + 0.005);
        const int hundredths = asInt16((t - minutes) * 100 + 0.5);
        const double v = 60.0 * hours + minutes + hundredths / 100.0;
        value = value < 0 ? -v : v;
        break;
    }
    default:
        value = 0;
        break;
    }
}
