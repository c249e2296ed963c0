/*
 * Checks that the two ways of ordering table rows, a comparator given to std::sort and a separate
 * fast sort, put rows in equivalent order. Columns are built in memory, keys are attached to them,
 * and sortBoth runs both sorts and hands back an order only when they agree. That order is then
 * compared with hand-traced row numbers, with cell values read from a JSON fixture, or with a
 * reference sort over generated data. The later tests cover sorts of small records whose values
 * tie within a relative tolerance or whose texts are equal, including the duplicate marks that
 * comparing leaves on the records. Ties shape many of the checks, since tied rows may come out of
 * the two sorts in different positions.
 */
#include "data/AbstractDataColumn.h"
#include "data/CategoryItem.h"
#include "data/GroupedValue.h"
#include "data/IndexedValue.h"
#include "data/SortComparators.h"
#include "data/SortKey.h"
#include "data/SortRowComparator.h"
#include "data/StringSortComparator.h"
#include "support/Fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A column of one type with cells given as (status word, value) pairs.
DataColumnPtr numericColumn(int type, const QVector<QPair<int, double>> &cells)
{
    DataColumnPtr c = createUntitledColumn(type, cells.size());
    for (int row = 0; row < cells.size(); ++row) {
        // The status word is set apart from the value, so a test can pair them freely: a NaN with
        // the value bit set, or a masked cell that still holds a number.
        c->setStatusWord(row, quint16(cells[row].first));
        c->setValueRaw(row, cells[row].second);
    }
    return c;
}

DataColumnPtr textColumn(const QStringList &texts, const QVector<int> &status)
{
    DataColumnPtr c = createUntitledColumn(1, texts.size());
    for (int row = 0; row < texts.size(); ++row) {
        // A status list shorter than the texts is allowed; rows past its end get 1, an ordinary
        // filled cell.
        c->setStatusWord(row, quint16(status.value(row, 1)));
        c->setText(row, texts[row]);
    }
    return c;
}

SortKey keyOn(const DataColumnPtr &column, bool ascending)
{
    SortKey key(false, ascending, 0, QString());
    // The key keeps raw pointers into the column, as sortKeyRecord checks, so the column has to
    // outlive the keys made from it.
    key.attach(*column);
    return key;
}

// Both ways of sorting must agree: the comparator driving std::sort, and
// the fast sort.
QVector<int> sortBoth(const QVector<SortKey> &keys, int rows, bool localeAware)
{
    // Starts from the row numbers 0, 1, 2 and so on; the sort moves these numbers, not the cells.
    QVector<int> byComparator(rows);
    std::iota(byComparator.begin(), byComparator.end(), 0);
    std::sort(byComparator.begin(), byComparator.end(),
              SortRowComparator(keys.constData(), keys.size(), localeAware));
    const QVector<int> fast = sortedRowOrder(keys.constData(), keys.size(), rows, localeAware);
    // equal rows may come in either order: compare what the keys show
    const SortRowComparator cmp(keys.constData(), keys.size(), localeAware);
    for (int i = 0; i < rows; ++i) {
        const int a = byComparator[i];
        const int b = fast[i];
        // Two rows are equivalent when neither is less than the other. Comparing row numbers
        // instead would fail on ties, because std::sort is not stable.
        if (cmp.lessThan(a, b) || cmp.lessThan(b, a)) {
            qWarning("position %d: comparator row %d, fast row %d", i, a, b);
            // An empty result makes the caller's own check of the size or the order fail, while
            // the warning names the first position that differs.
            return {};
        }
    }
    return fast;
}

// Turns an order of rows into the values met along it. Empty cells read as -999, a number the test
// data does not use, so their place shows in the result.
QVector<double> valuesInOrder(const DataColumnPtr &column, const QVector<int> &order)
{
    QVector<double> out;
    for (int row : order)
        out.append(column->hasValue(row) ? column->value(row) : -999);
    return out;
}

} // namespace

