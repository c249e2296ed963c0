#pragma once

// The x of a stored fit curve's points: a geometric grid a g^i on the
// three logarithmic axis scales when both ends are above 0, else a linear
// grid a + i g, or a + (i + 1) g when shifted one step in. The regression
// curves and the curves through the data points share it, so that a fit
// drawn on the same axis gets the same x whatever its kind.
class CurveGrid
{
public:
    // count >= 2 points from a to b on the axis scale type (CurveScale).
    CurveGrid(double a, double b, int count, int scaleType, bool shifted = false);

    double x(int i) const;
    bool isGeometric() const { return geometric; }

private:
    double start;
    double step = 0.0;
    double ratio = 1.0;
    int shift = 0;
    bool geometric = false;
};
