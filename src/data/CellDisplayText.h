#pragma once

#include "data/AbstractDataColumn.h"

#include <QString>

// The text of a cell as the grid shows it: a text column's text, else the
// value in the column's number format and type. An empty cell, or a row
// outside the column, gives an empty text.
QString cellDisplayText(const DataColumnPtr &column, int row);
