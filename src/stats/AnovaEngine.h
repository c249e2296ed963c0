#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <array>
#include <functional>
#include <vector>

class Worksheet;

// Which tests the Anova dialog runs; given at construction and kept by
// reset.
enum class AnovaTestFamily : qint32 { Variance = 0, KruskalWallis = 1, Friedman = 2 };

// The design of one run: set by the dialog before an entry is called, and
// changed by the gathering when it falls back to a simpler one.
enum class AnovaDesign : qint32 {
    None = 0,             // after reset
    OneWay = 1,
    OneWayRepeated = 2,
    TwoWay = 3,
    TwoWayRepeatedB = 4,  // repeated measures on factor B
    KruskalWallis = 5,
    Friedman = 6
};

// The rows of the analysis-of-variance table, by index into sources.
enum AnovaSourceIndex : int {
    SourceTotal = 0,
    SourceA = 1,
    SourceB = 2,
    SourceInteraction = 3,
    SourceSubjects = 4,
    SourceError = 5,
    SourceCount = 6
};

enum class AnovaSourceState : qint32 {
    Complete = 0,      // F and P valid
    Absent = 1,
    NoTest = 2,        // only df, ss and ms mean anything (total, error)
    NotComputable = 3  // a divisor was 0 or a distribution call failed
};

// One row of the table. A statistic or P that is infinite or not a number
// is stored as 1.79e308.
struct AnovaSource
{
    AnovaSourceState state = AnovaSourceState::Absent;
    qint32 df = 0;
    double ss = 0;
    double ms = 0;
    double f = 0;
    double p = 0;
};

// Flag bits of a post-test row.
enum PostTestComparisonFlag : qint32 {
    ComparisonNoStdError = 1,   // the difference has no standard error
    ComparisonPFailed = 2,
    ComparisonLimitFailed = 4,
    ComparisonNoLimit = 8,
    ComparisonOver50Groups = 16
};

// One post-test row: "<first> vs <second>".
struct PostTestComparison
{
    QString label;
    qint32 flags = 0;
    double difference = 0;  // first group's mean minus the second's
    double statistic = 0;
    double p = 0;
    double limit = 0;       // half-width of the interval, Holm's alpha, or 0
};

// The analysis-of-variance record the Anova dialog owns for its life: the
// dialog's choices, the table of cells the gathering (datawindow/
// AnovaGathering.h) fills from the sheet, and the results the tests
// (AnovaTests.h, AnovaRankTests.h) write. Every Calculate resets it first.
//
// The table: cell (a, b) of levelsA x levelsB holds cellCounts[a * levelsB
// + b] points; point r of it is values[(a * levelsB + b) * cellSize + r],
// slots past a cell's count hold 0. Sizes and indexes are 64-bit: a table
// can exceed 2^31 slots long before it exceeds the memory limit below.
struct AnovaEngine
{
    // The most slots the table may have, cells or values: 2 GiB of doubles.
    // A larger table is refused before anything is allocated.
    static constexpr qint64 MaxTableSlots = qint64(1) << 28;

    AnovaEngine(const Worksheet *sheet, AnovaTestFamily family);

    // Clears everything but sheet, testFamily, postTest, alphaIndex,
    // comparisonJoin and chooseControlGroup.
    void reset();

    // Whether a table of the given size stays within MaxTableSlots.
    static bool tableFits(qint64 levelsA, qint64 levelsB, qint64 cellSize);
    // cellCounts as levelsA x levelsB zeros; false, with nothing
    // allocated, when it does not fit (or the memory is not there).
    [[nodiscard]] bool allocateCounts();
    // values as levelsA x levelsB x cellSize zeros; the same refusal.
    [[nodiscard]] bool allocateValues();

    qint64 cellIndex(int a, int b) const { return qint64(a) * levelsB + b; }
    qint64 valueIndex(int a, int b, int r) const { return cellIndex(a, b) * cellSize + r; }
    int count(int a, int b) const { return cellCounts[size_t(cellIndex(a, b))]; }
    double value(int a, int b, int r) const { return values[size_t(valueIndex(a, b, r))]; }
    // The first point of cell (a, b).
    const double *cell(int a, int b) const { return values.data() + valueIndex(a, b, 0); }

    void countPoint(int a, int b) { ++cellCounts[size_t(cellIndex(a, b))]; }
    void setValue(int a, int b, int r, double v) { values[size_t(valueIndex(a, b, r))] = v; }

    // The sheet of the data window whose columns are read; not owned.
    const Worksheet *sheet = nullptr;
    AnovaTestFamily testFamily = AnovaTestFamily::Variance;
    AnovaDesign design = AnovaDesign::None;
    // 0 none, 1 Tukey HSD, 2 Student-Newman-Keuls, 3 Bonferroni, 4 Holm,
    // 5 Scheffe, 6 Fisher's LSD, 7 Dunnett; -2 refused for more than 250
    // groups.
    qint32 postTest = 0;
    qint32 alphaIndex = 1;  // alpha .1, .05, .01
    qint32 controlGroup = 0;
    bool hasResults = false;
    bool repeatedMeasures = false;
    // Factor layout: rows with all factor cells but not every dependent one.
    qint32 discardedRows = 0;
    qint32 factorCount = 0;
    qint32 levelsA = 0;
    qint32 levelsB = 0;
    qint32 cellSize = 0;
    std::vector<qint32> cellCounts;
    std::vector<double> values;
    std::array<AnovaSource, SourceCount> sources;
    QString factorAName;
    QString factorBName;
    QString responseName;
    QString repeatedFactorName;
    QStringList levelNamesA;
    QStringList levelNamesB;
    QVector<PostTestComparison> comparisons;
    qint32 comparisonCount = 0;

    // What stands between the two group names of a comparison label.
    QString comparisonJoin = QStringLiteral(" vs ");
    // Dunnett's choice of the control group, made in the middle of a run:
    // sets controlGroup and answers true, or false when the user cancelled.
    // Without one Dunnett's test is refused.
    std::function<bool(AnovaEngine &engine)> chooseControlGroup;
};
