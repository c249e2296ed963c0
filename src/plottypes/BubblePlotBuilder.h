#pragma once

#include <QRectF>

struct PlotBuildContext;
struct PlotVariable;

// The builder of the Bubble plot: an XY plot whose markers are bubbles
// sized by a third column. In each entry slot 0 is X and the first flagged
// slot from 1 on the size column; every other unflagged slot is one
// variable (X, Y, size), and flagged slots take no number. A row is used
// when its X, Y and size cells are valid. Each variable records its error
// bars and drop lines into the display list; its bubbles become entries
// of the point list, sized by bubbleDiameter against the size (Y2) axis.
class BubblePlotBuilder
{
public:
    explicit BubblePlotBuilder(PlotBuildContext &ctx) : m_ctx(ctx) {}

    // Draws every axis-break segment of the frame (X and Y only). Non-zero
    // when a value label of an error bar could not be made: the variable's
    // bubbles are then left out and no later variable is drawn.
    int build();

    // One segment; the counter starts at 0. An entry with fewer than two
    // columns or without a size column ends the walk.
    int drawVariables(const QRectF &frame, int &counter);

private:
    // Non-zero when its error bars stopped.
    int drawVariable(const PlotVariable &v, const QRectF &frame);

    PlotBuildContext &m_ctx;
};