// Qt Test runs each private slot as one test; a slot ending in _data supplies the rows for the
// slot of the same name without that ending.
class SortKeysTest : public QObject
{
    Q_OBJECT
private slots:
    void sortKeyRecord();
    void emptyRowsLast();
    void secondKeyBreaksTies();
    void maskedAndNotANumber();
    void textKeys();
    void againstPythonSorted();
    void fastSortAgreesOnLargeTables_data();
    void fastSortAgreesOnLargeTables();
    void relativeTies();
    void relativeTiesChainedSort();
    void categoryTexts();
    void stringComparisons();
    void plainRecords();
    void doubleComparisonByIndex();
};

void SortKeysTest::sortKeyRecord()
{
    SortKey k;
    QVERIFY(k.noColumn && k.ascending);
    QCOMPARE(k.column, 0);
    QVERIFY(k.name.isEmpty() && !k.statusWords && !k.valuesData);

    // The arguments are the noColumn flag, the ascending flag, the column number and the name.
    SortKey named(false, false, 4, QStringLiteral("Weight"));
    QVERIFY(!named.noColumn && !named.ascending);
    // Clearing forgets the column and its name but keeps the direction, which is why the key is
    // still descending afterwards.
    named.clear();
    QVERIFY(named.noColumn && !named.ascending);
    QCOMPARE(named.column, 0);
    QVERIFY(named.name.isEmpty());

    const SortKey descending(false);
    QVERIFY(descending.noColumn && !descending.ascending);

    // Attaching takes the type from the column and points at the column's own arrays instead of
    // copying them. The name given before the call stays.
    DataColumnPtr c = numericColumn(4, {{1, 7}, {1, 8}});
    SortKey attached(false, true, 2, QStringLiteral("n"));
    attached.attach(*c);
    QCOMPARE(attached.type, 4);
    QCOMPARE(attached.statusWords, c->statusWords().constData());
    QCOMPARE(attached.valuesData, c->constData());
    SortKey copy = attached;
    // Assigning a key to itself must leave its pointers and name intact.
    copy = copy;
    QCOMPARE(copy.valuesData, attached.valuesData);
    QCOMPARE(copy.name, QStringLiteral("n"));
}

void SortKeysTest::emptyRowsLast()
{
    DataColumnPtr x = numericColumn(3, {{1, 3}, {0, 0}, {1, 1}, {0, 0}, {1, 2}});
    QVector<SortKey> keys{keyOn(x, true)};
    QCOMPARE(valuesInOrder(x, sortBoth(keys, 5, false)), (QVector<double>{1, 2, 3, -999, -999}));
    // Turning the direction round reverses only the filled cells: 1, 2, 3 becomes 3, 2, 1, and the
    // two empty rows remain at the end.
    keys[0].setAscending(false);
    QCOMPARE(valuesInOrder(x, sortBoth(keys, 5, false)), (QVector<double>{3, 2, 1, -999, -999}));
}

void SortKeysTest::secondKeyBreaksTies()
{
    // rows 0..5: first key 2, 1, 2, empty, 1, empty; second key 10 .. 60
    DataColumnPtr a = numericColumn(0, {{1, 2}, {1, 1}, {1, 2}, {0, 0}, {1, 1}, {0, 0}});
    DataColumnPtr b = numericColumn(4, {{1, 10}, {1, 20}, {1, 30}, {1, 40}, {1, 50}, {1, 60}});
    QVector<SortKey> keys{keyOn(a, true), keyOn(b, false)};
    // The first key groups the rows as 1 (rows 1, 4), 2 (rows 0, 2) and empty (rows 3, 5). Within
    // each group the second key runs downwards: 50 before 20, 30 before 10, 60 before 40. Rows
    // with an empty first key thus tie with each other and are still ordered by the next key.
    QCOMPARE(sortBoth(keys, 6, false), (QVector<int>{4, 1, 2, 0, 5, 3}));
}

