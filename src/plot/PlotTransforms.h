#pragma once

#include <QPointF>

class PlotSettings;

// Limits an internal coordinate to -1e7..+1e7; NaN goes to -1e7.
double clampPlotCoordinate(double value);
// Limits both values as clampPlotCoordinate; false when both lay strictly
// inside the range (and so were left alone).
bool clampPointToPlotRange(double &a, double &b);
// 0 when |value| < scale / 1e13, else the value.
double snapTinyToZero(double value, double scale);

// Data values to positions in a plot's axes frame (internal display-list
// units) and back. The frame is the settings' frame left, frame top, X axis
// length and Y axis length; the axes' scale types and reverse flags and
// the swap flag say how values fall into it.
class PlotTransforms
{
public:
    static constexpr double CoordinateLimit = 1e7;
    // Flags of transformDataPoint.
    enum Flag : unsigned { AgainstY2 = 0x2, AgainstX2 = 0x100 };

    // The distance of a value from the axis minimum in internal units for a
    // scale type (0 linear, 1 log10, 2 ln, 3 log2), clamped and rounded
    // half up. On a log axis a value at or below 0 stands at min / 100
    // (log10), min / e^2 (ln) or min / 4 (log2).
    static double scaleToAxisUnits(double value, double axisMin, double factor, int scaleType);
    // A data point to frame coordinates; true when a value had to be
    // clamped. On an XY Probability plot with a normal scale, x is a
    // percentage whose normal quantile is measured from that of xMin.
    static bool transformDataPoint(const PlotSettings &settings, double &outX, double &outY, double x, double y,
                                   double xMin, double xFactor, double yMin, double yFactor, unsigned flags);
    // Frame-relative values (x along the X axis) to frame coordinates.
    static void placeInFrame(const PlotSettings &settings, double &x, double &y);
    static void placeInFrameWithFlags(const PlotSettings &settings, double &x, double &y, bool swap, bool reverseX,
                                      bool reverseY);
    // Frame coordinates back to frame-relative values: point holds the
    // frame position and takes (x, y); y takes the value along the Y axis.
    // Pie and Polar positions are left as they are.
    static void frameToRelative(const PlotSettings &settings, QPointF &point, double &y, bool useX2, bool useY2);
    // The value's offset from the minimum in scale units, before the factor
    // (the log axes' stand-ins for values at or below 0 as above).
    static double axisOffset(double value, double axisMin, int scaleType);
};
