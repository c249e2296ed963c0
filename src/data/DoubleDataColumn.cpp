/*
 * Holds the destructor, the only member DoubleDataColumn defines outside its class.
 */
#include "data/DoubleDataColumn.h"

DoubleDataColumn::~DoubleDataColumn() = default;
