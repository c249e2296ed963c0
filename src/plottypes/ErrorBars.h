#pragma once

#include "plot/EBar.h"

#include <QRectF>
#include <QString>

class AbstractDataColumn;
class PlotDisplayList;
class PlotSettings;
class Worksheet;
struct PlotBuildContext;
struct PlotVariable;
struct PointMapping;

// The error bars of single points, shared by the XY family, Bubble, High/Low
// and the probability builders: each variable's EBar has an X bar and a Y
// bar, each of two halves (the first towards larger values), whose lengths
// follow a rule per half (EBar::Type). A half is drawn as a line with a cap
// across its far end, as the cap alone, as a quarter of an error ellipse,
// or, when its column cell holds text, as that text beside the point.
//
// Half lengths are signed, in data units: a negative length points the half
// the other way. Directions: 0 +x, 1 +y, 2 -x, 3 -y in data terms.
// Quadrants: 0 (+x, +y), 1 (+x, -y), 2 (-x, -y), 3 (-x, +y).

// Mean, standard deviation and standard error of the X and the Y values of
// the used rows; all 0 when not asked for or without rows, and a single
// row is its own mean with no spread.
struct ErrorBarStatistics
{
    double xError = 0;
    double xDeviation = 0;
    double xMean = 0;
    double yError = 0;
    double yDeviation = 0;
    double yMean = 0;
};

// Two passes about the mean over rows first .. end - 1 where both cells
// (and the size cell, when a size column is given) are valid, for X when
// forX and for Y when forY.
ErrorBarStatistics errorBarStatistics(const AbstractDataColumn &x, const AbstractDataColumn &y, int first, int end,
                                      bool forX, bool forY, const AbstractDataColumn *size = nullptr);

// What errorBarLength found for a half.
enum class ErrorBarValue { NoValue = -1, Length = 0, Text = 1 };

// The length of one half by its rule: 0 |value| x percentage / 100, 1 the
// fixed amount, 2 the standard error, 3 the cell of the column at the row
// (a column past the last one reads the last; a negative one, or a sheet
// without columns, gives no value), 4 the factor x the standard deviation;
// other rules 0. A text cell gives its text and length 0; a missing or
// masked cell gives no value and length 0.
ErrorBarValue errorBarLength(const Worksheet &sheet, double &length, QString &text, double value,
                             const EBar::Bar &bar, double standardError, double deviation, int rule, int column,
                             int row);

// One half from the point of the mapping (px, py; x, y its data values):
// a line to the far end, length away in the direction, unless capsOnly,
// and a cap twice the cap length across the far end (capAlongY for a
// horizontal half, capAlongX for a vertical one; none when 0).
void drawErrorBarHalf(PlotDisplayList &list, const PlotSettings &settings, double length, const PointMapping &point,
                      double capAlongY, double capAlongX, int direction, bool capsOnly);

// The strokes of one half from a placed point to its placed far end: a
// line along the half (horizontal on the page or not) unless capsOnly,
// and a cap of cap either side across the far end (none when 0).
void recordErrorBarStroke(PlotDisplayList &list, const QPointF &from, const QPointF &far, bool horizontal, double cap,
                          bool capsOnly);

// One quarter of an error ellipse about the mapping's point, with half-axes
// |xLength| and |yLength| in data units, recorded only when it meets the
// frame.
void drawErrorEllipseQuarter(PlotDisplayList &list, const PlotSettings &settings, double xLength, double yLength,
                             int quadrant, const PointMapping &centre, const QRectF &frame);

// The quadrant seen through reversed axes: a negative xSign mirrors it
// left to right (0 and 3, 1 and 2), a negative ySign top to bottom (0 and
// 1, 2 and 3).
int mirrorQuadrant(int xSign, int ySign, int quadrant);

// Both bars of one point, inside a graphic group the caller opened. The
// mapping holds the point; the statistics are those of its variable. 1
// when a value label could not be made (the rest of the point is then not
// drawn, and the caller stops), else 0.
int drawXYErrorBars(PlotBuildContext &ctx, const Worksheet &sheet, const EBar &bars, int variable, int row,
                    const PointMapping &point, const ErrorBarStatistics &statistics, const QRectF &frame);

// The error bars of every used row of a variable whose EBar has a bar on,
// as one graphic group: the statistics its rules ask for, the line across
// the frame at the mean for a rule 4 bar (in that bar's colour and width),
// then drawXYErrorBars row by row. 1 when a value label could not be made
// (the walk ends there), else 0.
int drawVariableErrorBars(PlotBuildContext &ctx, const PlotVariable &variable, const EBar &bars,
                          const QRectF &frame);
