#pragma once

#include <QtGlobal>

// What a plot widget's painting has done since it was made, for the tests
// and the benchmarks: paint events, pages drawn into the page image,
// display-list replays and markers drawn.
struct PlotPaintStatistics
{
    int paintEvents = 0;
    int pageRenders = 0;
    int displayListReplays = 0;
    qint64 markersDrawn = 0;
};
