/*
 * Checks the five column types behind AbstractDataColumn through their shared interface, creating
 * most of the columns with createColumn or createUntitledColumn from a numeric type code.
 * Single-cell rules, min/max, comparison and size estimates run from tables of inputs and expected
 * results. Range operations are checked twice: by hand-worked cases, and by a seeded random run
 * that applies each step to a column and to a plain list of rows, then compares the two. That run
 * depends on snapshot() reading the column into the same Row form the list uses, so the column and
 * the list must be changed in step.
 */
#include "data/AbstractDataColumn.h"
#include "data/ColumnSelectionInfo.h"
#include "data/DoubleDataColumn.h"
#include "data/FloatDataColumn.h"
#include "data/LongDataColumn.h"
#include "data/TextDataColumn.h"
#include "data/TimeDataColumn.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// Widened from the float literal, because a float column can only give back a float. The double
// 3.4e38 is a slightly different number and would not match exactly.
const double kFloatBig = double(3.4e38f);

// Indexed by the type code, so the order must follow the type constants: 0 is float, 1 text, 2
// time, 3 double and 4 long.
const char *const kTypeNames[] = {"float", "text", "time", "double", "long"};

// Same value, with NaN equal to NaN and the sign of zero counted.
bool sameDouble(double a, double b)
{
    // NaN never compares equal to itself, so it has to be settled before the == below.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // 0.0 == -0.0 is true, so only signbit can tell them apart. The float underflow rows need
    // this: -1e-50 must be stored as -0.0, not 0.0.
    return a == b && std::signbit(a) == std::signbit(b);
}

// The plain list model the range operations are checked against: one
// entry per row, every operation written out cell by cell from its rules.
struct Row
{
    // The defaults describe a blank row, so Row() serves as the expected content of cleared and
    // newly added rows.
    quint16 status = 0;
    double value = 0;   // numeric columns
    QString text;       // text columns
    // All three fields can be compared for any column type, because snapshot() leaves the unused
    // one at its default.
    bool operator==(const Row &o) const { return status == o.status && sameDouble(value, o.value) && text == o.text; }
};
using Model = QVector<Row>;

// Reads a column into model form through its public getters, so later changes to the column cannot
// reach the result.
Model snapshot(const AbstractDataColumn &c)
{
    Model m(c.rowCount());
    for (int r = 0; r < m.size(); ++r) {
        m[r].status = c.statusWord(r);
        // value() on a text column gives the row number plus one. Recording it would make a moved
        // row look changed, so only the text is kept.
        if (c.type() == AbstractDataColumn::TextType)
            m[r].text = c.text(r);
        else
            m[r].value = c.value(r);
    }
    return m;
}

// Turns a start and count into a range inside the column. The start is pulled to the nearest row
// and a negative count means up to the end: with 10 rows, start 50 and count 3 become first 9 and
// n 1.
void clampModel(int rows, int start, int count, int &first, int &n)
{
    // Must come first: with no rows the upper bound below would be -1, under the lower bound of 0.
    if (rows == 0) {
        first = n = 0;
        return;
    }
    first = qBound(0, start, rows - 1);
    // The sum is taken in 64 bits so that a huge count cannot overflow. A count of 0 passes
    // through and gives an empty range.
    n = (count < 0 || first + qint64(count) > rows) ? rows - first : count;
}

Model modelCopyRange(const Model &m, int start, int count)
{
    int first, n;
    clampModel(m.size(), start, count, first, n);
    return m.mid(first, n);
}

// Both ends are inclusive. Only -1 stands for the last row; any other negative last, or a last
// before first, leaves the loop with nothing to do.
void modelClearRows(Model &m, int first, int last)
{
    if (m.isEmpty())
        return;
    first = qBound(0, first, m.size() - 1);
    if (last == -1 || last >= m.size())
        last = m.size() - 1;
    for (int r = first; r <= last; ++r)
        m[r] = Row();
}

// Writes a copy of rows first..last over the rows at the target. Source rows outside the target
// keep their content, so this overwrites rather than swaps or inserts.
void modelMoveRows(Model &m, int first, int last, int distance, bool up)
{
    if (m.isEmpty())
        return;
    first = qBound(0, first, m.size() - 1);
    // Unlike in modelClearRows, -1 has no special meaning here: it is clamped to row 0.
    last = qBound(0, last, m.size() - 1);
    if (last < first)
        return;
    const int n = last - first + 1;
    // A negative distance is allowed and reverses the direction. The 64-bit sum keeps large
    // distances from wrapping round.
    const qint64 to = up ? qint64(first) - distance : qint64(first) + distance;
    // All or nothing: a block that would stick out at either end is not moved at all, not even in
    // part.
    if (to < 0 || to + n > m.size())
        return;
    // The block is copied before writing because source and target may overlap. Moving 3..6 down
    // by two in place would overwrite row 5 before it was read for row 7.
    const Model block = m.mid(first, n);
    for (int i = 0; i < n; ++i)
        m[int(to) + i] = block[i];
}

// Rows of src that would fall past the end are dropped, and a start row outside the model changes
// nothing. src must not be m itself, since the loop reads it while writing m.
void modelCopyFrom(Model &m, const Model &src, int row)
{
    if (row < 0 || row >= m.size())
        return;
    for (int i = 0; i < src.size() && row + i < m.size(); ++i)
        m[row + i] = src[i];
}

// Fills a column with distinct cells: random status words (high bits too)
// and values the column type can hold exactly.
void fillRandom(AbstractDataColumn &c, QRandomGenerator &rng)
{
    for (int r = 0; r < c.rowCount(); ++r) {
        c.setStatusWord(r, quint16(rng.bounded(65536)));
        // Gives quarters from -250 to 249.75, which float and double hold exactly. The long branch
        // cuts the fraction off first.
        const double v = double(int(rng.bounded(2000)) - 1000) / 4;
        if (c.type() == AbstractDataColumn::TextType)
            c.setText(r, QString::number(rng.bounded(1000)) + (rng.bounded(2) ? "a" : "B"));
        else if (c.type() == AbstractDataColumn::LongType)
            c.setValue(r, std::trunc(v));
        else
            c.setValue(r, v);
    }
}

