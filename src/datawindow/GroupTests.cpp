/*
 * Checks the columns named in a record, reads their usable values and runs the t or rank test the
 * record selects. The entry functions share one path: a silent failure without sheet or column,
 * messages for unsuitable columns or too few values, then the calculation, whose error code also
 * ends in a message. Their answer is inverted, true meaning failure, so fail() returns true and
 * succeed() false for them to pass on. The t tests work on sums taken in two passes over the
 * values, the rank tests on gathered arrays.
 */
#include "datawindow/GroupTests.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/SortComparators.h"
#include "data/Worksheet.h"
#include "data/ColumnValueReader.h"
#include "stats/GroupTestRecord.h"
#include "stats/RankTests.h"
#include "stats/TTests.h"

#include <QVector>

#include <algorithm>

namespace {

// ErrorStrings numbers.
constexpr int Group1TextMessage = 35;
constexpr int Group2TextMessage = 36;
constexpr int ThirdLabelMessage = 37;
constexpr int StudentDataMessage = 38;
constexpr int WilcoxonDataMessage = 39;
constexpr int UnequalVarianceRankMessage = 40;

// These count usable values, or usable pairs for the paired test, not rows of the sheet.
constexpr int PairedMinimum = 2;
constexpr int SingleGroupMinimum = 3;
constexpr int UnpairedMinimum = 2;

int dataMessage(const GroupTestRecord &record)
{
    return record.rankTest ? WilcoxonDataMessage : StudentDataMessage;
}

bool fail(GroupTestRecord &record, int message)
{
    showMessage(message);
    record.hasResults = false;
    return true;
}

bool succeed(GroupTestRecord &record)
{
    record.hasResults = true;
    return false;
}

// The last row of the column that holds a value, masked or not; -1 when
// none does.
int lastRowWithValue(const Worksheet &sheet, int c)
{
    return sheet.lastFilledRow(0, -1, c, c, false);
}

// How many of rows 0 .. lastRow of the column hold a usable value.
int countUsableValues(const Worksheet &sheet, int c, int lastRow)
{
    const QVector<qint16> &status = sheet.column(c)->statusWords();
    // Limits the loop to the status words there are: with 10 words, a lastRow of 20 becomes 9. A
    // lastRow of -1 stays -1 and gives a count of 0.
    lastRow = std::min(lastRow, status.size() - 1);
    int n = 0;
    for (int r = 0; r <= lastRow; ++r)
        n += isUsableStatus(status.at(r));
    return n;
}

// The usable values of the column from row 0 to lastRow, in row order.
QVector<double> usableValues(const Worksheet &sheet, int c, int lastRow)
{
    QVector<double> values;
    // Counting first costs an extra pass but lets the vector reserve its room in one step.
    values.reserve(countUsableValues(sheet, c, lastRow));
    forEachUsableValue(*sheet.column(c), lastRow, [&values](double v) { values.append(v); });
    return values;
}

// The t tests' sums of those values, read without gathering them.
MomentSums usableValueSums(const Worksheet &sheet, int c, int lastRow)
{
    // The order is fixed: all values through addFirst(), then beginSecond(), then the same values
    // again through addSecond(). Both passes must therefore use the same column and lastRow.
    MomentSums sums;
    const AbstractDataColumn &column = *sheet.column(c);
    forEachUsableValue(column, lastRow, [&sums](double v) { sums.addFirst(v); });
    sums.beginSecond();
    forEachUsableValue(column, lastRow, [&sums](double v) { sums.addSecond(v); });
    return sums;
}

PairedMomentSums usablePairSums(const Worksheet &sheet, int c1, int c2, int lastRow)
{
    // The same two passes as in usableValueSums(), with a pair in place of each value.
    PairedMomentSums sums;
    const AbstractDataColumn &x = *sheet.column(c1);
    const AbstractDataColumn &y = *sheet.column(c2);
    forEachUsablePair(x, y, lastRow, [&sums](double a, double b) { sums.addFirst(a, b); });
    sums.beginSecond();
    forEachUsablePair(x, y, lastRow, [&sums](double a, double b) { sums.addSecond(a, b); });
    return sums;
}

// The difference either - both is the number of rows with just one usable value, which the callers
// store as discardedPoints.
struct RowCounts
{
    int either = 0; // rows where at least one column holds a usable value
    int both = 0;
};

RowCounts countUsableRows(const Worksheet &sheet, int c1, int c2, int lastRow)
{
    RowCounts counts;
    const qint16 *s1 = sheet.column(c1)->statusWords().constData();
    const qint16 *s2 = sheet.column(c2)->statusWords().constData();
    for (int r = 0; r <= lastRow; ++r) {
        const bool u1 = isUsableStatus(s1[r]);
        const bool u2 = isUsableStatus(s2[r]);
        // Each flag adds 0 or 1. Four rows with both, only the first, neither and both usable give
        // either 3 and both 2.
        counts.either += u1 || u2;
        counts.both += u1 && u2;
    }
    return counts;
}

bool labelsEqual(const QString &a, const QString &b)
{
    // The length test comes first, so labels of different lengths differ even where the comparison
    // would rate them equal.
    return a.size() == b.size()
        && compareTexts(a, b, textSyntaxChars()->localeAwareSorting, true, Qt::CaseSensitive) == 0;
}

// Splits the values of column valueColumn into the two groups named by the
// labels of column labelColumn, row by row. Answers false when a third
// label was met (its values are left out).
bool splitByLabels(const Worksheet &sheet, int labelColumn, int valueColumn, GroupTestRecord &record,
                   QVector<double> &group1, QVector<double> &group2)
{
    // The caller has put the column names here; with labels the groups are named after the labels
    // instead.
    record.group1Name.clear();
    record.group2Name.clear();
    const int lastRow = std::max(lastRowWithValue(sheet, labelColumn), lastRowWithValue(sheet, valueColumn));
    // True here only means that no third label was met. The groups stay empty, and the caller's
    // minimum check then reports the lack of data.
    if (lastRow < 0)
        return true;
    const RowCounts counts = countUsableRows(sheet, labelColumn, valueColumn, lastRow);
    if (counts.both < UnpairedMinimum)
        return true;
    record.discardedPoints = counts.either - counts.both;
    const AbstractDataColumn &labels = *sheet.column(labelColumn);
    const AbstractDataColumn &values = *sheet.column(valueColumn);
    bool haveFirst = false;
    bool haveSecond = false;
    bool onlyTwo = true;
    // Labels a, b, a, c with values 1, 2, 3, 4 give group 1 the values 1 and 3 and group 2 the
    // value 2; the 4 is dropped and the answer is false.
    for (int r = 0; r <= lastRow; ++r) {
        if (!labels.isValidValue(r) || !values.isValidValue(r))
            continue;
        const QString label = labels.text(r);
        // The first label only sets the name here; the comparison below then matches it and files
        // its value in group 1.
        if (!haveFirst) {
            record.group1Name = label;
            haveFirst = true;
        }
        if (labelsEqual(label, record.group1Name)) {
            group1.append(values.value(r));
        } else if (!haveSecond) {
            record.group2Name = label;
            haveSecond = true;
            group2.append(values.value(r));
        } else if (labelsEqual(label, record.group2Name)) {
            group2.append(values.value(r));
        } else {
            onlyTwo = false;
        }
    }
    return onlyTwo;
}

// The start of the two-column tests: false without the sheet or one of the
// columns, else true with both names set.
bool namesBothColumns(const Worksheet *sheet, GroupTestRecord &record)
{
    // Both columns are checked before either name is written, so a false answer leaves the record
    // untouched.
    if (!sheet || !sheet->isValidColumn(record.group1Column) || !sheet->isValidColumn(record.group2Column))
        return false;
    record.group1Name = sheet->columnName(record.group1Column);
    record.group2Name = sheet->columnName(record.group2Column);
    return true;
}

} // namespace

