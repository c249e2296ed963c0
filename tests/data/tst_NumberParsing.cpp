/*
 * Checks how text is read back into numbers: general input with fractions, integers, column
 * values, lengths, texts that mean no value, and the type that two columns share. Fixed rows pin
 * the rules, while random strings compare the parsers with Qt's conversion and with each other. A
 * last group of random values is formatted and parsed again to show that both directions agree.
 * The random generators have fixed seeds, so a failure repeats on the next run, and the shared
 * decimal comma setting is cleared before each run.
 */
#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/NumberFormatting.h"

#include <QRandomGenerator>
#include "support/CommaMode.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Compares the stored bytes, which is stricter than the alternatives: == treats 0.0 and -0.0 as
// equal, and QCOMPARE allows doubles a small relative difference.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class NumberParsingTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void generalNumbers_data();
    void generalNumbers();
    void integers_data();
    void integers();
    void cutNumberText_data();
    void cutNumberText();
    void numbers_data();
    void numbers();
    void conversionMatchesQt();
    void plainNumbersReadAsTheCutDoes();
    void columnValues();
    void roundTrip_data();
    void roundTrip();
    void hundredths_data();
    void hundredths();
    void emptyValueTexts_data();
    void emptyValueTexts();
    void combineColumnTypes_data();
    void combineColumnTypes();
};

void NumberParsingTest::init()
{
    // Runs before each test function and data row, so the rows below can rely on the period as
    // decimal point unless they switch to the comma themselves.
    textSyntaxChars()->useCommaDecimalPoint = false;
}

void NumberParsingTest::generalNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    // A whole number, a space and a fraction are added up: 1 + 3/4 = 1.75.
    QTest::newRow("whole and fraction") << "1 3/4" << 1.75;
    QTest::newRow("fraction") << "3/4" << 0.75;
    QTest::newRow("space before slash") << "3 /4" << 0.75;
    QTest::newRow("currency") << "$12" << 12.0;
    QTest::newRow("D exponent") << "2.5D2" << 250.0;
    QTest::newRow("d exponent") << "1.5d3" << 1500.0;
    QTest::newRow("two decimal points") << "1.2.3" << 1.2;
    QTest::newRow("zero denominator") << "3/0" << 0.0;
    // A zero denominator drops the fraction and keeps the whole part, so there is no division by
    // zero; with no whole part the result is 0.
    QTest::newRow("whole and zero denominator") << "2 3/0" << 2.0;
    // General input stops at the second number. parseNumber is stricter and gives 0 for such text,
    // as its row "1 2" shows.
    QTest::newRow("second number ignored") << "12 34" << 12.0;
    QTest::newRow("group separators") << "1,234.5" << 1234.5;
    QTest::newRow("lone minus") << "-" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("word") << "abc" << 0.0;
    QTest::newRow("number then word") << "12abc" << 12.0;
    QTest::newRow("exponent") << "1.5e3" << 1500.0;
    QTest::newRow("upper exponent") << "-1E-3" << -0.001;
    QTest::newRow("plus sign") << "+5" << 5.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    // An exponent without digits is ignored and the number in front of it survives.
    QTest::newRow("dangling exponent") << "1.5e+" << 1.5;
    QTest::newRow("exponent alone") << "e5" << 0.0;
    QTest::newRow("two signs") << "--5" << 0.0;
    QTest::newRow("overflow is the missing value") << "1e400" << 1.79e308;
    // Overflow in either direction gives the same positive missing value, 1.79e308, so the minus
    // sign is lost. Underflow gives plain zero.
    QTest::newRow("negative overflow too") << "-1e400" << 1.79e308;
    QTest::newRow("underflow is zero") << "1e-400" << 0.0;
    QTest::newRow("subnormal") << "4.9406564584124654e-324" << 4.9406564584124654e-324;
    QTest::newRow("largest double") << "1.7976931348623157e308" << 1.7976931348623157e308;
    QTest::newRow("correctly rounded") << "0.1" << 0.1;
    // The text has far more digits than a double can hold; they must still round to the nearest
    // double, which is M_PI.
    QTest::newRow("long digit run") << "3.14159265358979323846264338327950288419716939937510" << M_PI;
}

