#include "plot/FillPointGroups.h"

void FillPointGroups::clear()
{
    counter = 0;
    // A fresh vector, so that the inner vectors' memory goes too.
    groups = QVector<QVector<QPointF>>();
}
