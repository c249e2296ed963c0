/*
 * Turns width indices, point sizes and percentages into device pixels, and maps scale percentages
 * to list indices and back. Lengths are points * dpi / 72, raised to at least one pixel.
 */
#include "core/StyleValues.h"

#include <algorithm>
#include <iterator>

namespace {

// Points of the width indices 0-11.
const double kWidthPoints[] = {0.25, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 5, 0.5, 3};

const int kScalePercents[] = {100, 150, 200, 300, 400, 500, 600, 700, 800, 1000};

} // namespace

double lineWidthPixels(int widthIndex, double dpi)
{
    const double points = (widthIndex >= 0 && widthIndex < int(std::size(kWidthPoints)))
                              ? kWidthPoints[widthIndex]
                              : 1.0;
    return std::max(points * dpi / 72.0, 1.0);
}

double scaledWidthAtResolution(int scalePercent, double dpi)
{
    // 100 % is by far the common case; dividing once keeps it exact.
    const double width = scalePercent == 100 ? dpi / 288.0 : dpi * scalePercent / 28800.0;
    return std::max(width, 1.0);
}

double pointsToPixels(int points, double dpi)
{
    return std::max(points * dpi / 72.0, 1.0);
}

int scalePercentForIndex(int index)
{
    if (index < 0 || index >= int(std::size(kScalePercents)))
        return 100;
    return kScalePercents[index];
}

int scaleIndexForPercent(int percent)
{
    if (percent < 125)
        return 0;
    if (percent > 899)
        return 9;
    // Between the two ends the whole hundreds are the index: 125 to 199 gives 1 (150 %), 450 gives
    // 4 (400 %). This works only while the table keeps its order.
    return percent / 100;
}
