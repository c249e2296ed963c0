/*
 * Constructs and compares the text options of a plot. Both constructors set just the alternate
 * family; the other fields keep the initial values given in the class.
 */
#include "plot/LabelOptions.h"

#include "core/AppServices.h"

LabelOptions::LabelOptions() : alternateFamily(appFontFamily(4)) {}

LabelOptions::LabelOptions(const QString &alternateFamily) : alternateFamily(alternateFamily) {}

LabelOptions::~LabelOptions() = default;

bool LabelOptions::operator==(const LabelOptions &o) const
{
    // The factors are compared exactly, without a tolerance.
    return linkTextColor == o.linkTextColor && superscriptOffset == o.superscriptOffset
        && subscriptOffset == o.subscriptOffset && scriptSize == o.scriptSize
        && alternateFamily == o.alternateFamily;
}
