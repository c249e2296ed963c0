#include "core/DashPatterns.h"

#include "core/AppServices.h"

#include <cmath>
#include <cstddef>

namespace {

constexpr double kTiny = 1e-12;

// Dash and gap lengths in points.
const qreal kStyle1[] = {5, 3, 17, 7};
const qreal kStyle2[] = {9, 7, 9, 7};
const qreal kStyle3[] = {4, 4, 4, 4, 4, 4, 4, 4};
const qreal kStyle4[] = {2, 6, 2, 6, 2, 6, 2, 6};
const qreal kStyle5[] = {21, 11};
const qreal kStyle6[] = {2, 4, 6, 4, 2, 4, 6, 4};
const qreal kStyle7[] = {2, 4, 2, 3, 7, 2, 9, 3};
const qreal kStyle9[] = {3, 3, 3, 3, 3, 6, 3, 3, 3, 2};
const qreal kStyle10[] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
const qreal kOtherStyle[] = {1, 1};

struct Lengths
{
    const qreal *points;
    int count;
};

template <std::size_t N>
constexpr Lengths lengths(const qreal (&points)[N])
{
    return {points, int(N)};
}

Lengths pointsOfStyle(int style)
{
    switch (style) {
    case 1: return lengths(kStyle1);
    case 2: return lengths(kStyle2);
    case 3: return lengths(kStyle3);
    case 4: return lengths(kStyle4);
    case 5: return lengths(kStyle5);
    case 6: return lengths(kStyle6);
    case 7: return lengths(kStyle7);
    case 9: return lengths(kStyle9);
    case 10: return lengths(kStyle10);
    default: return lengths(kOtherStyle);
    }
}

} // namespace

QVector<qreal> lineStyleDashes(int style, double dpi, double penWidth, double &scale)
{
    const double width = std::fabs(penWidth) <= kTiny ? 1.0 : penWidth;
    scale = (dpi / 72.0) / width;
    if (std::fabs(scale) <= kTiny)
        scale = 1.0;

    QVector<qreal> pattern;
    if (style == -1 || style == -2) {
        // Dots of a whole number of pen widths stay round and even.
        scale = scale < 1.0 ? 1.0 : double(roundToInt(scale));
        pattern.fill(scale, 32);
        return pattern;
    }
    const Lengths lengthsOfStyle = pointsOfStyle(style);
    pattern.reserve(lengthsOfStyle.count);
    for (int i = 0; i < lengthsOfStyle.count; ++i)
        pattern.append(lengthsOfStyle.points[i] * scale);
    return pattern;
}

QVector<qreal> makeDashPattern(int style, double dpi, double penWidth)
{
    double scale = 1.0;
    return lineStyleDashes(style, dpi, penWidth, scale);
}
