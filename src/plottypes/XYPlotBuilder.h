#pragma once

#include <QPointF>
#include <QRectF>
#include <QVector>

struct PlotBuildContext;

// The builder of the plot types that draw Y columns against an X column:
// Line, Scatter, Double Y, XY Probability, Double X, Double XY, Step and
// Function. For every variable it records its error bars, its drop lines,
// its connecting line or steps, its bar markers and the curve fits of its
// Y column into the display list, and appends its marker points.
class XYPlotBuilder
{
public:
    explicit XYPlotBuilder(PlotBuildContext &ctx) : m_ctx(ctx) {}

    // Non-zero when the build stopped early.
    int build();

    // The span of an axis's data extents in scale units: max - min, or the
    // logarithm of max / min in the scale type's base.
    static double axisSpan(double min, double max, int scaleType);

private:
    struct Variable;

    int drawVariables(const QRectF &frame, int axisBits, int &counter);
    void drawVariable(const Variable &v, const QRectF &frame);
    void drawFittedCurves(const Variable &v);

    PlotBuildContext &m_ctx;
    // The factors of the current segment.
    double m_xFactor = 1, m_yFactor = 1, m_x2Factor = 1, m_y2Factor = 1;
    int m_barBase = 1;
    // Set once a stop was requested in this segment: no more marker points.
    bool m_stopRequested = false;
    QVector<QPointF> m_barPoints;
};
