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
    // Word A.
    enum GivenA : quint32 {
        LimitsFixed = 1u << 0,        // bits 0-1 hold 1: both limits fixed
        LimitsAuto = 1u << 1,         // bits 0-1 hold 2: both automatic
        LimitsMask = 3u,
        ScaleGiven = 1u << 2,
        TitleGiven = 1u << 6,
        Reversed = 1u << 8,
        NotReversed = 1u << 9,
        AxisShown = 1u << 10,
        AxisHidden = 1u << 11,
        AxesSwapped = 1u << 12,       // record 0: exchange_xy
        AxesNotSwapped = 1u << 13,
        PositionDefault = 1u << 14,
        PositionOffset = 1u << 15,
        PositionAt = 1u << 16,
        MajorTicksIn = 1u << 17,      // then out, both, none
        MinorTicksIn = 1u << 21,      // then out, both, none
        MajorGridGray = 1u << 25,     // then solid, none
        MinorGridGray = 1u << 28      // then solid, none
    };
    // Word B.
    enum GivenB : quint32 {
        MajorAuto = 1u << 0,
        MajorFixed = 1u << 1,
        MajorInterval = 1u << 2,
        MinorAuto = 1u << 3,
        MinorFixed = 1u << 4,
        MaximumAuto = 1u << 5,
        MaximumFixed = 1u << 6,
        MinimumAuto = 1u << 7,
        MinimumFixed = 1u << 8,
        AnchorAuto = 1u << 9,
        AnchorFixed = 1u << 10,
        MajorTickColorGiven = 1u << 11,
        MinorTickColorGiven = 1u << 12,
        MajorGridColorGiven = 1u << 13,
        MinorGridColorGiven = 1u << 14,
        MinorTickColorFollows = 1u << 15,
        MinorTickColorOwn = 1u << 16,
        MinorGridColorFollows = 1u << 17,
        MinorGridColorOwn = 1u << 18,
        AxisColorGiven = 1u << 19,
        LabelsAuto = 1u << 20,
        LabelsEveryNth = 1u << 21,
        LabelsNone = 1u << 22,
        LabelGeneral = 1u << 23,
        LabelFixed = 1u << 24,
        LabelScientific = 1u << 25,
        LabelEngineering = 1u << 26,
        LabelNotationGiven = 1u << 27,
        TrailingZeros = 1u << 28,
        NoTrailingZeros = 1u << 29,
        Thousands = 1u << 30,
        NoThousands = 1u << 31
    };
    // Word C.
    enum GivenC : quint32 {
        PrefixShown = 1u << 0,
        PrefixHidden = 1u << 1,
        SuffixShown = 1u << 2,
        SuffixHidden = 1u << 3,
        ShortDate = 1u << 4,
        LongDate = 1u << 5,
        PrefixText = 1u << 6,
        SuffixText = 1u << 7,
        DateFormatGiven = 1u << 8,
        TimeFormatGiven = 1u << 9,
        BreakOn = 1u << 10,           // the break's values travel with this bit
        IntervalUnitGiven = 1u << 11,
        InteriorColorGiven = 1u << 12,   // record 0: the plot-wide values
        BackgroundColorGiven = 1u << 13,
        MajorInsideLengthGiven = 1u << 14,
        MajorOutsideLengthGiven = 1u << 15,
        MinorInsideLengthGiven = 1u << 16,
        MinorOutsideLengthGiven = 1u << 17,
        TickThicknessGiven = 1u << 18,
        GridThicknessGiven = 1u << 19,
        AxisThicknessGiven = 1u << 20,
        LinkNoTicksLabels = 1u << 21,    // then show ticks, ticks and labels, custom
        LinkCustom = 1u << 24,
        LinkMask = 0xfu << 21,
        AxisDefaults = 1u << 25,         // record 0: set_axis_options_defaults
        // Any break option was given: without it the plot keeps its
        // template's break.
        BreakGiven = 1u << 26
    };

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
