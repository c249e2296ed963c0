/*
 * Turns worksheet columns into the cells of the engine and starts the test that fits its design.
 * anovaByColumns takes each column as one group, while anovaByFactors derives the groups from the
 * values of one or two factor columns: it picks the usable rows, sorts them by factor, numbers the
 * levels, counts the points of each cell, and only then allocates and fills the values. Both
 * return true when the run was stopped before a test and otherwise pass on the answer of runTest,
 * so the caller has to look at hasResults too.
 */
#include "datawindow/AnovaGathering.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/NumberFormatting.h"
#include "data/SortComparators.h"
#include "data/SortKey.h"
#include "data/SortRowComparator.h"
#include "data/Worksheet.h"
#include "data/ColumnValueReader.h"
#include "stats/AnovaEngine.h"
#include "stats/AnovaRankTests.h"
#include "stats/AnovaTests.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// ErrorStrings numbers.
constexpr int MemoryMessage = 4;
constexpr int TextDependentMessage = 45;
constexpr int EmptyColumnMessage = 46;
constexpr int UnequalRepeatedMessage = 47;
constexpr int NotEnoughDataMessage = 48;
constexpr int FactorALevelsMessage = 49;
constexpr int FactorBLevelsMessage = 50;
constexpr int EmptyCellMessage = 51;
constexpr int UnequalCellsMessage = 52;
constexpr int OnePointPerCellMessage = 53;
constexpr int UnequalGroupsMessage = 58;

// MiscStrings numbers: the default names of the factors.
constexpr int FactorANameText = 388;
constexpr int FactorBNameText = 389;
// And the pieces of a post-test label.
constexpr int BlankText = 34;
constexpr int VersusText = 390;

// Returns true, the answer for a stopped run, so that callers can show the message and leave in
// one statement.
bool stop(AnovaEngine &e, int message)
{
    showMessage(message);
    e.hasResults = false;
    return true;
}

// Like stop, but with a beep instead of a text, for a number of columns or a design that the
// caller cannot work with.
bool refuse(AnovaEngine &e)
{
    appBeep();
    e.hasResults = false;
    return true;
}

// An empty list passes, so the callers check the number of columns themselves.
bool allValid(const Worksheet &sheet, const QVector<int> &columns)
{
    return std::all_of(columns.begin(), columns.end(), [&sheet](int c) { return sheet.isValidColumn(c); });
}

// Adds each test result as 0 or 1. The status words are read directly, one for each row of the
// column.
int countUsable(const AbstractDataColumn &column)
{
    const qint16 *status = column.statusWords().constData();
    const int rows = column.rowCount();
    int n = 0;
    for (int r = 0; r < rows; ++r)
        n += isUsableStatus(status[r]);
    return n;
}

// The test of the design; false, as the tests answer.
bool runTest(AnovaEngine &e)
{
    switch (e.design) {
    case AnovaDesign::OneWay:
    case AnovaDesign::OneWayRepeated:
        return oneWayAnova(e);
    case AnovaDesign::KruskalWallis:
        return kruskalWallis(e);
    case AnovaDesign::Friedman:
        return friedmanTest(e);
    case AnovaDesign::TwoWay:
    case AnovaDesign::TwoWayRepeatedB:
        // Two-way designs run without a post test. doCalculate notices the changed value and sets
        // the combo back to its first entry.
        e.postTest = 0;
        return twoWayAnova(e);
    case AnovaDesign::None:
        break;
    }
    return false;
}

// One factor column as the level walk compares and names its cells.
class FactorColumn
{
public:
    // Keeps a reference to the column and a raw pointer to its data, so a reader is valid only
    // while the column exists and its data stays where it is.
    FactorColumn(const Worksheet &sheet, int c, bool localeAware)
        : m_column(*sheet.column(c))
        , m_format(sheet.columnNumberFormat(c))
        , m_type(m_column.type())
        , m_data(m_column.constData())
        , m_localeAware(localeAware)
    {
    }

