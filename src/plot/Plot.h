#pragma once

#include "fit/GeneralFitTable.h"
#include "objects/ObjectAttributes.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotItemList.h"
#include "plot/PlotSettings.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class DataWindow;

// A drawn item of a plot that shows one curve-fit result.
struct PlotFitItem
{
    qint32 fitKind = 0;
    qint32 itemId = -1;
};

// The plot widget of a plot window (and of the layout window) as far as the
// application's window operations need it: its settings, fit library and
// drawing defaults, the current-plot flag, its data selection, the plot
// windows its layout items show, its drawn fit items and its private copies
// of source data windows.
class Plot : public QWidget
{
    Q_OBJECT
public:
    Plot(const PlotSettings &settings, const GeneralFitTable &fits, QWidget *parent = nullptr);
    // A plot with source's records.
    Plot(const Plot &source, QWidget *parent);
    ~Plot() override;

    // Set on the plot made by the latest plot command.
    bool isCurrentPlot() const { return m_currentPlot; }
    void setCurrentPlot(bool on) { m_currentPlot = on; }

    // The plot's settings become those new plots start from, its drawing
    // attributes those of new objects.
    void rememberSettingsAsDefaults() const;
    void storeDrawingDefaults() const;

    // Whether one of the layout items shows the plot window with that id;
    // with repaint, a match repaints the plot.
    bool showsPlotWindow(int plotWindowId, bool repaint);
    // Takes the drawn item of that fit result off the plot and redraws.
    void removeFitItem(int fitKind, int itemId);
    // Clears the fit results of every column of the plot's private data
    // windows.
    void clearLinkedColumnFits(bool removeDrawnItems);
    // Closes the plot's private data windows without saving.
    void closePrivateDataWindows();

    PlotSettings settings;
    GeneralFitTable generalFits;
    ObjectAttributes drawingAttributes;
    PlotDataSelection dataSelection;
    // The plot-window number each layout item shows, -1 for none.
    QVector<qint32> layoutPlotNumbers;
    QVector<PlotFitItem> fitItems;
    // Private copies of the source data, saved with the plot.
    QVector<QPointer<DataWindow>> privateDataWindows;
    // The labels, drawing objects and their order; the plot becomes their
    // host once it maps plot units onto its page.
    PlotItemList items{nullptr};

private:
    bool m_currentPlot = false;
};
