/*
 * Sets up and compares curve fit settings, with both arrays at their fixed length and filled with
 * zeros.
 */
#include "data/CurveFitSettings.h"

CurveFitSettings::CurveFitSettings(int kind, int order, int smoothingThousandths)
    : order(order), coefficients(CoefficientCount, 0.0), auxValues(AuxValueCount, 0.0)
{
    // Other kinds keep the three smoothing fields at zero; 250 thousandths give kind 5 a factor of
    // 0.25.
    if (kind == SmoothingKind) {
        smoothingFactor = smoothingThousandths / 1000.0;
        smoothingDelta = 0.01;
        smoothingSteps = 2;
    }
}

bool CurveFitSettings::operator==(const CurveFitSettings &o) const
{
    return order == o.order && weightColumn == o.weightColumn && coefficients == o.coefficients
        && auxValues == o.auxValues && smoothingFactor == o.smoothingFactor && smoothingDelta == o.smoothingDelta
        && smoothingSteps == o.smoothingSteps && reserved == o.reserved;
}
