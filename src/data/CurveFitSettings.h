#pragma once

#include <QVector>
#include <QtGlobal>

// The settings of one curve fit, as the fit dialogs edit them and as plots
// keep them per variable. Kind 5 (the weighted smoothing fit) is the only
// kind that uses the three smoothing fields.
struct CurveFitSettings
{
    enum : int { SmoothingKind = 5, CoefficientCount = 11, AuxValueCount = 10 };

    // smoothingThousandths gives kind 5 its smoothing factor in thousandths.
    explicit CurveFitSettings(int kind = 0, int order = 2, int smoothingThousandths = 0);

    bool operator==(const CurveFitSettings &o) const;
    bool operator!=(const CurveFitSettings &o) const { return !(*this == o); }

    qint32 order = 2;
    qint32 weightColumn = 0;
    QVector<double> coefficients;
    QVector<double> auxValues;
    double smoothingFactor = 0;
    double smoothingDelta = 0;
    qint32 smoothingSteps = 0;
    qint32 reserved = 0;
};
