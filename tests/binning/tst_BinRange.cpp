/*
 * Checks how field texts become a bin count and a range, and how a range is then chosen for given
 * data. BinFields::read() is tested from text, while the choice rows build BinFields directly with
 * the helpers, so the two steps are judged apart. BinRange::choose() is checked through its count
 * and both ends; the multiplier that raises an automatic count and the widening of equal ends have
 * tests of their own. The tables hold the inputs beside the expected values, and the slot of the
 * same name compares them.
 */
#include "binning/BinFields.h"
#include "binning/BinRange.h"
#include "support/CoreTestMain.h"

#include <QtTest>

#include <limits>

// Lets a BinFields travel through the QVariant-based data table of choice_data(); addColumn and
// QFETCH need the type to be known to Qt's meta-type system.
Q_DECLARE_METATYPE(BinFields)

namespace {

// The fields of a typed range and count.
BinFields typed(int count, double minimum, double maximum)
{
    BinFields f;
    f.count = count;
    f.automaticCount = false;
    f.minimum = minimum;
    f.maximum = maximum;
    f.automaticRange = false;
    return f;
}

// The choice rows rely on a default BinFields being automatic in both count and range.
// typedCount() leans on the same defaults and changes nothing but the count.
BinFields automatic()
{
    return BinFields();
}

BinFields typedCount(int count)
{
    BinFields f;
    f.count = count;
    f.automaticCount = false;
    return f;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs a slot once per row of the slot
// with its name plus _data. Renaming one of a pair breaks the link between them.
class BinRangeTest : public QObject
{
    Q_OBJECT
private slots:
    void fields_data();
    void fields();
    void multiplier_data();
    void multiplier();
    void choice_data();
    void choice();
    void equalEnds_data();
    void equalEnds();
};

void BinRangeTest::fields_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<bool>("automaticCount");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("automaticRange");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");

    // An automatic range drops whatever was typed: both ends go back to these two values, even
    // where one text was a good number, as with an empty minimum and a maximum of 10.
    const double noMin = BinFields::NoMinimum;
    const double noMax = BinFields::NoMaximum;
    QTest::newRow("all empty") << "" << "" << "" << true << 0 << true << noMin << noMax;
    QTest::newRow("a, typed range kept for later") << "a" << "1" << "2" << true << 0 << false << 1.0 << 2.0;
    QTest::newRow("Auto") << "Auto" << "auto" << "" << true << 0 << true << noMin << noMax;
    QTest::newRow("Any") << "Any" << "0" << "10" << true << 0 << false << 0.0 << 10.0;
    QTest::newRow("0 is automatic") << "0" << "0" << "10" << true << 0 << false << 0.0 << 10.0;
    // The number stays as read, -3, and just the flag says automatic. Code that uses the count
    // must therefore look at automaticCount first.
    QTest::newRow("-3 is automatic") << "-3" << "0" << "10" << true << -3 << false << 0.0 << 10.0;
    QTest::newRow("no integer") << "7.5" << "0" << "10" << true << 0 << false << 0.0 << 10.0;
    QTest::newRow("digits then letters") << "12abc" << "" << "" << true << 0 << true << noMin << noMax;
    QTest::newRow("spaces around") << " 12 " << "0" << "10" << false << 12 << false << 0.0 << 10.0;
    QTest::newRow("typed count and range") << "5" << "0" << "10" << false << 5 << false << 0.0 << 10.0;
    QTest::newRow("typed count, empty minimum") << "7" << "" << "10" << false << 7 << true << noMin << noMax;
    QTest::newRow("minimum typed, maximum a") << "7" << "1" << "a" << false << 7 << true << noMin << noMax;
    QTest::newRow("equal ends") << "10" << "5" << "5" << false << 10 << true << noMin << noMax;
    QTest::newRow("ends the wrong way") << "10" << "5" << "1" << false << 10 << true << noMin << noMax;
    // Unreadable text is not the same as an empty end: "x" becomes 0, and since 0 < 5 the range
    // counts as typed. An empty end or "a" makes the range automatic instead.
    QTest::newRow("text reads as 0") << "10" << "x" << "5" << false << 10 << false << 0.0 << 5.0;
    QTest::newRow("group separators") << "10" << "-1,000.5" << "2,000" << false << 10 << false << -1000.5 << 2000.0;
    QTest::newRow("an end that overflows") << "10" << "-1e999" << "1e999" << false << 10 << true << noMin << noMax;
    // A count that doesn't fit an int ends as 0 and automatic, not as a wrapped number. The typed
    // range is kept, since the two are judged separately.
    QTest::newRow("beyond 32 bits") << "99999999999" << "0" << "1" << true << 0 << false << 0.0 << 1.0;
}

void BinRangeTest::fields()
{
    QFETCH(QString, count);
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(bool, automaticCount);
    QFETCH(int, n);
    QFETCH(bool, automaticRange);
    QFETCH(double, low);
    QFETCH(double, high);
    const BinFields f = BinFields::read(count, minimum, maximum);
    QCOMPARE(f.automaticCount, automaticCount);
    QCOMPARE(f.count, n);
    QCOMPARE(f.automaticRange, automaticRange);
    QCOMPARE(f.minimum, low);
    QCOMPARE(f.maximum, high);
}

void BinRangeTest::multiplier_data()
{
    // s is the whole-number square root of the values: 49 gives 7, so 8 intervals stand, and 10000
    // gives 100. With 16 intervals q = 100 / 16 = 6, just past the last q that gives 2, so the
    // multiplier is 5. The rows sit on both sides of such borders.
    QTest::addColumn<int>("intervals");
    QTest::addColumn<int>("values");
    QTest::addColumn<int>("multiplier");

    // s = 100 against m: q = s / m in whole numbers.
    QTest::newRow("m = s stands") << 100 << 10000 << 1;
    QTest::newRow("m above s stands") << 8 << 49 << 1;
    QTest::newRow("q 1") << 99 << 10000 << 2;
    QTest::newRow("q 5") << 20 << 10000 << 2;
    QTest::newRow("q 6") << 16 << 10000 << 5;
    QTest::newRow("q 10") << 10 << 10000 << 5;
    QTest::newRow("q 11") << 9 << 10000 << 10;
    QTest::newRow("q 20") << 5 << 10000 << 10;
    QTest::newRow("q 25") << 4 << 10000 << 20;
    QTest::newRow("q 50") << 2 << 10000 << 20;
    QTest::newRow("q 100") << 1 << 10000 << 50;
    QTest::newRow("q 1000") << 1 << 1000000 << 100;
    QTest::newRow("q 101") << 3 << 91809 << 100;   // s = 303
    // A scaling that failed leaves no interval: it counts as one.
    QTest::newRow("m 0, s 1") << 0 << 3 << 1;
    QTest::newRow("m 0, s 100") << 0 << 10000 << 50;
    QTest::newRow("no values") << 0 << 0 << 1;
}

void BinRangeTest::multiplier()
{
    QFETCH(int, intervals);
    QFETCH(int, values);
    QFETCH(int, multiplier);
    QCOMPARE(BinRange::countMultiplier(intervals, values), multiplier);
}

void BinRangeTest::choice_data()
{
    QTest::addColumn<BinFields>("fields");
    QTest::addColumn<double>("dataMin");
    QTest::addColumn<double>("dataMax");
    QTest::addColumn<int>("values");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("n");

    // Automatic over 1..9 rounds to 0..10 in 5 steps of 2; 10,000 values
    // (s = 100, q = 20) ask ten times as many, and by count 50 the nicest
    // step that spans the data is 0.2 from 0.8.
    QTest::newRow("10,000 values: 50 bins") << automatic() << 1.0 << 9.0 << 10000 << 0.8 << 10.8 << 50;
    // Few values: the first scaling stands.
    QTest::newRow("9 values: 5 bins") << automatic() << 1.0 << 9.0 << 9 << 0.0 << 10.0 << 5;
    // s = 6 against 5: q = 1, twice 5.
    QTest::newRow("36 values: twice") << automatic() << 1.0 << 9.0 << 36 << 0.0 << 10.0 << 10;
    // The count of the fields without its range.
    QTest::newRow("7 typed, range automatic") << typedCount(7) << 1.0 << 9.0 << 9 << 0.0 << 14.0 << 7;
    // Typing a range isn't enough: with an automatic count the typed 0 to 100 is ignored, and the
    // data 1 to 9 give 0 to 10 as in the fully automatic rows.
    QTest::newRow("typed range, automatic count") << [] {
        BinFields f = typed(5, 0, 100);
        f.automaticCount = true;
        return f;
    }() << 1.0 << 9.0 << 9 << 0.0 << 10.0 << 5;
    QTest::newRow("typed range and count") << typed(5, 0, 10) << 1.0 << 9.0 << 9 << 0.0 << 10.0 << 5;
    QTest::newRow("1000 typed with a range: 400") << typed(1000, 0, 10) << 1.0 << 9.0 << 9 << 0.0 << 10.0 << 400;
    // Rounded for 1000 intervals first, then split into 400.
    QTest::newRow("1000 typed, range automatic") << typedCount(1000) << 1.0 << 9.0 << 9 << 0.99 << 10.99 << 400;
    // Beyond the 16 bits of the scaling's count: as if 32767 were asked.
    QTest::newRow("99999 typed, range automatic") << typedCount(99999) << 1.0 << 9.0 << 9 << 0.9995 << 17.3830 << 400;
    // The fallback of a block without numbers.
    QTest::newRow("no values") << automatic() << 0.05 << 0.95 << 0 << 0.0 << 1.0 << 5;
}

void BinRangeTest::choice()
{
    QFETCH(BinFields, fields);
    QFETCH(double, dataMin);
    QFETCH(double, dataMax);
    QFETCH(int, values);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, n);
    const BinRange r = BinRange::choose(fields, dataMin, dataMax, values, 0);
    QCOMPARE(r.count, n);
    QVERIFY2(qAbs(r.minimum - low) < 1e-9, qPrintable(QString::number(r.minimum, 'g', 17)));
    // The maximum gets a wider tolerance that grows with its size, about 0.0017 for 17.3830. That
    // end is the minimum plus many small steps: 0.9995 + 32767 * 0.0005.
    QVERIFY2(qAbs(r.maximum - high) < 1e-4 * qMax(1.0, qAbs(high)), qPrintable(QString::number(r.maximum, 'g', 17)));
    QVERIFY(r.minimum < r.maximum);
    // An automatic range must not start above the data, or the smallest value would fall outside.
    // Typed ranges are exempt, as they may cut data off.
    QVERIFY(r.minimum <= dataMin || !fields.automaticRange);
}

