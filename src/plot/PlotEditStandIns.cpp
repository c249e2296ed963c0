// Operations that the edit commands and the tool palette's slots call and
// that other parts of the program will supply: until then they change
// nothing.

#include "plot/Plot.h"

void Plot::editItemOnDoubleClick(int, const QPointF &) {}

bool Plot::commitPolygonInProgress()
{
    return false;
}

bool Plot::commitBezierInProgress()
{
    return false;
}

void Plot::cancelShapeInProgress() {}

void Plot::clearDataSelection() {}
