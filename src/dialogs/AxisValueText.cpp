/*
 * Writes axis values as edit texts and reads them back, with the tick-label format and label kind
 * passed in on each call. Writing goes through a copy of the format widened to show more detail;
 * reading keeps the axis's own digits and date format and widens just the time code. Probabilities
 * bypass the label format altogether. Intervals have a path of their own for whole step units and
 * otherwise share the value functions.
 */
#include "dialogs/AxisValueText.h"

#include "data/DateTimeFormat.h"
#include "data/DateTimeWords.h"
#include "data/NumberFormatting.h"
#include "plot/LabelFormat.h"
#include "plot/LabelFormatting.h"
#include "stats/NormalDistribution.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kGeneralNotation = 2;
constexpr int kIntegerValue = 4;
constexpr double kLowestPercent = 0.0001;
constexpr double kHighestPercent = 99.9999;

// Both interval functions ask this, so a text written with a unit word is also read as one.
bool usesIntervalUnits(const LabelFormat &f, int kind)
{
    return kind == AxisValueText::DateKind && !f.usesTimeCode();
}

} // namespace

int AxisValueText::fullTimeCode(int timeCode)
{
    switch (timeCode) {
    case 4: case 5: case 6: return 0;
    case 7: case 8: return 1;
    case 9: return 2;
    default: return timeCode;
    }
}

int AxisValueText::valueType(int labelKind)
{
    return labelKind == DateKind || labelKind == TimeKind ? 2 : 3;
}

LabelFormat AxisValueText::displayFormat(const LabelFormat &axisFormat, int labelKind)
{
    LabelFormat f = axisFormat;
    if (labelKind == NumberKind) {
        // Raises the digits but never lowers them: 2 becomes 5, 8 stays 8.
        f.digits = qint16(std::max<int>(f.digits, 5));
    } else if (f.usesTimeCode()) {
        f.timeFormat = qint16(fullTimeCode(f.timeFormat));
    } else {
        f.digits = 10;
        f.dateFormat = qint16(dateFormatWithTime(f.dateFormat));
    }
    return f;
}

LabelFormat AxisValueText::readingFormat(const LabelFormat &axisFormat)
{
    LabelFormat f = axisFormat;
    if (f.usesTimeCode())
        f.timeFormat = qint16(fullTimeCode(f.timeFormat));
    return f;
}

QString AxisValueText::valueText(double value, const LabelFormat &axisFormat, int labelKind)
{
    return formatWithLabelFormat(value, displayFormat(axisFormat, labelKind), valueType(labelKind), false, true,
                                 true);
}

double AxisValueText::readValue(QString text, const LabelFormat &axisFormat, int labelKind)
{
    const double v = parseLabelFormatValue(text, readingFormat(axisFormat), valueType(labelKind));
    // Text that gives no finite number comes back as kMissingNumber, which callers have to expect.
    return std::isfinite(v) ? v : kMissingNumber;
}

QString AxisValueText::probabilityText(double quantile)
{
    // A quantile of 0 has half the distribution below it and shows as 50.
    return formatNumber(100.0 * normalCdf(quantile), 6, kGeneralNotation, false);
}

double AxisValueText::readProbability(QString text)
{
    double percent = parseNumberInPlace(text);
    // This has to come before the clamp, which would pass NaN through because every comparison
    // with it is false. Unreadable text thus counts as the lowest percentage.
    if (std::isnan(percent))
        percent = kLowestPercent;
    percent = std::clamp(percent, kLowestPercent, kHighestPercent);
    return normalQuantile(percent / 100.0);
}

QString AxisValueText::intervalText(double step, int stepUnit, const LabelFormat &axisFormat, int labelKind)
{
    if (!usesIntervalUnits(axisFormat, labelKind))
        return valueText(step, axisFormat, labelKind);
    QString text = formatIntegerValue(step);
    appendTimeUnitWord(text, stepUnit, step > 1 ? 1 : 0);
    return text;
}

double AxisValueText::readInterval(QString text, qint16 &stepUnit, const LabelFormat &axisFormat, int labelKind)
{
    if (!usesIntervalUnits(axisFormat, labelKind))
        return readValue(text, axisFormat, labelKind);
    // The unit word is taken off first, leaving just the count to parse: "2 weeks" sets stepUnit
    // and leaves the 2. On the value path above, stepUnit is not touched.
    takeTimeUnitSuffix(text, stepUnit);
    const double n = parseLabelFormatValue(text, readingFormat(axisFormat), kIntegerValue);
    // Unreadable counts, zero and negative ones all become 1.
    return std::isfinite(n) ? std::max(n, 1.0) : 1.0;
}

bool AxisValueText::isCountText(const QString &text)
{
    // An empty text passes because all_of holds for an empty range. A sign, a decimal point or a
    // unit word makes it fail, so "1.5" is no count.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || c == QLatin1Char(' '); });
}
