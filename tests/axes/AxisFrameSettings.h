#pragma once

#include "plot/PlotSettings.h"

#include <QRectF>

// A plot of a given type on a 600 x 450 point page (internal scale 10):
// its axes frame is (1200, 900, 4000, 3000). Every axis is linear 0 .. 10
// by 2, with outside major ticks only, no grids, and colours of its own so
// that a test can tell its lines apart: axis id a draws its line in
// 10 + a, major ticks 20 + a, minor ticks 30 + a, major grid 40 + a and
// minor grid 50 + a.
inline PlotSettings axisFrameSettings(int plotType)
{
    PlotSettings s(plotType);
    s.dimensions.pageRect = QRectF(0, 0, 600, 450);
    s.dimensions.innerRect = s.dimensions.pageRect;
    s.dimensions.plotUnitRect = QRectF(0, 0, 6000, 6000);
    s.generalOptions.interiorColor = -1;
    s.axes.xLink.linkMode = 0;
    s.axes.yLink.linkMode = 0;
    Axis *axes[4] = {&s.axes.xAxis, &s.axes.yAxis, &s.axes.y2Axis, &s.axes.x2Axis};
    for (int id = 0; id < 4; ++id) {
        Axis &a = *axes[id];
        a.majorTics.insideTicks = false;
        a.majorTics.outsideTicks = true;
        a.majorTics.grid = 0;
        a.minorTics.insideTicks = false;
        a.minorTics.outsideTicks = false;
        a.minorTics.grid = 0;
        a.minorTics.count = 1;
        a.limits.minimum = 0;
        a.limits.maximum = 10;
        a.limits.majorStep = 2;
        a.limits.anchor = 0;
        a.limits.stepUnit = 0;
        a.limits.flags = 0;
        a.breakInfo.breakOn = false;
        a.position.scaleType = 0;
        a.position.axisColor = qint16(10 + id);
        a.position.majorTickColor = qint16(20 + id);
        a.position.minorTickColor = qint16(30 + id);
        a.position.majorGridColor = qint16(40 + id);
        a.position.minorGridColor = qint16(50 + id);
    }
    s.setFrameValues(s.axisFrameRect());
    return s;
}
