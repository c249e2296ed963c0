#pragma once

#include "plot/ABreakInfo.h"

#include <QString>
#include <QtGlobal>

// What a plot script asks of one axis of the plots it builds (records 0 to
// 3: X, Y, Y2, X2). Every value applies only when a bit of the three given
// words A, B and C says so. Record 0 also carries the plot-wide frame
// values.
struct ScriptAxisOptions
{
    ScriptAxisOptions() { reset(); }

    // The given words 0; limits, anchor and position 0; major value and
    // minor count 1; linear scale; labels every 1st, 7 digits, notation,
    // date and time formats and the interval unit 0; no texts; the break
    // off with its words 0 but both post-break tick modes 1 (automatic),
    // its doubles 0 but width 20, gap length 10 and the post-break major
    // interval, major count, minor count and working minimum 1. Colours,
    // link numbers and plot-wide values keep what they hold: they apply
    // only with their given bits.
    void reset();

    bool operator==(const ScriptAxisOptions &o) const;
    bool operator!=(const ScriptAxisOptions &o) const { return !(*this == o); }

    quint32 givenA = 0;
    quint32 givenB = 0;
    quint32 givenC = 0;
    double minimum = 0;
    double maximum = 0;
    double anchor = 0;
    double positionValue = 0;     // of "position offset" or "position at"
    double majorValue = 1.0;      // the fixed count of major ticks or their interval
    double minorCount = 1.0;
    double linkFactor = 0;        // the two numbers of "link custom" on a second axis
    double linkOffset = 0;
    qint16 scaleType = 0;         // 0 linear, 1 log10, 2 natural log, 3 log2
    // Palette indexes 0 to 71.
    qint16 axisColor = 0;
    qint16 majorTickColor = 0;
    qint16 minorTickColor = 0;
    qint16 majorGridColor = 0;
    qint16 minorGridColor = 0;
    qint16 labelEveryNth = 1;
    qint16 labelDigits = 7;
    qint16 labelNotation = 0;
    qint16 labelDateFormat = 0;
    qint16 labelTimeFormat = 0;
    qint16 intervalUnit = 0;      // the time unit of a major interval text
    // Plot-wide, record 0 only: palette indexes (-1 none), tick lengths and
    // the three thicknesses in percent.
    qint16 interiorColor = 0;
    qint16 backgroundColor = 0;
    qint16 majorInsideLength = 0;
    qint16 majorOutsideLength = 0;
    qint16 minorInsideLength = 0;
    qint16 minorOutsideLength = 0;
    qint16 tickThickness = 0;
    qint16 gridThickness = 0;
    qint16 axisThickness = 0;
    // Scripts set its on flag, the post-break scale, gap style, tick modes
    // and interval unit, and its first eight doubles.
    ABreakInfo breakInfo;
    QString prefix;
    QString suffix;
    QString title;
};
