#pragma once

#include "data/SeriesParameters.h"

class DataWindow;

// The Data and Function menu commands on one data window. A null window
// does nothing. Each command that changes data is one undo step; the
// dialogs run through SmallDialogRunner and keep their values in
// appSettings().

void addRowsCommand(DataWindow *window);
void appendColumnsCommand(DataWindow *window);
void compressRowsCommand(DataWindow *window);
void deleteColumnsCommand(DataWindow *window);
void deleteRowsCommand(DataWindow *window);
void insertColumnCommand(DataWindow *window);
void insertRowCommand(DataWindow *window);
void goToCellCommand(DataWindow *window);
// Create Series and Transpose need a block: a single cell does nothing.
void createSeriesCommand(DataWindow *window);
void maskCommand(DataWindow *window);
void unmaskCommand(DataWindow *window);
void invertMaskCommand(DataWindow *window);
void transposeCommand(DataWindow *window);
// The statistics of the selected columns (all of them for a single cell)
// in the SummaryStats dialog; changes nothing.
void summaryStatsCommand(DataWindow *window);
// The t tests and the rank tests on the window's columns, in the StudentT
// and Wilcoxon dialogs, which start from the application's TestOptions;
// they change nothing in the window.
void studentTCommand(DataWindow *window);
void wilcoxonCommand(DataWindow *window);
// The analysis of variance, Kruskal-Wallis and Friedman tests on the
// window's columns, each in the Anova dialog of its family; they change
// nothing in the window.
void anovaCommand(DataWindow *window);
void kruskalWallisCommand(DataWindow *window);
void friedmanCommand(DataWindow *window);

// Overwrite (true) or insert mode for cell entry and paste, with the check
// marks of the two menu entries to match.
void setDataOverwriteMode(bool overwrite);

// How many values of the series stay within its final value, counting the
// initial value, at most limit: the series ends before a value that passes
// the final value by more than half a step, that repeats the one before or
// that is not finite.
int seriesValueCount(const SeriesParameters &parameters, int limit);

// The type a target column of Transpose takes to hold values of both types
// without loss: text over date and time over numbers; among numbers the
// wider, where a float or a double with an integer gives double.
int widenColumnType(int typeSoFar, int typeOfNext);