void NumberParsingTest::generalNumbers()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // The message prints 17 significant digits, enough to tell any two different doubles apart.
    QVERIFY2(sameBits(parseGeneralNumber(text), value),
             qPrintable(QString::number(parseGeneralNumber(text), 'g', 17)));
}

void NumberParsingTest::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // Group commas are dropped and reading ends at the decimal point without rounding, so 1,234.9
    // gives 1234.
    QTest::newRow("stops at the point") << "1,234.9" << 1234.0;
    QTest::newRow("currency") << "$12" << 12.0;
    QTest::newRow("exponent does not convert") << "1e3" << 0.0;
    // Letters make the whole text fail and give 0, unlike parseGeneralNumber, which reads 12 from
    // the same text.
    QTest::newRow("trailing letters") << "12abc" << 0.0;
    QTest::newRow("smallest") << "-2147483648" << -2147483648.0;
    QTest::newRow("largest") << "2147483647" << 2147483647.0;
    // One past the 32-bit range gives 0; the value is not clamped to the nearest limit.
    QTest::newRow("overflow") << "2147483648" << 0.0;
    QTest::newRow("negative overflow") << "-2147483649" << 0.0;
    QTest::newRow("plus") << "+12" << 12.0;
    QTest::newRow("spaces") << " 12 " << 12.0;
    QTest::newRow("leading zeros") << "000000000012" << 12.0;
    QTest::newRow("empty") << "" << 0.0;
    // Nothing stands before the point, so there is no integer to read.
    QTest::newRow("only a fraction") << ".5" << 0.0;
    QTest::newRow("lone minus") << "-" << 0.0;
}

void NumberParsingTest::integers()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(parseIntegerText(text), value);
}

void NumberParsingTest::cutNumberText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cut");
    // The text ends before a second decimal point, and whatever follows the last digit goes as
    // well. So 1.5e+ becomes 1.5, and text without a digit becomes empty.
    QTest::newRow("second point") << "1.2.3" << "1.2";
    QTest::newRow("after the last digit") << "1.5e+" << "1.5";
    QTest::newRow("trailing point") << "5." << "5";
    QTest::newRow("no digit") << "-" << "";
    QTest::newRow("letters after") << "12abc" << "12";
    QTest::newRow("unchanged") << "-1.5e-3" << "-1.5e-3";
}

void NumberParsingTest::cutNumberText()
{
    QFETCH(QString, text);
    QFETCH(QString, cut);
    ::cutNumberText(text);
    QCOMPARE(text, cut);
}

void NumberParsingTest::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("comma");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "1.25" << false << 1.25;
    QTest::newRow("group separators removed") << "1,234,567.5" << false << 1234567.5;
    // In comma mode the two characters trade roles: the points are removed as group separators and
    // the comma marks the decimals.
    QTest::newRow("comma mode") << "1.234.567,5" << true << 1234567.5;
    QTest::newRow("trailing letters cut") << "12abc" << false << 12.0;
    QTest::newRow("inner space does not convert") << "1 2" << false << 0.0;
    QTest::newRow("leading space") << " 12" << false << 12.0;
    QTest::newRow("word") << "abc" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 1.2;
}

void NumberParsingTest::numbers()
{
    QFETCH(QString, text);
    QFETCH(bool, comma);
    QFETCH(double, value);
    CommaMode mode(comma);
    QCOMPARE(parseNumber(text), value);
    // The in-place variant gets its own copy, so text stays as fetched whatever the call does to
    // its argument.
    QString inPlace = text;
    QCOMPARE(parseNumberInPlace(inPlace), value);
}

