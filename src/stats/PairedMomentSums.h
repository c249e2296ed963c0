#pragma once

#include "stats/MomentSums.h"

// The two passes of MomentSums over paired samples at once: x, y, their
// differences x - y, and the cross products of the deviations of x and y
// for the correlation.
class PairedMomentSums
{
public:
    void addFirst(double x, double y)
    {
        m_x.addFirst(x);
        m_y.addFirst(y);
        m_difference.addFirst(x - y);
    }
    void beginSecond()
    {
        m_x.beginSecond();
        m_y.beginSecond();
        m_difference.beginSecond();
    }
    void addSecond(double x, double y)
    {
        m_x.addSecond(x);
        m_y.addSecond(y);
        m_difference.addSecond(x - y);
        m_cross += (x - m_x.provisionalMean()) * (y - m_y.provisionalMean());
    }

    int count() const { return m_x.count(); }
    const MomentSums &x() const { return m_x; }
    const MomentSums &y() const { return m_y; }
    const MomentSums &difference() const { return m_difference; }
    // The sum of the products of the deviations from the means, corrected
    // for the rounding of the means.
    double centredCrossProducts() const
    {
        return m_cross - m_x.deviationSum() * m_y.deviationSum() / count();
    }

private:
    MomentSums m_x;
    MomentSums m_y;
    MomentSums m_difference;
    double m_cross = 0.0;
};