void SortKeysTest::maskedAndNotANumber()
{
    // a masked value (status 3) sorts by its value; a NaN stored with its
    // value bit set sorts as no value, in both directions
    DataColumnPtr x = numericColumn(3, {{1, 5}, {3, 1}, {1, kNaN}, {1, 3}, {7, 4}});
    QVector<SortKey> keys{keyOn(x, true)};
    // By value the rows are 1 (row 1), 3 (row 3), 4 (row 4) and 5 (row 0), then the NaN of row 2.
    // Status 7 counts as a value just as 1 and 3 do.
    QCOMPARE(sortBoth(keys, 5, false), (QVector<int>{1, 3, 4, 0, 2}));
    keys[0].setAscending(false);
    QCOMPARE(sortBoth(keys, 5, false), (QVector<int>{0, 4, 3, 1, 2}));

    // The same rule in a column of type 0, descending: 2, then -1, then the NaN, although its row
    // comes first in the table.
    DataColumnPtr f = numericColumn(0, {{1, kNaN}, {1, 2}, {1, -1}});
    const QVector<SortKey> floatKeys{keyOn(f, false)};
    QCOMPARE(sortBoth(floatKeys, 3, false), (QVector<int>{1, 2, 0}));
}

void SortKeysTest::textKeys()
{
    DataColumnPtr t = textColumn({QStringLiteral("apple"), QStringLiteral("Zebra"), QString(),
                                  QStringLiteral("mango"), QStringLiteral("Zebra")},
                                 {1, 1, 0, 1, 1});
    QVector<SortKey> keys{keyOn(t, true)};
    // case-sensitive: Zebra (either of the two) before apple
    QVector<int> caseSensitive = sortBoth(keys, 5, false);
    // This comparison also guards the next step: after a disagreement in sortBoth the list is
    // empty, the test ends here, and the partial sort below does not run past its end.
    QCOMPARE(caseSensitive.mid(2), (QVector<int>{0, 3, 2}));
    // Rows 1 and 4 hold the same text and may come in either order, so they are put in row order
    // before the check.
    std::sort(caseSensitive.begin(), caseSensitive.begin() + 2);
    QCOMPARE(caseSensitive.mid(0, 2), (QVector<int>{1, 4}));

    // locale-aware: the order of QString::localeAwareCompare, empty last
    const QVector<int> locale = sortBoth(keys, 5, true);
    QCOMPARE(locale.size(), 5);
    QCOMPARE(locale.last(), 2);
    // Stops one pair early, because the last position holds the empty row, whose text takes no
    // part in the locale order.
    for (int i = 0; i + 2 < locale.size(); ++i)
        QVERIFY(QString::localeAwareCompare(t->text(locale[i]), t->text(locale[i + 1])) <= 0);

    keys[0].setAscending(false);
    const QVector<int> down = sortBoth(keys, 5, false);
    // Descending gives mango, apple, then the two Zebras; the empty row still closes the list.
    QCOMPARE(down.mid(0, 2), (QVector<int>{3, 0}));
    QCOMPARE(down.last(), 2);
}

