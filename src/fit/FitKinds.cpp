#include "fit/FitKinds.h"

#include "core/AppServices.h"
#include "fit/GeneralFitTable.h"

QString fitKindLabel(int kind, const GeneralFitTable &library)
{
    switch (kind) {
    case FitKind::Linear: return appText(FitText::LinearLabel);
    case FitKind::Polynomial: return appText(FitText::PolynomialLabel);
    case FitKind::Exponential: return appText(FitText::ExponentialLabel);
    case FitKind::Logarithmic: return appText(FitText::LogarithmicLabel);
    case FitKind::Power: return appText(FitText::PowerLabel);
    case FitKind::Weighted: return appText(FitText::WeightedLabel);
    case FitKind::CubicSpline: return appText(FitText::CubicSplineLabel);
    case FitKind::Smooth: return appText(FitText::SmoothLabel);
    case FitKind::Interpolate: return appText(FitText::InterpolateLabel);
    default: break;
    }
    const int slot = ColumnCurveFit::generalFitIndexOfKind(kind);
    if (!library.isSlotUsed(slot))
        return QString();
    const QString name = library.entryOfSlot(slot).name;
    return name.isEmpty() ? appText(FitText::GeneralLabel) : name;
}

QString fitEquationTemplate(int kind, bool normalQuantileX)
{
    switch (kind) {
    case FitKind::Linear:
        return appText(normalQuantileX ? FitText::LinearNormTemplate : FitText::LinearTemplate);
    case FitKind::Polynomial: return appText(FitText::PolynomialTemplate);
    case FitKind::Exponential:
        return appText(normalQuantileX ? FitText::ExponentialNormTemplate : FitText::ExponentialTemplate);
    case FitKind::Logarithmic: return appText(FitText::LogarithmicTemplate);
    case FitKind::Power: return appText(FitText::PowerTemplate);
    default: return QString();
    }
}
