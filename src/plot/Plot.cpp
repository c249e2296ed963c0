#include "plot/Plot.h"

#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/ColorPalette.h"
#include "core/WindowBase.h"
#include "datawindow/DataWindow.h"
#include "objects/GroupObject.h"
#include "plot/PlotPageGeometry.h"
#include "plot/PlotQueries.h"
#include "plot/PlotTypes.h"

#include <QApplication>
#include <QRubberBand>

#include <algorithm>

namespace {

Plot::Recalculator s_recalculator = nullptr;

// The application's palette (a style file may have changed it); the
// program's built-in colours until the application lends one.
QVector<QColor> applicationPalette()
{
    return appColorPalette();
}

QSize availableScreenSize()
{
    const AppShell *shell = appShell();
    return shell ? shell->availableGeometry().size() : QSize(1280, 1024);
}

int defaultArrowStyle()
{
    const AppShell *shell = appShell();
    return shell ? shell->defaultArrowStyle() : 0;
}

bool anyAxisBreak(const PlotSettings &s)
{
    return s.axes.xAxis.breakInfo.breakOn || s.axes.yAxis.breakInfo.breakOn || s.axes.x2Axis.breakInfo.breakOn
        || s.axes.y2Axis.breakInfo.breakOn;
}

} // namespace

void Plot::setRecalculator(Recalculator recalculator)
{
    s_recalculator = recalculator;
}

Plot::Recalculator Plot::recalculator()
{
    return s_recalculator;
}

Plot::Plot(const PlotSettings &settingsTemplate, const GeneralFitTable &fits, int type, WindowBase *owner)
    : QWidget(owner)
    , settings(settingsTemplate)
    , generalFits(fits)
    , colorPalette(applicationPalette())
    , m_owner(owner)
{
    dataSelection.clearAll();
    applyApplicationDrawingDefaults();
    frameGeometry = defaultFrameGeometry(type);
    settings.setPlotType(type);
    settings.applyFrameGeometry(frameGeometry);
    // The lists start at 100 order entries, 50 holders and 50 labels with
    // the root group, framed by the page now that the plot maps it.
    items.setHost(this);
    if (GroupObject *root = items.groupObjectOf(PlotItemList::kRoot))
        root->rect = mapPageToPlotRect(settings.dimensions.pageRect);
    connectSignals();
}

Plot::Plot(const PlotSettings &settingsTemplate, const GeneralFitTable &fits, QWidget *parent)
    : Plot(settingsTemplate, fits, settingsTemplate.plotType, nullptr)
{
    if (parent)
        setParent(parent);
}

Plot::Plot(const Plot &source, WindowBase *owner)
    : QWidget(owner)
    , settings(source.settings)
    , generalFits(source.generalFits)
    , drawingAttributes(source.drawingAttributes)
    , textAttributes(source.textAttributes)
    , colorPalette(source.colorPalette)
    , fitItems(source.fitItems)
    , items(source.items, this)
    , picturesInFrame(source.picturesInFrame)
    , showRulers(source.showRulers)
    , showGrid(source.showGrid)
    , m_owner(owner)
{
    // The private data windows stay with the source plot, and the copy
    // shows nothing until it is given a data selection. Its lines start
    // with the application's arrow style, not the source's.
    arrowStyle = defaultArrowStyle();
    dataSelection.clearAll();
    fresh = false;
    displayList = source.displayList;
    pointList = source.pointList;
    markPoints = source.markPoints;
    pictureUnderMarkers = source.pictureUnderMarkers;
    pictureOverMarkers = source.pictureOverMarkers;
    // The copy's layout is the source's as it now stands, not the
    // defaults of its type.
    frameGeometry = source.frameGeometry;
    frameGeometry.pageRect = settings.dimensions.pageRect;
    frameGeometry.innerRect = settings.dimensions.innerRect;
    frameGeometry.canvasRect = settings.dimensions.canvasRect;
    connectSignals();
}

Plot::~Plot()
{
    // Before anything else goes: closing a copy may reach back to the plot.
    if (hasOwnData || !privateDataWindows.isEmpty())
        releaseOwnDataWindows();
    items.setHost(nullptr);
}

void Plot::connectSignals()
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &Plot::showContextMenu);
    connect(this, &Plot::rebuildThePlot, this, &Plot::receivePlotRebuild);
    // Selection marks are part of the page.
    connect(this, &Plot::selectionChanged, this, &Plot::redrawPage);
    // The application's notices, when it has them (not in the tests of
    // the libraries below it).
    QObject *app = QCoreApplication::instance();
    const QMetaObject *meta = app ? app->metaObject() : nullptr;
    if (meta && meta->indexOfSignal("sendPlotUpdate()") >= 0)
        connect(app, SIGNAL(sendPlotUpdate()), this, SLOT(receivePlotUpdate()));
    if (meta && meta->indexOfSignal("unitSystemChanged()") >= 0)
        connect(app, SIGNAL(unitSystemChanged()), this, SLOT(receivePlotUpdate()));
}