// Gives a row index inside the column in five of eight draws. The rest probe clamping: -1 to -3,
// rows to rows + 2, and -1 by itself, which clearRows reads as the last row.
int randomRow(QRandomGenerator &rng, int rows)
{
    // Mostly inside, sometimes just outside, now and then far off.
    switch (rng.bounded(8)) {
    case 0: return -1 - int(rng.bounded(3));
    case 1: return rows + int(rng.bounded(3));
    case 2: return -1;
    // The check avoids drawing from an empty range when the column has no rows; 0 is then itself
    // an outside index.
    default: return rows > 0 ? int(rng.bounded(rows)) : 0;
    }
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per table row and reads it with QFETCH; the others run once.
class DataColumnsTest : public QObject
{
    Q_OBJECT
private slots:
    void factories_data();
    void factories();
    void setValue_data();
    void setValue();
    void textColumnHasNoNumbers();
    void statusWords();
    void resize();
    void fullColumnCarriesNoSpareRoom();
    void minMax_data();
    void minMax();
    void compare_data();
    void compare();
    void rangeOperationEdges();
    void rangeOperationsMatchListModel_data();
    void rangeOperationsMatchListModel();
    void copiesAreIndependent_data();
    void copiesAreIndependent();
    void curveFitList();
    void estimateStreamSize_data();
    void estimateStreamSize();
    void selectionInfo();
};

void DataColumnsTest::factories_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("made");
    QTest::addColumn<int>("expectedRows");

    for (int t = 0; t < 5; ++t) {
        QTest::addRow("%s, 10 rows", kTypeNames[t]) << t << 10 << true << 10;
        // A request above the limit is cut to 1000000 rows and a negative one to 0; neither makes
        // creation fail.
        QTest::addRow("%s, too many rows", kTypeNames[t]) << t << 2000000 << true << 1000000;
        QTest::addRow("%s, negative rows", kTypeNames[t]) << t << -5 << true << 0;
    }
    // Only a type code outside 0 to 4 gives a null pointer.
    QTest::newRow("type 7") << 7 << 10 << false << 0;
    QTest::newRow("type -1") << -1 << 10 << false << 0;
}

void DataColumnsTest::factories()
{
    QFETCH(int, type);
    QFETCH(int, rows);
    QFETCH(bool, made);
    QFETCH(int, expectedRows);

    ColumnInfo info(NumberFormat(1, 2, 3, 4, 5), QStringLiteral("Length"));
    const DataColumnPtr c = createColumn(type, info, rows);
    QCOMPARE(bool(c), made);
    if (!made) {
        // Both factory functions must refuse the same codes. The return is needed because c is
        // null from here on.
        QVERIFY(!createUntitledColumn(type, rows));
        return;
    }
    QCOMPARE(c->type(), type);
    QCOMPARE(c->rowCount(), expectedRows);
    QCOMPARE(c->info, info);
    QVERIFY(c->curveFits.isEmpty());
    // Steps of 997 sample about a thousand rows of a full column, from row 0 to row 999991,
    // instead of reading all million.
    for (int r = 0; r < expectedRows; r += 997) {
        QCOMPARE(c->statusWord(r), quint16(0));
        QCOMPARE(c->text(r), QString());
        // A text column has no numbers of its own and answers with the row number counted from 1.
        QCOMPARE(c->value(r), type == AbstractDataColumn::TextType ? r + 1.0 : 0.0);
    }

    // Listed in type code order, so index t is the class for code t. Exactly one cast may succeed,
    // which also means none of these classes may derive from another.
    const bool classMatches[] = {
        bool(c.dynamicCast<FloatDataColumn>()), bool(c.dynamicCast<TextDataColumn>()),
        bool(c.dynamicCast<TimeDataColumn>()), bool(c.dynamicCast<DoubleDataColumn>()),
        bool(c.dynamicCast<LongDataColumn>())};
    for (int t = 0; t < 5; ++t)
        QCOMPARE(classMatches[t], t == type);

    const DataColumnPtr untitled = createUntitledColumn(type, rows);
    QCOMPARE(untitled->rowCount(), expectedRows);
    QCOMPARE(untitled->info, ColumnInfo());
    QCOMPARE(untitled->info.notation, qint16(0));
    QCOMPARE(untitled->info.digits, qint16(0));
}

