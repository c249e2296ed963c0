#include "plot/Plot.h"

#include "app/core/AppRecord.h"
#include "app/core/AppShell.h"
#include "datawindow/DataWindow.h"

Plot::Plot(const PlotSettings &settings, const GeneralFitTable &fits, QWidget *parent)
    : QWidget(parent)
    , settings(settings)
    , generalFits(fits)
{
}

Plot::Plot(const Plot &source, QWidget *parent)
    : QWidget(parent)
    , settings(source.settings)
    , generalFits(source.generalFits)
    , drawingAttributes(source.drawingAttributes)
    , dataSelection(source.dataSelection)
    , layoutPlotNumbers(source.layoutPlotNumbers)
    , fitItems(source.fitItems)
    , items(source.items, nullptr)
{
    // The private data windows stay with the source plot.
}

Plot::~Plot() = default;

void Plot::rememberSettingsAsDefaults() const
{
    if (AppRecord<PlotSettings>::isLent())
        AppRecord<PlotSettings>::get() = settings;
}

void Plot::storeDrawingDefaults() const
{
    if (AppRecord<ObjectAttributes>::isLent())
        AppRecord<ObjectAttributes>::get() = drawingAttributes;
}

bool Plot::showsPlotWindow(int plotWindowId, bool repaint)
{
    const AppShell *shell = appShell();
    if (!shell)
        return false;
    for (qint32 number : qAsConst(layoutPlotNumbers)) {
        if (number >= 0 && shell->plotWindowIdFromTop(number) == plotWindowId) {
            if (repaint)
                update();
            return true;
        }
    }
    return false;
}

void Plot::removeFitItem(int fitKind, int itemId)
{
    for (int i = 0; i < fitItems.size(); ++i) {
        if (fitItems.at(i).fitKind == fitKind && fitItems.at(i).itemId == itemId) {
            fitItems.removeAt(i);
            update();
            return;
        }
    }
}

void Plot::clearLinkedColumnFits(bool removeDrawnItems)
{
    // Clearing may reach back into the plots; walk a copy.
    const QVector<QPointer<DataWindow>> windows = privateDataWindows;
    for (const QPointer<DataWindow> &w : windows)
        if (w)
            w->clearAllColumnFitResults(removeDrawnItems);
}

void Plot::closePrivateDataWindows()
{
    const QVector<QPointer<DataWindow>> windows = privateDataWindows;
    privateDataWindows.clear();
    for (const QPointer<DataWindow> &w : windows) {
        if (w)
            w->closeWindow(WinSaveOption::CloseWithoutSaving);
    }
}
