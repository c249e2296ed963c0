/*
 * Checks how numbers become text: plain doubles, column values with a format and a type,
 * zero-padded integers, and lengths shown in inches or centimetres. Qt Test calls a slot ending in
 * _data first and then runs its partner once per row, which fetches the columns by name; one bulk
 * test reads its cases from a fixture file instead. The decimal comma is a shared setting reached
 * through textSyntaxChars(), so it is put back to the period before each run and switched on
 * inside the tests that need it.
 */
#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/NumberFormatting.h"
#include "support/Fixtures.h"

#include "support/CommaMode.h"

#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Values that are not finite have to come out as fixed texts: 1.79e+308 for doubles and
// -2147483648 in a long column.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

class NumberFormattingTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void againstExactDecimalTable();
    void formatDouble_data();
    void formatDouble();
    void sixteenDigitLimit();
    void stripTrailingZeros_data();
    void stripTrailingZeros();
    void insertThousandsSeparators_data();
    void insertThousandsSeparators();
    void swapAndNumberText();
    void columnValues_data();
    void columnValues();
    void commaModeSwapsOnOutput();
    void zeroPadded_data();
    void zeroPadded();
    void hundredths_data();
    void hundredths();
};

void NumberFormattingTest::init()
{
    // Qt Test runs init() before each test function and each data row, so a decimal comma set by
    // one test cannot reach the next.
    textSyntaxChars()->useCommaDecimalPoint = false;
}

// Many magnitudes, digit counts and notations against exact half-up
// rounding of the binary value, computed by the fixture script.
void NumberFormattingTest::againstExactDecimalTable()
{
    // Each line holds four fields separated by tabs: number, digits, notation, expected text.
    // Splitting at the newline leaves an empty last piece when the file ends with one, hence the
    // skip below.
    const QList<QByteArray> lines = fixtureBytes("data", "number_format_table.txt").split('\n');
    int cases = 0;
    int failures = 0;
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> f = line.split('\t');
        // QCOMPARE returns from the function on a mismatch, so a malformed line ends the test
        // before f[3] is indexed.
        QCOMPARE(f.size(), 4);
        const double x = std::strtod(f[0].constData(), nullptr);
        const int digits = f[1].toInt();
        const int notation = f[2].toInt();
        // The leading :: is required. Inside the class, formatDouble means the test slot, which
        // takes no arguments and hides the free function.
        const QString got = ::formatDouble(x, digits, notation);
        ++cases;
        if (got != QString::fromLatin1(f[3])) {
            // The counter goes up for each mismatch, but the log stops after 20, so a broad
            // failure stays readable and the total is still right.
            if (++failures <= 20)
                qWarning("%s (%.17g) digits %d notation %d: got %s, expected %s", f[0].constData(), x,
                         digits, notation, qPrintable(got), f[3].constData());
        }
    }
    // An empty or truncated table would produce no failures, so the number of cases is checked as
    // well.
    QVERIFY(cases > 50000);
    QCOMPARE(failures, 0);
}

