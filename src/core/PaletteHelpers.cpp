/*
 * Looks up colours by palette index and finds indexes for given colours. Both searches scan the
 * extended entries from 8 to the smaller of 71 and the palette's last index, so a short or empty
 * palette ends the scan early instead of being read past its end.
 */
#include "core/PaletteHelpers.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kLastIndex = 71;
constexpr int kFirstExtended = 8;

// A palette that is short (never the application's) reads as invalid
// colours past its end rather than out of bounds.
QColor entry(const QVector<QColor> &palette, int index)
{
    return palette.value(index);
}

int clampForTest(int index)
{
    if (index < 0)
        return 7;
    return std::min(index, kLastIndex);
}

} // namespace

QColor paletteColor(const QVector<QColor> &palette, int index, int defaultIndex)
{
    // defaultIndex is not clamped: one outside the palette gives an invalid colour.
    if (index < 0)
        return entry(palette, defaultIndex);
    return entry(palette, std::min(index, kLastIndex));
}

int paletteIndexForBasicColor(const QVector<QColor> &palette, int index)
{
    if (index < 0 || index >= kFirstExtended)
        return index;
    int r = 0, g = 0, b = 0;
    entry(palette, index).getRgb(&r, &g, &b);
    // One above the largest accepted distance, so a first candidate at 8 still wins; the strict
    // comparison keeps the earlier of two equally near entries.
    int best = 9;
    int result = index;
    const int last = std::min(kLastIndex, palette.size() - 1);
    for (int i = kFirstExtended; i <= last; ++i) {
        int er = 0, eg = 0, eb = 0;
        palette.at(i).getRgb(&er, &eg, &eb);
        const int distance = std::max({std::abs(er - r), std::abs(eg - g), std::abs(eb - b)});
        if (distance <= 8 && distance < best) {
            best = distance;
            result = i;
        }
    }
    return result;
}

bool isFirstPaletteColor(const QVector<QColor> &palette, int index)
{
    return entry(palette, clampForTest(index)) == entry(palette, 0);
}

bool isLastBasicPaletteColor(const QVector<QColor> &palette, int index)
{
    return entry(palette, clampForTest(index)) == entry(palette, 7);
}

int findPaletteIndex(const QVector<QColor> &palette, const QColor &color, int defaultIndex)
{
    const int last = std::min(kLastIndex, palette.size() - 1);
    for (int i = kFirstExtended; i <= last; ++i) {
        if (palette.at(i) == color)
            return i;
    }
    // Basic entries are tried second: a colour held at both 3 and 20 gives 20.
    for (int i = 0; i < kFirstExtended && i <= last; ++i) {
        if (palette.at(i) == color)
            return i;
    }
    return defaultIndex;
}