// The parsers convert their number characters without building a QString;
// the answer must be Qt's own C-locale conversion, bit for bit.
void NumberParsingTest::conversionMatchesQt()
{
    // The alphabet has no comma and no space. Group separators therefore play no part, and Qt's
    // conversion of the cut text is a fair reference.
    static const char alphabet[] = "0123456789.+-eE";
    QRandomGenerator rng(12345);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        const int length = 1 + int(rng.bounded(8));
        QString text;
        // sizeof counts the terminating zero of the array, so one is taken off to keep that
        // character out of the strings.
        for (int k = 0; k < length; ++k)
            text += QLatin1Char(alphabet[rng.bounded(int(sizeof alphabet - 1))]);
        QString cut = text;
        ::cutNumberText(cut);
        const double expected = cut.toDouble();
        const double got = parseNumber(text);
        if (!sameBits(got, expected))
            QFAIL(qPrintable(QStringLiteral("%1: got %2, Qt %3")
                                 .arg(text)
                                 .arg(got, 0, 'g', 17)
                                 .arg(expected, 0, 'g', 17)));
        ++checked;
    }
    // and a few that stretch the range
    for (const char *t : {"1e308", "1e309", "-1e309", "2e-324", "3e-324", "2.4703282292062328e-324",
                          "2.4703282292062327e-324", "1.7976931348623158e308", "1.7976931348623159e308"}) {
        const QString text = QString::fromLatin1(t);
        QVERIFY2(sameBits(parseNumber(text), text.toDouble()), t);
    }
    QVERIFY(checked > 0);
}

// The import reads a field that std::from_chars takes whole without the
// cut: the answer must be the cut's, bit for bit, and fields it does not
// take whole go the cut's way.
void NumberParsingTest::plainNumbersReadAsTheCutDoes()
{
    static const char alphabet[] = "0123456789.+-eE";
    QRandomGenerator rng(149);
    QVector<QByteArray> fields;
    for (int i = 0; i < 200000; ++i) {
        const int length = 1 + int(rng.bounded(12));
        QByteArray text;
        for (int k = 0; k < length; ++k)
            text += alphabet[rng.bounded(int(sizeof alphabet - 1))];
        fields << text;
    }
    // Random strings seldom hit these: lone signs and points, values beyond the range, subnormals
    // and very long digit runs. The words inf and nan are here because std::from_chars can read
    // them itself, so the two routes could differ.
    for (const char *t : {"5.", "-5.", ".5", "-.5", ".", "-.", "-", "+1", "1e400", "-1e400", "1e-400", "4.9e-324",
                          "2.2250738585072011e-308", "1.7976931348623159e308", "0000.1000", "1e+05", "1E-05",
                          "1.2.3", "1e", "1e+", "-0", "-0.0e0", "12345678901234567890123",
                          "0.1000000000000000055511151231257827021181583404541015625",
                          "1234567890123456789012345678901234567890123456789012345678901234",
                          "12345678901234567890123456789012345678901234567890123456789012345", "inf", "nan", "0x1p3"})
        fields << QByteArray(t);
    for (const QByteArray &f : qAsConst(fields)) {
        // The start values differ on purpose. If both parsers reported success without storing a
        // result, the comparison below would still fail.
        double cut = -1;
        double plain = -2;
        const bool cutRead = parseAsciiNumber(f.constData(), f.size(), cut);
        const bool plainRead = parsePlainAsciiNumber(f.constData(), f.size(), plain);
        // Both must agree on whether the field is a number at all; the values are compared only
        // when it was read.
        QVERIFY2(cutRead == plainRead, f.constData());
        if (cutRead) {
            QVERIFY2(sameBits(plain, cut), qPrintable(QStringLiteral("%1: %2, cut %3")
                                                           .arg(QString::fromLatin1(f))
                                                           .arg(plain, 0, 'g', 17)
                                                           .arg(cut, 0, 'g', 17)));
            // The fields contain no space or slash, so the fraction rules stay out of play and the
            // general parser has to give the same bits.
            QVERIFY2(sameBits(parseGeneralNumber(QString::fromLatin1(f)), cut), f.constData());
        }
    }
}

