// Operations that the edit commands call and that other parts of the
// program will supply: until then they change nothing.

#include "plot/Plot.h"

bool Plot::applyAttributeToItems(int, int, int)
{
    return false;
}

void Plot::editItemOnDoubleClick(int, const QPointF &) {}
