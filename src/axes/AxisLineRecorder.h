#pragma once

#include <QPointF>
#include <QRectF>

class Axis;
class PlotDisplayList;
class PlotSettings;

// Records the lines of a plot's axes frame into its display list: one edge
// per axis, moved by the axis's offset, with the gap and the break marks
// of a broken axis; the square or the circle of a Polar plot.
class AxisLineRecorder
{
public:
    // The mark styles at the ends of a gap.
    enum MarkStyle { NoMarks = 0, StraightMarks = 1, SlantedMarks = 2, WaveMarks = 3 };
    // Line-tos of each half of a wave mark.
    static constexpr int WaveSteps = 40;

    static void drawAxisLines(PlotDisplayList &list, const PlotSettings &s);
    // The edge of rect on side (0 bottom, 1 left, 2 top, 3 right), moved.
    static void recordAxisEdge(PlotDisplayList &list, const QRectF &rect, int side, const QPointF &offset);
    // The edge of one axis in its line colour, in two parts with the marks
    // between them when its break is drawn. breakAxisId names the record
    // whose break splits the frame.
    static void drawAxisEdgeWithBreak(PlotDisplayList &list, const PlotSettings &s, const QRectF &frame,
                                      const Axis &axis, int side, int breakAxisId, const QPointF &offset);
    // The marks at both ends of the gap between the two parts.
    static void recordBreakMarks(PlotDisplayList &list, const PlotSettings &s, QRectF before, QRectF after,
                                 const Axis &axis, int side, const QPointF &offset);
    // n line-tos along the cubic Bezier segment, each point rounded to
    // whole units; the first point (p0) is where the pen already is.
    static void recordBezierSegments(PlotDisplayList &list, const QPointF &p0, const QPointF &p1, const QPointF &p2,
                                     const QPointF &p3, int n);
};