bool pairedGroupTest(const Worksheet *sheet, GroupTestRecord &record)
{
    if (!namesBothColumns(sheet, record))
        return true;
    const int c1 = record.group1Column;
    const int c2 = record.group2Column;
    if (sheet->isTextColumn(c1))
        return fail(record, Group1TextMessage);
    if (sheet->isTextColumn(c2))
        return fail(record, Group2TextMessage);
    // The larger of the two last rows, so that values below the end of the shorter column are
    // considered as discarded points.
    const int lastRow = std::max(lastRowWithValue(*sheet, c1), lastRowWithValue(*sheet, c2));
    if (lastRow < 0)
        return fail(record, dataMessage(record));
    const RowCounts counts = countUsableRows(*sheet, c1, c2, lastRow);
    if (counts.both < PairedMinimum)
        return fail(record, dataMessage(record));
    record.discardedPoints = counts.either - counts.both;

    quint16 err = 0;
    if (record.rankTest) {
        // Both arrays are filled in the same step, so x and y at one index come from the same row.
        QVector<double> x;
        QVector<double> y;
        x.reserve(counts.both);
        y.reserve(counts.both);
        forEachUsablePair(*sheet->column(c1), *sheet->column(c2), lastRow, [&x, &y](double a, double b) {
            x.append(a);
            y.append(b);
        });
        signedRankTest(x.constData(), y.constData(), x.size(), record, &err);
    } else {
        const PairedMomentSums sums = usablePairSums(*sheet, c1, c2, lastRow);
        pairedTTest(sums, record, &err);
        // The correlation reuses the sums of the t test and runs only if that succeeded. Its own
        // error fails the whole test.
        if (!err && record.correlation)
            correlationTest(sums, &record.r, &record.rProbability, &err);
    }
    if (err)
        return fail(record, dataMessage(record));
    return succeed(record);
}

