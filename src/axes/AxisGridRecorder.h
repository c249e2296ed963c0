#pragma once

#include "axes/AxisTickRecorder.h"

#include <QColor>
#include <QRectF>
#include <QVector>

class Axis;
class PlotDisplayList;
class PlotSettings;

// Records the interior fill of a plot's axes frame and its grid lines into
// the display list, before everything else is drawn over them: lines where
// the ticks sit, across the whole frame, clipped to each part of it when
// an axis is broken; circles and spokes on a circular Polar plot.
class AxisGridRecorder
{
public:
    // palette is the plot's, for telling a white interior.
    static void drawGrids(PlotDisplayList &list, const PlotSettings &s, const QVector<QColor> &palette);
    // The grid of one axis; otherAxis (otherId at otherSide) is the one
    // across it, whose gap the lines must not cross.
    static void drawAxisGridWithBreaks(PlotDisplayList &list, const PlotSettings &s, const QRectF &frame,
                                       const Axis &axis, int side, int axisId, const Axis &otherAxis, int otherSide,
                                       int otherId);
    // The grid lines of one axis or one part of it.
    static void recordAxisGrid(PlotDisplayList &list, const PlotSettings &s, const QRectF &frame, const Axis &axis,
                               int side, int axisId, double originX, double originY);
    // One line across the frame at position p; see AxisTickRecorder::recordTick.
    static void recordGridLine(PlotDisplayList &list, double p, int side, double cross, double axisLength,
                               double originX, double originY, AxisTickRecorder::MarkPlacements placement);
    // Circles of the radius axis and spokes of the angle axis in the square
    // of the frame's width from the origin.
    static void recordPolarGrid(PlotDisplayList &list, const PlotSettings &s, const QRectF &frame,
                                const Axis &radiusAxis, const Axis &angleAxis, double originX, double originY);

    // The display list's two dotted line patterns.
    static constexpr int DottedAcross = -2;   // lines of a horizontal axis
    static constexpr int DottedAlong = -1;    // lines of a vertical axis
    static constexpr int PlainPenPattern = -2;
};
