#pragma once

#include "plot/PlotTransforms.h"

#include <QPointF>

class PlotSettings;

// How one variable's data values fall into the frame of the current segment:
// the minimums and factors of its two axes and which axes it is drawn
// against (PlotTransforms flags). Filled per variable by a builder's worker
// and handed to the code drawing around its points.
struct PointMapping
{
    double xMin = 0;
    double yMin = 0;
    double xFactor = 1;
    double yFactor = 1;
    double x = 0;
    double y = 0;
    double px = 0;
    double py = 0;
    unsigned axisWord = 0;

    // Maps (x, y) into px, py; true when a coordinate was clamped.
    bool map(const PlotSettings &s, double xValue, double yValue)
    {
        x = xValue;
        y = yValue;
        return PlotTransforms::transformDataPoint(s, px, py, xValue, yValue, xMin, xFactor, yMin, yFactor, axisWord);
    }
    QPointF point() const { return QPointF(px, py); }
};
