/*
 * Gives one axis's script options their starting state and compares two sets of them. The
 * constructor runs the reset, and clearing the three given words is what makes the rest harmless:
 * a value left in a field has no effect until its bit is set again. The comparison does not look
 * at those bits, so it answers whether the stored data is the same, not whether two scripts ask
 * for the same plot.
 */
#include "plotscript/ScriptAxisOptions.h"

void ScriptAxisOptions::reset()
{
    givenA = 0;
    givenB = 0;
    givenC = 0;
    minimum = 0;
    maximum = 0;
    anchor = 0;
    positionValue = 0;
    majorValue = 1.0;
    minorCount = 1.0;
    scaleType = 0;
    labelEveryNth = 1;
    labelDigits = 7;
    labelNotation = 0;
    labelDateFormat = 0;
    labelTimeFormat = 0;
    intervalUnit = 0;
    prefix.clear();
    suffix.clear();
    title.clear();

    // The break is reset member by member instead of being replaced, so a member not named here
    // keeps its value.
    ABreakInfo &b = breakInfo;
    b.breakOn = false;
    b.postBreakIntervalChoice = ABreakInfo::AutoScale;
    b.postBreakScaleType = 0;
    b.gapStyle = ABreakInfo::PlainGap;
    b.postBreakMajorTickMode = 1;
    b.postBreakMinorTickMode = 1;
    b.postBreakStepUnit = 0;
    b.omitFrom = 0;
    b.omitTo = 0;
    b.breakPosition = 0;
    b.gapWidth = 20;
    b.capLength = 10;
    b.postBreakMajorStep = 1;
    b.postBreakMajorCount = 1;
    b.postBreakMinorCount = 1;
    b.postBreakWorkingMinimum = 1;
}

// Fields count even when their given bit is off. With axisColor 5 left over from earlier use, a
// reset record still differs from a new one holding 0. A field added to the struct has to be added
// here too, or changes to it go unnoticed.
bool ScriptAxisOptions::operator==(const ScriptAxisOptions &o) const
{
    return givenA == o.givenA && givenB == o.givenB && givenC == o.givenC && minimum == o.minimum
        && maximum == o.maximum && anchor == o.anchor && positionValue == o.positionValue
        && majorValue == o.majorValue && minorCount == o.minorCount && linkFactor == o.linkFactor
        && linkOffset == o.linkOffset && scaleType == o.scaleType && axisColor == o.axisColor
        && majorTickColor == o.majorTickColor && minorTickColor == o.minorTickColor
        && majorGridColor == o.majorGridColor && minorGridColor == o.minorGridColor
        && labelEveryNth == o.labelEveryNth && labelDigits == o.labelDigits && labelNotation == o.labelNotation
        && labelDateFormat == o.labelDateFormat && labelTimeFormat == o.labelTimeFormat
        && intervalUnit == o.intervalUnit && interiorColor == o.interiorColor
        && backgroundColor == o.backgroundColor && majorInsideLength == o.majorInsideLength
        && majorOutsideLength == o.majorOutsideLength && minorInsideLength == o.minorInsideLength
        && minorOutsideLength == o.minorOutsideLength && tickThickness == o.tickThickness
        && gridThickness == o.gridThickness && axisThickness == o.axisThickness && breakInfo == o.breakInfo
        && prefix == o.prefix && suffix == o.suffix && title == o.title;
}