void DataColumnsTest::setValue_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("raw");
    QTest::addColumn<double>("input");
    QTest::addColumn<double>("stored");

    // FLT_MAX is 2^128 - 2^104, so the next step up would be 2^128 and half that gap is 2^103, the
    // amount added below.
    const double floatMax = double(FLT_MAX);
    // The double halfway between FLT_MAX and the next power of two rounds
    // to infinity; the double just below it rounds to FLT_MAX.
    const double floatHalfway = floatMax + std::ldexp(1.0, 103);
    const double belowHalfway = std::nextafter(floatHalfway, 0.0);

    for (int t : {int(AbstractDataColumn::DoubleType), int(AbstractDataColumn::TimeType)}) {
        const char *n = kTypeNames[t];
        // setValue replaces NaN and both infinities with the same positive number, so the sign of
        // -inf is lost. setValueRaw, in the raw rows below, keeps them as they are.
        QTest::addRow("%s NaN", n) << t << false << kNaN << 1.79e308;
        QTest::addRow("%s +inf", n) << t << false << kInf << 1.79e308;
        QTest::addRow("%s -inf", n) << t << false << -kInf << 1.79e308;
        QTest::addRow("%s 2.9", n) << t << false << 2.9 << 2.9;
        QTest::addRow("%s -2.9", n) << t << false << -2.9 << -2.9;
        QTest::addRow("%s -0", n) << t << false << -0.0 << -0.0;
        QTest::addRow("%s 1e39", n) << t << false << 1e39 << 1e39;
        // DBL_MAX is larger than 1.79e308 yet stays as it is: the replacement depends on the input
        // not being finite, not on its size.
        QTest::addRow("%s DBL_MAX", n) << t << false << DBL_MAX << DBL_MAX;
        QTest::addRow("%s denormal", n) << t << false << 5e-324 << 5e-324;
        QTest::addRow("%s raw NaN", n) << t << true << kNaN << kNaN;
        QTest::addRow("%s raw -inf", n) << t << true << -kInf << -kInf;
    }

    const int f = AbstractDataColumn::FloatType;
    QTest::newRow("float NaN") << f << false << kNaN << kFloatBig;
    QTest::newRow("float +inf") << f << false << kInf << kFloatBig;
    QTest::newRow("float -inf") << f << false << -kInf << kFloatBig;
    // Finite as a double but infinite once narrowed to float, so the test for the replacement has
    // to look at the narrowed value. -1e39 also ends up positive.
    QTest::newRow("float 1e39") << f << false << 1e39 << kFloatBig;
    QTest::newRow("float -1e39") << f << false << -1e39 << kFloatBig;
    QTest::newRow("float halfway past FLT_MAX") << f << false << floatHalfway << kFloatBig;
    QTest::newRow("float just below halfway") << f << false << belowHalfway << floatMax;
    QTest::newRow("float -FLT_MAX") << f << false << -floatMax << -floatMax;
    QTest::newRow("float 2.9") << f << false << 2.9 << double(2.9f);
    QTest::newRow("float -2.9") << f << false << -2.9 << double(-2.9f);
    QTest::newRow("float 0.1") << f << false << 0.1 << double(0.1f);
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold; the tie rounds to the even
    // neighbour, 2^24.
    QTest::newRow("float 16777217") << f << false << 16777217.0 << 16777216.0;
    QTest::newRow("float underflow") << f << false << 1e-50 << 0.0;
    QTest::newRow("float -underflow") << f << false << -1e-50 << -0.0;
    QTest::newRow("float raw NaN") << f << true << kNaN << kNaN;
    // The raw setter only narrows, so overflow is left as an infinity with its sign.
    QTest::newRow("float raw 1e39") << f << true << 1e39 << kInf;
    QTest::newRow("float raw -1e39") << f << true << -1e39 << -kInf;
    QTest::newRow("float raw 2.9") << f << true << 2.9 << double(2.9f);

    const int l = AbstractDataColumn::LongType;
    const double longMin = -2147483648.0;
    // Both setters must give the same results for long columns, since a 32-bit integer has no NaN
    // or infinity to keep.
    for (bool raw : {false, true}) {
        const char *r = raw ? "raw " : "";
        QTest::addRow("long %sNaN", r) << l << raw << kNaN << longMin;
        QTest::addRow("long %s+inf", r) << l << raw << kInf << longMin;
        QTest::addRow("long %s-inf", r) << l << raw << -kInf << longMin;
        QTest::addRow("long %s2^31", r) << l << raw << 2147483648.0 << longMin;
        QTest::addRow("long %s-2^31 - 1", r) << l << raw << -2147483649.0 << longMin;
        QTest::addRow("long %s1e300", r) << l << raw << 1e300 << longMin;
        // The fraction is cut off before the range matters: 2147483647.9 becomes 2147483647 and
        // fits, while 2^31 in the row above does not.
        QTest::addRow("long %s2^31 - 0.1", r) << l << raw << 2147483647.9 << 2147483647.0;
        QTest::addRow("long %s-2^31 + 0.1", r) << l << raw << -2147483647.9 << -2147483647.0;
        // In range, yet equal to the value stored for input that does not fit, so a reader of the
        // cell cannot tell the two apart.
        QTest::addRow("long %s-2^31", r) << l << raw << -2147483648.0 << longMin;
        QTest::addRow("long %s2.9", r) << l << raw << 2.9 << 2.0;
        QTest::addRow("long %s-2.9", r) << l << raw << -2.9 << -2.0;
        // Cutting towards zero gives plain 0.0, because an integer cannot carry the sign of -0.
        QTest::addRow("long %s-0.5", r) << l << raw << -0.5 << 0.0;
    }

    const int x = AbstractDataColumn::TextType;
    // The test writes to row 3, and a text column reports row 3 as 4.
    QTest::newRow("text ignores numbers") << x << false << 42.0 << 4.0;
    QTest::newRow("text ignores raw numbers") << x << true << kNaN << 4.0;
}

void DataColumnsTest::setValue()
{
    QFETCH(int, type);
    QFETCH(bool, raw);
    QFETCH(double, input);
    QFETCH(double, stored);

    const DataColumnPtr c = createUntitledColumn(type, 5);
    // Masked, without a value, and with a high bit set, so a setter that touched any part of the
    // word would show.
    c->setStatusWord(3, 0x8002);
    if (raw)
        c->setValueRaw(3, input);
    else
        c->setValue(3, input);
    // QCOMPARE treats nearly equal doubles as equal, which would hide rounding errors and the sign
    // of zero.
    QVERIFY2(sameDouble(c->value(3), stored),
             qPrintable(QStringLiteral("stored %1").arg(c->value(3), 0, 'g', 17)));
    // The status word is the caller's; neighbours are untouched.
    QCOMPARE(c->statusWord(3), quint16(0x8002));
    QCOMPARE(c->value(2), type == AbstractDataColumn::TextType ? 3.0 : 0.0);
    QCOMPARE(c->value(4), type == AbstractDataColumn::TextType ? 5.0 : 0.0);

    // setCellValue marks the cell valid and unmasked and keeps the rest.
    setCellValue(*c, 3, input);
    // From 0x8002, bit 0 is set and bit 1 cleared, while the high bit stays: 0x8001.
    QCOMPARE(c->statusWord(3), quint16(0x8001));
    // The raw rows list what setValueRaw keeps, such as NaN in a double column. setCellValue need
    // not store the same, so they are left out here.
    if (!raw)
        QVERIFY(sameDouble(c->value(3), stored));
}

