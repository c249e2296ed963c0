/*
 * Follows label text through its two stages: formatWithLabelFormat() turns a value into raw text,
 * and a finishing function then edits that text in place, stripping zeros and adding exponent
 * style, grouping, prefix, suffix or decimal comma. Both stages need the same format. The decimal
 * comma is application-wide state, so it is reset before each test and switched on only where a
 * test needs it. Reading text back through a format is covered last.
 */
#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/NumberFormatting.h"
#include "plot/LabelFormat.h"
#include "plot/LabelFormatting.h"

#include "support/CommaMode.h"

#include <QtTest>

namespace {

// Takes ints so that option flags can be passed as they are, and narrows them to the 16-bit
// fields. Date and time format, prefix and suffix keep their defaults.
LabelFormat labelFormat(int notation, int digits, int optionsA, int optionsB)
{
    LabelFormat f;
    f.notation = qint16(notation);
    f.digits = qint16(digits);
    f.optionsA = qint16(optionsA);
    f.optionsB = qint16(optionsB);
    return f;
}

} // namespace

// Tick labels and number labels written and read by a label's format.
class LabelFormattingTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void commaModeSwapsLabels();
    void exponentStyles_data();
    void exponentStyles();
    void axisAndNumberLabels();
    void labelFormatValues();
    void labelFormatValueSwapsCallersText();
};

// Qt Test calls this before each test function and each data row, so a comma mode left on by one
// cannot alter the texts expected by the next.
void LabelFormattingTest::init()
{
    textSyntaxChars()->useCommaDecimalPoint = false;
}

void LabelFormattingTest::commaModeSwapsLabels()
{
    CommaMode comma(true);
    LabelFormat f = labelFormat(1, 2, LabelFormat::ThousandsSeparators, 0);
    QString label = formatWithLabelFormat(12345.5, f, 3, true, false, false);
    // The raw text still has its point and its zeros although comma mode is on; swapping here
    // already would leave the finishing step with the wrong decimal sign.
    QCOMPARE(label, QStringLiteral("12345.50"));
    finishAxisLabelText(label, f, 3, false);
    // Without KeepTrailingZeros 12345.50 becomes 12345.5; it is then grouped, and point and comma
    // trade places.
    QCOMPARE(label, QStringLiteral("12.345,5"));
    // With the last two flags set, a single call gives text that is already swapped and needs no
    // finishing.
    QCOMPARE(formatWithLabelFormat(0.25, f, 3, true, true, true), QStringLiteral("0,25"));
}