void NumberParsingTest::columnValues()
{
    const NumberFormat general(2, 0, 0, 5, 0);
    QCOMPARE(parseColumnValue(QString(), general, 3), 0.0);
    QCOMPARE(parseColumnValue(QStringLiteral("1 1/2"), general, 3), 1.5);
    // Type 4 takes the integer rules and drops the decimals, whereas type 3 accepts a fraction
    // such as 1 1/2.
    QCOMPARE(parseColumnValue(QStringLiteral("1,234.9"), general, 4), 1234.0);
    QCOMPARE(parseColumnValue(QStringLiteral("2.5"), general, 0), 2.5);
    CommaMode comma(true);
    QCOMPARE(parseColumnValue(QStringLiteral("1.234,5"), general, 3), 1234.5);
    // With the comma on, this point is a group separator, so the result is 1234 and not 1.
    QCOMPARE(parseColumnValue(QStringLiteral("1.234"), general, 4), 1234.0);
    QCOMPARE(parseColumnValue(QStringLiteral("0,25"), general, 0), 0.25);
}

void NumberParsingTest::roundTrip_data()
{
    QTest::addColumn<bool>("comma");
    QTest::addColumn<int>("flags");
    QTest::newRow("period") << false << 0;
    // Flags 3 is 1 for kept zeros plus 2 for grouping.
    QTest::newRow("period, kept zeros, grouped") << false << 3;
    QTest::newRow("comma") << true << 0;
    QTest::newRow("comma, kept zeros, grouped") << true << 3;
}

// parse(format(x)) is the shown number: it reads back as the decimal value
// of the text, which lies within half a unit of the last shown digit of x,
// and showing it again gives the same value.
void NumberParsingTest::roundTrip()
{
    QFETCH(bool, comma);
    QFETCH(int, flags);
    CommaMode mode(comma);
    QRandomGenerator rng(777);
    for (int i = 0; i < 20000; ++i) {
        // The exponent is drawn evenly between -20 and 20, so small and large magnitudes come up
        // equally often, with either sign.
        const double x = (rng.bounded(2) ? -1 : 1) * std::pow(10.0, rng.generateDouble() * 40 - 20);
        const int notation = int(rng.bounded(4));
        // bounded() excludes its limit: fixed notation gets 0 to 7 digits, the others 0 to 14.
        const int digits = int(rng.bounded(notation == 1 ? 8 : 15));
        // The floor of the logarithm plus one is the number of digits before the point. For 1e12
        // with 7 decimals that makes 7 + 12 + 1 = 20, so the value is skipped.
        if (notation == 1 && digits + std::floor(std::log10(std::fabs(x))) + 1 > 15)
            continue; // more than 15 shown digits: beyond what a double keeps
        const NumberFormat format(qint16(notation), 0, 0, qint16(digits), qint16(flags));
        const QString text = formatColumnValue(x, format, 3);
        const double y = parseColumnValue(text, format, 3);

        // Builds the reference separately from the parser under test: undo the comma swap, remove
        // the grouping, and let Qt convert the rest. The swap must come first, since the removal
        // takes commas to be group separators.
        QString plain = text;
        if (comma)
            swapDecimalAndGroupChars(plain);
        plain.remove(QLatin1Char(','));
        QVERIFY2(sameBits(y, plain.toDouble()), qPrintable(text));

        // the place of the last shown digit
        const int e = plain.indexOf(QLatin1Char('e'));
        const QString mantissa = e < 0 ? plain : plain.left(e);
        const int exponent = e < 0 ? 0 : plain.mid(e + 1).toInt();
        const int point = mantissa.indexOf(QLatin1Char('.'));
        const int decimals = point < 0 ? 0 : mantissa.size() - point - 1;
        // For 1.23e+04 the exponent is 4 and there are 2 decimals, so the last digit is worth 10^2
        // = 100 and y may differ from x by 50.
        const double unit = std::pow(10.0, exponent - decimals);
        // The second term allows for rounding errors in pow and in the doubles themselves, which
        // matter when x lies close to a half.
        QVERIFY2(std::fabs(y - x) <= 0.5 * unit + 1e-13 * std::fabs(x), qPrintable(text));

        QCOMPARE(parseColumnValue(formatColumnValue(y, format, 3), format, 3), y);
    }
}

