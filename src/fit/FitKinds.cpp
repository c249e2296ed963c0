#include "fit/FitKinds.h"

#include "core/AppServices.h"
#include "fit/FitRecordBounds.h"
#include "fit/GeneralFitTable.h"

#include <QStringList>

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

QString polynomialEquationTemplate(int order)
{
    const QString full = appText(FitText::PolynomialTemplate);
    const int n = FitRecordBounds::order(order);
    // "Y = M0", "M1*x", "... M8*x<sup>8</sup>", "M9*x<sup>9</sup>"; the
    // power terms are the last one with its order exchanged.
    const QString plus = QStringLiteral(" + ");
    const QStringList parts = full.split(plus);
    const QString prefix = appText(FitText::CoefficientPrefix);
    const QChar nine = QLatin1Char('9');
    if (n == FitRecordBounds::MaxOrder || parts.size() != 4 || parts.at(3).count(nine) != 2)
        return full;
    const QString &elided = parts.at(2);
    const QString ellipsis = elided.left(elided.indexOf(prefix));
    const QString closing = elided.mid(elided.lastIndexOf(QLatin1Char('8')) + 1);
    const auto term = [&](int k) {
        if (k < 2)
            return parts.at(k);
        QString t = parts.at(3);
        t.replace(nine, QString::number(k));
        return k < n ? t + closing : t;
    };
    if (n > 4)
        return term(0) + plus + term(1) + plus + ellipsis + term(n - 1) + plus + term(n);
    QStringList terms;
    for (int k = 0; k <= n; ++k)
        terms << term(k);
    return terms.join(plus);
}