// The fixture holds the columns as status and value lists, and for each sort its keys and the
// cells expected at each position. Expecting cells instead of row numbers keeps the check
// independent of how ties fall.
void SortKeysTest::againstPythonSorted()
{
    const QJsonObject doc = QJsonDocument::fromJson(fixtureBytes("data", "sort_rows.json")).object();
    const int rows = doc.value("rows").toInt();
    QVector<DataColumnPtr> columns;
    for (const QJsonValue &cv : doc.value("columns").toArray()) {
        const QJsonObject c = cv.toObject();
        const int type = c.value("type").toInt();
        const QJsonArray status = c.value("status").toArray();
        const QJsonArray values = c.value("values").toArray();
        DataColumnPtr column = createUntitledColumn(type, rows);
        for (int r = 0; r < rows; ++r) {
            column->setStatusWord(r, quint16(status.at(r).toInt()));
            // Numbers are stored as strings in the fixture, since JSON has no notation for NaN or
            // infinity; strtod reads those words as well as ordinary numbers.
            if (type == 1)
                column->setText(r, values.at(r).toString());
            else
                column->setValueRaw(r, std::strtod(values.at(r).toString().toLatin1().constData(), nullptr));
        }
        columns.append(column);
    }

    for (const QJsonValue &sv : doc.value("sorts").toArray()) {
        const QJsonObject s = sv.toObject();
        QVector<SortKey> keys;
        QVector<DataColumnPtr> keyColumns;
        for (const QJsonValue &kv : s.value("keys").toArray()) {
            const DataColumnPtr &c = columns.at(kv.toObject().value("column").toInt());
            keys.append(keyOn(c, kv.toObject().value("ascending").toBool()));
            // Kept beside the keys, so that the cells at each position can be read back from the
            // column the key sorted by.
            keyColumns.append(c);
        }
        const QVector<int> order = sortBoth(keys, rows, false);
        QCOMPARE(order.size(), rows);
        const QJsonArray cells = s.value("cells").toArray();
        for (int i = 0; i < rows; ++i) {
            const QJsonArray expected = cells.at(i).toArray();
            for (int k = 0; k < keys.size(); ++k) {
                const DataColumnPtr &c = keyColumns[k];
                const int row = order[i];
                const QJsonValue e = expected.at(k);
                const bool numeric = c->type() != 1;
                // Empty cells and NaN both count as missing, matching the way they sort; the
                // fixture writes either as null.
                const bool missing = !c->hasValue(row) || (numeric && std::isnan(c->value(row)));
                QVERIFY2(missing == e.isNull(), qPrintable(QStringLiteral("sort %1 position %2 key %3")
                                                              .arg(s.value("keys").toArray().size())
                                                              .arg(i)
                                                              .arg(k)));
                if (missing)
                    continue;
                if (!numeric) {
                    QCOMPARE(c->text(row), e.toString());
                } else if (e.isString()) {
                    // A string in a numeric column stands for an infinity, positive for "inf" and
                    // negative otherwise.
                    QCOMPARE(c->value(row), e.toString() == QLatin1String("inf")
                                                ? std::numeric_limits<double>::infinity()
                                                : -std::numeric_limits<double>::infinity());
                } else {
                    // Compared with == because QCOMPARE on doubles accepts small differences, and
                    // a neighbouring value would then pass for the right one.
                    QVERIFY(c->value(row) == e.toDouble());
                }
            }
        }
    }
}

void SortKeysTest::fastSortAgreesOnLargeTables_data()
{
    QTest::addColumn<bool>("localeAware");
    QTest::newRow("case-sensitive") << false;
    QTest::newRow("locale-aware") << true;
}

void SortKeysTest::fastSortAgreesOnLargeTables()
{
    QFETCH(bool, localeAware);
    const int rows = 20000;
    // The fixed seed gives the same table on each run, so a failure can be repeated.
    QRandomGenerator rng(99);
    DataColumnPtr text = createUntitledColumn(1, rows);
    DataColumnPtr dbl = createUntitledColumn(3, rows);
    DataColumnPtr lng = createUntitledColumn(4, rows);
    // Words differing only in case, an empty one and one with non-ASCII letters give the two
    // comparison modes something to disagree about. With 50 number endings there are 400 texts for
    // 20000 rows, about 50 rows each, so later keys are often needed.
    static const char *const words[] = {"alpha", "Alpha", "beta", "Gamma", "gamma", "delta", "", "\xc3\xa9t\xc3\xa9"};
    for (int r = 0; r < rows; ++r) {
        text->setStatusWord(r, rng.bounded(10) ? 1 : 0);
        text->setText(r, QString::fromUtf8(words[rng.bounded(8)]) + QString::number(rng.bounded(50)));
        dbl->setStatusWord(r, rng.bounded(10) ? 1 : 0);
        // One value in twenty is a NaN whatever its status says. The others are quarters from 0 to
        // 24.75, which a double holds exactly.
        dbl->setValueRaw(r, rng.bounded(20) ? double(rng.bounded(100)) / 4 : kNaN);
        // This column has no empty cells; about one in ten is masked instead, and masked cells
        // take part by value.
        lng->setStatusWord(r, rng.bounded(10) ? 1 : 3);
        lng->setValueRaw(r, double(rng.bounded(1000)) - 500);
    }
    const QVector<SortKey> keys{keyOn(text, true), keyOn(dbl, false), keyOn(lng, true)};
    // The size is enough to check, as sortBoth returns an empty list when the two orders differ.
    QCOMPARE(sortBoth(keys, rows, localeAware).size(), rows);
    // a subset of rows sorts among itself, four keys take the general path
    const QVector<SortKey> four{keyOn(dbl, true), keyOn(text, false), keyOn(lng, false), keyOn(dbl, false)};
    // Every third row only, so the sort must work on the indices it is given and not assume a full
    // run from 0.
    QVector<int> subset;
    for (int r = 0; r < rows; r += 3)
        subset.append(r);
    QVector<int> reference = subset;
    std::sort(reference.begin(), reference.end(), SortRowComparator(four.constData(), 4, localeAware));
    sortRowIndices(subset, four.constData(), 4, localeAware);
    const SortRowComparator cmp(four.constData(), 4, localeAware);
    // Rows tied on the keys may be swapped between the two results, so each position is tested for
    // equivalence, not for the same row.
    for (int i = 0; i < subset.size(); ++i)
        QVERIFY(!cmp.lessThan(subset[i], reference[i]) && !cmp.lessThan(reference[i], subset[i]));
    QVERIFY(std::is_sorted(subset.begin(), subset.end(), cmp));
}