    // 0 when rows i and j hold the same level.
    int compare(int i, int j) const
    {
        switch (m_type) {
        case AbstractDataColumn::TextType: {
            const QString *texts = static_cast<const QString *>(m_data);
            // Identical texts are settled here without the costlier comparison. Otherwise the
            // comparison uses the same locale setting as the row sort, so that texts the sort
            // treats as equal also count as one level.
            if (texts[i] == texts[j])
                return 0;
            return compareTexts(texts[i], texts[j], m_localeAware, false, Qt::CaseSensitive);
        }
        case AbstractDataColumn::FloatType: {
            const float *v = static_cast<const float *>(m_data);
            // Two less-than tests instead of a subtraction. A NaN would come out equal to
            // everything, so rows holding one must be kept out through holdsLevel.
            return v[i] < v[j] ? -1 : (v[j] < v[i] ? 1 : 0);
        }
        case AbstractDataColumn::LongType: {
            const qint32 *v = static_cast<const qint32 *>(m_data);
            return v[i] < v[j] ? -1 : (v[j] < v[i] ? 1 : 0);
        }
        // Covers the double and time types, whose cells are both read as doubles.
        default:
            return compareDoublesAt(static_cast<const double *>(m_data), i, j);
        }
    }

    // Whether row i holds a level: a value that is not a number has none,
    // as the row sort takes it (it would otherwise join its neighbour).
    bool holdsLevel(int i) const
    {
        switch (m_type) {
        case AbstractDataColumn::FloatType:
            return !std::isnan(static_cast<const float *>(m_data)[i]);
        case AbstractDataColumn::TimeType:
        case AbstractDataColumn::DoubleType:
            return !std::isnan(static_cast<const double *>(m_data)[i]);
        // Texts and integers have no NaN, so each of their usable cells holds a level.
        default:
            return true;
        }
    }

    // The level's name: the text, or the value as the column shows it.
    QString name(int row) const
    {
        if (m_type == AbstractDataColumn::TextType)
            return m_column.text(row);
        return formatColumnValue(m_column.value(row), m_format, m_type);
    }

private:
    // Members are initialised in the order of declaration, and the type and data pointer are read
    // from m_column, so it has to come before them.
    const AbstractDataColumn &m_column;
    NumberFormat m_format;
    int m_type;
    const void *m_data;
    bool m_localeAware;
};

// The levels of the used rows once sorted: A and B level of each, and the
// first row of every B level of the first A level.
struct LevelWalk
{
    // Both level vectors run parallel to the sorted rows and count from 0, while levelsA and
    // levelsB are totals.
    std::vector<qint32> levelA;
    std::vector<qint32> levelB;
    std::vector<int> firstRowsOfB; // two factor columns only
    int levelsA = 0;
    int levelsB = 0;               // of the first A level
    bool mismatch = false;         // some A level holds other B values
};

// Compares only neighbours, so the rows must already be sorted by the first factor and then by the
// second. Rows with the levels (1,x), (1,y), (2,x), (2,y) get A levels 0, 0, 1, 1 and B levels 0,
// 1, 0, 1, with two levels of each. Without the last row, the second A level closes with one B
// level instead of two and mismatch is set. If f2 is null, each A level has the single B level 0.
LevelWalk walkLevels(const QVector<int> &rows, const FactorColumn &f1, const FactorColumn *f2)
{
    LevelWalk w;
    const int n = rows.size();
    w.levelA.resize(size_t(n));
    w.levelB.resize(size_t(n));
    int bInA = 0;
    // The first A level sets the expected number of B levels, and every later one is checked
    // against it.
    auto closeLevelA = [&w, &bInA]() {
        if (w.levelsA == 1)
            w.levelsB = bInA;
        else if (bInA != w.levelsB)
            w.mismatch = true;
    };
    for (int i = 0; i < n; ++i) {
        const int row = rows[i];
        bool newB = false;
        // The test for i == 0 comes first, so the row before the first one is never read.
        if (i == 0 || f1.compare(rows[i - 1], row) != 0) {
            if (i > 0)
                closeLevelA();
            ++w.levelsA;
            bInA = 1;
            newB = true;
        } else if (f2 && f2->compare(rows[i - 1], row) != 0) {
            ++bInA;
            newB = true;
        }
        // B levels are matched by value with those of the first A level.
        if (f2 && newB) {
            // The size is tested before the lookup: with two B levels known, a third one in a
            // later A level is a mismatch at once and no third entry is read.
            if (w.levelsA == 1)
                w.firstRowsOfB.push_back(row);
            else if (size_t(bInA) > w.firstRowsOfB.size() || f2->compare(w.firstRowsOfB[size_t(bInA - 1)], row) != 0)
                w.mismatch = true;
        }
        w.levelA[size_t(i)] = w.levelsA - 1;
        w.levelB[size_t(i)] = bInA - 1;
    }
    // The loop closes a level only when the next one begins, so the last level is closed here.
    if (n > 0)
        closeLevelA();
    return w;
}

