#pragma once

#include <QPen>
#include <QVector>
#include <QtGlobal>

// The state of the program's own dashed-line walker (see DashWalker.h). A
// pattern period is 32 dash units; the phase carries on from one line to the
// next so that a pattern runs across the vertices of a polyline.
struct LineDashState
{
    // The pen dashed lines are drawn with (display-list playback).
    QPen dashPen;
    // 0 solid, 8 no line, anything else dashed.
    qint32 lineStyle = 0;
    // Where in the period the next line starts, in device units.
    double phase = 0;
    // Device units per inch.
    double resolution = 72;
    // Device units per dash unit.
    double unit = 1;
    // Alternating drawn and skipped lengths in device units, drawn first.
    QVector<double> dashLengths;

    // unit := resolution / 72 / scale; a scale within 1e-12 of 0 counts as
    // 1, and a unit within 1e-12 of 0 becomes 1.
    void setUnitForScale(double scale);
    // unit := the value, or 1 when it is within 1e-12 of 0.
    void setUnit(double value);
    // A new pattern: the style, phase 0, the resolution, unit 1, no lengths
    // yet and a default pen (the lengths are built at the first dashed line).
    void restart(int style, double dpi);
    // Fills the lengths (and the unit they are measured in) from the
    // application's dash tables for the current style and resolution.
    void buildDashLengths();
    // Device units of one period.
    double period() const { return 32 * unit; }
};
