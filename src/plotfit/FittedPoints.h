#pragma once

#include <QPointF>
#include <QVector>

class Worksheet;
class PlotSettings;
struct FitDataRef;

// The points a plotted variable's fit is made from, gathered again as the
// plot's fit run gathers them: on category plots the category points of the
// variable (the caller prepares the category data); on a Probability plot
// the rows whose Y is valid, x their offset from the first row, in row
// order (the caller places them); otherwise the rows from the first row on
// where both values are valid and finite, x made a normal quantile on a
// normal XY Probability plot (a quantile that is not finite leaves its row
// out).
struct FittedPoints
{
    // The rows the fit covers: from the first row of ref to the last one
    // that gives a point (every category on category plots); 0 for none.
    int rows = 0;
    QVector<QPointF> points;

    static FittedPoints gather(const PlotSettings &settings, const Worksheet &sheet, int variable,
                               const FitDataRef &ref);
};
