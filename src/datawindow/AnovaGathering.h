#pragma once

#include <QVector>

struct AnovaEngine;

// The analysis of variance and the rank tests on the columns of the
// engine's sheet: each entry checks the columns, gathers their usable
// cells (present and not masked; date and time columns count as numbers)
// into the engine's table of cells and runs the test engine.design names
// (stats/AnovaTests.h, stats/AnovaRankTests.h).
//
// Each answers true when it stopped: after its message (ErrorStrings 45 to
// 53, 58; 4 when the table would not fit in memory), after the beep for a
// design or column combination the layout does not take, or silently when
// the engine has no sheet or a column is not one of the sheet's; hasResults
// is then false. It answers false when the test ran. Messages 47 and 53 are
// warnings: the run goes on as one-way, or as two-way without repeated
// measures.

// One column per group (a level of A), its usable cells packed in row
// order; with repeated measures the i-th usable value of every column is
// subject i. Designs 1, 2, 5 and 6.
[[nodiscard]] bool anovaByColumns(AnovaEngine &engine, const QVector<int> &columns);

// A response in factor columns' layout. Designs 1 and 5: one factor column
// and one dependent column. Designs 3 and 4: two factor columns and one
// dependent column, or one factor column and several dependent columns
// that are the levels of B (with repeated measures each row is a subject).
// A row is used when all its factor and dependent cells are usable; one
// whose factor cells are but not every dependent cell is counted in
// discardedRows. Levels are the distinct factor values in sorted order
// (texts as the locale-aware sorting option says), named by the cell's text
// or its value in the column's number format. With two factor columns
// every level of A must hold the same B values as the first: a missing or
// different combination is refused (message 51) before any cell is
// written.
[[nodiscard]] bool anovaByFactors(AnovaEngine &engine, const QVector<int> &factorColumns,
                                  const QVector<int> &dependentColumns);
