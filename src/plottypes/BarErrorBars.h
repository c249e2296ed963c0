#pragma once

#include "plot/EBar.h"

#include <QPointF>
#include <QRectF>

class PlotDisplayList;
class PlotSettings;
class Worksheet;
struct PlotBuildContext;
struct PointMapping;

// The error bars of column-like plots: columns and bars, the points of
// their line variables, dot columns and summary columns. Only the Y bar of
// a variable's EBar is used, and it runs along the value axis: its first
// half points away from the bar's base, its second half towards it. A half
// is a line with a cap across its far end, the cap alone, half an ellipse
// over the bar's end, or, when its column cell holds text, that text
// beside the bar's end. Half lengths come from errorBarLength (ErrorBars.h).
//
// The PointMapping of a bar: yMin and yFactor map values on the value axis
// (x is not mapped), x is the bar's centre along the category axis
// (frame-relative internal units), y its value, px and py its end placed
// in the frame, and axisWord bit BarFalls tells a bar that runs from its
// base towards smaller values.

// The bit of PointMapping::axisWord for a falling bar (the placing flags
// of PlotTransforms use other bits).
constexpr unsigned BarFalls = 0x1;

// How the value axis of a run lies in the frame.
struct BarAxes
{
    bool swap = false;           // the value axis runs across the page
    bool reverseX = false;       // the category axis runs backwards
    bool reverseValue = false;   // the value axis runs backwards
    int scaleType = 0;           // of the value axis

    // A value at x along the category axis (frame-relative) in frame
    // coordinates, mapped by the mapping's minimum and factor.
    QPointF place(const PlotSettings &s, const PointMapping &m, double x, double value) const;
};

// Of one variable's values: the standard error, standard deviation and
// mean; a single value is its own mean with no spread, none gives zeros.
struct BarErrorStatistics
{
    double standardError = 0;
    double deviation = 0;
    double mean = 0;
};

// Two passes about the mean over the categories where the variable has a
// value (CategoryScaling::getCategoryPoint).
BarErrorStatistics categoryErrorStatistics(const PlotSettings &s, int variable);

// Directions of a half, in data terms: towards larger or smaller values.
enum BarDirection { BarTowardsLarger = 1, BarTowardsSmaller = 3 };

// One half from the mapping's end: a line length (data units, a negative
// one pointing the other way) along the value axis unless capsOnly, and a
// cap of twice the cap length across its far end (capOfHorizontal for a
// half drawn across the page, capOfVertical for one drawn up or down; none
// when 0).
void drawBarErrorHalf(PlotDisplayList &list, const PlotSettings &s, double length, const PointMapping &m,
                      double capOfHorizontal, double capOfVertical, int direction, const BarAxes &axes,
                      bool capsOnly);

// Arc codes of drawBarErrorArc: the half of the ellipse drawn, as on an
// unturned page.
enum BarArc { BarArcRight = 0, BarArcLower = 1, BarArcLeft = 2, BarArcUpper = 3 };

// Half an ellipse about the mapping's end, as wide as the bar and |length|
// high along the value axis; recorded only when its starting quarter meets
// the clip rectangle.
void drawBarErrorArc(PlotDisplayList &list, const PlotSettings &s, double length, int arcCode,
                     const PointMapping &m, const BarAxes &axes, double barWidth, const QRectF &clip);

// The Y error bar of one bar of a column-family plot at a category, in the
// colour and width the caller recorded; a rule-3 half reads the category's
// row of the category data's window. 1 when a text half's label could not
// be made (the caller then draws no further error bars or value labels),
// else 0.
int drawColumnErrorBars(PlotBuildContext &ctx, int variable, int category, const PointMapping &m,
                        const BarErrorStatistics &statistics, const BarAxes &axes, double barWidth,
                        const QRectF &frame);

// The Y error bar of one dot column, centred on the statistics' mean at the
// mapping's x (the column's centre) and drawn against the plot's X and Y
// axes; a rule-3 half reads the sheet at row (the variable's first used
// value), an arc is columnWidth wide. Returns as drawColumnErrorBars.
int drawDotErrorBars(PlotBuildContext &ctx, const Worksheet &sheet, int variable, int row, const PointMapping &m,
                     const BarErrorStatistics &statistics, double columnWidth, int scaleType, const QRectF &frame);
