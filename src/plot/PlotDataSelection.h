#pragma once

#include <QVector>
#include <QtGlobal>

// One entry of a plot's data selection: the source data window it draws
// from, named by its data-window id.
struct PlotDataSelectionEntry
{
    qint32 dataWindowId = -1;
};

// The data a plot draws. A plot does not own its data: each entry names its
// source data window by id, and every rebuild fetches the data from there.
struct PlotDataSelection
{
    QVector<PlotDataSelectionEntry> entries;

    int count() const { return entries.size(); }
    // -1 for an index out of range.
    qint32 dataWindowIdAt(int i) const;
    // How many entries draw from that data window.
    int entriesNaming(qint32 dataWindowId) const;
};
