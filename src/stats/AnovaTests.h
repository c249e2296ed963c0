#pragma once

struct AnovaEngine;
struct AnovaSource;

// The analysis of variance of the cells the gathering left in the engine
// (datawindow/AnovaGathering.h), after its checks: at least 2 groups, and
// for the repeated one-way design and every two-way design, cells of one
// size and none empty. Each writes the rows of engine.sources and sets
// hasResults, and answers false: a run that starts always finishes.
//
// Means and sums of squares are taken about the table's first value,
// subtracted exactly, with corrected two-pass means: values that share many
// leading digits keep their spread, which sums about the grand mean of the
// raw values lose.

// One factor, without or with repeated measures (subject s is point s of
// every group). Rows: total, between groups (SourceA), error; with
// repeated measures also subjects, and the error is the residual. Then
// the post test of postTest (PostTests.h), unless dfE is 0.
bool oneWayAnova(AnovaEngine &engine);

// Two factors with r points in every cell: without replication (r = 1),
// with replication, or with repeated measures on B (subject m of level i is
// point m of every cell of that level; factor A is tested over the subjects
// mean square).
bool twoWayAnova(AnovaEngine &engine);

// The F test of a row whose df, ss and ms are set, over the denominator's
// mean square and degrees of freedom: F and P 0 with state 3 when either is
// 0; else F, P and state 0, or state 3 when the incomplete beta failed. F
// and P that are not finite are stored as 1.79e308.
void anovaFTest(AnovaSource &row, double msDenominator, int dfDenominator);