void DataColumnsTest::textColumnHasNoNumbers()
{
    const DataColumnPtr c = createUntitledColumn(AbstractDataColumn::TextType, 3);
    setCellText(*c, 1, QStringLiteral("abc"));
    QCOMPARE(c->text(1), QStringLiteral("abc"));
    QCOMPARE(c->statusWord(1), quint16(1));
    QCOMPARE(c->value(1), 2.0);
    // Clearing a cell empties its content only; the status word still says it has a value.
    c->clearCell(1);
    QVERIFY(c->text(1).isEmpty());
    QCOMPARE(c->statusWord(1), quint16(1));

    const DataColumnPtr d = createUntitledColumn(AbstractDataColumn::DoubleType, 3);
    // Setting text on a numeric column is silently ignored, as setting a number on a text column
    // is.
    d->setText(0, QStringLiteral("ignored"));
    QVERIFY(d->text(0).isEmpty());
    d->setValue(0, 7.5);
    d->clearCell(0);
    QCOMPARE(d->value(0), 0.0);
}

void DataColumnsTest::statusWords()
{
    const DataColumnPtr c = createUntitledColumn(AbstractDataColumn::LongType, 4);
    // Bit 0 means has a value and bit 1 means masked. The high bits are set here so that each step
    // also shows that they survive.
    c->setStatusWord(0, 0xF000);
    c->setHasValue(0);
    QCOMPARE(c->statusWord(0), quint16(0xF001));
    QVERIFY(c->hasValue(0) && c->isValidValue(0) && !c->isMasked(0));
    c->setMasked(0);
    QCOMPARE(c->statusWord(0), quint16(0xF003));
    // A masked cell still has its value but is not valid.
    QVERIFY(c->hasValue(0) && c->isMasked(0) && !c->isValidValue(0));
    c->clearHasValue(0);
    QCOMPARE(c->statusWord(0), quint16(0xF002));
    c->setValidUnmasked(0);
    QCOMPARE(c->statusWord(0), quint16(0xF001));
    c->setMasked(0);
    c->clearMasked(0);
    QCOMPARE(c->statusWord(0), quint16(0xF001));
    c->setMasked(0);
    // Drops both low bits at once: 0xF003 becomes 0xF000.
    c->clearStatus(0);
    QCOMPARE(c->statusWord(0), quint16(0xF000));

    c->setStatusWord(1, 0xFFFF);
    // The list holds signed words, so 0xFFFF reads back as -1.
    QCOMPARE(c->statusWords().at(1), qint16(-1));
    QCOMPARE(c->statusWordsRange(1, 2), (QVector<qint16>{-1, 0}));
    QCOMPARE(c->statusWordsRange(3, -1), (QVector<qint16>{0}));
    // The start is clamped to row 0 but the count is not shortened for it, so one word still comes
    // back.
    QCOMPARE(c->statusWordsRange(-5, 1), (QVector<qint16>{qint16(0xF000)}));

    c->setStatusWords({5, 6, 7}, 2);   // only two fit
    QCOMPARE(c->statusWordsRange(0, -1), (QVector<qint16>{qint16(0xF000), -1, 5, 6}));
    c->setStatusWords({9}, 4);          // past the end: nothing
    c->setStatusWords({9}, -1);
    QCOMPARE(c->statusWordsRange(0, -1), (QVector<qint16>{qint16(0xF000), -1, 5, 6}));
    // Its own words shifted by one row.
    c->setStatusWords(c->statusWords(), 1);
    // Each word must come from the list as it was before the call. Copying forward within the same
    // storage would spread row 0's word over the rows after it.
    QCOMPARE(c->statusWordsRange(0, -1), (QVector<qint16>{qint16(0xF000), qint16(0xF000), -1, 5}));
}

void DataColumnsTest::resize()
{
    // Runs for each type code, because each type has its own value storage to keep in step with
    // the status words.
    for (int type = 0; type < 5; ++type) {
        const DataColumnPtr c = createUntitledColumn(type, 10);
        setCellValue(*c, 9, 3);
        // Each type keeps only one of these two writes, but both mark the cell valid, so the same
        // setup works for all types.
        setCellText(*c, 9, QStringLiteral("t"));
        const Model before = snapshot(*c);
        // resize returns false for refused sizes as well as for those carried out, so the snapshot
        // is what shows that nothing changed.
        QCOMPARE(c->resize(1000001), false);
        QCOMPARE(c->resize(-1), false);
        QCOMPARE(c->resize(10), false);
        QCOMPARE(snapshot(*c), before);

        QCOMPARE(c->resize(1000000), false);
        QCOMPARE(c->rowCount(), 1000000);
        QCOMPARE(c->statusWord(9), quint16(1));
        // The first new row, one in the middle and the very last must all be blank.
        for (int r : {10, 500000, 999999}) {
            QCOMPARE(c->statusWord(r), quint16(0));
            QCOMPARE(c->value(r), type == AbstractDataColumn::TextType ? r + 1.0 : 0.0);
            QVERIFY(c->text(r).isEmpty());
        }
        QCOMPARE(c->resize(9), false);
        QCOMPARE(c->rowCount(), 9);
        QCOMPARE(c->resize(12), false);
        // The dropped row does not come back.
        QCOMPARE(c->statusWord(9), quint16(0));
        QVERIFY(c->text(9).isEmpty());
        // Zero is a valid size, unlike -1 above.
        QCOMPARE(c->resize(0), false);
        QCOMPARE(c->rowCount(), 0);
    }
}