void NumberParsingTest::hundredths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("metric");
    QTest::addColumn<bool>("autoAllowed");
    QTest::addColumn<bool>("floor");
    // The value is in hundredths of an inch: 1.5 inches gives 150, and so 2.54 centimetres gives
    // 100.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("inches") << "1.5" << false << false << false << 150.0 << 150;
    QTest::newRow("centimetres") << "2.54" << true << false << false << 100.0 << 100;
    QTest::newRow("AUTO") << "AUTO" << false << true << false << 0.0 << 0;
    QTest::newRow("empty") << "" << false << true << true << 0.0 << 0;
    // Halves round upwards, not away from zero: -1.5 becomes -1, while 2.5 further down becomes 3.
    QTest::newRow("negative") << "-0.015" << false << false << false << -1.5 << -1;
    QTest::newRow("negative floored") << "-1" << false << false << true << 0.0 << 0;
    // The floor is zero, not one, so 0.4 passes unchanged and becomes 0 only when rounded.
    QTest::newRow("below one floored") << "0.004" << false << false << true << 0.4 << 0;
    QTest::newRow("half up") << "0.025" << false << false << false << 2.5 << 3;
    // The double result stays infinite, but the rounded one must be clamped before it becomes an
    // int, because C++ does not define that conversion for an infinity.
    QTest::newRow("overflow clamps") << "1e400" << false << false << false
                                     << std::numeric_limits<double>::infinity()
                                     << std::numeric_limits<int>::max();
}

void NumberParsingTest::hundredths()
{
    QFETCH(QString, text);
    QFETCH(bool, metric);
    QFETCH(bool, autoAllowed);
    QFETCH(bool, floor);
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(parseHundredths(text, metric, autoAllowed, floor), value);
    QCOMPARE(parseHundredthsRounded(text, metric, autoAllowed, floor), rounded);
}

void NumberParsingTest::emptyValueTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("empty");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("decimal point") << "." << true;
    // The bullet is given by its code point, which keeps the source file plain ASCII.
    QTest::newRow("bullet") << QString(QChar(0x2022)) << true;
    QTest::newRow("two points") << ".." << false;
    QTest::newRow("zero") << "0" << false;
    // Spaces are not trimmed first, so a lone space does not count as empty.
    QTest::newRow("space") << " " << false;
}

void NumberParsingTest::emptyValueTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, empty);
    QCOMPARE(isEmptyValueText(text), empty);
}

void NumberParsingTest::combineColumnTypes_data()
{
    // Text (1) wins over date (2), and date over the numeric types. Two equal types stay as they
    // are, and two different numeric types become double (3).
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("combined");
    QTest::newRow("double then long") << 3 << 4 << 3;
    QTest::newRow("long then double") << 4 << 3 << 3;
    QTest::newRow("text wins") << 2 << 1 << 1;
    QTest::newRow("text wins first") << 1 << 0 << 1;
    QTest::newRow("date over numbers") << 3 << 2 << 2;
    QTest::newRow("float and double") << 0 << 3 << 3;
    // Double is needed here because a float has 24 significant bits and cannot hold every 32-bit
    // integer.
    QTest::newRow("float and long") << 0 << 4 << 3;
    QTest::newRow("long and float") << 4 << 0 << 3;
    QTest::newRow("longs") << 4 << 4 << 4;
    QTest::newRow("date over long") << 4 << 2 << 2;
    QTest::newRow("text over long") << 4 << 1 << 1;
    QTest::newRow("floats") << 0 << 0 << 0;
    QTest::newRow("doubles") << 3 << 3 << 3;
}

void NumberParsingTest::combineColumnTypes()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, combined);
    // The :: picks the free function; the slot of the same name takes no arguments and would hide
    // it.
    QCOMPARE(::combineColumnTypes(first, second), combined);
}

QTEST_GUILESS_MAIN(NumberParsingTest)
#include "tst_NumberParsing.moc"
