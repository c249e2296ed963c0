#pragma once

#include "stats/GroupSummary.h"

#include <QString>
#include <QtGlobal>

// How the data of a t or Wilcoxon test are laid out, as the test dialogs
// store it.
enum class TestType : qint32 {
    // Two columns, one pair per row: the paired t test, or the signed-rank
    // test on the differences.
    Paired = 0,
    // Two unpaired groups: the pooled-variance t test, or the rank-sum test.
    Unpaired = 1,
    // Two unpaired groups of unequal variance: Welch's t test (the rank
    // tests refuse it).
    UnequalVariance = 2,
    // One group against the test value.
    SingleGroup = 3
};

// One t, F or Wilcoxon test: the user's choices, then its results. A test
// dialog owns one by value, fills in the choices, calls resetResults and
// runs the test through one of the entry operations (datawindow/GroupTests.h),
// and reports the results while hasResults is set.
//
// A result that cannot be a finite number is stored as kStatMissing
// (1.79e308, "not available"); -infinity as -1.79e308.
struct GroupTestRecord
{
    GroupTestRecord(bool rankTest, TestType testType);

    // Clears every result and keeps the choices (test kind, columns, test
    // type, options, test value).
    void resetResults();

    // Choices.
    bool rankTest = false;       // Wilcoxon tests rather than t tests
    qint32 group1Column = -1;    // column indices; -1 not chosen
    qint32 group2Column = -1;
    bool hasResults = false;
    TestType testType = TestType::Paired;
    bool correlation = false;    // paired t test: also the correlation
    bool fTest = false;          // unpaired t tests: also the F test
    bool showGroupInfo = false;  // the report shows the group table

    // Results.
    GroupSummary group1;
    GroupSummary group2;
    qint32 degreesOfFreedom = 0; // of t; Welch's truncated toward zero
    // The degrees of freedom P was computed with: Welch's real number, the
    // whole number otherwise.
    double realDegreesOfFreedom = 0;
    // Rows with a usable value in only one of the two columns (paired data,
    // and values split by a label column).
    qint32 discardedPoints = 0;
    double testValue = 0;        // choice: the mean or median of a single-group test
    double difference = 0;       // mean (median) difference
    double t = 0;
    double tProbability = 0;     // two-sided
    double f = 0;
    double fProbability = 0;     // two-sided
    double r = 0;
    double rProbability = 0;
    double positiveRankSum = 0;  // W+ of the signed-rank test
    double negativeRankSum = 0;  // minus the rank sum of the negative differences
    double rankProbability = 0;  // two-sided P of a rank test
    bool exactProbability = false; // from the exact distribution, not the normal one
    QString group1Name;          // column titles, or the two labels of a label column
    QString group2Name;
};
