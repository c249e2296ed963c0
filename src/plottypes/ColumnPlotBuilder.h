#pragma once

#include <QRectF>

class ALimits;
class Axis;
class PlotSettings;
struct PlotBuildContext;

// The builder of Column, Horizontal Bar, Double Y Column and Double Y Bar:
// the variables of the category data side by side in every category, each
// as a bar from the value axis's base value to its value, or, when its fill
// pattern is "Line", as a line through the category centres. Around them:
// the base line, bar frames, value labels, error bars, mean lines, Y drop
// lines and the curves fitted to the variables' source columns. The bar
// types draw the same picture turned a quarter; the Double Y types draw
// the variables flagged for Y2 against Y2, every bar before any line.
//
// Geometry along the category axis (frame-relative internal units): a
// category takes slot = X-axis length / (X max - X min); the bars share it,
// less the column offset (percent) split into two half gaps of
// round(slot x offset / 200), each bar (slot - slot x offset / 100) / nb
// wide for nb bar variables. Categories, line points and fitted curves are
// all placed from the X minimum, so that they stay together in each part
// of a broken X axis.
class ColumnPlotBuilder
{
public:
    // The fill pattern that draws a variable as a line.
    static constexpr int LinePattern = 23;
    static constexpr int MaxVariables = 99;

    explicit ColumnPlotBuilder(PlotBuildContext &ctx) : m_ctx(ctx) {}

    // Always 0: a label that cannot be made stops only the labels (and, for
    // a text error half, the error bars) of its run.
    int build();

    // Where the bars of a value axis start: 0 on a linear axis; on a
    // logarithmic one 1 with adjust-log-baseline set, else the axis
    // minimum of the data extents.
    static double baseValue(const PlotSettings &s, const Axis &axis, const ALimits &extents);
    // The base value of the part after a value axis's break.
    static double baseAfterBreak(const PlotSettings &s, const Axis &axis, const ALimits &extents);

private:
    struct Run;

    // One worker run over a frame (a segment): axisBits X with Y or Y2.
    void drawVariables(const QRectF &frame, int axisBits, double base, bool lines, bool bars);
    void drawBars(Run &run);
    void drawMeanLine(Run &run, int variable);
    void drawDropLine(Run &run, int variable, int category, int barIndex);
    void drawLineVariable(Run &run, int variable);
    void drawFitCurves(Run &run, int variable);

    PlotBuildContext &m_ctx;
};