void SortKeysTest::relativeTies()
{
    // The value of b is larger by 1e-13, which is within the tolerance, so index 1 goes before
    // index 3. A difference of 1e-11, as in c below, is beyond it and the value decides, even
    // against the index.
    IndexedValue a(3, 1.0);
    IndexedValue b(1, 1.0 + 1e-13);
    QVERIFY(compareIndexedValues(b, a)); // tied: smaller index first
    QVERIFY(!compareIndexedValues(a, b));
    IndexedValue c(1, 1.0 + 1e-11);
    QVERIFY(compareIndexedValues(a, c)); // ordered by value
    QVERIFY(!compareIndexedValues(c, a));
    QVERIFY(!compareIndexedValues(a, a));
    // The tolerance scales with the values, so nothing next to zero is tied to it, not even
    // 1e-300.
    QVERIFY(relativelyTied(0, 0));
    QVERIFY(!relativelyTied(0, 1e-300));

    CategoryItem x(5, 2.0);
    CategoryItem y(2, 2.0);
    // Comparing has a side effect: of two tied items the one with the smaller index, here y, is
    // marked as a duplicate, whichever side it is passed on.
    QVERIFY(!compareCategoryValues(x, y));
    QCOMPARE(y.duplicate, 1);
    QCOMPARE(x.duplicate, 0);

    QVector<CategoryItem> items{CategoryItem(0, 3.0), CategoryItem(1, 1.0), CategoryItem(2, 3.0 * (1 + 1e-14)),
                                CategoryItem(3, 2.0), CategoryItem(4, 1.0)};
    sortCategoryValues(items);
    QVector<int> indices;
    QVector<int> marks;
    for (const CategoryItem &i : items) {
        indices.append(i.index);
        marks.append(i.duplicate);
    }
    // The ones (rows 1, 4) come first, then 2 (row 3), then the two threes, which differ by a
    // factor of 1e-14 and so go by index. A mark of 1 means that a tied item follows; the last of
    // each tie keeps 0.
    QCOMPARE(indices, (QVector<int>{1, 4, 3, 0, 2}));
    QCOMPARE(marks, (QVector<int>{1, 0, 0, 1, 0}));
}

