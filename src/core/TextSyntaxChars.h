#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

// The characters numbers, dates and texts are written and read with. They
// come from the C locale and the program's texts; the system locale only
// decides whether the decimal point and the group separator are exchanged.
struct TextSyntaxChars
{
    static constexpr int UnitNameCount = 30;

    // From the system locale of this moment.
    TextSyntaxChars();
    explicit TextSyntaxChars(const QLocale &system);
    TextSyntaxChars(const TextSyntaxChars &) = default;
    TextSyntaxChars &operator=(const TextSyntaxChars &) = default;

    // The decimal-point preference: 0 System Default (comma when the system
    // uses another decimal point), 2 Comma, any other Period. True when the
    // use-comma flag changed.
    bool setDecimalSeparatorMode(qint16 mode);

    bool systemUsesOtherDecimalPoint = false;
    bool useCommaDecimalPoint = false;
    bool twoDigitYears = true;
    bool localeAwareSorting = true;
    QChar currency;
    QChar timeSeparator;
    QChar decimalPoint;
    QChar groupSeparator;
    QChar plusSign;
    QChar minusSign;
    QChar exponent;
    QChar exponentUpper;
    QChar zeroDigit;
    QChar oneDigit;
    QChar nineDigit;
    QChar dayLetter = QLatin1Char('d');
    QChar dayLetterUpper = QLatin1Char('D');
    QChar dateSeparator = QLatin1Char('/');
    QChar space = QLatin1Char(' ');
    QChar tab = QLatin1Char('\t');
    QChar carriageReturn = QLatin1Char('\r');
    QChar lineFeed = QLatin1Char('\n');
    QChar yearLetter = QLatin1Char('y');
    QChar hash = QLatin1Char('#');
    QChar amLetter = QLatin1Char('a');
    QChar monthLetter = QLatin1Char('m');
    QChar bullet = QChar(0x2022);
    QChar quote = QLatin1Char('"');
    QChar semicolon = QLatin1Char(';');
    QChar atSign = QLatin1Char('@');
    QChar colon = QLatin1Char(':');
    QString amText;
    QString pmText;
    // The twelve month abbreviations, then the unit words "day", "days",
    // "second" ... "sec", "min".
    QString unitNames[UnitNameCount];
    QString lineEnd = QStringLiteral("\r\n");
};
