#pragma once

struct AnovaEngine;

// The rank tests of the analysis-of-variance engine, on the cells the
// gathering left (datawindow/AnovaGathering.h). Both set hasResults and
// answer false; neither runs a post test. The statistics are summed about
// the mean rank, which gives the textbook value without the cancellation
// of its raw form on large samples.

// Kruskal-Wallis: the points of the levelsA groups ranked together; only
// exactly equal values are tied. SourceA: df k - 1, f H (1.79e308 when not
// finite), p from the chi-square upper tail, state 3 when that failed.
bool kruskalWallis(AnovaEngine &engine);

// Friedman: point s of every treatment is subject s, ranked within the
// subject with relative ties (stats/RankTests.h). SourceA: df k - 1, ms
// Kendall's W, f the chi-square statistic, p its upper tail; SourceB: df
// (k - 1)(n - 1), f the Iman-Davenport F, p its upper tail. A statistic
// that is not finite is stored as 1.79e308; a failed probability gives the
// row state 3.
bool friedmanTest(AnovaEngine &engine);
