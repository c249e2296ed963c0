#pragma once

#include "objects/TableLabelOptions.h"
#include "plot/LabelOptions.h"

// The text settings of table cells that follow a set of label options, so
// that a table measures and draws its texts like the labels beside it.
inline TableLabelOptions tableLabelOptionsOf(const LabelOptions &labels)
{
    TableLabelOptions o;
    o.superscriptOffset = labels.superscriptOffset;
    o.subscriptOffset = labels.subscriptOffset;
    o.scriptSize = labels.scriptSize;
    o.secondFamily = labels.alternateFamily;
    return o;
}
