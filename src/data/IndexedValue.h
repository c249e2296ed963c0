#pragma once

#include <QtGlobal>

// A value with the position it came from.
struct IndexedValue
{
    IndexedValue() = default;
    IndexedValue(int index, double value)
        : index(index), value(value)
    {
    }
    void set(int i, double v)
    {
        index = i;
        value = v;
    }

    qint32 index = 0;
    double value = 0;
};
