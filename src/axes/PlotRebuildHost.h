#pragma once

#include "plot/PlotFrameGeometry.h"

#include <QColor>
#include <QVector>

class PlotDataSelection;
class PlotItemList;
class PlotSettings;
struct ColumnCurveFit;
struct PlotRebuildState;

// What a recalculation reaches of the plot it rebuilds, of the window that
// owns the plot and of the application. The plot widget implements it over
// its members; tests implement it over plain records and log the calls.
class PlotRebuildHost
{
public:
    virtual ~PlotRebuildHost();

    // The plot's records.
    virtual PlotSettings &settings() = 0;
    virtual PlotDataSelection &selection() = 0;
    virtual PlotItemList &items() = 0;
    virtual PlotRebuildState &state() = 0;

    // The plot.
    // Switches off the error bars of all 99 variables.
    virtual void removeAllErrorBars();
    // Forgets that labels or objects ran out during the last rebuild.
    virtual void clearDeferredWarnings();
    // Reports once each that objects (133) or labels (134) ran out, unless
    // the owner holds the warnings back.
    virtual void showDeferredWarnings();
    virtual bool holdsDeferredWarnings() const { return false; }
    virtual void clearLabelLayoutMemory() = 0;
    virtual void markWindowModified(bool modified) = 0;
    // Widget repaints off while the display list is re-recorded.
    virtual void setUpdatesEnabled(bool on) = 0;
    virtual void clearLinkedColumnFits(bool removeDrawnItems) = 0;
    virtual void recalculateCurveFits(bool clear) = 0;
    virtual void setFitTablesVisible(bool show, int chainStart) = 0;
    // The results table of a polynomial or general fit of the variable,
    // made or refreshed from the fit's record; its object index, -1 when
    // none was made.
    virtual int makeFitResultsTable(ColumnCurveFit &fit, int variable) = 0;

    // The owning window.
    virtual int windowId() const = 0;
    virtual void clearUndoStack() = 0;
    virtual void resetWindowSize() = 0;

    // The application.
    virtual void clearColumnLinkLists(bool report) = 0;
    virtual void updateLayoutForPlot(int plotWindowId) = 0;
    // The application's layout of a plot type (1..29).
    virtual PlotFrameGeometry defaultLayoutForType(int plotType) const = 0;

    // The plot's 72 colours (the grids tell a white interior by them); the
    // program's built-in palette unless the host knows the plot's.
    virtual QVector<QColor> palette() const;
};
