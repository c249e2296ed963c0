#pragma once

#include "core/PageSettings.h"

// What the painting of plots takes from the application's preferences: the
// page boundaries of the printer page shown on screen, and that page; and
// whether a plot's page is kept inside it when its frame handle is dragged. The
// application lends its record (AppRecord); the libraries below it read a
// default one.
struct PlotPaintOptions
{
    bool showPageBoundaries = true;
    PageSettings printerPage;
    bool limitPlotSizeToPaper = false;
};
