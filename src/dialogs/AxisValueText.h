#pragma once

#include <QString>
#include <QtGlobal>

class LabelFormat;

// How the axis dialog writes and reads the values of an axis: limits,
// anchors, positions and tick intervals, through the axis's tick-label
// format. Label kinds: 0 number, 1 date, 2 elapsed time.
class AxisValueText
{
public:
    enum LabelKind { NumberKind = 0, DateKind = 1, TimeKind = 2 };

    // The time code that writes every part of a duration (the short forms
    // 4-9 of the time codes widened to their full form).
    static int fullTimeCode(int timeCode);
    // Value type 2 (date and time) for the date and time kinds, else 3.
    static int valueType(int labelKind);
    // The format values are shown in: numbers with at least 5 digits, dates
    // with their time of day, durations in full.
    static LabelFormat displayFormat(const LabelFormat &axisFormat, int labelKind);
    static LabelFormat readingFormat(const LabelFormat &axisFormat);

    static QString valueText(double value, const LabelFormat &axisFormat, int labelKind);
    static double readValue(QString text, const LabelFormat &axisFormat, int labelKind);

    // A normal-probability axis stores standard normal quantiles and shows
    // them as percentages. A typed 0 or 100 has no finite quantile, so the
    // percentage is held within 0.0001..99.9999.
    static QString probabilityText(double quantile);
    static double readProbability(QString text);

    // Tick intervals: on a date axis written without the time code, a whole
    // number of step units ("2 weeks"); otherwise a value text.
    static QString intervalText(double step, int stepUnit, const LabelFormat &axisFormat, int labelKind);
    // A unit word ending the text goes into stepUnit; a count of units is at
    // least 1.
    static double readInterval(QString text, qint16 &stepUnit, const LabelFormat &axisFormat, int labelKind);

    // Empty or only digits and spaces: a number of ticks, not an interval.
    static bool isCountText(const QString &text);
};