void NumberFormattingTest::formatDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    // The notation codes are 0 scientific, 1 fixed, 2 general and 3 engineering. For codes 0 and 1
    // digits counts places after the point; for 2 and 3 it counts significant digits. So 12345
    // gives 1.23e+04 with 2 digits in scientific and with 3 in general.
    QTest::addColumn<int>("notation");
    QTest::addColumn<QString>("text");

    // cases with known texts
    QTest::newRow("1234.5678 fixed 2") << 1234.5678 << 2 << 1 << "1234.57";
    QTest::newRow("0.000123 general 3") << 0.000123 << 3 << 2 << "0.000123";
    QTest::newRow("12345 general 3") << 12345.0 << 3 << 2 << "1.23e+04";
    QTest::newRow("12345 scientific 2") << 12345.0 << 2 << 0 << "1.23e+04";
    QTest::newRow("12345 engineering 3") << 12345.0 << 3 << 3 << "12.3e+03";
    // The zero before the point counts as one of the five digits, which leaves four decimals.
    QTest::newRow("0 general 5") << 0.0 << 5 << 2 << "0.0000";
    QTest::newRow("0.006 fixed 2") << 0.006 << 2 << 1 << "0.01";
    QTest::newRow("0.0004 fixed 2") << 0.0004 << 2 << 1 << "0.00";
    QTest::newRow("0.4 fixed 0") << 0.4 << 0 << 1 << "0";
    QTest::newRow("0.6 fixed 0") << 0.6 << 0 << 1 << "1";
    QTest::newRow("-0.0004 fixed 2") << -0.0004 << 2 << 1 << "-0.00";
    // a carry adds a digit outside scientific notation
    QTest::newRow("9.99 general 2") << 9.99 << 2 << 2 << "10.0";
    // The layout is settled before the carry: 99.9 has two digits before the point, so two digits
    // leave no decimals, and rounding up gives 100 rather than 1.0e+02.
    QTest::newRow("99.9 general 2 stays general") << 99.9 << 2 << 2 << "100";
    QTest::newRow("9.99 scientific 1") << 9.99 << 1 << 0 << "1.0e+01";
    // 999.7 rounds to 1000 and the exponent moves up to the next multiple of three. The extra
    // digit from the carry is kept, so four digits appear where three were asked for.
    QTest::newRow("999.7 engineering 3") << 999.7 << 3 << 3 << "1.000e+03";
    // only 16 digits are significant; more than 20 fixed digits go general
    QTest::newRow("1.2345678901234568e17 fixed 5") << 1.2345678901234568e17 << 5 << 1 << "1.2346e+17";
    // General notation changes to an exponent below 1e-4; this row and the next stand on the two
    // sides of that limit.
    QTest::newRow("1e-5 general 3") << 1e-5 << 3 << 2 << "1.00e-05";
    QTest::newRow("1e-4 general 3") << 1e-4 << 3 << 2 << "0.000100";
    QTest::newRow("infinity scientific 2") << kInf << 2 << 0 << "1.79e+308";
    // The sign of an infinity is dropped: both infinities and NaN share one text.
    QTest::newRow("-infinity scientific 2") << -kInf << 2 << 0 << "1.79e+308";
    QTest::newRow("NaN scientific 2") << kNaN << 2 << 0 << "1.79e+308";
    QTest::newRow("1e100 scientific 1") << 1e100 << 1 << 0 << "1.0e+100";
    QTest::newRow("1e-100 scientific 1") << 1e-100 << 1 << 0 << "1.0e-100";
    QTest::newRow("0.05 engineering 2") << 0.05 << 2 << 3 << "50e-03";
    QTest::newRow("1.5 engineering 2") << 1.5 << 2 << 3 << "1.5e+00";
    // The exponent stays a multiple of three, so two digits must stand before the point even
    // though one was asked for.
    QTest::newRow("12345 engineering 1") << 12345.0 << 1 << 3 << "12e+03";
    QTest::newRow("-0.00123 engineering 3") << -0.00123 << 3 << 3 << "-1.23e-03";
    QTest::newRow("unknown notation is general") << 12345.0 << 3 << 9 << "1.23e+04";
    QTest::newRow("0 digits in general is one digit") << 7.6 << 0 << 2 << "8";
    QTest::newRow("halves round up") << 2.5 << 0 << 1 << "3";
    // 2.5 and -2.5 are exact in binary, so these are true ties. Rounding them to the even digit
    // would give 2 and -2.
    QTest::newRow("negative halves round away from zero") << -2.5 << 0 << 1 << "-3";
    QTest::newRow("0.5 fixed 0") << 0.5 << 0 << 1 << "1";
    QTest::newRow("0.05 fixed 1") << 0.05 << 1 << 1 << "0.1";
    QTest::newRow("smallest subnormal") << 5e-324 << 2 << 0 << "4.94e-324";
    QTest::newRow("largest double") << 1.7976931348623157e308 << 3 << 2 << "1.80e+308";
    // A negative zero loses its sign, while -0.0004 above keeps it as -0.00: the sign follows the
    // value, not the digits shown.
    QTest::newRow("-0 is written without sign") << -0.0 << 1 << 1 << "0.0";
}

