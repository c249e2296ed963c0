#pragma once

#include <QPointF>
#include <QVector>
#include <QtGlobal>

// Working record of a Fill plot's recalculation: a counter and the outline
// points of each filled area. Never stored.
struct FillPointGroups
{
    // Counter 0, no areas.
    void clear();

    qint64 counter = 0;
    QVector<QVector<QPointF>> groups;
};
