#include "core/TextSyntaxChars.h"

#include "core/AppServices.h"

namespace {

QChar firstChar(const QString &text)
{
    return text.isEmpty() ? QChar() : text.at(0);
}

} // namespace

TextSyntaxChars::TextSyntaxChars()
    : TextSyntaxChars(systemLocale())
{
}

TextSyntaxChars::TextSyntaxChars(const QLocale &system)
{
    const QLocale &c = cLocale();
    systemUsesOtherDecimalPoint = system.decimalPoint() != c.decimalPoint();
    useCommaDecimalPoint = systemUsesOtherDecimalPoint;
    currency = firstChar(appText(30));
    timeSeparator = firstChar(appText(31));
    decimalPoint = c.decimalPoint();
    groupSeparator = c.groupSeparator();
    plusSign = c.positiveSign();
    minusSign = c.negativeSign();
    exponent = c.exponential();
    exponentUpper = exponent.toUpper();
    zeroDigit = c.zeroDigit();
    oneDigit = QChar(zeroDigit.unicode() + 1);
    nineDigit = QChar(zeroDigit.unicode() + 9);
    amText = appText(32);
    pmText = appText(33);
    for (int i = 0; i < UnitNameCount; ++i)
        unitNames[i] = appText(45 + i);
}

bool TextSyntaxChars::setDecimalSeparatorMode(qint16 mode)
{
    bool comma;
    switch (mode) {
    case 0: comma = systemUsesOtherDecimalPoint; break;
    case 2: comma = true; break;
    default: comma = false; break;
    }
    const bool changed = comma != useCommaDecimalPoint;
    useCommaDecimalPoint = comma;
    return changed;
}
