#pragma once

#include <QtGlobal>

// The curve fits a plot script asks for on one plotted variable. A zeroed
// record asks for no fit; bits are only ever added.
struct ScriptFitOptions
{
    enum Kind : quint32 {
        LinearFit = 1u << 0,
        PolynomialFit = 1u << 1,
        ExponentialFit = 1u << 2,
        LogarithmicFit = 1u << 3,
        PowerFit = 1u << 4,
        SmoothingFit = 1u << 5,
        WeightedFit = 1u << 6,
        CubicSplineFit = 1u << 7,
        InterpolationFit = 1u << 8,
        // A general fit was named with its parameter number.
        GeneralWithParameter = 1u << 9
    };
    static constexpr int GeneralFitCount = 30;

    bool operator==(const ScriptFitOptions &o) const
    {
        return fitKinds == o.fitKinds && generalFits == o.generalFits && polynomialOrder == o.polynomialOrder
            && generalParameter == o.generalParameter && weight == o.weight;
    }
    bool operator!=(const ScriptFitOptions &o) const { return !(*this == o); }

    quint32 fitKinds = 0;
    // Bit n - 1: general fit number n of the fit library (1 to 30).
    quint32 generalFits = 0;
    qint16 polynomialOrder = 0;   // 1 to 9
    qint16 generalParameter = 0;
    double weight = 0;            // 0 to 100
};