void BinRangeTest::equalEnds_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");

    // The step up is a hundred-thousandth of the value's size, 3 * 0.00001 = 0.00003. Zero has no
    // size to scale by and gets 0.00001 itself.
    QTest::newRow("0") << 0.0 << 0.0 << 0.00001;
    QTest::newRow("3") << 3.0 << 3.0 << 3.00003;
    // The maximum moves up here too, so the value is inside.
    QTest::newRow("-3") << -3.0 << -3.0 << -2.99997;
    // The largest value cannot grow: the minimum moves down.
    QTest::newRow("largest") << std::numeric_limits<double>::max() << std::numeric_limits<double>::max() * (1 - 1e-5)
                             << std::numeric_limits<double>::max();
}

void BinRangeTest::equalEnds()
{
    QFETCH(double, value);
    QFETCH(double, low);
    QFETCH(double, high);
    double minimum = value;
    double maximum = value;
    BinRange::widenEqualEnds(minimum, maximum);
    QCOMPARE(minimum, low);
    QCOMPARE(maximum, high);
    // Needed besides the comparisons above: QCOMPARE on doubles is approximate, so it doesn't
    // prove that the ends really differ.
    QVERIFY(minimum < maximum);
    // Only the largest value has no room above it.
    if (value < std::numeric_limits<double>::max())
        QVERIFY(minimum <= value && value < maximum);

    // Ends that differ stay.
    double a = value - 1, b = value + 1;
    // At the largest double, adding or subtracting 1 is lost in rounding, so a equals b and there
    // are no differing ends to test.
    if (std::isfinite(b) && a != b) {
        BinRange::widenEqualEnds(a, b);
        QCOMPARE(b - a, (value + 1) - (value - 1));
    }
}

// The include after this line brings in moc's output for the Q_OBJECT class declared in this
// source file; without it the class has no meta-object and the test doesn't link.
ZP_CORE_TEST_MAIN(BinRangeTest)
#include "tst_BinRange.moc"