void LabelFormattingTest::exponentStyles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("notation");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QString>("result");

    QTest::newRow("plain") << "1.5e+03" << 2 << 0 << false << "1.5 10\\u3\\n";
    QTest::newRow("space x") << "1.5e+03" << 2 << 0x10 << false << "1.5 x 10\\u3\\n";
    QTest::newRow("x") << "1.5e+03" << 2 << 0x20 << false << "1.5x10\\u3\\n";
    // The letter styles keep the sign and lose only leading zeros, so +05 becomes +5, while +00
    // below keeps one digit.
    QTest::newRow("letter") << "1.5e+05" << 2 << 0x40 << false << "1.5e+5";
    QTest::newRow("upper letter") << "1.5e+05" << 2 << 0x80 << false << "1.5E+5";
    // 0x60 holds both 0x20 and 0x40; the lower bit wins.
    QTest::newRow("first set bit decides") << "1.5e+05" << 2 << 0x60 << false << "1.5x10\\u5\\n";
    QTest::newRow("negative exponent") << "2e-12" << 2 << 0 << false << "2 10\\u-12\\n";
    QTest::newRow("exponent zero") << "1.5e+00" << 2 << 0x40 << false << "1.5e+0";
    QTest::newRow("three exponent digits") << "1e+100" << 2 << 0x40 << false << "1e+100";
    QTest::newRow("unit mantissa dropped") << "1e+05" << 2 << 0 << true << "10\\u5\\n";
    QTest::newRow("1.0 is a unit mantissa") << "1.0e+05" << 2 << 0 << true << "10\\u5\\n";
    QTest::newRow("2 is not") << "2e+05" << 2 << 0 << true << "2 10\\u5\\n";
    QTest::newRow("drop only in the plain style") << "1e+05" << 2 << 0x10 << true << "1 x 10\\u5\\n";
    QTest::newRow("engineering never drops") << "1e+03" << 3 << 0 << true << "1 10\\u3\\n";
    QTest::newRow("negative mantissa kept") << "-1e+05" << 2 << 0 << true << "-1 10\\u5\\n";
    // Zero times any power of ten is zero, so the whole exponent part goes, even though a unit
    // mantissa was to be dropped.
    QTest::newRow("zero mantissa shows no exponent") << "0e+00" << 2 << 0 << true << "0";
    QTest::newRow("no exponent") << "123.5" << 2 << 0 << true << "123.5";
}
void LabelFormattingTest::exponentStyles()
{
    QFETCH(QString, text);
    QFETCH(int, notation);
    QFETCH(int, style);
    QFETCH(bool, drop);
    QFETCH(QString, result);
    applyExponentStyle(text, labelFormat(notation, 4, 0, style), drop);
    QCOMPARE(text, result);
}
void LabelFormattingTest::axisAndNumberLabels()
{
    LabelFormat f = labelFormat(0, 2, 0, LabelFormat::ShowPrefix | LabelFormat::ShowSuffix);
    f.prefix = QStringLiteral("$");
    f.suffix = QStringLiteral("%");

    // tick labels: raw text, then finished
    QString t = formatWithLabelFormat(1500, f, 3, true, false, false);
    QCOMPARE(t, QStringLiteral("1.50e+03"));
    finishAxisLabelText(t, f, 3, false);
    // Prefix and suffix go on outside the finished number, after 1.50 is stripped to 1.5 and its
    // exponent restyled.
    QCOMPARE(t, QStringLiteral("$1.5 10\\u3\\n%"));

    // decade labels of a log axis drop their unit mantissa
    t = formatWithLabelFormat(1e5, labelFormat(0, 1, 0, 0), 3, true, false, false);
    finishAxisLabelText(t, labelFormat(0, 1, 0, 0), 3, true);
    QCOMPARE(t, QStringLiteral("10\\u5\\n"));

    // kept trailing zeros and grouping
    LabelFormat fixed = labelFormat(1, 2, LabelFormat::KeepTrailingZeros | LabelFormat::ThousandsSeparators, 0);
    t = formatWithLabelFormat(1234.5, fixed, 3, true, false, false);
    finishAxisLabelText(t, fixed, 3, false);
    QCOMPARE(t, QStringLiteral("1,234.50"));

    // long values are written as integers
    t = formatWithLabelFormat(42.9, fixed, 4, true, false, false);
    // The value is cut, not rounded: 42.9 gives 42, and the format's two digits play no part.
    QCOMPARE(t, QStringLiteral("42"));

    // number labels add prefix and suffix only when asked
    t = QStringLiteral("2.50");
    // The format has both its prefix and suffix bits set, yet the false argument keeps them off:
    // bit and argument are both needed.
    finishLabelNumberText(t, f, false);
    QCOMPARE(t, QStringLiteral("2.5"));
    t = QStringLiteral("2.50");
    finishLabelNumberText(t, f, true);
    QCOMPARE(t, QStringLiteral("$2.5%"));

    // date labels: strip and swap only
    CommaMode comma(true);
    t = QStringLiteral("12:00:01.500");
    // Zeros go only from the fraction, .500 to .5, and the colons stay. Comma mode is switched on
    // this late so that the checks above run with a decimal point.
    finishDateLabelText(t, labelFormat(2, 3, 0, 0));
    QCOMPARE(t, QStringLiteral("12:00:01,5"));
}
void LabelFormattingTest::labelFormatValues()
{
    // a default label format: general notation, 4 digits
    const LabelFormat f;
    QCOMPARE(formatWithLabelFormat(3.14159, f, 3, true, true, false), QStringLiteral("3.142"));
    QCOMPARE(formatWithLabelFormat(2e-7, f, 0, false, true, false), QStringLiteral("2e-07"));
    // Unstripped, general notation pads to four significant digits; the fifth argument makes the
    // difference between this and 2e-07.
    QCOMPARE(formatWithLabelFormat(2e-7, f, 0, false, false, false), QStringLiteral("2.000e-07"));
}
void LabelFormattingTest::labelFormatValueSwapsCallersText()
{
    const LabelFormat f;
    QString text = QStringLiteral("2,5");
    QCOMPARE(parseLabelFormatValue(text, f, 3), 25.0); // group separator skipped
    CommaMode comma(true);
    // The text is set again because parsing may rewrite the caller's string, as the check after
    // next shows. A caller that needs the typed text must keep a copy.
    text = QStringLiteral("2,5");
    QCOMPARE(parseLabelFormatValue(text, f, 3), 2.5);
    QCOMPARE(text, QStringLiteral("2.5"));
    text.clear();
    // Empty text reads as 0 and raises no error, so a caller who must tell the two apart has to
    // check beforehand.
    QCOMPARE(parseLabelFormatValue(text, f, 4), 0.0);
}

QTEST_GUILESS_MAIN(LabelFormattingTest)
#include "tst_LabelFormatting.moc"
