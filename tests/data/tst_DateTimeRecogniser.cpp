/*
 * Tests how a text is sorted into number, date or time, or plain text, and which format code it
 * gets. One table checks the reduced pattern that datePatternOf leaves, another the final answer
 * of recognizeDateText under three date orders, and the last two tests expect texts from the
 * formatters to be given back the code that wrote them. The answers depend on the shared
 * dataWindowDefaults(), so init() saves and presets them and cleanup() restores them.
 */
#include "core/AppServices.h"
#include "data/DataWindowDefaults.h"
#include "core/TextSyntaxChars.h"
#include "data/DateTimeFormat.h"
#include "data/DateTimeRecogniser.h"
#include "support/CoreTestMain.h"

#include <QtTest>

namespace {

// The three date orders of the preferences.
enum DateOrder { MonthFirst = 0, DayFirst = 1, YearFirst = 2 };

// What recognizeDateText answers: the type, and for a date or a time its
// code and whether it is a time.
struct Recognised
{
    int type;
    int code;
    bool isTime;
};

Recognised recognise(const QString &text)
{
    // The start values are ones no row expects for type or code, and isTime starts as true, so an
    // output that recognizeDateText left unset would show up, even for plain text.
    Recognised r{-1, -1, true};
    r.type = recognizeDateText(text, r.code, r.isTime);
    return r;
}

// Numbers have no constant here because their type follows columnType, which init() sets to 3.
const int kText = 1;
const int kDate = 2;

} // namespace

class DateTimeRecogniserTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void patterns_data();
    void patterns();
    void recognise_data();
    void recognise();
    void numberTypeFollowsNewColumns();
    void everyDateCodeIsKnownAgain();
    void timeCodesAreKnownAgain();

private:
    DataWindowDefaults m_saved;
};

void DateTimeRecogniserTest::init()
{
    // The copy has to be taken before the next line changes the settings. Qt Test runs cleanup()
    // after a failed row too, so changes made inside a test do not leak into the next one.
    m_saved = *dataWindowDefaults();
    dataWindowDefaults()->columnType = 3;
}

void DateTimeRecogniserTest::cleanup()
{
    *dataWindowDefaults() = m_saved;
}

void DateTimeRecogniserTest::patterns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("other");
    // Jan becomes m, 5 becomes #, the comma becomes a point and 2023 becomes y; the blanks leave
    // nothing behind.
    QTest::newRow("name, day, comma, year") << "Jan 5, 2023" << "m#.y" << false;
    QTest::newRow("date and time") << "1/2/2023 10:30" << "#/#/y#:#" << false;
    QTest::newRow("exponent") << "1.5e-3" << "#.#e-#" << false;
    QTest::newRow("upper-case exponent") << "1.5E+3" << "#.#e+#" << false;
    QTest::newRow("whole month name") << "January 2023" << "my" << false;
    // This D is part of a month name, so it must not turn into the exponent mark that a lone d or
    // D gives in the next two rows.
    QTest::newRow("D of December") << "December 25" << "m#" << false;
    QTest::newRow("lone d") << "2.5d3" << "#.#d#" << false;
    QTest::newRow("lone D") << "2D" << "#d" << false;
    // A comma and a decimal point both become a point, so the pattern alone does not tell 1,000
    // from 1.000.
    QTest::newRow("currency and group") << "$1,000" << "$#.#" << false;
    QTest::newRow("runs of blanks") << "  12   34  " << "##" << false;
    // PM becomes a and ends the scan, so the 5 after it leaves no mark.
    QTest::newRow("word ends the pattern") << "12:30 PM 5" << "#:#a" << true;
    QTest::newRow("other sign") << "12%" << "#a" << true;
    QTest::newRow("word first") << "abc" << "a" << true;
    QTest::newRow("empty") << "" << "" << false;
}

void DateTimeRecogniserTest::patterns()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, other);
    // datePatternOf rewrites text in place, so this call has to come before the comparison with
    // the pattern.
    QCOMPARE(datePatternOf(text), other);
    QCOMPARE(text, pattern);
}

