/*
 * Anchors the virtual destructor of the 32-bit integer column here.
 */
#include "data/LongDataColumn.h"

LongDataColumn::~LongDataColumn() = default;
