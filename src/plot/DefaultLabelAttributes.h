#pragma once

#include "plot/LAttributes.h"

// The number of label kinds, 0..10.
constexpr int LabelKindCount = 11;

// The default text style of a label kind, in the family of font 6 of the
// application's font table; a kind outside 0..10 gets the style of kind 0.
LAttributes defaultLabelAttributes(int labelKind);