void NumberFormattingTest::formatDouble()
{
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(int, notation);
    QFETCH(QString, text);
    QCOMPARE(::formatDouble(value, digits, notation), text);
}

// Digits past the 16th are zeros: 18 digits, the last two zero.
void NumberFormattingTest::sixteenDigitLimit()
{
    // With no decimals the 18 digits stay within the limit of 20, so the number remains in fixed
    // notation.
    const QString t = ::formatDouble(1.2345678901234568e17, 0, 1);
    QCOMPARE(t.size(), 18);
    QVERIFY2(t.startsWith(QLatin1String("123456789012345")), qPrintable(t));
    QVERIFY2(t.endsWith(QLatin1String("00")), qPrintable(t));
    // The zero before the point does not use up a significant digit: 16 threes follow, then three
    // zeros fill the 19 places.
    QCOMPARE(::formatDouble(1.0 / 3, 19, 1), QStringLiteral("0.3333333333333333000"));
}

void NumberFormattingTest::stripTrailingZeros_data()
{
    // Zeros are dropped only at the end of the decimals, and the point goes too when none remain.
    // Text without a point is left alone, so 100 does not become 1, and an exponent is carried
    // over: 1.50E+05 gives 1.5E+05.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stripped");
    QTest::newRow("1.500") << "1.500" << "1.5";
    QTest::newRow("2.000") << "2.000" << "2";
    QTest::newRow("1.00e+05") << "1.00e+05" << "1e+05";
    QTest::newRow("1.50E+05") << "1.50E+05" << "1.5E+05";
    QTest::newRow("100 has no point") << "100" << "100";
    QTest::newRow("1e+05 has no point") << "1e+05" << "1e+05";
    QTest::newRow("0.000") << "0.000" << "0";
    QTest::newRow("-0.00") << "-0.00" << "-0";
    QTest::newRow("1.05") << "1.05" << "1.05";
    QTest::newRow("seconds of a time") << "1:30:00.500" << "1:30:00.5";
    QTest::newRow("empty") << "" << "";
}

void NumberFormattingTest::stripTrailingZeros()
{
    // QFETCH declares a local copy, which the call then edits in place; the comparison below looks
    // at that same variable.
    QFETCH(QString, text);
    QFETCH(QString, stripped);
    ::stripTrailingZeros(text);
    QCOMPARE(text, stripped);
}

void NumberFormattingTest::insertThousandsSeparators_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("grouped");
    QTest::newRow("123") << "123" << "123";
    QTest::newRow("1234") << "1234" << "1,234";
    QTest::newRow("negative with decimals") << "-1234567.891" << "-1,234,567.891";
    // Grouping covers the digits before the point. The four decimals and the four exponent digits
    // here must stay unbroken.
    QTest::newRow("exponent untouched") << "1234.5678e+1234" << "1,234.5678e+1234";
    QTest::newRow("prefix kept") << "$123456" << "$123,456";
    QTest::newRow("no digits") << "abc" << "abc";
    QTest::newRow("empty") << "" << "";
}

void NumberFormattingTest::insertThousandsSeparators()
{
    QFETCH(QString, text);
    QFETCH(QString, grouped);
    ::insertThousandsSeparators(text);
    QCOMPARE(text, grouped);
}

void NumberFormattingTest::swapAndNumberText()
{
    // Both characters have to change in one pass. Replacing commas by points first and then points
    // by commas would make them all the same.
    QString t = QStringLiteral("1,234.5");
    swapDecimalAndGroupChars(t);
    QCOMPARE(t, QStringLiteral("1.234,5"));
    QString empty;
    swapDecimalAndGroupChars(empty);
    QVERIFY(empty.isEmpty());

    QCOMPARE(formatNumber(1.5, 4, 1, false), QStringLiteral("1.5"));
    QCOMPARE(formatNumber(1.5, 4, 1, true), QStringLiteral("1.5000"));
    // The comma applies from here on, so the two checks above it must come first. The last
    // argument of formatNumber keeps trailing zeros: 1.5 with 4 digits gives 1.5 or 1.5000.
    CommaMode comma(true);
    QCOMPARE(formatNumber(1.5, 4, 1, true), QStringLiteral("1,5000"));
    QCOMPARE(formatNumber(1234.5, 1, 1, false), QStringLiteral("1234,5"));
}

