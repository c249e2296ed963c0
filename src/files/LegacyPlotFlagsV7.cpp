/*
 * Reads the version 7 axis settings and spreads them over the X and Y axes. The words are used by
 * position: two codes select rows of small tables for the grids and the fixed limits, and the tick
 * words go in groups of three. applyTo changes the axes in place, so what it does not set stays.
 */
#include "files/LegacyPlotFlagsV7.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/AxisOptions.h"

#include <QDataStream>

namespace {

void applyTicks(ATics &tics, const qint16 *words)
{
    tics.outsideTicks = words[0] != 0;
    tics.tickMode = words[1];
    tics.count = words[2];
}

void setFixed(ALimits &limits, bool fixed)
{
    if (fixed)
        limits.setMinMaxFixed();
    else
        limits.clearFlags();
}

} // namespace

void LegacyPlotFlagsV7::applyTo(AxisOptions &axes) const
{
    Axis &x = axes.xAxis;
    Axis &y = axes.yAxis;
    static constexpr qint16 kGrids[4][2] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    if (displayCode() >= 0 && displayCode() <= 3) {
        x.majorTics.grid = kGrids[displayCode()][0];
        y.majorTics.grid = kGrids[displayCode()][1];
    }
    // Indices count from 0, so words + 1 is word 2 of the layout. Starting at 1, 4, 7 and 10, the
    // four groups cover indices 1 to 12.
    applyTicks(x.majorTics, words + 1);
    applyTicks(x.minorTics, words + 4);
    applyTicks(y.majorTics, words + 7);
    applyTicks(y.minorTics, words + 10);
    x.position.scaleType = words[13];
    y.position.scaleType = words[14];
    x.limits.minimum = x.limits.workingMinimum = double(limits[0]);
    x.limits.maximum = x.limits.workingMaximum = double(limits[1]);
    y.limits.minimum = y.limits.workingMinimum = double(limits[2]);
    y.limits.maximum = y.limits.workingMaximum = double(limits[3]);
    static constexpr bool kFixed[4][2] = {{false, false}, {true, true}, {true, false}, {false, true}};
    // An unknown code leaves the fixed or automatic state alone, although the four limit values
    // above are already stored. Code 2 picks the row {true, false}: X fixed, Y automatic.
    if (limitCode() >= 0 && limitCode() <= 3) {
        setFixed(x.limits, kFixed[limitCode()][0]);
        setFixed(y.limits, kFixed[limitCode()][1]);
    }
}

QDataStream &readLegacyPlotFlagsV7(QDataStream &in, LegacyPlotFlagsV7 &record)
{
    LegacyPlotFlagsV7 r;
    readInt16s(in, r.words, LegacyPlotFlagsV7::WordCount);
    readFloats(in, r.limits, 4);
    in >> r.lastWord;
    checkLegacyStream(in);
    record = r;
    return in;
}