// Puts the rows of each cell back in row order, so that point m of a cell
// is the m-th row that holds it (the subjects of repeated measures), and
// the sort's order of equal keys does not show.
void orderRowsInCells(QVector<int> &rows, const LevelWalk &w)
{
    // The rows of a cell are neighbours after the sort, so each run of equal level pairs is sorted
    // by itself: 7, 2, 5 becomes 2, 5, 7. Rows never leave their run, which keeps levelA and
    // levelB correct without touching them.
    const int n = rows.size();
    for (int start = 0; start < n;) {
        int end = start + 1;
        while (end < n && w.levelA[size_t(end)] == w.levelA[size_t(start)]
               && w.levelB[size_t(end)] == w.levelB[size_t(start)])
            ++end;
        std::sort(rows.begin() + start, rows.begin() + end);
        start = end;
    }
}

// " vs " in the program's texts, between the names of a post-test row.
void setComparisonJoin(AnovaEngine &e)
{
    const QString blank = appText(BlankText);
    e.comparisonJoin = blank + appText(VersusText) + blank;
}

} // namespace

// Counts the usable values of each column before anything is stored, because the largest count
// decides how much room the engine needs.
bool anovaByColumns(AnovaEngine &e, const QVector<int> &columns)
{
    // Leaves silently with the answer for a stopped run; there is no message for a missing sheet
    // or column.
    if (!e.sheet || !allValid(*e.sheet, columns))
        return true;
    const Worksheet &sheet = *e.sheet;
    setComparisonJoin(e);
    if (columns.size() < 2)
        return refuse(e);
    e.factorCount = 1;
    // Each column is one level of factor A with a single level of B, so the values of column a go
    // into cell (a, 0).
    e.levelsA = columns.size();
    e.levelsB = 1;
    e.factorAName = e.repeatedMeasures && !e.repeatedFactorName.isEmpty() ? e.repeatedFactorName
                                                                          : appText(FactorANameText);
    QVector<int> counts;
    counts.reserve(columns.size());
    for (int c : columns) {
        if (sheet.isTextColumn(c))
            return stop(e, TextDependentMessage);
        const int n = countUsable(*sheet.column(c));
        if (n == 0)
            return stop(e, EmptyColumnMessage);
        counts.append(n);
    }
    for (int c : columns)
        e.levelNamesA.append(sheet.columnName(c));

    // The longest column sets the room for every cell: counts of 5, 3 and 4 give a cell size of 5,
    // and cellCounts tells how many points of each cell are filled. At least two columns have been
    // counted by now, so there is a largest element.
    e.cellSize = *std::max_element(counts.begin(), counts.end());
    if (!e.allocateCounts() || !e.allocateValues())
        return stop(e, MemoryMessage);
    for (int a = 0; a < e.levelsA; ++a) {
        // Counts values, not rows, so gaps close up: values in rows 0, 2 and 3 become points 0, 1
        // and 2.
        int r = 0;
        forEachUsableValue(*sheet.column(columns[a]), sheet.rowCount() - 1,
                           [&e, a, &r](double v) { e.setValue(a, 0, r++, v); });
        e.cellCounts[size_t(a)] = r;
    }

    // Friedman pairs the points as subjects whatever the check box says.
    const bool paired = e.repeatedMeasures || e.design == AnovaDesign::Friedman;
    // Paired points need equally long groups. The rank families stop with a message, while the
    // variance test warns, goes on as an ordinary one-way analysis and drops repeated measures,
    // which makes doCalculate clear the check box.
    if (paired && !std::all_of(counts.begin(), counts.end(), [&](int n) { return n == counts[0]; })) {
        if (e.testFamily != AnovaTestFamily::Variance)
            return stop(e, UnequalGroupsMessage);
        showMessage(UnequalRepeatedMessage);
        e.design = AnovaDesign::OneWay;
        e.repeatedMeasures = false;
    }
    if (e.design != AnovaDesign::OneWay && e.design != AnovaDesign::OneWayRepeated
        && e.design != AnovaDesign::KruskalWallis && e.design != AnovaDesign::Friedman)
        return false;
    // The one-way test reads repeatedMeasures, not the design.
    e.repeatedMeasures = e.repeatedMeasures && e.design != AnovaDesign::OneWay;
    return runTest(e);
}