void NumberFormattingTest::columnValues_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("notation");
    QTest::addColumn<int>("digits");
    // Flag 1 keeps trailing zeros and flag 2 groups thousands. The type codes used here are 0
    // float, 1 text, 3 double and 4 long.
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");

    QTest::newRow("double stripped") << 1.5 << 1 << 3 << 0 << 3 << "1.5";
    QTest::newRow("double kept") << 1.5 << 1 << 3 << 1 << 3 << "1.500";
    QTest::newRow("double grouped") << 1234567.25 << 1 << 2 << 2 << 3 << "1,234,567.25";
    // The text 1000.000 loses its decimals but not the zeros of the thousand, and is then grouped
    // as 1,000.
    QTest::newRow("grouped and stripped") << 1000.0 << 1 << 3 << 2 << 3 << "1,000";
    QTest::newRow("float general") << double(0.1f) << 2 << 5 << 0 << 0 << "0.1";
    QTest::newRow("text column uses the number path") << 3.0 << 2 << 5 << 1 << 1 << "3.0000";
    QTest::newRow("long") << 1234567.0 << 1 << 3 << 0 << 4 << "1234567";
    QTest::newRow("long grouped") << -1234567.0 << 1 << 3 << 2 << 4 << "-1,234,567";
    QTest::newRow("long truncates") << -2.9 << 1 << 3 << 0 << 4 << "-2";
    // Values outside the 32-bit range, and NaN, give the smallest 32-bit integer. Notation and
    // digits have no effect on a long: the rows ask for three decimals and show none.
    QTest::newRow("long out of range") << 1e10 << 1 << 3 << 0 << 4 << "-2147483648";
    QTest::newRow("long not finite") << kNaN << 1 << 3 << 0 << 4 << "-2147483648";
    QTest::newRow("missing value") << kInf << 2 << 4 << 0 << 3 << "1.79e+308";
}

void NumberFormattingTest::columnValues()
{
    QFETCH(double, value);
    QFETCH(int, notation);
    QFETCH(int, digits);
    QFETCH(int, flags);
    QFETCH(int, type);
    QFETCH(QString, text);
    // The constructor takes notation first, digits fourth and flags last, which is not the order
    // of the data columns.
    const NumberFormat format(qint16(notation), 0, 0, qint16(digits), qint16(flags));
    QCOMPARE(formatColumnValue(value, format, type), text);
}

void NumberFormattingTest::commaModeSwapsOnOutput()
{
    CommaMode comma(true);
    const NumberFormat grouped(1, 0, 0, 1, NumberFormat::Thousands);
    QCOMPARE(formatColumnValue(1234.5, grouped, 3), QStringLiteral("1.234,5"));
    const NumberFormat longGrouped(1, 0, 0, 1, NumberFormat::Thousands);
    // A long has no decimal point, yet its group commas must still become points.
    QCOMPARE(formatColumnValue(1234567, longGrouped, 4), QStringLiteral("1.234.567"));
    QCOMPARE(formatHundredths(150, false, false, false), QStringLiteral("1,5"));
}

