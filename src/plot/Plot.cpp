#include "plot/Plot.h"

#include "app/core/AppRecord.h"
#include "app/core/AppShell.h"
#include "datawindow/DataWindow.h"
#include "plot/PlotPageGeometry.h"
#include "plot/PlotQueries.h"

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
    , layoutPlotNumbers(source.layoutPlotNumbers)
    , fitItems(source.fitItems)
    , items(source.items, nullptr)
{
    // The private data windows stay with the source plot, and the copy
    // shows nothing until it is given a data selection.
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

PlotCoordinateMapper Plot::mapper() const
{
    return PlotCoordinateMapper(settings.dimensions, m_viewOrigin, m_resolution);
}

QSize Plot::sizeHint() const
{
    return mapper().sizeHint();
}

void Plot::ChangePlotResolution(double value)
{
    if (qFuzzyCompare(value, m_resolution))
        return;
    m_resolution = value;
    resize(sizeHint());
    updateGeometry();
    update();
    emit plotRulersChanged();
}

void Plot::setPageGeometry(const PlotDimensions &dimensions, bool rebuild)
{
    settings.dimensions.pageRect = dimensions.pageRect;
    settings.dimensions.innerRect = dimensions.innerRect;
    resize(sizeHint());
    updateGeometry();
    emit plotRulersChanged();
    if (rebuild)
        emit rebuildThePlot(0, false, false, false, 0);
    update();
}

void Plot::setViewRect(const QRectF &rect, bool record)
{
    if (record) {
        PlotDimensions next = settings.dimensions;
        next.pageRect = rect.adjusted(0, 0, -15, -15);
        emit plotSizeChangeRequested(settings.dimensions, next);
    }
    settings.dimensions.canvasRect = rect;
    resize(sizeHint());
    updateGeometry();
}

void Plot::applyPlotSize(const QRectF &newPage, const QRectF &oldPage)
{
    emit plotSizeChangeRequested(settings.dimensions, PlotPageGeometry::resizedDimensions(
                                                          settings.dimensions, settings.plotType, newPage, oldPage));
}

QRectF Plot::placeRectOnPage(const QRectF &r, bool keep) const
{
    return PlotPageGeometry::placeRectOnPage(r, settings.dimensions.pageRect, keep);
}

bool Plot::takesXVariables() const
{
    return PlotQueries::takesXVariables(settings);
}

bool Plot::addValuesApplies() const
{
    return PlotQueries::addValuesApplies(settings);
}

bool Plot::errorBarsApply() const
{
    return PlotQueries::errorBarsApply(settings, dataSelection);
}

bool Plot::overlayMarkersApplies() const
{
    return PlotQueries::overlayMarkersApplies(settings, dataSelection);
}

bool Plot::hasErrorBars() const
{
    return PlotQueries::hasErrorBars(settings, dataSelection);
}

bool Plot::dateColumnFormatForAxis(int axis, short &code, bool &usesTimeCode) const
{
    return PlotQueries::dateColumnFormatForAxis(settings, dataSelection, axis, code, usesTimeCode);
}