void DataColumnsTest::fullColumnCarriesNoSpareRoom()
{
    // Grown the way the data window grows it, 100 rows at a time.
    DoubleDataColumn c;
    for (int rows = 100; rows <= AbstractDataColumn::maxRows; rows += 100)
        QVERIFY(!c.resize(rows));
    QCOMPARE(c.rowCount(), 1000000);
    // QVector may reserve more than it needs as it grows. At the row limit the extra could never
    // be used, so the capacity must match the size exactly.
    QCOMPARE(c.valueVector().capacity(), 1000000);
    QCOMPARE(c.statusWords().capacity(), 1000000);
}

void DataColumnsTest::minMax_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QVector<int>>("status");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");

    const int d = AbstractDataColumn::DoubleType;
    // The three words mean no value, masked with a value, and masked without one. With nothing to
    // look at, min is left above max, which is how a caller can recognise the case.
    QTest::newRow("no valid row") << d << QVector<double>{1, 2, 3} << QVector<int>{0, 3, 2} << 0 << -1 << false
                                  << 1.79e308 << -1.79e308;
    QTest::newRow("empty range of an empty column")
        << d << QVector<double>{} << QVector<int>{} << 0 << 5 << false << 1.79e308 << -1.79e308;
    // Absolute values are taken before comparing, so -7 and 3 give 3 and 7 rather than -7 and 3.
    QTest::newRow("absolute") << d << QVector<double>{-7, 3} << QVector<int>{1, 1} << 0 << -1 << true << 3.0 << 7.0;
    QTest::newRow("signed") << d << QVector<double>{-7, 3} << QVector<int>{1, 1} << 0 << -1 << false << -7.0 << 3.0;
    QTest::newRow("masked skipped") << d << QVector<double>{-100, 5, 100, 6} << QVector<int>{3, 1, 3, 0x8001} << 0
                                    << -1 << false << 5.0 << 6.0;
    QTest::newRow("range") << d << QVector<double>{1, 2, 3, 4, 5} << QVector<int>{1, 1, 1, 1, 1} << 1 << 3 << false
                           << 2.0 << 4.0;
    QTest::newRow("count past the end") << d << QVector<double>{1, 2, 3, 4, 5} << QVector<int>{1, 1, 1, 1, 1} << 3
                                        << 99 << false << 4.0 << 5.0;
    // The start is pulled back to the last row, so the answer is that row's value and not the
    // result for an empty range.
    QTest::newRow("start past the end") << d << QVector<double>{1, 2, 3} << QVector<int>{1, 1, 1} << 10 << 5 << false
                                        << 3.0 << 3.0;
    QTest::newRow("NaN passed over") << d << QVector<double>{2, kNaN, 1, kNaN} << QVector<int>{1, 1, 1, 1} << 0 << -1
                                     << false << 1.0 << 2.0;
    // Infinities count as ordinary values here, unlike NaN.
    QTest::newRow("infinities") << d << QVector<double>{-kInf, 0, kInf} << QVector<int>{1, 1, 1} << 0 << -1 << false
                                << -kInf << kInf;
    QTest::newRow("float widened") << int(AbstractDataColumn::FloatType) << QVector<double>{0.1, 0.2}
                                   << QVector<int>{1, 1} << 0 << -1 << false << double(0.1f) << double(0.2f);
    // The absolute value of -2^31 is 2^31, which does not fit in 32 bits, so it has to be taken
    // after widening to double.
    QTest::newRow("long") << int(AbstractDataColumn::LongType) << QVector<double>{-2147483648.0, 2147483647.0}
                          << QVector<int>{1, 1} << 0 << -1 << true << 2147483647.0 << 2147483648.0;
    // The twelve numbers only set the row count. Rows 4 and 9 are the valid ones, 5 and 7 being
    // masked, and they count as 5 and 10.
    QTest::newRow("text rows 4 and 9") << int(AbstractDataColumn::TextType) << QVector<double>(12)
                                       << QVector<int>{0, 0, 0, 0, 1, 3, 0, 2, 0, 1, 0, 0} << 0 << -1 << true << 5.0
                                       << 10.0;
}

void DataColumnsTest::minMax()
{
    QFETCH(int, type);
    QFETCH(QVector<double>, values);
    QFETCH(QVector<int>, status);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(bool, absolute);
    QFETCH(double, min);
    QFETCH(double, max);

    const DataColumnPtr c = createUntitledColumn(type, values.size());
    for (int r = 0; r < values.size(); ++r) {
        // The raw setter is needed, since setValue would replace the NaN and infinity inputs.
        c->setValueRaw(r, values[r]);
        c->setStatusWord(r, quint16(status[r]));
    }
    // No table row expects 0, so a call that left these untouched would fail.
    double lo = 0, hi = 0;
    c->minMax(start, count, lo, hi, absolute);
    QCOMPARE(lo, min);
    QCOMPARE(hi, max);
}

void DataColumnsTest::compare_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<QString>("textA");
    QTest::addColumn<QString>("textB");
    QTest::addColumn<int>("result");

    const int d = AbstractDataColumn::DoubleType;
    QTest::newRow("less") << d << 1.0 << 2.0 << "" << "" << -1;
    QTest::newRow("greater") << d << 2.0 << 1.0 << "" << "" << 1;
    QTest::newRow("equal") << d << 2.0 << 2.0 << "" << "" << 0;
    // NaN is neither less nor greater, so it ties with any number. Sorting code built on compare()
    // cannot expect NaN cells to gather at one end.
    QTest::newRow("NaN unordered") << d << kNaN << 1.0 << "" << "" << 0;
    QTest::newRow("long") << int(AbstractDataColumn::LongType) << -5.0 << 3.0 << "" << "" << -1;
    QTest::newRow("float equal after rounding") << int(AbstractDataColumn::FloatType) << 16777216.0 << 16777217.0
                                                << "" << "" << 0;
    const int t = AbstractDataColumn::TextType;
    // Compared by character code, where B (66) comes before a (97); ignoring case would reverse
    // the result.
    QTest::newRow("text case-sensitive") << t << 0.0 << 0.0 << "B" << "a" << -1;
    QTest::newRow("text greater") << t << 0.0 << 0.0 << "b" << "a" << 1;
    QTest::newRow("text equal") << t << 0.0 << 0.0 << "same" << "same" << 0;
    // The codes differ by 61, but the result must be exactly 1, not the difference.
    QTest::newRow("text far apart") << t << 0.0 << 0.0 << "~" << "A" << 1;
}