bool singleGroupTest(const Worksheet *sheet, GroupTestRecord &record)
{
    const int c = record.group1Column;
    if (!sheet || !sheet->isValidColumn(c))
        return true;
    record.group1Name = sheet->columnName(c);
    if (sheet->isTextColumn(c))
        return fail(record, Group1TextMessage);
    const int lastRow = lastRowWithValue(*sheet, c);
    // An empty column has lastRow -1 and counts 0 values, so it ends here without a check of its
    // own.
    if (countUsableValues(*sheet, c, lastRow) < SingleGroupMinimum)
        return fail(record, dataMessage(record));

    quint16 err = 0;
    if (record.rankTest) {
        const QVector<double> values = usableValues(*sheet, c, lastRow);
        // The null second array marks the one-sample case, in which the values are tested against
        // testValue.
        signedRankTest(values.constData(), nullptr, values.size(), record, &err);
    } else {
        oneSampleTTest(usableValueSums(*sheet, c, lastRow), record, &err);
    }
    if (err)
        return fail(record, dataMessage(record));
    return succeed(record);
}

bool unpairedGroupTest(const Worksheet *sheet, GroupTestRecord &record)
{
    if (!namesBothColumns(sheet, record))
        return true;
    const int c1 = record.group1Column;
    const int c2 = record.group2Column;
    // Only group 2 must be numeric; text in group 1 is accepted as labels.
    if (sheet->isTextColumn(c2))
        return fail(record, Group2TextMessage);
    // Two numeric columns are read where they are; values split by labels
    // are gathered.
    const bool labelled = sheet->isTextColumn(c1);
    QVector<double> group1;
    QVector<double> group2;
    int lastRow1 = -1;
    int lastRow2 = -1;
    int n1 = 0;
    int n2 = 0;
    if (labelled) {
        // This check precedes the one for the minimum, so a third label is refused however many
        // values the first two groups have.
        if (!splitByLabels(*sheet, c1, c2, record, group1, group2))
            return fail(record, ThirdLabelMessage);
        n1 = group1.size();
        n2 = group2.size();
    } else {
        lastRow1 = lastRowWithValue(*sheet, c1);
        lastRow2 = lastRowWithValue(*sheet, c2);
        n1 = countUsableValues(*sheet, c1, lastRow1);
        n2 = countUsableValues(*sheet, c2, lastRow2);
    }
    // Each group must reach the minimum alone: 5 values and 1 value fail although there are 6 in
    // all.
    if (n1 < UnpairedMinimum || n2 < UnpairedMinimum)
        return fail(record, dataMessage(record));

    quint16 err = 0;
    if (record.rankTest) {
        // Tested after the group sizes, so too few values are reported before the unsuitable test
        // type.
        if (record.testType == TestType::UnequalVariance)
            return fail(record, UnequalVarianceRankMessage);
        // Labelled values were already gathered by splitByLabels(); numeric columns are copied
        // only now, when the rank test needs arrays.
        if (!labelled) {
            group1 = usableValues(*sheet, c1, lastRow1);
            group2 = usableValues(*sheet, c2, lastRow2);
        }
        rankSumTest(group1, group2, record, &err);
    } else {
        // Either source yields the same kind of sums, so the tests below need not know whether
        // labels were used.
        const MomentSums sums1 = labelled ? momentSums(group1.constData(), n1) : usableValueSums(*sheet, c1, lastRow1);
        const MomentSums sums2 = labelled ? momentSums(group2.constData(), n2) : usableValueSums(*sheet, c2, lastRow2);
        if (record.testType == TestType::UnequalVariance)
            unequalVarianceTTest(sums1, sums2, record, &err);
        else
            equalVarianceTTest(sums1, sums2, record, &err);
        // The F test is an addition to the t test and uses the same sums; an error in it discards
        // the t test's result as well.
        if (!err && record.fTest)
            fTestOfVariances(sums1, sums2, &record.f, &record.fProbability, &err);
    }
    if (err)
        return fail(record, dataMessage(record));
    return succeed(record);
}