void Plot::applyApplicationDrawingDefaults()
{
    drawingAttributes = AppRecord<ObjectAttributes>::get();
    arrowStyle = defaultArrowStyle();
}

PlotFrameGeometry Plot::defaultFrameGeometry(int type)
{
    const int entry = std::clamp(type - 1, 0, PlotSettings::MaxPlotType - 1);
    const PlotFrameDefaults &table = AppRecord<PlotFrameDefaults>::get();
    if (entry < table.size())
        return table.at(entry);
    PlotFrameGeometry geometry;
    geometry.defaultsForType(entry + 1, availableScreenSize());
    return geometry;
}

PlotFrameDefaults Plot::builtInFrameDefaults()
{
    PlotFrameDefaults table;
    initPlotFrameDefaults(table, availableScreenSize());
    return table;
}

bool Plot::isLayoutPlot() const
{
    return m_owner && m_owner->kind == WindowKind::Layout;
}

void Plot::rememberSettingsAsDefaults() const
{
    // The look of the plot, not what belongs to its data: no type, limits
    // found again, no breaks or error bars.
    PlotSettings defaults = settings;
    defaults.setPlotType(PlotType::None);
    defaults.resetLimitsToAuto();
    defaults.clearAxisBreaks();
    defaults.clearErrorBars();
    defaults.clearPlotSpecificData();
    // Without the application (a test of the libraries) the process's own
    // record stays as it was.
    // Bringing a plot to the front remembers its look too: only a real
    // change marks the style modified, or quitting would always ask.
    bool changed = true;
    if (AppRecord<PlotSettings>::isLent()) {
        PlotSettings &current = AppRecord<PlotSettings>::get();
        changed = !(current == defaults);
        if (changed)
            current = defaults;
    }
    if (AppShell *shell = appShell()) {
        if (colorPalette != applicationPalette())
            changed = true;
        shell->setColorPalette(colorPalette);
        if (changed)
            shell->setStyleModified(true);
    }
}

void Plot::storeDrawingDefaults() const
{
    if (AppRecord<ObjectAttributes>::isLent())
        AppRecord<ObjectAttributes>::get() = drawingAttributes;
    if (AppShell *shell = appShell())
        shell->setDefaultArrowStyle(arrowStyle);
}

void Plot::applyApplicationStyle()
{
    const QVector<QColor> palette = applicationPalette();
    if (palette != colorPalette)
        colorPalette = palette;
    applyApplicationDrawingDefaults();
    frameGeometry = defaultFrameGeometry(settings.plotType);
    const int type = settings.plotType;
    const GeneralPlotOptions kept = settings.generalOptions;
    settings = AppRecord<PlotSettings>::get();
    settings.setPlotType(type);
    if (type == PlotType::Function) {
        // A Function plot keeps its function definition.
        GeneralPlotOptions &g = settings.generalOptions;
        g.functionXMinimum = kept.functionXMinimum;
        g.functionXMaximum = kept.functionXMaximum;
        g.functionPoints = kept.functionPoints;
        g.functionSpareWord = kept.functionSpareWord;
        g.functionAngleMode = kept.functionAngleMode;
        g.functionText = kept.functionText;
    }
    emit rebuildThePlot(1, PlotRebuildFlag::RecalcFits, 2);
}

void Plot::resetItemLists()
{
    const PlotDimensions dimensions = settings.dimensions;
    settings.resetToDefaults();
    settings.dimensions = dimensions;
    generalFits = AppRecord<GeneralFitTable>::get();
    colorPalette = applicationPalette();
    items.resetToStart();
}

void Plot::resetForLegacyRead()
{
    items.resetToStart();
    fitItems.clear();
    settings.clearAxisBreaks();
    resetForRebuild(1);
    picturesInFrame = false;
    fresh = false;
}

void Plot::resetForRebuild(int mode)
{
    displayList.clear();
    markPoints.clear();
    pointList.clear();
    rebuildState.bubbleLegendValues.clear();
    rebuildState.labelLayout.clear();
    rebuildState.workingLabelStyles = settings.labelKindAttributes;
    if (mode == 1) {
        pictureUnderMarkers.clear();
        pictureOverMarkers.clear();
    }
    redrawPage();
}