// A chain of values each tied to its neighbours but not to values further
// on: the comparator is no ordering there, the sort must still be sound.
void SortKeysTest::relativeTiesChainedSort()
{
    // There are 2500 distinct values in steps of 0.6e-12, each held by two items 2500 indices
    // apart. From end to end they span about 1.5e-9, far beyond a tie.
    QVector<IndexedValue> values;
    for (int i = 0; i < 5000; ++i)
        values.append(IndexedValue(i, 1.0 + (i % 2500) * 0.6e-12));
    std::shuffle(values.begin(), values.end(), std::mt19937(7));
    sortIndexedValues(values);
    QCOMPARE(values.size(), 5000);
    // Cut the result wherever everything before is below everything after;
    // each block must be one tie (its extremes tied) in index order.
    const int n = values.size();
    // With the largest value up to each position and the smallest value from each position on, one
    // comparison tells whether the list can be cut there.
    QVector<double> prefixMax(n);
    QVector<double> suffixMin(n);
    for (int i = 0; i < n; ++i)
        prefixMax[i] = i ? std::max(prefixMax[i - 1], values[i].value) : values[i].value;
    for (int i = n - 1; i >= 0; --i)
        suffixMin[i] = i < n - 1 ? std::min(suffixMin[i + 1], values[i].value) : values[i].value;
    int start = 0;
    int blocks = 0;
    for (int i = 0; i < n; ++i) {
        // Some value up to here is not below some later one, so the block goes on; the last
        // position always closes a block.
        if (i + 1 < n && !(prefixMax[i] < suffixMin[i + 1]))
            continue;
        double lo = values[start].value;
        double hi = lo;
        for (int k = start; k <= i; ++k) {
            lo = std::min(lo, values[k].value);
            hi = std::max(hi, values[k].value);
            if (k > start)
                QVERIFY(values[k - 1].index < values[k].index);
        }
        QVERIFY(relativelyTied(lo, hi));
        ++blocks;
        start = i + 1;
    }
    // The whole span is too wide to be one tie, so a sound result must fall into several blocks.
    QVERIFY(blocks > 1);
    // every item is still there
    QVector<int> seen;
    // A sort driven by an inconsistent comparison could lose or repeat items. The sorted indices
    // must therefore read 0, 1, 2 and so on without a gap.
    for (const IndexedValue &v : values)
        seen.append(v.index);
    std::sort(seen.begin(), seen.end());
    for (int i = 0; i < seen.size(); ++i)
        QCOMPARE(seen[i], i);

    // values that are not numbers go last, by index
    QVector<IndexedValue> withNaN{IndexedValue(0, kNaN), IndexedValue(1, 2), IndexedValue(2, kNaN), IndexedValue(3, 1)};
    sortIndexedValues(withNaN);
    QCOMPARE(withNaN[0].index, 3);
    QCOMPARE(withNaN[1].index, 1);
    QCOMPARE(withNaN[2].index, 0);
    QCOMPARE(withNaN[3].index, 2);
}

void SortKeysTest::categoryTexts()
{
    // The first argument turns on the rule that shorter texts go first, the second makes the
    // comparison case-sensitive. B9 then precedes B10, while a plain text comparison would put B10
    // first because 1 is below 9.
    const StringSortComparator lengthFirst(1, true);
    CategoryItem b9(0, QStringLiteral("B9"));
    CategoryItem b10(1, QStringLiteral("B10"));
    QVERIFY(lengthFirst.lessThan(b9, b10));
    QVERIFY(!lengthFirst.lessThan(b10, b9));

    CategoryItem early(2, QStringLiteral("same"));
    CategoryItem late(5, QStringLiteral("same"));
    // Equal texts fall back to the index, and the earlier item gets the mark, as with tied values.
    QVERIFY(!lengthFirst.lessThan(late, early));
    QCOMPARE(early.duplicate, 1);
    QCOMPARE(late.duplicate, 0);
    // An item must not be less than itself, or the comparison would be no strict ordering.
    QVERIFY(!lengthFirst.lessThan(early, early));

    QVector<CategoryItem> items{CategoryItem(0, QStringLiteral("B10")), CategoryItem(1, QStringLiteral("x")),
                                CategoryItem(2, QStringLiteral("B9")), CategoryItem(3, QStringLiteral("x")),
                                CategoryItem(4, QStringLiteral("x")), CategoryItem(5, QStringLiteral("B9"))};
    sortCategoryTexts(items, lengthFirst);
    QStringList texts;
    QVector<int> indices;
    QVector<int> marks;
    for (const CategoryItem &i : items) {
        texts.append(i.text);
        indices.append(i.index);
        marks.append(i.duplicate);
    }
    QCOMPARE(texts, (QStringList{"x", "x", "x", "B9", "B9", "B10"}));
    QCOMPARE(indices, (QVector<int>{1, 3, 4, 2, 5, 0}));
    // The three x items read 1, 1, 0, the two B9 items 1, 0, and the single B10 stays 0: each item
    // with an equal one after it is marked.
    QCOMPARE(marks, (QVector<int>{1, 1, 0, 1, 0, 0}));

    // case-insensitive without the length rule
    const StringSortComparator names(0, false);
    QVERIFY(names.lessThan(QStringLiteral("apple"), QStringLiteral("Banana")));
    QVERIFY(!names.lessThan(QStringLiteral("APPLE"), QStringLiteral("apple")));
}

