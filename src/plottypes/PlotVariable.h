#pragma once

#include "data/AbstractDataColumn.h"
#include "plottypes/PointMapping.h"

class VariableSettings;
class Worksheet;

// One variable as a builder's worker draws it in a segment: its number
// (which names its style and error bars), its cells and rows, how its
// values fall into the frame and the limits of its axes in data units.
// A row is used when its X and Y cells, and the size cell of a Bubble
// plot's variable, are valid.
struct PlotVariable
{
    int number = 0;
    const VariableSettings *settings = nullptr;
    const Worksheet *sheet = nullptr;
    const AbstractDataColumn *x = nullptr;
    const AbstractDataColumn *y = nullptr;
    const AbstractDataColumn *size = nullptr;
    int yColumn = 0;
    int firstRow = 0;
    int endRow = 0;   // one past the last
    PointMapping mapping;
    double xMinValue = 0, xMaxValue = 0, yMinValue = 0, yMaxValue = 0;

    bool used(int row) const
    {
        return x->isValidValue(row) && y->isValidValue(row) && (!size || size->isValidValue(row));
    }
    qint64 rowSpan() const { return endRow > firstRow ? endRow - firstRow : 0; }
};