void DataColumnsTest::compare()
{
    QFETCH(int, type);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(QString, textA);
    QFETCH(QString, textB);
    QFETCH(int, result);

    const DataColumnPtr c = createUntitledColumn(type, 2);
    // Each column type ignores the setters it has no use for, so the same four calls prepare any
    // of them.
    c->setValueRaw(0, a);
    c->setValueRaw(1, b);
    c->setText(0, textA);
    c->setText(1, textB);
    QCOMPARE(c->compare(0, 1), result);
    QCOMPARE(c->compare(1, 0), -result);
}

void DataColumnsTest::rangeOperationEdges()
{
    // Row r holds the number r and is valid, so the lists below show where each row came from.
    auto numbered = [](int rows) {
        const DataColumnPtr c = createUntitledColumn(AbstractDataColumn::DoubleType, rows);
        for (int r = 0; r < rows; ++r)
            setCellValue(*c, r, r);
        return c;
    };
    auto values = [](const DataColumnPtr &c) {
        QVector<double> v;
        // -1 marks a row without a value; the numbered columns hold nothing negative, so it cannot
        // be mistaken for content.
        for (int r = 0; r < c->rowCount(); ++r)
            v << (c->hasValue(r) ? c->value(r) : -1);
        return v;
    };

    DataColumnPtr c = numbered(10);
    c->curveFits << ColumnCurveFit(1);
    QCOMPARE(values(c->copyRange(5, -1)), (QVector<double>{5, 6, 7, 8, 9}));
    const DataColumnPtr tail = c->copyRange(50, 3);
    QCOMPARE(values(tail), (QVector<double>{9}));
    // A copied range leaves the curve fits behind, while clone() below takes them along.
    QVERIFY(tail->curveFits.isEmpty());
    QCOMPARE(c->clone()->curveFits.size(), 1);
    // A type changed afterwards is carried over by clone(), but copyRange() returns the type that
    // belongs to the class.
    c->setType(AbstractDataColumn::TimeType);
    QCOMPARE(c->clone()->type(), int(AbstractDataColumn::TimeType));
    QCOMPARE(c->copyRange(0, 1)->type(), int(AbstractDataColumn::DoubleType));

    c = numbered(10);
    c->moveRows(2, 4, 3, false);
    // Rows 2..4 land on 5..7 and also stay where they were.
    QCOMPARE(values(c), (QVector<double>{0, 1, 2, 3, 4, 2, 3, 4, 8, 9}));
    c = numbered(10);
    // Both moves are refused whole: the first would start at row -1, the second would end at row
    // 10 of a column whose last row is 9.
    c->moveRows(2, 4, 3, true);
    c->moveRows(6, 8, 2, false);
    QCOMPARE(values(c), (QVector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    c->moveRows(3, 6, 2, true);   // overlapping, towards row 0
    QCOMPARE(values(c), (QVector<double>{0, 3, 4, 5, 6, 5, 6, 7, 8, 9}));

    c = numbered(10);
    c->clearRows(5, 2);
    QCOMPARE(values(c), (QVector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    c->clearRows(3, -1);
    QCOMPARE(values(c), (QVector<double>{0, 1, 2, -1, -1, -1, -1, -1, -1, -1}));
    // Clearing resets the number as well as the status word.
    QCOMPARE(c->value(5), 0.0);

    const DataColumnPtr big = numbered(100);
    // For copyFrom, true means refused: the source is null or its type differs, and the target is
    // left alone.
    QCOMPARE(big->copyFrom(createUntitledColumn(AbstractDataColumn::FloatType, 10), 0), true);
    QCOMPARE(big->copyFrom(DataColumnPtr(), 0), true);
    QCOMPARE(big->value(3), 3.0);
    const DataColumnPtr time = createUntitledColumn(AbstractDataColumn::TimeType, 10);
    QCOMPARE(big->copyFrom(time, 0), true);   // same storage, other type
    // Only rows 95..99 exist, so the first five source rows are copied and the rest dropped. That
    // still counts as success.
    QCOMPARE(big->copyFrom(numbered(10), 95), false);
    QCOMPARE(values(big).mid(90), (QVector<double>{90, 91, 92, 93, 94, 0, 1, 2, 3, 4}));
    // Starting past the end copies nothing, yet it is not reported as a refusal.
    QCOMPARE(big->copyFrom(numbered(10), 100), false);
    QCOMPARE(values(big).mid(90), (QVector<double>{90, 91, 92, 93, 94, 0, 1, 2, 3, 4}));
}

void DataColumnsTest::rangeOperationsMatchListModel_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<quint32>("seed");
    for (int t = 0; t < 5; ++t) {
        // Fixed seeds repeat the same steps on each run, so a failure can be reproduced from the
        // name of its table row.
        for (quint32 seed : {1u, 2u, 3u})
            QTest::addRow("%s, seed %u", kTypeNames[t], seed) << t << seed;
    }
}

void DataColumnsTest::rangeOperationsMatchListModel()
{
    QFETCH(int, type);
    QFETCH(quint32, seed);
    QRandomGenerator rng(seed);

    // 0 to 39 rows, so an empty column can occur from the start.
    DataColumnPtr c = createUntitledColumn(type, int(rng.bounded(40)));
    fillRandom(*c, rng);
    Model m = snapshot(*c);

    // The column is never reset between steps, so operations act on the shared or shifted storage
    // that earlier ones left behind.
    for (int step = 0; step < 400; ++step) {
        const int rows = m.size();
        const int op = int(rng.bounded(8));
        const int a = randomRow(rng, rows);
        const int b = randomRow(rng, rows);
        // Describes the step, with its arguments, for the failure message at the end of the loop.
        QString what;
        switch (op) {
        case 0: {
            const int count = rng.bounded(3) == 0 ? -1 : int(rng.bounded(rows + 3));
            what = QStringLiteral("copyRange(%1, %2)").arg(a).arg(count);
            const DataColumnPtr copy = c->copyRange(a, count);
            QCOMPARE(copy->type(), type);
            QCOMPARE(snapshot(*copy), modelCopyRange(m, a, count));
            // The status list must clamp start and count in the same way as copyRange does.
            QCOMPARE(copy->statusWordsRange(0, -1), c->statusWordsRange(a, count));
            break;
        }
        case 1: {
            // From a piece of itself (shared storage), from itself, or from
            // a fresh column of the same type.
            DataColumnPtr src;
            switch (rng.bounded(3)) {
            case 0: src = c->copyRange(b, int(rng.bounded(rows + 1))); break;
            case 1: src = c; break;
            default:
                src = createUntitledColumn(type, int(rng.bounded(20)));
                fillRandom(*src, rng);
                break;
            }
            what = QStringLiteral("copyFrom(%1 rows, %2)").arg(src->rowCount()).arg(a);
            // Taken before the copy, because src may be c itself and would change with it.
            const Model srcModel = snapshot(*src);
            QCOMPARE(c->copyFrom(src, a), false);
            modelCopyFrom(m, srcModel, a);
            break;
        }
        case 2:
            what = QStringLiteral("clearRows(%1, %2)").arg(a).arg(b);
            c->clearRows(a, b);
            modelClearRows(m, a, b);
            break;
        case 3:
        case 4: {
            // Normally 0 to rows + 1, so some moves just miss fitting. One time in six rows is
            // subtracted, giving -rows to 1 and so mostly negative distances.
            const int distance = int(rng.bounded(rows + 2)) - (rng.bounded(6) == 0 ? rows : 0);
            const bool up = rng.bounded(2);
            what = QStringLiteral("moveRows(%1, %2, %3, %4)").arg(a).arg(b).arg(distance).arg(up);
            c->moveRows(a, b, distance, up);
            modelMoveRows(m, a, b, distance, up);
            break;
        }
        case 5: {
            QVector<qint16> words(int(rng.bounded(8)));
            for (qint16 &w : words)
                w = qint16(rng.bounded(65536));
            what = QStringLiteral("setStatusWords(%1 words, %2)").arg(words.size()).arg(a);
            c->setStatusWords(words, a);
            // Only the status changes; values and text stay. A negative start writes nothing, not
            // even the words that would reach row 0 and beyond.
            for (int i = 0; i < words.size() && a >= 0 && a + i < rows; ++i)
                m[a + i].status = quint16(words[i]);
            break;
        }
        case 6: {
            const int n = int(rng.bounded(45));
            what = QStringLiteral("resize(%1)").arg(n);
            QCOMPARE(c->resize(n), false);
            const int old = m.size();
            m.resize(n);
            for (int r = old; r < n; ++r)
                m[r] = Row();
            break;
        }
        default: {
            // Refill a few cells so later moves have something new to carry.
            what = QStringLiteral("refill");
            if (rows > 0) {
                const int r = int(rng.bounded(rows));
                // Both setters are called and only the one that suits the type stores anything.
                // Steps 0 to 399 are whole numbers that each numeric type holds exactly.
                setCellValue(*c, r, double(step));
                setCellText(*c, r, QString::number(step));
                // Mirrors what the two setters do to the word: bit 0 on, bit 1 off, the rest kept.
                m[r].status = quint16((m[r].status | 1) & ~2);
                if (type == AbstractDataColumn::TextType)
                    m[r].text = QString::number(step);
                else
                    m[r].value = step;
            }
            break;
        }
        }
        // Comparing the whole column after each step also catches damage to rows the operation
        // should not have touched, and names the step that caused it.
        const Model now = snapshot(*c);
        if (!(now == m))
            QFAIL(qPrintable(QStringLiteral("step %1: %2 differs from the list model").arg(step).arg(what)));
    }
}

void DataColumnsTest::copiesAreIndependent_data()
{
    QTest::addColumn<int>("type");
    for (int t = 0; t < 5; ++t)
        QTest::newRow(kTypeNames[t]) << t;
}

void DataColumnsTest::copiesAreIndependent()
{
    QFETCH(int, type);
    QRandomGenerator rng(7);
    const DataColumnPtr c = createUntitledColumn(type, 20);
    fillRandom(*c, rng);
    // Both copies are taken before any change, while they may still share storage with the column;
    // each write below has to separate them first.
    const DataColumnPtr clone = c->clone();
    const DataColumnPtr part = c->copyRange(0, -1);
    const Model before = snapshot(*c);

    setCellValue(*c, 0, 99);
    setCellText(*c, 0, QStringLiteral("changed"));
    c->setStatusWord(1, 0x4444);
    c->moveRows(0, 5, 3, false);
    c->clearRows(10, 12);
    c->copyFrom(clone, 15);
    c->setStatusWords({1, 2, 3}, 17);
    // data() gives untyped access, so the cast must match the stored element: QString, qint32,
    // float, or double for both double and time columns. Writing this way must not reach the
    // copies either.
    if (type == AbstractDataColumn::TextType)
        static_cast<QString *>(c->data())[19] = QStringLiteral("through data()");
    else if (type == AbstractDataColumn::LongType)
        static_cast<qint32 *>(c->data())[19] = 1234;
    else if (type == AbstractDataColumn::FloatType)
        static_cast<float *>(c->data())[19] = 12.5f;
    else
        static_cast<double *>(c->data())[19] = 12.5;

    QCOMPARE(snapshot(*clone), before);
    QCOMPARE(snapshot(*part), before);
    // Guards against a false pass: if the changes had done nothing, the copies would match anyway.
    QVERIFY(!(snapshot(*c) == before));
    QCOMPARE(c->constData() == clone->constData(), false);
}

void DataColumnsTest::curveFitList()
{
    const DataColumnPtr c = createUntitledColumn(AbstractDataColumn::DoubleType, 3);
    QCOMPARE(c->indexOfCurveFit(1), -1);
    QCOMPARE(c->firstUncomputedCurveFit(-1), -1);
    c->removeCurveFitAt(0);   // nothing on an empty list

    ColumnCurveFit computed(1);
    // A stamp other than 0 marks the fit as computed; the three added beside it keep the default
    // and count as uncomputed.
    computed.resultsStamp = 5;
    c->curveFits << computed << ColumnCurveFit(2) << ColumnCurveFit(1) << ColumnCurveFit(12);
    // Kind 1 is in the list twice and the first position wins.
    QCOMPARE(c->indexOfCurveFit(1), 0);
    QCOMPARE(c->indexOfCurveFit(12), 3);
    QVERIFY(c->hasCurveFit(2));
    QVERIFY(!c->hasCurveFit(3));
    // The first fit of kind 1 is already computed, so the search goes on to position 2. With -1
    // the kind does not matter, and position 1 is the first uncomputed one.
    QCOMPARE(c->firstUncomputedCurveFit(1), 2);
    QCOMPARE(c->firstUncomputedCurveFit(-1), 1);
    QCOMPARE(c->firstUncomputedCurveFit(4), -1);

    // curveFitAt returns a reference, so the assignment changes the fit in the list.
    c->curveFitAt(99).itemId = 77;   // clamped to the last
    QCOMPARE(c->curveFits.last().itemId, 77);
    c->curveFitAt(-3).itemId = 66;
    QCOMPARE(c->curveFits.first().itemId, 66);

    c->removeCurveFitAt(1);
    QCOMPARE(c->curveFits.size(), 3);
    QCOMPARE(c->curveFits.at(1).kind, 1);
    // Removal clamps as well: an index past the end takes out the last fit, here kind 12, instead
    // of doing nothing.
    c->removeCurveFitAt(50);
    QCOMPARE(c->curveFits.size(), 2);
    QCOMPARE(c->curveFits.last().kind, 1);
    c->removeAllCurveFits();
    QVERIFY(c->curveFits.isEmpty());
}

void DataColumnsTest::estimateStreamSize_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<qint64>("size");

    // 2 x (rows + 3 + 11) + 100, then by type.
    QTest::newRow("double, all") << int(AbstractDataColumn::DoubleType) << 0 << -1 << qint64(2 * 24 + 100 + 80);
    // The end row is included, so 2..4 is three rows: 3 + 14 = 17, and 3 x 8 = 24 bytes of values.
    QTest::newRow("time, rows 2..4") << int(AbstractDataColumn::TimeType) << 2 << 4 << qint64(2 * 17 + 100 + 24);
    QTest::newRow("float, all") << int(AbstractDataColumn::FloatType) << 0 << -1 << qint64(2 * 24 + 100 + 40);
    QTest::newRow("long, one row") << int(AbstractDataColumn::LongType) << 9 << 9 << qint64(2 * 15 + 100 + 4);
    // Row r holds r letters: rows 0..9 give 4 x 10 + 2 x 45.
    QTest::newRow("text, all") << int(AbstractDataColumn::TextType) << 0 << -1
                               << qint64(2 * 24 + 100 + 16 + 40 + 90);
    // Two rows with 8 and 9 letters: 4 x 2 for the rows and 2 x 17 for the letters.
    QTest::newRow("text, rows 8..9") << int(AbstractDataColumn::TextType) << 8 << -1
                                     << qint64(2 * 16 + 100 + 16 + 8 + 2 * 17);
}

void DataColumnsTest::estimateStreamSize()
{
    QFETCH(int, type);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(qint64, size);

    ColumnInfo info(QStringLiteral("abc"));
    // The family name counts towards the size, so it is fixed here rather than left to the default
    // font of the machine.
    info.font.setFamily(QStringLiteral("DejaVu Sans"));
    const DataColumnPtr c = createColumn(type, info, 10);
    for (int r = 0; r < 10; ++r)
        c->setText(r, QString(r, QLatin1Char('x')));
    // The leading :: is needed because the test slot has the same name and would hide the free
    // function.
    QCOMPARE(::estimateStreamSize(*c, start, end), size);
}

void DataColumnsTest::selectionInfo()
{
    const DataColumnPtr c = createColumn(AbstractDataColumn::DoubleType, ColumnInfo(QStringLiteral("Mass")), 1);
    // The name is copied when the selection is made, so renaming the column afterwards does not
    // change it.
    ColumnSelectionInfo s(c, 4, true);
    c->info.setName(QStringLiteral("Renamed"));
    QCOMPARE(s.name, QStringLiteral("Mass"));
    QCOMPARE(s.column, 4);
    QVERIFY(s.selected);
    ColumnSelectionInfo copy(s);
    copy.setSelected(false);
    QVERIFY(!copy.selected && s.selected);
    QCOMPARE(copy.name, QStringLiteral("Mass"));
}

// Supplies main() and the application object. The include after it brings in the meta-object code
// that Q_OBJECT needs when the class is declared in a .cpp file.
QTEST_MAIN(DataColumnsTest)
#include "tst_DataColumns.moc"
