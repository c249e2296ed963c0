#include "fit/CurveGrid.h"

#include "fit/RegressionCurve.h"

#include <cmath>

CurveGrid::CurveGrid(double a, double b, int count, int scaleType, bool shifted)
    : start(a), step((b - a) / (count - 1)), shift(shifted ? 1 : 0)
{
    geometric = scaleType >= CurveScale::Log10 && scaleType <= CurveScale::Log2 && a > 0.0 && b > 0.0;
    if (scaleType == CurveScale::Log10)
        ratio = std::pow(10.0, std::log10(b / a) / (count - 1));
    else if (scaleType == CurveScale::NaturalLog)
        ratio = std::exp(std::log(b / a) / (count - 1));
    else if (scaleType == CurveScale::Log2)
        ratio = std::pow(2.0, std::log2(b / a) / (count - 1));
}

double CurveGrid::x(int i) const
{
    return geometric ? start * std::pow(ratio, i) : start + (i + shift) * step;
}