// The order of the steps matters: sorting makes the levels countable, the counts give the cell
// size, and the cell size must be known before the values are allocated and filled.
bool anovaByFactors(AnovaEngine &e, const QVector<int> &factorColumns, const QVector<int> &dependentColumns)
{
    if (!e.sheet || !allValid(*e.sheet, factorColumns) || !allValid(*e.sheet, dependentColumns))
        return true;
    const Worksheet &sheet = *e.sheet;
    setComparisonJoin(e);
    // Only the repeated two-way design keeps a request for repeated measures among the variance
    // designs; the one-way and plain two-way designs switch it off.
    switch (e.design) {
    case AnovaDesign::OneWay:
        e.factorCount = 1;
        e.repeatedMeasures = false;
        break;
    case AnovaDesign::TwoWay:
        e.factorCount = 2;
        e.repeatedMeasures = false;
        break;
    case AnovaDesign::TwoWayRepeatedB:
        e.factorCount = 2;
        break;
    case AnovaDesign::KruskalWallis:
        e.factorCount = 1;
        break;
    default:
        return refuse(e);
    }
    const int factors = factorColumns.size();
    const int dependents = dependentColumns.size();
    const bool oneFactorDesign = e.factorCount == 1;
    // With one factor column and several dependents, the dependent columns themselves are the
    // levels of factor B. A factor with 3 levels and 2 dependent columns gives 3 by 2 cells.
    const bool columnsAsB = factors == 1 && dependents >= 2;
    if (oneFactorDesign ? (factors != 1 || dependents != 1) : !((factors == 2 && dependents == 1) || columnsAsB))
        return refuse(e);

    e.factorAName = sheet.columnName(factorColumns[0]);
    if (factors == 2)
        e.factorBName = sheet.columnName(factorColumns[1]);
    // A single dependent column names the response. Several of them act as factor B, which then
    // takes the repeated factor's name if one was given and a default name if not.
    if (dependents == 1) {
        e.responseName = sheet.columnName(dependentColumns[0]);
    } else {
        e.factorBName = e.repeatedMeasures && !e.repeatedFactorName.isEmpty() ? e.repeatedFactorName
                                                                              : appText(FactorBNameText);
    }
    for (int c : dependentColumns) {
        if (sheet.isTextColumn(c))
            return stop(e, TextDependentMessage);
    }

    const bool localeAware = textSyntaxChars()->localeAwareSorting;
    std::vector<FactorColumn> factorReaders;
    for (int c : factorColumns)
        factorReaders.emplace_back(sheet, c, localeAware);

    // The rows used: every factor and dependent cell usable.
    std::vector<const qint16 *> factorStatus;
    std::vector<const qint16 *> dependentStatus;
    for (int c : factorColumns)
        factorStatus.push_back(sheet.column(c)->statusWords().constData());
    for (int c : dependentColumns)
        dependentStatus.push_back(sheet.column(c)->statusWords().constData());
    QVector<int> rows;
    const int rowCount = sheet.rowCount();
    rows.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        bool factorsUsable = true;
        for (int k = 0; k < factors; ++k)
            factorsUsable = factorsUsable && isUsableStatus(factorStatus[size_t(k)][r]) && factorReaders[size_t(k)].holdsLevel(r);
        // A row without a usable level belongs to no cell and is passed over uncounted.
        // discardedRows counts only rows that have their levels but lack a dependent value.
        if (!factorsUsable)
            continue;
        // One missing dependent value drops the whole row, so the cells of one A level keep equal
        // counts across the dependent columns.
        if (std::all_of(dependentStatus.begin(), dependentStatus.end(), [r](const qint16 *s) { return isUsableStatus(s[r]); }))
            rows.append(r);
        else
            ++e.discardedRows;
    }
    if (rows.isEmpty())
        return stop(e, NotEnoughDataMessage);

    // One key per factor column, first factor first, so that the B levels lie together inside each
    // A level as walkLevels requires.
    std::vector<SortKey> keys;
    for (int c : factorColumns) {
        keys.emplace_back(false, true, c, sheet.columnName(c));
        keys.back().attach(*sheet.column(c));
    }
    sortRowIndices(rows, keys.data(), int(keys.size()), localeAware);

    // The reader vector is complete by now; growing it later would leave this reference and the
    // pointer below dangling.
    const FactorColumn &factorA = factorReaders.front();
    const FactorColumn *factorB = factors == 2 ? &factorReaders.back() : nullptr;
    LevelWalk walk = walkLevels(rows, factorA, factorB);
    e.levelsA = walk.levelsA;
    if (e.levelsA < 2)
        return stop(e, FactorALevelsMessage);
    // A single B level is reported by its own message before the check that every A level has the
    // same B levels.
    if (factors == 2) {
        e.levelsB = walk.levelsB;
        if (e.levelsB < 2)
            return stop(e, FactorBLevelsMessage);
        if (walk.mismatch)
            return stop(e, EmptyCellMessage);
    } else {
        e.levelsB = oneFactorDesign ? 1 : dependents;
    }
    // Has to follow the walk, whose level numbers mark the cells, and come before the filling,
    // which numbers the points in row order.
    orderRowsInCells(rows, walk);

    if (!e.allocateCounts())
        return stop(e, MemoryMessage);
    const int n = rows.size();
    for (int i = 0; i < n; ++i) {
        const int a = walk.levelA[size_t(i)];
        // With two factor columns a row is one point of one cell. Otherwise it adds a point to the
        // cell of each dependent column, which is just one cell in a one-factor design.
        if (factors == 2) {
            e.countPoint(a, walk.levelB[size_t(i)]);
        } else {
            for (int d = 0; d < e.levelsB; ++d)
                e.countPoint(a, d);
        }
    }
    e.cellSize = *std::max_element(e.cellCounts.begin(), e.cellCounts.end());
    for (int a = 0; a < e.levelsA; ++a) {
        for (int b = 0; b < e.levelsB; ++b) {
            const int count = e.count(a, b);
            if (count == 0)
                return stop(e, EmptyCellMessage);
            // Cells may differ in size only when there is one B level: counts of 4 and 3 pass in a
            // one-way design but stop a two-way one.
            if (e.levelsB >= 2 && count != e.cellSize)
                return stop(e, UnequalCellsMessage);
            // One point per cell is too few for the repeated design, so the run goes on as a plain
            // two-way analysis. Clearing repeatedMeasures also keeps the message from appearing
            // again for the next cell.
            if (e.factorCount == 2 && e.repeatedMeasures && e.cellSize == 1) {
                showMessage(OnePointPerCellMessage);
                e.repeatedMeasures = false;
                e.design = AnovaDesign::TwoWay;
            }
        }
    }
    if (!e.allocateValues())
        return stop(e, MemoryMessage);

    for (int i = 0; i < n; ++i) {
        // The rows are still grouped by A level, so the first row of each group supplies the name,
        // and the names come out in level order.
        if (i == 0 || walk.levelA[size_t(i)] != walk.levelA[size_t(i - 1)])
            e.levelNamesA.append(factorA.name(rows[i]));
    }
    if (e.levelsB >= 2) {
        if (factors == 2) {
            // The rows come from the first A level but name the B levels of all, since a mismatch
            // has already stopped the run.
            for (int row : walk.firstRowsOfB)
                e.levelNamesB.append(factorB->name(row));
        } else {
            for (int c : dependentColumns)
                e.levelNamesB.append(sheet.columnName(c));
        }
    }

    if (factors == 2) {
        const AbstractDataColumn &response = *sheet.column(dependentColumns[0]);
        // Numbers the points within a cell and starts again at 0 whenever the A or B level
        // changes, which works because the rows of a cell are neighbours.
        int point = 0;
        for (int i = 0; i < n; ++i) {
            const int a = walk.levelA[size_t(i)];
            const int b = walk.levelB[size_t(i)];
            if (i > 0 && (a != walk.levelA[size_t(i - 1)] || b != walk.levelB[size_t(i - 1)]))
                point = 0;
            e.setValue(a, b, point++, response.value(rows[i]));
        }
    } else {
        std::vector<const AbstractDataColumn *> response;
        for (int c : dependentColumns)
            response.push_back(sheet.column(c).get());
        // Moves on once per row, after all dependent columns have been stored, so point m of every
        // B level within an A level comes from the same row. Repeated measures rely on this to
        // treat the row as one subject.
        int point = 0;
        for (int i = 0; i < n; ++i) {
            const int a = walk.levelA[size_t(i)];
            if (i > 0 && a != walk.levelA[size_t(i - 1)])
                point = 0;
            for (int d = 0; d < e.levelsB; ++d)
                e.setValue(a, d, point, response[size_t(d)]->value(rows[i]));
            ++point;
        }
    }
    return runTest(e);
}