void DateTimeRecogniserTest::recognise_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("isTime");

    struct Row
    {
        const char *text;
        int type;
        int code;
        bool isTime;
        int yearFirstType; // -1: as in the other orders
        int yearFirstCode;
    };
    // The first two orders expect the same answers: slashes mean month first and dashes day first.
    // A four-digit year settles its own place, so YearFirst matters only for some texts ending in
    // a two-digit year, such as 1/2/23, which is code 1 or, year first, code 8. Two loose numbers,
    // an exponent without digits and a month and day without a year are plain text.
    const Row rows[] = {
        {"12.5", 3, 0, false, -1, 0},
        {"1,234.5", 3, 0, false, -1, 0},
        {"1 1/2", 3, 0, false, -1, 0},
        {"-1/2", 3, 0, false, -1, 0},
        {"1/-2.5", 3, 0, false, -1, 0},
        {"-3e5", 3, 0, false, -1, 0},
        {"1e+5", 3, 0, false, -1, 0},
        {"$5", 3, 0, false, -1, 0},
        {"+5.", 3, 0, false, -1, 0},
        {"", 3, 0, false, -1, 0},
        {"2.5d3", 3, 0, false, -1, 0},
        {"1d-5", 3, 0, false, -1, 0},
        {"12 34", kText, 0, false, -1, 0},
        {"12:30 PM", kText, 0, false, -1, 0},
        {"abc", kText, 0, false, -1, 0},
        {"Dec 25", kText, 0, false, -1, 0},
        {"1e", kText, 0, false, -1, 0},
        {"-", kText, 0, false, -1, 0},
        {"d5", kText, 0, false, -1, 0},
        {"10:30", kDate, 2, true, -1, 0},
        {"1:02:03", kDate, 1, true, -1, 0},
        {"1:02:03:04", kDate, 0, true, -1, 0},
        {"-0:30", kDate, 2, true, -1, 0},
        {"2023:10", kDate, 2, true, -1, 0},
        {"1/2/2023", kDate, 1, false, -1, 0},
        {"1/2/2023 10:30", kDate, 5, false, -1, 0},
        {"1/2/23", kDate, 1, false, kDate, 8},
        {"1/2/23 10:30", kDate, 5, false, kDate, 11},
        {"1-2-2023", kDate, 3, false, -1, 0},
        {"1-2-23", kDate, 3, false, kDate, 8},
        {"1-2-23 10:30", kDate, 7, false, kDate, 11},
        {"2023/5/6", kDate, 8, false, -1, 0},
        {"2023-5-6 1:00", kDate, 11, false, -1, 0},
        {"Jan 5, 2023", kDate, 0, false, -1, 0},
        {"Jan 5, 2023 10:00", kDate, 4, false, -1, 0},
        {"January 5 23", kDate, 0, false, -1, 0},
        {"25 Dec 2023", kDate, 2, false, -1, 0},
        {"25 Dec 23", kDate, 2, false, kDate, 9},
        {"25-Dec-23", kDate, 2, false, kDate, 10},
        {"25/Dec/23 1:00", kDate, 6, false, kDate, 12},
        {"2023 Dec 25", kDate, 9, false, -1, 0},
        {"2023-Dec-25 8:00", kDate, 13, false, -1, 0},
    };
    const char *orderNames[] = {"month first", "day first", "year first"};
    for (int order = MonthFirst; order <= YearFirst; ++order) {
        for (const Row &r : rows) {
            // In rows with -1 the yearFirstCode of 0 is only filler, so the type has to be tested
            // before either value is used; 0 is also a real date code.
            const bool yearFirstDiffers = order == YearFirst && r.yearFirstType >= 0;
            QTest::addRow("%s: %s", orderNames[order], r.text)
                << order << QString::fromUtf8(r.text) << (yearFirstDiffers ? r.yearFirstType : r.type)
                << (yearFirstDiffers ? r.yearFirstCode : r.code) << r.isTime;
        }
    }
}

void DateTimeRecogniserTest::recognise()
{
    QFETCH(int, order);
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(bool, isTime);
    dataWindowDefaults()->dateChoice = qint16(order);
    // The leading :: is needed because inside the class the plain name means this test slot, which
    // takes no argument.
    const Recognised r = ::recognise(text);
    QCOMPARE(r.type, type);
    QCOMPARE(r.code, code);
    QCOMPARE(r.isTime, isTime);
}

void DateTimeRecogniserTest::numberTypeFollowsNewColumns()
{
    // Replaces the 3 from init(). A number, a fraction and even an empty text then take the type
    // that new columns have.
    dataWindowDefaults()->columnType = 0;
    QCOMPARE(::recognise(QStringLiteral("12.5")).type, 0);
    QCOMPARE(::recognise(QString()).type, 0);
    QCOMPARE(::recognise(QStringLiteral("1 1/2")).type, 0);
    // a d exponent asks for a double column whatever new columns are
    QCOMPARE(::recognise(QStringLiteral("2.5d3")).type, 3);
    // Not every column type is passed on: with 4, a number is answered as 3.
    dataWindowDefaults()->columnType = 4;
    QCOMPARE(::recognise(QStringLiteral("12.5")).type, 3);
}

void DateTimeRecogniserTest::everyDateCodeIsKnownAgain()
{
    // 2023-05-06 13:05:03: the text of each code is recognised as that code
    const double may6 = 3766223103.0;
    for (int order = MonthFirst; order <= YearFirst; ++order) {
        dataWindowDefaults()->dateChoice = qint16(order);
        for (int code = 0; code < 14; ++code) {
            // Full years are written on purpose. With two digits, a text like 1-2-23 is code 3 in
            // one order and 8 in another, so the code could not be the same in all three.
            const QString text = formatDateValue(may6, 10, code, false);
            const Recognised r = ::recognise(text);
            QVERIFY2(r.type == kDate && r.code == code && !r.isTime,
                     qPrintable(QStringLiteral("order %1, %2: type %3 code %4")
                                    .arg(order)
                                    .arg(text)
                                    .arg(r.type)
                                    .arg(r.code)));
        }
    }
}

void DateTimeRecogniserTest::timeCodesAreKnownAgain()
{
    for (int code = 0; code <= 2; ++code) {
        // The number of fields gives the code away: 93784.5 is written with four fields under code
        // 0, three under code 1 and two under code 2.
        const QString text = formatTimeValue(93784.5, 1, code);
        const Recognised r = ::recognise(text);
        QVERIFY2(r.type == kDate && r.code == code && r.isTime, qPrintable(text));
    }
    // Code 3 writes seconds alone, without a colon, so the text is recognised as an ordinary
    // number and gets the type set by init().
    QCOMPARE(::recognise(formatTimeValue(93784.5, 1, 3)).type, 3);
}

ZP_CORE_TEST_MAIN(DateTimeRecogniserTest)
#include "tst_DateTimeRecogniser.moc"
