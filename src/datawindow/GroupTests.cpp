#include "datawindow/GroupTests.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/SortComparators.h"
#include "data/Worksheet.h"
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

constexpr int PairedMinimum = 2;
constexpr int SingleGroupMinimum = 3;
constexpr int UnpairedMinimum = 2;

constexpr qint16 UsableMask = AbstractDataColumn::HasValueBit | AbstractDataColumn::MaskedBit;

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

// The usable values of the column, in row order.
QVector<double> usableValues(const Worksheet &sheet, int c)
{
    QVector<double> values;
    const int lastRow = lastRowWithValue(sheet, c);
    if (lastRow >= 0)
        sheet.collectValidValues(values, 0, lastRow, c);
    return values;
}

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
        const bool u1 = (s1[r] & UsableMask) == AbstractDataColumn::HasValueBit;
        const bool u2 = (s2[r] & UsableMask) == AbstractDataColumn::HasValueBit;
        counts.either += u1 || u2;
        counts.both += u1 && u2;
    }
    return counts;
}

bool labelsEqual(const QString &a, const QString &b)
{
    return a.size() == b.size()
        && compareTexts(a, b, textSyntaxChars()->localeAwareSorting, true, Qt::CaseSensitive) == 0;
}

// Splits the values of column valueColumn into the two groups named by the
// labels of column labelColumn, row by row. Answers false when a third
// label was met (its values are left out).
bool splitByLabels(const Worksheet &sheet, int labelColumn, int valueColumn, GroupTestRecord &record,
                   QVector<double> &group1, QVector<double> &group2)
{
    record.group1Name.clear();
    record.group2Name.clear();
    const int lastRow = std::max(lastRowWithValue(sheet, labelColumn), lastRowWithValue(sheet, valueColumn));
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
    for (int r = 0; r <= lastRow; ++r) {
        if (!labels.isValidValue(r) || !values.isValidValue(r))
            continue;
        const QString label = labels.text(r);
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

} // namespace

bool pairedGroupTest(const Worksheet *sheet, GroupTestRecord &record)
{
    const int c1 = record.group1Column;
    const int c2 = record.group2Column;
    if (!sheet || !sheet->isValidColumn(c1) || !sheet->isValidColumn(c2))
        return true;
    record.group1Name = sheet->columnName(c1);
    record.group2Name = sheet->columnName(c2);
    if (sheet->isTextColumn(c1))
        return fail(record, Group1TextMessage);
    if (sheet->isTextColumn(c2))
        return fail(record, Group2TextMessage);
    const int lastRow = std::max(lastRowWithValue(*sheet, c1), lastRowWithValue(*sheet, c2));
    if (lastRow < 0)
        return fail(record, dataMessage(record));
    const RowCounts counts = countUsableRows(*sheet, c1, c2, lastRow);
    if (counts.both < PairedMinimum)
        return fail(record, dataMessage(record));
    QVector<double> x;
    QVector<double> y;
    x.reserve(counts.both);
    y.reserve(counts.both);
    sheet->collectValidPairs(x, y, 0, lastRow, c1, c2);
    record.discardedPoints = counts.either - counts.both;

    quint16 err = 0;
    if (record.rankTest) {
        signedRankTest(x.constData(), y.constData(), x.size(), record, &err);
    } else {
        pairedTTest(x.constData(), y.constData(), x.size(), record, &err);
        if (!err && record.correlation)
            correlationTest(x.constData(), y.constData(), x.size(), &record.r, &record.rProbability, &err);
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
    const QVector<double> values = usableValues(*sheet, c);
    if (values.size() < SingleGroupMinimum)
        return fail(record, dataMessage(record));

    quint16 err = 0;
    if (record.rankTest)
        signedRankTest(values.constData(), nullptr, values.size(), record, &err);
    else
        oneSampleTTest(values.constData(), values.size(), record, &err);
    if (err)
        return fail(record, dataMessage(record));
    return succeed(record);
}

bool unpairedGroupTest(const Worksheet *sheet, GroupTestRecord &record)
{
    const int c1 = record.group1Column;
    const int c2 = record.group2Column;
    if (!sheet || !sheet->isValidColumn(c1) || !sheet->isValidColumn(c2))
        return true;
    record.group1Name = sheet->columnName(c1);
    record.group2Name = sheet->columnName(c2);
    if (sheet->isTextColumn(c2))
        return fail(record, Group2TextMessage);
    QVector<double> group1;
    QVector<double> group2;
    if (sheet->isTextColumn(c1)) {
        if (!splitByLabels(*sheet, c1, c2, record, group1, group2))
            return fail(record, ThirdLabelMessage);
    } else {
        group1 = usableValues(*sheet, c1);
        group2 = usableValues(*sheet, c2);
    }
    if (group1.size() < UnpairedMinimum || group2.size() < UnpairedMinimum)
        return fail(record, dataMessage(record));

    quint16 err = 0;
    if (record.rankTest) {
        if (record.testType == TestType::UnequalVariance)
            return fail(record, UnequalVarianceRankMessage);
        rankSumTest(group1, group2, record, &err);
    } else {
        if (record.testType == TestType::UnequalVariance)
            unequalVarianceTTest(group1, group2, record, &err);
        else
            equalVarianceTTest(group1, group2, record, &err);
        if (!err && record.fTest)
            fTestOfVariances(group1, group2, &record.f, &record.fProbability, &err);
    }
    if (err)
        return fail(record, dataMessage(record));
    return succeed(record);
}