void NumberFormattingTest::zeroPadded_data()
{
    QTest::addColumn<uint>("value");
    // The minimum pads but does not cut, so 12345 with 2 stays whole. Zero with a minimum of 0 or
    // less gives empty text, and padding stops at 10 digits, the length of 4294967295.
    QTest::addColumn<int>("minimum");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 with 0") << 0u << 0 << "";
    QTest::newRow("0 with -3") << 0u << -3 << "";
    QTest::newRow("0 with 1") << 0u << 1 << "0";
    QTest::newRow("5 with 0") << 5u << 0 << "5";
    QTest::newRow("7 with 2") << 7u << 2 << "07";
    QTest::newRow("2023 with 4") << 2023u << 4 << "2023";
    QTest::newRow("12345 with 2") << 12345u << 2 << "12345";
    QTest::newRow("largest") << 4294967295u << 0 << "4294967295";
    QTest::newRow("at most 10 digits") << 1u << 14 << "0000000001";
}

void NumberFormattingTest::zeroPadded()
{
    QFETCH(uint, value);
    QFETCH(int, minimum);
    QFETCH(QString, text);
    QCOMPARE(formatZeroPadded(value, minimum), text);
}

void NumberFormattingTest::hundredths_data()
{
    QTest::addColumn<int>("kind"); // 0 general 7, 1 fixed 3, 2 int fixed 2
    // Lengths are hundredths of an inch: 150 shows as 1.5 inches, and 100 with metric set as 2.54
    // centimetres.
    QTest::addColumn<double>("length");
    QTest::addColumn<bool>("metric");
    QTest::addColumn<bool>("autoForZero");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("text");

    QTest::newRow("inches") << 0 << 150.0 << false << false << false << "1.5";
    QTest::newRow("inches kept") << 0 << 150.0 << false << false << true << "1.500000";
    QTest::newRow("centimetres") << 0 << 100.0 << true << false << false << "2.54";
    QTest::newRow("auto") << 0 << 0.0 << false << true << false << "auto";
    // The test for auto allows a small tolerance, so a rounding remainder such as 1e-13 still
    // counts as zero.
    QTest::newRow("near zero is auto") << 0 << 1e-13 << false << true << false << "auto";
    QTest::newRow("zero without auto") << 0 << 0.0 << false << false << false << "0";
    QTest::newRow("fixed") << 1 << 123.456 << false << false << true << "1.235";
    QTest::newRow("fixed metric") << 1 << 100.0 << true << false << false << "2.54";
    QTest::newRow("int") << 2 << 250.0 << false << false << true << "2.50";
    QTest::newRow("int auto") << 2 << 0.0 << false << true << false << "auto";
    QTest::newRow("int metric") << 2 << 50.0 << true << false << false << "1.27";
    // Halves of the last digit shown round up, though the double of
    // 0.635 cm or 1.0000005 in lies a hair either side of the half.
    QTest::newRow("int metric, a half") << 2 << 25.0 << true << false << false << "0.64";
    QTest::newRow("int metric, a negative half") << 2 << -25.0 << true << false << false << "-0.64";
    QTest::newRow("fixed metric, a half") << 1 << 12.5 << true << false << false << "0.318";
    QTest::newRow("fixed, a half") << 1 << 100.05 << false << false << false << "1.001";
    QTest::newRow("general, a half") << 0 << 100.00005 << false << false << false << "1.000001";
    // The allowance for halves must not lift a value that is really lower: 1.000499 rounds to
    // 1.000 and is stripped to 1.
    QTest::newRow("fixed, below a half") << 1 << 100.0499 << false << false << false << "1";
}

void NumberFormattingTest::hundredths()
{
    QFETCH(int, kind);
    QFETCH(double, length);
    QFETCH(bool, metric);
    QFETCH(bool, autoForZero);
    QFETCH(bool, keep);
    QFETCH(QString, text);
    QString got;
    // The rows for kind 2 hold whole numbers, so the cast to int below loses nothing.
    if (kind == 0)
        got = formatHundredths(length, metric, autoForZero, keep);
    else if (kind == 1)
        got = formatHundredthsFixed(length, metric, autoForZero, keep);
    else
        got = formatHundredthsInt(int(length), metric, autoForZero, keep);
    QCOMPARE(got, text);
}

// Builds a main() with a QCoreApplication, so no display is needed. The moc file has to be
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(NumberFormattingTest)
#include "tst_NumberFormatting.moc"
