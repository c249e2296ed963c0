#include "plotwindow/pickers/PickerTables.h"

const QVector<int> &lineWidthLabels()
{
    static const QVector<int> labels{303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314};
    return labels;
}
