#pragma once

#include <QtGlobal>

// A value with its position and its group number (or group flags).
struct GroupedValue
{
    GroupedValue() = default;
    void set(int i, int g, double v)
    {
        index = i;
        group = g;
        value = v;
    }
    void setValue(double v) { value = v; }

    qint32 index = 0;
    qint32 group = 0;
    double value = 0;
};
