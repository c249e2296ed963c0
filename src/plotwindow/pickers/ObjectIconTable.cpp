#include "plotwindow/pickers/PickerTables.h"

// Rectangle, rounded rectangle, oval, polygon, arc, Bezier curve.
const QVector<int> &objectWidgetIcons()
{
    static const QVector<int> icons{178, 179, 180, 181, 182, 183};
    return icons;
}
