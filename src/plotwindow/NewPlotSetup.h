#pragma once

class Plot;
class PlotDataSelection;

// What a new plot takes from the data chosen for it, before its first
// rebuild: the same steps for a plot of the Gallery menu and for one a plot
// script builds, so that both make the same plot from the same selection.

// A plot of a gallery type, made from the application's defaults: the
// selection, every axis limit automatic, its data in the ordinary windows,
// no error bars.
void setUpGalleryPlot(Plot &plot, const PlotDataSelection &selection);

// A copy of a template plot: the selection, the curve fits of the
// template's plotted columns on the new plot's matching columns, its data
// in the ordinary windows. True when a source window of either plot is
// missing (the fits are then copied up to that variable).
bool setUpTemplatePlot(Plot &plot, const Plot &templatePlot, const PlotDataSelection &selection);

// Copies the curve fits of the template's plotted columns to the columns
// that hold the same variables in the new plot; a template column past its
// window's end counts as the window's last. True when a source window of
// either plot is missing.
bool copyTemplateFits(const Plot &templatePlot, const Plot &newPlot);
