/*
 * Holds the destructor, the only member FloatDataColumn defines outside its class.
 */
#include "data/FloatDataColumn.h"

FloatDataColumn::~FloatDataColumn() = default;
