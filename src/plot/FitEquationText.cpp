#include "plot/FitEquationText.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/ColumnCurveFit.h"
#include "data/NumberFormatting.h"
#include "fit/FitKinds.h"
#include "fit/FitRecordBounds.h"
#include "fit/GeneralFitTable.h"
#include "plot/LabelFormat.h"
#include "plot/LabelFormatting.h"

#include <cmath>

namespace {

constexpr int EquationLength = 36;
constexpr int RIndex = 10;
constexpr int ChiSquareIndex = 9;
constexpr int MaxParameter = 9;
// Bit 0 of the record's flags: the parameter errors are available.
constexpr qint32 HasParameterErrors = 0x1;

QString number(double value, const LabelFormat &format, bool withAffixes)
{
    QString text = formatDouble(value, format.digits, format.notation);
    finishLabelNumberText(text, format, withAffixes);
    return text;
}

} // namespace

QString fitEquationText(const ColumnCurveFit &fit, const GeneralFitTable &library, const LabelFormat &format,
                        const QString &header, FitTextFlags flags)
{
    using FitRecordBounds::coefficient;
    const TextSyntaxChars &chars = *textSyntaxChars();
    const QChar tab = chars.tab, lineFeed = chars.lineFeed;
    QString text;
    if (!fit.isGeneralFit()) {
        text += header + lineFeed;
        const int last = fit.kind == FitKind::Polynomial ? FitRecordBounds::order(fit.order) : 1;
        for (int k = 0; k <= last; ++k)
            text += appText(FitText::CoefficientPrefix) + QString::number(k) + tab
                  + number(coefficient(fit, k), format, true) + lineFeed;
    } else if (library.isSlotUsed(fit.generalFitIndex())) {
        // A library read from a document learns its fits' parameters here.
        const GeneralFit entry = preparedGeneralFit(library.entryOfSlot(fit.generalFitIndex()));
        const bool errors = fit.reserved & HasParameterErrors;
        QString equation = entry.equation.section(chars.semicolon, 0, 0);
        if (flags.testFlag(FitTextFlag::ShortEquation) && equation.size() > EquationLength)
            equation = equation.left(EquationLength) + appText(FitText::Ellipsis);
        text += appText(FitText::YEquals) + chars.space + equation + lineFeed;
        if (errors)
            text += tab + appText(FitText::Value) + tab + appText(FitText::Error) + lineFeed;
        int packed = 0;
        for (int i = 1; i <= MaxParameter; ++i) {
            if (!(entry.parameterMask & (1u << i)))
                continue;
            text += entry.parameterLabels.size() >= i
                        ? entry.parameterLabels.at(i - 1)
                        : appText(FitText::CoefficientPrefix) + QString::number(i - 1);
            text += tab + number(coefficient(fit, packed), format, true);
            if (errors)
                text += tab + number(FitRecordBounds::parameterError(fit, packed), format, true);
            text += lineFeed;
            ++packed;
        }
        text += appText(FitText::ChiSquare) + tab + number(coefficient(fit, ChiSquareIndex), format, true);
        if (errors)
            text += tab + appText(FitText::NotAvailable);
        text += lineFeed;
    }
    text += appText(flags.testFlag(FitTextFlag::ShowRSquared) ? FitText::RSquared : FitText::R) + tab
          + number(coefficient(fit, RIndex), format, true) + lineFeed;
    return text;
}

QString regressionEquationLabel(const ColumnCurveFit &fit, const LabelFormat &format, FitTextFlags flags)
{
    using FitRecordBounds::coefficient;
    const int kind = fit.kind;
    if (kind != FitKind::Linear && kind != FitKind::Exponential && kind != FitKind::Logarithmic
        && kind != FitKind::Power)
        return QString();
    const QChar space = textSyntaxChars()->space;
    const double m0 = coefficient(fit, 0), m1 = coefficient(fit, 1);
    const bool norm = flags.testFlag(FitTextFlag::NormalQuantileX);
    QString text = appText(FitText::YEquals);
    if (kind == FitKind::Linear && flags.testFlag(FitTextFlag::ThroughZero))
        return text + space + number(m1, format, true) + appText(FitText::X);
    text += space + number(m0, format, true) + space;
    const QString sign = appText(m1 < 0.0 ? FitText::Minus : FitText::Plus);
    switch (kind) {
    case FitKind::Linear:
        text += sign + space + number(std::fabs(m1), format, true) + appText(norm ? FitText::NormX : FitText::X);
        break;
    case FitKind::Exponential:
        text += appText(FitText::TimesExpOpen) + number(m1, format, true);
        text += norm ? appText(FitText::NormX) + appText(FitText::Close) : appText(FitText::XClose);
        break;
    case FitKind::Logarithmic:
        text += sign + number(std::fabs(m1), format, true) + appText(FitText::Log10X);
        break;
    default:
        text += appText(FitText::TimesPowerOpen) + number(m1, format, true) + appText(FitText::Close);
        break;
    }
    text += QString(3, space);
    text += appText(flags.testFlag(FitTextFlag::ShowRSquared) ? FitText::RSquaredEquals : FitText::REquals);
    text += space + number(std::fabs(coefficient(fit, RIndex)), format, false);
    return text;
}
