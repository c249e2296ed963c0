#pragma once

#include <QFlags>
#include <QPointF>
#include <QRectF>

class Axis;
class PlotDisplayList;
class PlotSettings;

// Records the tick marks of a plot's axes into its display list, in the
// internal units of the list: major and minor ticks by scale type, in two
// parts on a broken axis, from the centre outwards on a Polar plot.
class AxisTickRecorder
{
public:
    // The ticks of every drawn axis: Y, Y2, X, X2 (a Polar plot draws its
    // radius axes in the X slots).
    static void drawAxes(PlotDisplayList &list, const PlotSettings &s);
    // One axis, in two parts when its break is drawn. axisId is the slot
    // (X 0, Y 1, Y2 2, X2 3), side the frame side it is drawn on.
    static void drawAxisTicksWithBreak(PlotDisplayList &list, const PlotSettings &s, const QRectF &frame,
                                       const Axis &axis, int side, int axisId, const QPointF &offset);
    // The ticks of one axis or one part of it over frame, from the origin
    // moved by the axis offset.
    static void recordAxisTicks(PlotDisplayList &list, const PlotSettings &s, const QRectF &frame, const Axis &axis,
                                int side, int axisId, const QPointF &offset, double originX, double originY);
    // How a mark sits on its axis: Reversed, the axis runs from its far
    // end; Mirrored, the mark goes at -p (from the centre of a Polar axis),
    // and not at all when it sits on the centre.
    enum class MarkPlacement : int { Reversed = 0x1, Mirrored = 0x2 };
    Q_DECLARE_FLAGS(MarkPlacements, MarkPlacement)

    // One tick at position p along an axis of length L whose frame is C
    // across; a length away from the frame is outside. Ticks within 8
    // units of an end sit on it.
    static void recordTick(PlotDisplayList &list, double p, int side, double length, double cross, double axisLength,
                           double originX, double originY, MarkPlacements placement);

    // Positions this close to an end of an axis are drawn on the end.
    static constexpr double EndSnap = 8;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AxisTickRecorder::MarkPlacements)
