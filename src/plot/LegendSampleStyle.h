#pragma once

// The style of one plotted variable as its legend sample shows it: the
// words of its variable settings that the sample reads, and whether the
// variable has a curve fit. Colours are palette indices, -1 none.
struct LegendSampleStyle
{
    int fillPattern = 0;
    int markerType = 0;
    int lineColor = 7;
    int fillColor = 7;
    int lineStyle = 0;        // 8: no line
    int lineWidthCode = 0;
    int markerMode = 2;       // 0: no markers
    int markerSize = 12;
    int fitLineColor = 7;
    int fitLineStyle = 0;     // 8: no line
    int fitLineWidthCode = 0;
    bool hasFits = false;
};