void SortKeysTest::stringComparisons()
{
    // With the length rule on, the shorter text wins although z is after a; with it off, the
    // result is that of QString::compare.
    QCOMPARE(compareStrings(QStringLiteral("zz"), QStringLiteral("aaa"), true, Qt::CaseSensitive), -1);
    QCOMPARE(compareStrings(QStringLiteral("aaa"), QStringLiteral("zz"), true, Qt::CaseSensitive), 1);
    QCOMPARE(compareStrings(QStringLiteral("zz"), QStringLiteral("aaa"), false, Qt::CaseSensitive),
             QString::compare(QStringLiteral("zz"), QStringLiteral("aaa")));
    QVERIFY(compareStrings(QStringLiteral("Zebra"), QStringLiteral("apple"), false, Qt::CaseSensitive) < 0);
    QVERIFY(compareStrings(QStringLiteral("Zebra"), QStringLiteral("apple"), false, Qt::CaseInsensitive) > 0);
    QCOMPARE(compareStringsLocale(QStringLiteral("zz"), QStringLiteral("aaa"), true), -1);
    QCOMPARE(compareStringsLocale(QStringLiteral("b"), QStringLiteral("a"), false),
             QString::localeAwareCompare(QStringLiteral("b"), QStringLiteral("a")));
    const QStringList list{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a")};
    QCOMPARE(compareStringsAt(list, 1, 2, false, false, Qt::CaseInsensitive), 0);
    QVERIFY(compareStringsAt(list, 1, 2, false, false, Qt::CaseSensitive) < 0);
    // The third argument selects the locale comparison, which then decides in spite of the case
    // setting passed along.
    QCOMPARE(compareTexts(list[0], list[2], true, false, Qt::CaseSensitive),
             QString::localeAwareCompare(list[0], list[2]));
}

void SortKeysTest::plainRecords()
{
    IndexedValue v;
    QCOMPARE(v.index, 0);
    QCOMPARE(v.value, 0.0);
    v.set(4, 2.5);
    // Only the values count: index 9 with 1.0 is less than index 4 with 2.5.
    QVERIFY(lessByValue(IndexedValue(9, 1.0), v));
    GroupedValue g;
    g.set(1, 7, 3.5);
    GroupedValue h;
    h.set(2, 0, 1.0);
    // The last argument of set is the value, so h with 1.0 is less than g with 3.5 until g is
    // given 0.5.
    QVERIFY(lessByValue(h, g));
    g.setValue(0.5);
    QVERIFY(lessByValue(g, h));
    QVERIFY(lessDouble(1, 2) && !lessDouble(2, 1));
}

// Three-way, by index; a value that is not a number equals everything.
void SortKeysTest::doubleComparisonByIndex()
{
    const double v[] = {1.0, 2.0, 1.0, kNaN, -0.0, 0.0, -std::numeric_limits<double>::infinity()};
    QCOMPARE(compareDoublesAt(v, 0, 1), -1);
    QCOMPARE(compareDoublesAt(v, 1, 0), 1);
    QCOMPARE(compareDoublesAt(v, 0, 2), 0);
    // Since NaN equals both 1.0 and 2.0 while those two differ, this comparison gives no
    // consistent sort order for data containing NaN.
    QCOMPARE(compareDoublesAt(v, 3, 0), 0);
    QCOMPARE(compareDoublesAt(v, 1, 3), 0);
    // Negative and positive zero compare as equal.
    QCOMPARE(compareDoublesAt(v, 4, 5), 0);
    QCOMPARE(compareDoublesAt(v, 6, 4), -1);
}

// The sorts need no display, so the test runs without a GUI application. The moc output is
// included below because the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(SortKeysTest)
#include "tst_SortKeys.moc"
