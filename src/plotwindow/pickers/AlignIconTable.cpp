#include "plotwindow/pickers/PickerTables.h"

// Left, Top, Horizontal, Vertical, Bottom, Right.
const QVector<int> &alignWidgetIcons()
{
    static const QVector<int> icons{166, 170, 164, 172, 162, 168};
    return icons;
}
