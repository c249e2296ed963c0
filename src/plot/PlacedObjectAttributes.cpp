#include "plot/PlacedObjectAttributes.h"

ObjectAttributes placedObjectAttributes()
{
    ObjectAttributes a;
    a.fillPattern = 0;
    a.penPattern = 1;
    a.foreColor = 7;
    a.backColor = 0;
    a.lineWidth = 1;
    a.lineStyle = ObjectAttributes::NoLine;
    return a;
}
