#pragma once

#include <QVector>

#include <vector>

struct AnovaEngine;
struct PostTestComparison;

// The seven post tests that may follow a one-way analysis of variance: the
// group means compared pairwise (or each with a control group), one
// PostTestComparison row per pair in engine.comparisons. Each reads the
// group sizes, the error row (MSE, dfE), the groups row's df and the alpha
// index of the engine, and takes the group means of the one-way test; only
// their differences are used, so the means may all be shifted by one
// offset.
//
// Each sets postTest to its own code, comparisonCount to its number of
// rows and answers false; it answers true, with no rows, when it refused:
// more than 250 groups (postTest -2), or Dunnett's control group not chosen
// (postTest 0). A failed distribution call marks its row (flag 2 for P, 4
// for the limit) and never stops the test. A row whose standard error is 0
// has no statistic and no P: flags 1 and 2, P stored as 1.79e308.
//
// Rows by sorted means (Tukey, Student-Newman-Keuls, Scheffe, Fisher's
// LSD): the largest mean against each smaller one from the smallest up,
// then the next largest, so a difference is never negative. Rows in group
// order (Bonferroni, Holm before its sort): group i against every later
// group.

// Tukey-Kramer: |q| = sqrt(2) |d| / SE against the studentized range of k
// means; limit the half-width of the (1 - alpha) interval.
bool tukeyTest(AnovaEngine &engine, const std::vector<double> &means);
// As Tukey, each P with the number of means the row spans; no limit.
bool newmanKeulsTest(AnovaEngine &engine, const std::vector<double> &means);
// Two-sided t, P multiplied by the number of pairs and capped at 1; the
// limit from the t quantile at 1 - alpha / (2 m).
bool bonferroniTest(AnovaEngine &engine, const std::vector<double> &means);
// Holm's step-down: rows sorted by P (failed ones first), limit the
// adjusted alpha alpha / (m - j) until the first row not below it; the rows
// after that get flag 8.
bool holmTest(AnovaEngine &engine, const std::vector<double> &means);
// Scheffe: S = |d| / SE, P of d^2 / (dfA SE^2) in F(dfA, dfE); limit
// sqrt(dfA F crit) SE.
bool scheffeTest(AnovaEngine &engine, const std::vector<double> &means);
// Unadjusted two-sided t; no limit.
bool fisherLsdTest(AnovaEngine &engine, const std::vector<double> &means);
// Each group against the control group that engine.chooseControlGroup
// picks (no chooser, or a cancelled one, is a refusal); P and limit from
// Dunnett's two-sided distribution, which takes at most 50 groups (flag 16
// on every row above that).
bool dunnettTest(AnovaEngine &engine, const std::vector<double> &means);

// Holm's steps on rows that hold their P: sorts them (rows with flag 2
// first, then by P) and sets each limit and flags 4 and 8.
void holmStepDown(QVector<PostTestComparison> &rows, double alpha);

// The post test of code engine.postTest (0 none).
void runPostTest(AnovaEngine &engine, const std::vector<double> &means);
