/*
 * Translates pattern numbers between the two numberings by table lookup; a change to one table
 * needs the matching change in the other.
 */
#include "files/CarbonPatternMap.h"

#include <iterator>

namespace {

// Index: legacy code 0..21.
const qint16 kToPattern[] = {0, 1, 2, 3, 4, 5, 14, 13, 20, 10, 16, 8, 9, 7, 15, 22, 11, 18, 19, 12, 6, 17};
// Index: pattern 0..22.
const qint16 kToLegacy[] = {0, 1, 2, 3, 4, 5, 20, 13, 11, 12, 9, 16, 19, 7, 6, 14, 10, 21, 17, 18, 8, 21, 15};

constexpr qint16 kUnknownLegacy = 5;
constexpr qint16 kUnknownPattern = 21;

} // namespace

qint16 legacyPatternToPattern(int legacyCode)
{
    // Only the low 8 bits count: 255 becomes -1 and gives 5, while 262 becomes 6 and gives 14.
    const int code = qint8(legacyCode);
    return code >= 0 && code < int(std::size(kToPattern)) ? kToPattern[code] : kUnknownLegacy;
}

qint16 patternToLegacyPattern(int pattern)
{
    return pattern >= 0 && pattern < int(std::size(kToLegacy)) ? kToLegacy[pattern] : kUnknownPattern;
}