bool Plot::showsPlotWindow(int plotWindowId, bool repaint)
{
    if (plotWindowId < 0 || !layoutPlotWindowIds().contains(plotWindowId))
        return false;
    if (repaint)
        redrawPage();
    return true;
}

void Plot::removeFitItem(int fitKind, int itemId)
{
    removeFitResultItem(fitKind, itemId);
    for (int i = 0; i < fitItems.size(); ++i) {
        if (fitItems.at(i).fitKind == fitKind && fitItems.at(i).itemId == itemId) {
            fitItems.removeAt(i);
            redrawPage();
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
            w->worksheet()->clearAllColumnFitResults(removeDrawnItems);
}

void Plot::releaseOwnDataWindows()
{
    // The list is emptied first: a window's close may ask the plot again.
    const QVector<QPointer<DataWindow>> windows = privateDataWindows;
    privateDataWindows.clear();
    if (hasOwnData || !windows.isEmpty())
        dataSelection.reset();
    hasOwnData = false;
    for (const QPointer<DataWindow> &w : windows) {
        if (w)
            w->doClose(true);
    }
}

void Plot::showDeferredWarnings(int ownerUndoMacroDepth)
{
    if (ownerUndoMacroDepth > 0)
        return;
    showObjectsFullWarning();
    if (items.labelsFull) {
        items.labelsFull = false;
        showErrorMessage(134, this);
    }
}

void Plot::showObjectsFullWarning()
{
    if (items.objectsFull) {
        items.objectsFull = false;
        showErrorMessage(133, this);
    }
}

void Plot::clearDeferredWarnings()
{
    items.objectsFull = false;
    items.labelsFull = false;
}

QColor Plot::colorAt(int index) const
{
    return index >= 0 && index < colorPalette.size() ? colorPalette.at(index) : QColor(Qt::black);
}

QColor Plot::paletteColor(int index) const
{
    return colorAt(index);
}

QColor Plot::backgroundColor() const
{
    return colorAt(settings.backgroundColor());
}

QColor Plot::interiorColor() const
{
    return colorAt(settings.interiorColor());
}

bool Plot::identifyToolApplies() const
{
    return settings.plotType != PlotType::Text && dataSelection.count() > 0;
}

bool Plot::zoomToolApplies() const
{
    const int t = settings.plotType;
    if (t == PlotType::Pie || t == PlotType::StackColumn || t == PlotType::StackBar || t == PlotType::Text)
        return false;
    return !anyAxisBreak(settings) && dataSelection.count() > 0;
}

bool Plot::pointPolygonToolApplies() const
{
    using namespace PlotType;
    static const int kTypes[] = {Line, Scatter, DoubleY, XYProbability, DoubleX, DoubleXY, Step, Function, Bubble};
    const int t = settings.plotType;
    if (std::find(std::begin(kTypes), std::end(kTypes), t) == std::end(kTypes))
        return false;
    return !anyAxisBreak(settings) && dataSelection.count() > 0;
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
    redrawPage();
    emit plotRulersChanged();
}

void Plot::receivePlotRebuild(int mode, PlotRebuildFlags flags, int scriptFlags)
{
    if (s_recalculator)
        s_recalculator(*this, mode, flags, scriptFlags);
    if (AppShell *shell = appShell())
        shell->setDataChangedSinceRefresh(false);
    emit selectionChanged();
    redrawPage();
}

void Plot::receivePlotUpdate()
{
    emit plotRulersChanged();
    redrawPage();
}

void Plot::markWindowModified(bool on)
{
    // An edit of the plot's items or settings shows on the page.
    if (on)
        redrawPage();
    if (!m_owner)
        return;
    m_owner->setModifiedFlag(on);
    if (!isLayoutPlot())
        if (AppShell *shell = appShell())
            shell->updateLayoutForPlot(ownerPlotWindowId);
}

void Plot::repaintPageRect(const QRectF &pageRect)
{
    // The page is drawn again; only the area is copied to the screen.
    m_pageCache.invalidate();
    // Within the widget first: an item far off the page (one pasted from
    // anywhere) must not overflow the integer rectangle.
    const QRectF area = mapPageToWidgetRect(pageRect).intersected(QRectF(rect()).adjusted(-4, -4, 4, 4));
    if (!area.isEmpty())
        update(area.toAlignedRect().adjusted(-2, -2, 2, 2));
}

void Plot::setPageGeometry(const PlotDimensions &dimensions, bool rebuild)
{
    settings.dimensions.pageRect = dimensions.pageRect;
    settings.dimensions.innerRect = dimensions.innerRect;
    resize(sizeHint());
    updateGeometry();
    emit plotRulersChanged();
    if (rebuild)
        emit rebuildThePlot(0);
    redrawPage();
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
