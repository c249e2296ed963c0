/*
 * Defines the LabelInfo destructor out of line, with the default behaviour.
 */
#include "plot/LabelInfo.h"

LabelInfo::~LabelInfo() = default;
