#pragma once

#include <QPointF>
#include <QRectF>
#include <QVector>

class PlotDisplayList;
class PlotSettings;
struct PlotBuildContext;

// The builder of the Probability plot: every selected column is a
// variable of its own, drawn as its sorted values (Y) against their
// plotting positions (i - 0.5) / n (X, in percent or as normal quantiles),
// so that normal data fall on a straight line. With each value go its Y
// error bar, its drop lines and its marker; after the values the mean
// line of the error bars, the bar markers and the column's curve fits.

// The limits one axis-break segment is drawn in, and the scale type of
// its part of the Y axis (0 linear, 1 log10, 2 ln, 3 log2).
struct ProbabilitySegment
{
    double xMin = 0;
    double xMax = 100;
    double yMin = 0;
    double yMax = 1;
    int yScaleType = 0;
};

// How values fall into a segment's frame: the minimums and the internal
// units per scale unit of both axes. X is always linear.
struct ProbabilityAxes
{
    double xMin = 0;
    double xFactor = 0;
    double yMin = 0;
    double yFactor = 0;
    int yScaleType = 0;
};

// The point a half error bar starts from: its x along the X axis before
// it was placed in the frame, its data value, and where it was placed.
struct ProbabilityPointMapping
{
    ProbabilityAxes axes;
    double unplacedX = 0;
    double value = 0;
    QPointF placed;
};

// Maps (x, y) into the frame: each offset from its minimum times its
// factor, clamped to the coordinate limit and rounded, then placed by the
// swap and reverse flags. True when a coordinate was clamped. unplacedX,
// when given, takes x' before placing.
bool placeProbabilityPoint(const PlotSettings &settings, QPointF &placed, double x, double y,
                           const ProbabilityAxes &axes, double *unplacedX = nullptr);

// placeProbabilityPoint into (px, py), and with drawLine the line to it:
// the first point of a run moves there and sets the line style (the run
// is then started), every further one draws a clipped line to it.
bool mapProbabilityPoint(PlotDisplayList &list, const PlotSettings &settings, double &px, double &py, double x,
                         double y, const ProbabilityAxes &axes, int lineStyle, bool drawLine, bool &runStarted,
                         double *unplacedX = nullptr);

// One half of a Y error bar from the mapping's point: length data units
// towards larger values (direction 1) or smaller (3), a negative length
// pointing the other way; the far end is clamped, not rounded. The bar
// line unless capsOnly, and a cap across its far end: capAlongX either
// side for a bar drawn vertically, capAlongY for one drawn horizontally
// (axesSwapped); none when 0.
void drawProbabilityErrorBarHalf(PlotDisplayList &list, const PlotSettings &settings, double length,
                                 const ProbabilityPointMapping &point, double capAlongX, double capAlongY,
                                 int direction, bool axesSwapped, bool capsOnly);

// The plotting position of rank 1..n of n values, (rank - 0.5) / n, as a
// percentage or, on a normal scale, as its standard normal quantile.
double probabilityPosition(qint64 rank, qint64 n, bool normalScale);

// Mean, standard deviation and standard error of the values, in two
// passes about the mean. One value is its own mean with no spread; none
// give zeros.
struct ProbabilityStatistics
{
    double mean = 0;
    double deviation = 0;
    double error = 0;
};
ProbabilityStatistics probabilityStatistics(const double *values, qint64 n);

class ProbabilityPlotBuilder
{
public:
    explicit ProbabilityPlotBuilder(PlotBuildContext &ctx) : m_ctx(ctx) {}

    // Draws every axis-break segment of the frame; always 0: a value label
    // that cannot be made ends its variable's values only.
    int build();

    // One segment: the variables numbered from 0, each drawn against the
    // segment's limits into its frame. Always 0.
    int drawVariables(const ProbabilitySegment &segment, const QRectF &frame, int &counter);

private:
    struct Variable;

    void drawVariable(const Variable &v, const ProbabilitySegment &segment, const QRectF &frame);

    PlotBuildContext &m_ctx;
    ProbabilityAxes m_axes;
    double m_capAlongX = 0, m_capAlongY = 0;
    int m_barBase = 1;
    QVector<double> m_values;
    QVector<int> m_rows;
    QVector<QPointF> m_barPoints;
};
