#pragma once

#include "objects/PListObject.h"
#include "objects/PlotObject.h"
#include "plot/PlotLabel.h"

#include <QVector>

// An item of a plot with its members, as copies: each entry with its order
// index, its label or object slot and a copy of what the slot holds. The
// first entry is the item; next is the sibling that followed it.
struct PlotItemSnapshot
{
    struct Entry
    {
        int orderIndex = -1;
        PListObject entry;
        PlotLabel label;      // when the entry holds a label
        PlotObject object;    // when it holds an object
    };

    bool isEmpty() const { return entries.isEmpty(); }

    QVector<Entry> entries;
    int next = -1;
};
