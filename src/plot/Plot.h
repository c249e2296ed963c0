#pragma once

#include "core/WindowBase.h"
#include "fit/GeneralFitTable.h"
#include "objects/LayoutPlotWindow.h"
#include "objects/LegacyPictureRenderer.h"
#include "objects/ObjectAttributes.h"
#include "objects/PlotAreaHost.h"
#include "plot/DataValueRequest.h"
#include "plot/DefaultLabelAttributes.h"
#include "plot/LabelTableOptions.h"
#include "plot/PlotCoordinateMapper.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotDialogPrompt.h"
#include "plot/PlotDisplayList.h"
#include "plot/PlotEditRecorder.h"
#include "plot/PlotDragGeometry.h"
#include "plot/PlotExportRects.h"
#include "plot/PlotFrameGeometry.h"
#include "plot/PlotIdentifyReadout.h"
#include "plot/PlotItemHost.h"
#include "plot/PlotItemList.h"
#include "plot/PlotRebuildFlags.h"
#include "plot/PlotMarkPoint.h"
#include "plot/PlotPageCache.h"
#include "plot/PlotPaintStatistics.h"
#include "plot/PlotPointList.h"
#include "plot/PlotRebuildState.h"
#include "plot/PlotSettings.h"
#include "plot/PlotSizeReadout.h"
#include "plot/PlotTransforms.h"
#include "plot/RasterShortcuts.h"

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QVector>
#include <QWidget>

#include <functional>

class DataWindow;
class PlotArrangment;
class LegendBoxObject;
class QPagedPaintDevice;
class QDataStream;
class QImage;
class QPicture;
class ZPTable;
struct ImageExportOptions;
struct ColumnCurveFit;
class QRubberBand;
class QMenu;
class QMimeData;

// A drawn item of a plot that shows one curve-fit result.
struct PlotFitItem
{
    qint32 fitKind = 0;
    qint32 itemId = -1;
};

// The widget that is one plot. It owns everything a plot is made of: its
// data selection (which windows and columns it shows, not the data), its
// settings, its labels and drawing objects in their order, its palette, the
// recorded drawing of its data and axes, the marker lists, its copy of the
// general-fit library and, optionally, private copies of its source data
// windows. It is the host of its item lists: they map and repaint through
// it. The layout window's page is a plot too; its owner then is the layout
// window.
//
// Painting only replays what the last rebuild recorded. A rebuild runs when
// rebuildThePlot is emitted, through the recalculation installed with
// setRecalculator.
//
// On screen the painted page is kept as an image (PlotPageCache) and a
// paint copies from it. Whatever changes what the page shows says so:
// redrawPage for the whole page, repaintPageRect for an area. The plot
// itself does on a rebuild, a change of scale, page, selection or
// preferences, and when an item edit marks the window modified; the
// widget's size, device pixel ratio, view origin and palette are compared
// at every paint. A plain update() repaints from the image.
class Plot : public QWidget, public PlotItemHost, public PlotAreaHost, public LayoutPlotWindow
{
    Q_OBJECT
public:
    // The recalculation of a plot (mode, flags and scriptFlags as
    // rebuildThePlot passes them); non-zero on failure.
    using Recalculator = int (*)(Plot &plot, int mode, PlotRebuildFlags flags, int scriptFlags);
    // Null leaves rebuilds with nothing to recalculate.
    static void setRecalculator(Recalculator recalculator);
    static Recalculator recalculator();

    // Plays QuickDraw picture bytes into a target at a picture scale; the
    // one renderer the legacy picture objects use too.
    using PictureRenderer = LegacyPictureRenderer;
    // Null leaves the pictures of older documents undrawn.
    static void setPictureRenderer(PictureRenderer renderer) { setLegacyPictureRenderer(renderer); }

    // A new plot of type plotType from a settings template and a fit
    // library, shown by owner (also its parent; may be null).
    Plot(const PlotSettings &settingsTemplate, const GeneralFitTable &fits, int plotType, WindowBase *owner);
    // The same with the template's own plot type and no owner.
    Plot(const PlotSettings &settingsTemplate, const GeneralFitTable &fits, QWidget *parent = nullptr);
    // A copy of source's settings, items and recorded drawing without its
    // data selection: the copy shows nothing until it is given one.
    Plot(const Plot &source, WindowBase *owner);
    // Private data windows are closed first.
    ~Plot() override;

    // Set on the plot made by the latest plot command.
    bool isCurrentPlot() const { return m_currentPlot; }
    void setCurrentPlot(bool on) { m_currentPlot = on; }

    WindowBase *ownerWindow() const { return m_owner; }
    // The owner is the layout window.
    bool isLayoutPlot() const;

    // The plot's look becomes that of new plots: its settings without the
    // plot type, fixed limits, breaks, error bars and what belongs to this
    // plot alone, and its palette; the style is then modified. Its drawing
    // attributes and arrow style become those of new objects.
    void rememberSettingsAsDefaults() const;
    void storeDrawingDefaults() const;

    // Palette, drawing defaults and frame geometry from the application,
    // settings from its defaults (the plot type kept, and a Function plot's
    // function); then a rebuild.
    void applyApplicationStyle();
    // Settings back to their defaults with the page kept, fit library and
    // palette from the application, the item lists back to 100, 50 and 50
    // entries with the root group.
    void resetItemLists();
    // Before an older document (versions 7 to 20) is read into the plot:
    // item lists back to their start sizes with the root group, axis
    // breaks off, the display list, marker lists and the pictures of older
    // documents emptied, the not-calculated flag clear. The settings stay.
    void resetForLegacyRead();
    // The drawing lists emptied before a recalculation: the display list,
    // the marker lists and the remembered places of generated labels; mode
    // 1 (a full rebuild) also forgets the pictures of older documents. The
    // items stay.
    void resetForRebuild(int mode);

    // The application's frame geometry for a plot type: the entry of
    // clamp(type - 1, 0, 28) of the per-type table (AppRecord of
    // PlotFrameDefaults); the type's built-in layout where the table has
    // no entry for it.
    static PlotFrameGeometry defaultFrameGeometry(int plotType);
    // The built-in layouts of every type on the screen, whatever the
    // application's table holds.
    static PlotFrameDefaults builtInFrameDefaults();

    // Whether one of the layout items shows the plot window with that id;
    // with repaint, a match repaints the plot.
    bool showsPlotWindow(int plotWindowId, bool repaint);
    // Takes the drawn item of that fit result off the plot and redraws.
    void removeFitItem(int fitKind, int itemId);
    // Clears the fit results of every column of the plot's private data
    // windows.
    void clearLinkedColumnFits(bool removeDrawnItems);
    // Clears the results of the fit records with that fit code (every
    // record for -1) on the columns of the data selection, so that no table
    // shows numbers a changed or replaced general fit computed.
    void clearFitResultsOfCode(int fitCode);
    // Closes the plot's private data windows without saving; windows that
    // closed meanwhile are skipped. The data selection is emptied.
    void releaseOwnDataWindows();
    void closePrivateDataWindows() { releaseOwnDataWindows(); }

    // Private copies of the source data ---------------------------------

    // The window becomes one of the plot's own (a copy taken or read).
    void addOwnDataWindow(DataWindow *window);
    // Forgets the copies without closing them (the readers start afresh).
    void clearOwnDataList();
    QVector<int> ownDataWindowIds() const;
    // Some private copy is still open.
    bool hasOwnDataWindows() const;
    bool isOwnDataReleased() const { return ownDataReleased; }
    void setOwnDataReleased(bool on) { ownDataReleased = on; }
    void setSelfContained() { selfContained = true; }
    // Extract Data: the private copies become ordinary data windows, marked
    // modified and shown, and the plot draws from them as the current plot;
    // the plot that was current first takes copies of its own sources.
    // Without private copies nothing happens. Always true.
    bool extractOwnData();
    // The window's extract button: with private copies as extractOwnData;
    // otherwise shows the source windows that exist and answers how many
    // entries the selection has (0 and a beep when it has none).
    int showPlotData();

    // Warnings of full lists shown once the owner's undo macro has ended.
    void showDeferredWarnings(int ownerUndoMacroDepth = 0);
    void showObjectsFullWarning();
    void clearDeferredWarnings();

    // Colours of the settings' background and interior indexes.
    QColor backgroundColor() const;
    QColor interiorColor() const;

    // Which tools apply to the plot as it stands.
    bool identifyToolApplies() const;
    bool zoomToolApplies() const;
    bool pointPolygonToolApplies() const;

    // Coordinate spaces --------------------------------------------------

    // The page point shown at the widget's top-left.
    QPointF viewOrigin() const { return m_viewOrigin; }
    void setViewOrigin(const QPointF &origin) { m_viewOrigin = origin; }
    // Dots per inch of the widget drawing; 72 is one pixel per point.
    double resolution() const override { return m_resolution; }
    // The mappings of the plot as it now stands.
    PlotCoordinateMapper mapper() const;

    QPointF mapPageToPlotPoint(const QPointF &p) const override { return mapper().pageToPlot(p); }
    QPointF mapPlotToPagePoint(const QPointF &p) const override { return mapper().plotToPage(p); }
    QRectF mapPageToPlotRect(const QRectF &r) const { return mapper().pageToPlot(r); }
    QRectF mapPlotToPageRect(const QRectF &r) const { return mapper().plotToPage(r); }
    QPolygonF mapPageToPlotPolygon(const QPolygonF &p) const { return mapper().pageToPlot(p); }
    QPolygonF mapPlotToPagePolygon(const QPolygonF &p) const { return mapper().plotToPage(p); }
    QPointF mapPlotToInternalPoint(const QPointF &p) const { return mapper().plotToInternal(p); }
    QPolygonF mapPlotToInternalPolygon(const QPolygonF &p) const { return mapper().plotToInternal(p); }
    QPointF mapPlotToTargetPoint(const QPointF &p, const QRectF &target) const override
    {
        return mapper().plotToTarget(p, target);
    }
    QRectF mapPlotRectToFrame(const QRectF &r, const QRectF &target) const { return mapper().plotToTarget(r, target); }
    QPolygonF mapPlotToTargetPolygon(const QPolygonF &p, const QRectF &target) const
    {
        return mapper().plotToTarget(p, target);
    }
    QRectF mapInternalRectToTarget(const QRectF &r, const QRectF &target) const
    {
        return mapper().internalToTarget(r, target);
    }
    QPointF mapPageToWidgetPoint(const QPointF &p) const { return mapper().pageToWidget(p); }
    QPointF mapWidgetToPagePoint(const QPointF &p) const { return mapper().widgetToPage(p); }
    QRectF mapPageToWidgetRect(const QRectF &r) const { return mapper().pageToWidget(r); }
    QRectF mapWidgetToPageRect(const QRectF &r) const override { return mapper().widgetToPage(r); }
    QRectF pageRectInWidget() const override { return mapper().pageRectInWidget(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(100, 100); }

    // Page geometry ------------------------------------------------------

    // Takes the page and inner rectangles of the record, resizes the widget
    // to its size hint and, with rebuild, asks for a rebuild.
    void setPageGeometry(const PlotDimensions &dimensions, bool rebuild);
    // The window's free area becomes the canvas rectangle; with record, a
    // set-plot-size step to that page (less 15 points right and below) is
    // asked of the window first.
    void setViewRect(const QRectF &rect, bool record);
    // Asks the window to record and apply the page size newPage in place of
    // oldPage (see PlotPageGeometry::resizedDimensions).
    void applyPlotSize(const QRectF &newPage, const QRectF &oldPage);
    // Where a new rectangle (a pasted or opened picture) goes on the page.
    QRectF placeRectOnPage(const QRectF &r, bool keep) const;

    // Painting and printing ---------------------------------------------

    // What the page shows has changed: drawn again at the next paint.
    void redrawPage();
    PlotPaintStatistics paintStatistics() const;

    // Draws the plot onto a printer page at the device's resolution,
    // centred on its printable area, without selection marks. False when
    // the device could not be painted on.
    bool printPlot(QPagedPaintDevice *device);
    // The same on the current page of a painter already active on the
    // device, which it leaves as it found it: the pages of one print job.
    void printPage(QPainter &painter, QPagedPaintDevice *device);
    // Order entry n: a label through its draw operation, else its object.
    void drawItem(QPainter &painter, const QRectF &target, double resolution, double scale, int n,
                  bool showSelection, int drawingMode);
    // From start along the next links, every visible entry; the walk takes
    // no more steps than the order list has entries.
    void drawItemChain(QPainter &painter, const QRectF &target, double resolution, double scale, int start,
                       bool showSelection, int drawingMode);
    // The selected visible children of a group (and, with withMainGroup,
    // the plot's main group) without selection marks: a copy of the
    // selection as a picture.
    void drawGroupItems(QPainter &painter, const QRectF &target, bool withMainGroup, double resolution,
                        double scale, int group, int drawingMode);
    // The shortcuts apply to screen paints (see RasterShortcuts).
    void replayDisplayList(QPainter &painter, const QRectF &target, double resolution,
                           RasterShortcuts shortcuts = RasterShortcuts::Off);
    // The pictures of older documents, under and over the markers.
    void drawUnderlayPicture(QPainter &painter, const QRectF &target, double resolution, double pictureScale);
    void drawOverlayPicture(QPainter &painter, const QRectF &target, double resolution, double pictureScale);
    void drawPieSlices(QPainter &painter, const QRectF &target, double resolution);
    // The marker lists drawn into the target.
    void drawMarkPoints(QPainter &painter, const QRectF &target, double resolution,
                        RasterShortcuts shortcuts = RasterShortcuts::Off) const;
    void drawPointMarkers(QPainter &painter, const QRectF &target, double resolution,
                          RasterShortcuts shortcuts = RasterShortcuts::Off) const;

    // Data transforms and queries ---------------------------------------

    static double scaleToAxisUnits(double value, double axisMin, double factor, int scaleType)
    {
        return PlotTransforms::scaleToAxisUnits(value, axisMin, factor, scaleType);
    }
    static bool transformDataPoint(const PlotSettings &s, double &outX, double &outY, double x, double y,
                                   double xMin, double xFactor, double yMin, double yFactor, unsigned flags)
    {
        return PlotTransforms::transformDataPoint(s, outX, outY, x, y, xMin, xFactor, yMin, yFactor, flags);
    }
    static void placeInFrame(const PlotSettings &s, double &x, double &y) { PlotTransforms::placeInFrame(s, x, y); }
    static void placeInFrameWithFlags(const PlotSettings &s, double &x, double &y, bool swap, bool reverseX,
                                      bool reverseY)
    {
        PlotTransforms::placeInFrameWithFlags(s, x, y, swap, reverseX, reverseY);
    }
    static void frameToRelative(const PlotSettings &s, QPointF &point, double &y, bool useX2, bool useY2)
    {
        PlotTransforms::frameToRelative(s, point, y, useX2, useY2);
    }
    // The data values under a page point on the plot drawn with settings s
    // (DataValueKind). Text plots and plots never calculated have none.
    int pageToDataValues(const PlotSettings &s, const QPointF &pagePoint, double &x, double &y,
                         DataValueFlags flags) const;
    // The request's point in the part of a broken axis that holds it (the
    // whole axes frame without breaks), inverted; s is put back as it was.
    static int breakPartToDataValues(PlotSettings &s, const DataValueRequest &request);
    // A frame-relative point (Polar: internal) inverted by the axes of s
    // over the frame its frame values hold.
    static int frameToDataValues(const PlotSettings &s, const DataValueRequest &request);
    bool takesXVariables() const;
    bool addValuesApplies() const;
    bool errorBarsApply() const;
    bool overlayMarkersApplies() const;
    bool hasErrorBars() const;
    bool dateColumnFormatForAxis(int axis, short &code, bool &usesTimeCode) const;

    // Legend, title and fit-result items (PlotLegendAndFitItems.cpp) ------

    // A legend box with the settings' look at the head of the group; true
    // when no object slot or order entry was free.
    bool addLegendBox(int group);
    LegendBoxObject *legendBoxOf(int item) const;
    QRectF legendBoxRect(int item) const { return items.legendBoxRect(item); }
    void setLegendBoxRect(int item, const QRectF &plotRect) { items.setLegendBoxRect(item, plotRect); }
    // Negative without a main group or a legend of that group type.
    int fitLegendBox(int groupType, bool removeEmpty);
    void fitLegendBoxOfGroup(int group, bool removeEmpty);
    void arrangeLegendLabels(const QRectF &area, int group);
    QRectF legendBoxRectForOutput(QPainter *painter, int boxItem, double resolution, double scale,
                                  const QRectF &target);
    // Negative without a main group.
    int setLegendBoxAttributes(const ObjectAttributes &look);
    double widestLabelFrom(int item) const;
    void sortLegendLabels(int group);

    // The settings switch, the items and the menus; the undo commands of
    // the plot window call these with the old and the new value.
    void setDisplayLegend(bool show);
    int setLegendsHidden(bool hide);
    void setDisplayTitle(bool show);
    void setTitleHidden(bool hide);
    void setDisplayFitEqn(bool show);
    void setFitEquationsVisible(bool show);
    void setFitTablesVisible(bool show, int group);

    // The text a fit's results table shows; null gives the built-in text.
    using FitResultsTextSource = QString (*)(const ColumnCurveFit &fit, const GeneralFitTable &library,
                                             const LabelFormat &format, bool showRSquared);
    static void setFitResultsTextSource(FitResultsTextSource source);
    // Makes or refreshes the fit's results table; its object index, or -1
    // when the text gives no table (nothing is then added).
    int makeFitResultsTable(const PlotSettings &s, ColumnCurveFit &fit, const LabelFormat &numberFormat,
                            int variable);
    // The table (polynomial and general fits) or equation label that shows
    // a fit's result goes; nothing changes when it is gone already.
    void removeFitResultItem(int fitKind, int item);
    void removeFitTable(int group, int objectIndex);
    // The fit shown by an item being deleted forgets it.
    void detachFitResultItem(int item, bool isTable);

    // PlotItemHost -------------------------------------------------------

    QRectF pageRect() const override { return settings.dimensions.pageRect; }
    QColor paletteColor(int index) const override;
    bool hasNoBackground() const override { return settings.hasNoBackground(); }
    QColor pageBackgroundColor() const override { return backgroundColor(); }
    bool showsGrid() const override { return showGrid; }
    int plotType() const override { return settings.plotType; }
    PlotLabelStyle labelStyle() const override;
    LegendSampleStyle legendSampleStyle(int variable) const override;
    double bubbleDiameter(int variable, int level) const override;
    double lineWidthForCode(int widthCode, double resolution) const override;
    void drawMarkerSymbol(QPainter &painter, int markerType, int size, const QPointF &centre,
                          int resolutionScale, const QColor &line, const QColor &fill,
                          const QColor &background) const override;
    void markWindowModified(bool on) override;
    void repaintPageRect(const QRectF &pageRect) override;
    void detachFitLabel(int labelIndex) override { detachFitResultItem(labelIndex, false); }
    void detachFitTable(int objectIndex) override { detachFitResultItem(objectIndex, true); }
    // Recorded, so that undoing a delete shows them again.
    void hideTitle() override { editRecorder().pushSetDisplayTitle(false); }
    void hideLegend() override { editRecorder().pushSetDisplayLegend(false); }
    void hideFitEquations() override { editRecorder().pushSetDisplayFitEqn(false); }
    bool drawPlotData(QPainter &painter, const QRectF &target, double resolution, int outputMode) override;
    PlotAreaHost *plotArea() const override { return const_cast<Plot *>(this); }
    QVector<ArrowHeadSpec> arrowHeadTable() const override { return settings.arrowHeads; }
    // Tables on the plot follow its label settings.
    TableLabelOptions tableLabelOptions() const override { return tableLabelOptionsOf(settings.labelOptions); }

    // PlotAreaHost (PlotArea.cpp) ------------------------------------------

    QRectF axisFrameOnPage() const override;
    bool plotAxesSwapped() const override;
    bool isPiePlot() const override;
    bool offsetAxisBand(QRectF &band, int axis) const override;
    void uniteAxisLines(QRectF &frame) const override;
    bool isAxisVertical(int axis) const override;
    bool moveAxisOffset(int axis, const QPointF &pageOffset) override;
    void rememberPlotSettingsAsDefaults() override { rememberSettingsAsDefaults(); }
    QRectF innerRectOnPage() const override { return settings.dimensions.innerRect; }
    void setInnerRectOnPage(const QRectF &rect) override { settings.dimensions.innerRect = rect; }
    void fitLegendBoxes() override;
    void rebuildPlot() override { emit rebuildThePlot(); }
    QPointF mapPageToWidget(const QPointF &p) const override { return mapPageToWidgetPoint(p); }
    QRectF mapPageToWidget(const QRectF &r) const override { return mapPageToWidgetRect(r); }
    int pieSliceCount() const override;
    QRectF pieRectOnPage() const override;
    QRectF pieSliceRectOnPage(int slice) const override;
    double pieSliceStart(int slice) const override;
    double pieSliceSweep(int slice) const override;
    QPolygonF pieSliceMarks(int slice) const override;
    // Moves a pie slice (its rectangle, edge points and centre) by a page
    // offset; a slice number outside the slices moves nothing. With recalc
    // the group that holds the order entry item is fitted again
    // (PieSliceEditing.cpp).
    void movePieSlice(int item, int slice, const QPointF &offset, bool repaint, bool recalc);

    // LayoutPlotWindow: the plot as layout items show it -------------------

    QRectF layoutPageRect() const override { return settings.dimensions.pageRect; }
    QRectF layoutFrameRect() const override { return settings.axisFrameRectOnPage(); }
    // The owner's window name; empty without an owner.
    QString layoutWindowName() const override;
    int layoutPlotType() const override { return settings.plotType; }
    const PObjectHost &layoutItemHost() const override { return items; }
    void drawLayoutItems(QPainter &painter, const QRectF &target, double resolution, double textScale,
                         int outputMode, bool screenShortcuts) override;

    // Edits of the items (PlotSelection.cpp, PlotEditing.cpp) -----------

    // Where item edits are recorded: the window's undo stack once a window
    // sets itself, else a recorder that applies them at once.
    PlotEditRecorder &editRecorder() { return m_editRecorder ? *m_editRecorder : m_directRecorder; }
    void setEditRecorder(PlotEditRecorder *recorder) { m_editRecorder = recorder; }

    // Selection: only visible entries are selected; the main group and the
    // builders' label group select their members in their place. Counts
    // answer how many items changed.
    void selectItem(int item, bool repaint);
    void deselectItem(int item, bool repaint);
    int selectItemTree(int item, bool repaint);
    int selectItems(int group, int item, bool repaint);
    int deselectItemTree(int item, bool partOnly, bool repaint);
    int deselectItems(int group, int item, bool partOnly, bool repaint);
    int deselectAllItems(int group, bool repaint) { return deselectItems(group, -1, false, repaint); }
    int deselectItemsOfOtherKinds(int group, int kind, bool repaint);
    // Mode 0 deselects a selected item, 1 selects an unselected one, 2 toggles.
    void applySelectionClick(int item, int mode, bool partOnly, bool repaint);
    int firstSelectedItem(int group) const;
    int findSelectedItemOfKind(int group, int kind, int subtype) const;
    // Selected items count once and are not entered; -1: no limit.
    int countSelectedItems(int group, int limit) const;
    QVector<int> selectedItemIndices(int group) const;
    bool hasSelectedItems(int n) const { return countSelectedItems(PlotItemList::kRoot, n) >= n; }

    // Bounds in page points (widget pixels with toWidget), modes 0-6.
    QRectF labelBounds(int labelIndex, int mode) const;
    QRectF objectBounds(int objectIndex, int mode) const;
    QRectF entryBounds(const PListObject &entry, int mode, bool toWidget) const;
    QRectF itemBounds(int item, int mode, bool toWidget) const;
    QRectF itemsBoundingRect(int firstOfChain, int mode) const;
    int groupContentBounds(int group, QRectF &rect, int mode) const;
    QRectF entryBoundsDeep(int item, int mode, bool toWidget) const;
    int selectedItemsBounds(int group, QRectF &rect, int mode) const;

    // Moving and resizing. relative: offsetOrPoint is a page offset, else
    // the top-left's new page point.
    void moveItem(int item, const QPointF &offsetOrPoint, bool relative, bool repaint, bool recalcGroups);
    void moveItemChain(int first, const QPointF &offset, bool repaint);
    // Records a move of every selected item (the selected plot-data item
    // alone when it is selected).
    void moveSelectedItems(int group, const QPointF &offset, bool merge);
    void setItemBounds(int item, const QRectF &rect, bool repaint, bool recalcGroups);
    void resizeItem(int item, const QRectF &rect, bool merge, bool flag);
    void scaleItemChain(int first, const QRectF &oldFrame, const QRectF &newFrame, bool repaint);
    void setLinePosition(int item, const QLineF &plotLine);
    // Copies of the selected items, moved by the offset, as one undo step.
    void duplicateSelection(int group, const QPointF &offset);
    void relayoutTables(int group, double resolution);
    // Every table laid out as the window's next draw lays it out: at the
    // plot's resolution, measured on a device of the widget's dots per inch.
    void relayoutTablesAsDrawn();

    // The byte forms of items (PlotItemTransfer.cpp; see PlotObjectsStream).
    // The plot-objects stream of the selected items under the group; a
    // selection inside the main group is carried as a picture of it. Empty
    // when nothing under the root is selected.
    QByteArray writeObjectsStream(int group);
    // The stream's items added at the end of the group through the
    // recorder, selected with select; the top items added. A stream not in
    // the form adds nothing; a damaged one adds nothing and shows its
    // message. Layout items are dropped outside the layout window. With an
    // undo text (MiscStrings) the adds are one undo step of that name,
    // recorded only when the stream holds items.
    QVector<int> readObjectsStream(const QByteArray &bytes, int group, bool select, int undoTextId = -1);
    // The snapshot of an item and its members with their order places, and
    // the items put back there under the group (the root when the group is
    // gone), before that member of the group when it still is one, else at
    // the end; the restored item, or -1 when a place is taken meanwhile or
    // the bytes are damaged.
    void writeItemSnapshot(QDataStream &out, int item) const;
    int readItemSnapshot(QDataStream &in, int group, int before = -1);

    // Pictures of the plot and what it places (PlotPictureRendering.cpp,
    // PlotPlacing.cpp). The three rectangles a picture of the plot with
    // these export settings is drawn into.
    PlotExportRects exportRects(const ImageExportOptions &exportSettings) const;
    // Each adds its object at the end of the group, selected with select,
    // the other items deselected, and answers true when nothing was added
    // (a null image or picture, a PICT without a frame, an empty table).
    // Images, PICTs and tables are centred on the page; a picture keeps its
    // place when its top-left lies on the page (see placeRectOnPage).
    bool addImageObject(const QImage &image, int group, bool select);
    bool addPictObject(const QByteArray &pict, int group, bool select);
    bool addPictureObject(const QPicture &picture, int group, bool select);
    bool addTableObject(const ZPTable &table, int group, bool select);

    // Attribute changes of the selection (PlotAttributeChanges.cpp) ------
    //
    // Each change of selected items is one undo step, "Edit Selected
    // Objects"; with nothing selected it goes to the defaults for new items
    // and records nothing. Groups are order indices (the root 1), first the
    // first item of a chain. Drawing attribute codes are those of
    // DrawingAttribute (PlotTools.h) for objects and those of
    // VariableSettings::setAttribute for legend entries and pie segments;
    // text codes those of PlotLabel::setAttribute.

    // With nothing selected the defaults take the value and are stored as
    // the application's.
    void applyDrawingAttribute(int attribute, int value);
    // True when the settings of a variable changed (a part-selected legend
    // entry or pie segment).
    bool applyAttributeToItems(int group, int attribute, int value);
    void applyAttributeToChain(int first, int attribute, int value);
    // Styles 0-10 take the plot's arrowhead of that style, 11 reverses the
    // lines; with nothing selected 0-10 become the default style.
    void applyArrowStyle(int style);
    void applyArrowStyleToItems(int group, int style);
    void applyArrowStyleToChain(int first, int style);
    void applyTextAttributes(int code, const LAttributes &attributes);
    // How many selected items, and unselected groups with selected
    // members, took the change.
    int applyTextAttributesToItems(int group, int code, const LAttributes &attributes);
    void applyTextAttributesToChain(int first, int code, const LAttributes &attributes);
    // Every label under the group, at any depth, in PlotLabel::applyAttributes'
    // mode.
    void applyTextAttributesToLabels(int group, int mode, const LAttributes &attributes);
    // What the palette shows for the selection: the value, or
    // DrawingAttribute::NoSingleValue.
    int selectionDrawingAttribute(int attribute) const;
    int attributeOfFirstLeaf(int item, int attribute) const;
    // The defaults, the first selected label's, or with items but no label
    // selected the mixed record (mixedTextAttributes).
    LAttributes selectionTextAttributes() const;
    // Style flags 0x1000, the others -1 and empty, the kind of the defaults.
    LAttributes mixedTextAttributes() const;
    // The edit commands of the menus and the palette (PlotEditing.cpp).
    void deleteSelection();
    void duplicateSelectionCommand();
    void groupSelection();
    void ungroupSelection();
    void shiftSelectionToBack();
    void shiftSelectionToFront();
    void shiftSelectionDown();
    void shiftSelectionUp();
    // Modes 0 left, 1 right, 2 top, 3 bottom edges, 4 vertical centres,
    // 5 horizontal centres, 6 both centres.
    void alignSelection(int mode);
    static QPointF alignmentOffset(const QRectF &bounds, const QRectF &target, int mode);
    void nudgeSelection(int dx, int dy, bool times10);
    void selectAll();
    void editSelectedObject();
    void applyAttributeToSelection(int attribute, int value);
    void setAddValues(bool on);
    void setOverlayMarkers(bool on);
    // Every error bar switched off, its columns kept; the plot is rebuilt
    // by the caller (a new plot before its first rebuild).
    void removeAllErrorBars();
    void arrangeLayout(const PlotArrangment &arrangement);
    void showLayoutPlotWindows();

    // Layout objects (PlotLayoutObjects.cpp). plotWindow is what a layout
    // item names its window by (LayoutPlotWindow::at), negative for none.
    // A layout object showing that window at its own page size, the page
    // centred on this page (without the window a 216-point square with a
    // 1.5-inch frame), added at the end of the group with the other items
    // deselected; the order index, -1 when it could not be added.
    int makeLayoutObject(int plotWindow, int group, bool select);
    // Puts the window on the page: without one a selected placeholder;
    // with nothing selected a new unselected object; else the first
    // selected layout object shows the window, as one edit (nothing when
    // none of the selection is a layout object, -1).
    int addLayoutObject(int plotWindow);
    // The ids of the plot windows the layout items show, in item order
    // (-1 for an item that shows none).
    QVector<int> layoutPlotWindowIds() const;
    // Every layout item's window becomes map(window). Layout items name
    // windows by id while the program runs and by place in the documents:
    // the layout document writer maps ids to places on a copy of the plot,
    // the reader places to ids once the plot windows are open.
    void mapLayoutPlotWindows(const std::function<int(int)> &map);
    // Which palette tools the selection edits (see PlotEditing.cpp).
    int selectionToolContext() const;

    // The item operations the undo commands replay.
    int groupItems(int group, int slot, const QVector<int> &members, bool deselect, bool select);
    QVector<int> ungroupItem(int groupItem, bool select);
    int shiftItem(int group, int item, bool towardFront, bool all);
    void moveItemBefore(int group, int item, int before);
    void replaceLabel(int item, const PlotLabel &label);
    void replaceObject(int item, const PlotObject &holder);
    // Moves an item's object into another free object slot (so that a
    // group made again holds the slot it had).
    void moveObjectToSlot(int item, int objectSlot);

    // The dialog commands (PlotDialogCommands.cpp): each runs its dialog
    // through PlotDialogPrompt on a copy of what it edits and applies the
    // answer on accept; a rejected dialog changes nothing. The axis
    // options dialog is the exception: it edits the settings in place,
    // previews them, and after a Preview its Cancel asks for a rebuild too.
    void axisOptionsCommand(int axis);
    // A dialog's Preview, after it wrote the plot's settings: rebuilds,
    // recalculating the fits when asked.
    void previewSettingsRebuild(bool recalcFits);
    void errorBarsCommand();
    void plotOptionsCommand();
    void variableSettingsCommand(int variable);
    void textOptionsCommand();
    void equationFormatCommand();
    void valueLabelFormatCommand();
    void plotSizeCommand();
    void rulersAndGridsCommand();
    // Define Layout: the plot's layout (or, with Reset Defaults, the
    // type's built-in one) becomes the layout of new plots of its type.
    void saveLayoutCommand();
    // The dimensions that Set Plot Size's fields (in points) give the
    // settings' plot; zero sizes are derived only from rectangles that have
    // a size, and an axes frame is mapped only when it has one.
    static PlotDimensions plotSizeDimensions(const PlotSettings &settings, const PlotSizeFields &fields);

    // The Alt key as the palette's part-3 query reads it; a seam.
    static void setAltKeyQuery(bool (*query)());

    // Mouse, keys and context menus (PlotMouse.cpp, PlotMouseSteps.cpp,
    // PlotContextMenus.cpp, PlotToolSteps.cpp), and the drawing and
    // editing steps they call ---------------------------------------------

    // Every key of the owner window; true when the plot acted on it.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    // The order index of the item under a page point below the group, -1
    // for none; handle gets the hit handle or -1. The walk takes no more
    // steps than the order list has entries.
    int hitTest(int group, const QPointF &pagePoint, int &handle, bool returnInner, int kindFilter);
    // A click on an item applied to the selection; true when it changed.
    bool clickSelect(int item, int handle, Qt::KeyboardModifiers modifiers);
    // Applies the selection mode (see applySelectionClick) to the items
    // lying wholly inside the page rectangle; how many.
    int selectItemsInRect(int group, const QRectF &pageRect, bool deep, int mode, int kindFilter);
    // The drag rectangle with the current handle moved by a widget offset.
    QRectF resizedDragRect(const QPointF &offset) const;
    // resizedDragRect for the offset from the press point, axis locks applied.
    QRectF dragRectForPoint(const QPointF &widgetPoint) const;
    QRectF squareDragRect(const QPointF &widgetPoint) const;
    // Constraint class of an item (see PlotDragGeometry).
    int dragConstraintClass(int item) const;
    void setDragFlags(int constraintClass, Qt::KeyboardModifiers modifiers, const QPointF &offset,
                      bool direction = false);
    // The live steps of a drag, each from the press point to a widget point.
    void dragCurrentItem(const QPointF &widgetPoint, bool final);
    void dragLayoutItem(const QPointF &widgetPoint, bool final);
    void dragPieSlice(const QPointF &widgetPoint, bool final);
    void moveOutline(const QPointF &widgetPoint, bool final);
    void resizeCurrentItem(const QPointF &widgetPoint, bool final);
    void resizeLayoutItem(const QPointF &widgetPoint, bool final);
    // The page rectangle (widget pixels) the frame handle drag gives.
    QRectF dragPageHandle(const QPointF &widgetPoint, bool final);
    void moveOrDuplicateSelection(const QPointF &pageOffset, bool duplicate);
    bool hasSelectedPlotPart(int item) const;
    // Records a resize of the item from its bounds to a page rectangle.
    void pushResizeItem(int item, const QRectF &pageRect, bool repaint, bool final);

    // The pop-up menu for what lies under a widget point.
    void showContextMenu(const QPoint &pos);
    // Menu builders; the caller owns the menu.
    QMenu *plotMenu(bool hasSelection);
    QMenu *layoutMenu(bool hasSelection);
    QMenu *objectMenu(bool editable, bool isLabel, bool severalSelected);
    QMenu *labelGroupMenu();
    QMenu *legendMenu();
    QMenu *legendLabelMenu(int labelItem);
    // Runs a pop-up menu at a global point; null restores QMenu::exec.
    using MenuRunner = std::function<void(QMenu *menu, const QPoint &globalPos)>;
    static void setMenuRunner(MenuRunner runner);

    // The size bar's showing and hiding told to a test (PlotToolSteps.cpp).
    enum class ToolStep { SizeBar };
    using ToolStepHook = std::function<void(ToolStep step, int code, const QRectF &where)>;
    static void setToolStepHook(ToolStepHook hook);
    // Empties the text of the label at an order index (a value label the
    // eraser or Clear takes away), as one undo step.
    void eraseLabel(int item);
    void plotViewCommand();

    // Drawing new items with the mouse (PlotShapeDrawing.cpp). Points are
    // widget points, keys those of the event; shape codes PlotShapeCode's.
    // The shape being drawn is a real item (newShapeItem), its holder
    // marked PlotObject::BeingDrawn, so that it paints like the others; it
    // leaves the order list when the gesture ends, deleted or added back
    // through the recorder as one undo step, selected, with the select tool
    // current. Polygons and curves of fewer than two points are dropped.
    // The order index of the new shape, -1 when none could be made (a full
    // list is reported).
    int beginNewShape(const QPointF &point, int shapeCode, int before);
    // A move (or for polygons and curves a click) while the shape is drawn.
    void stepNewShape(const QPointF &point, int shapeCode, const PlotDragGeometry::Keys &keys, bool isRelease);
    // The release that ends a dragged shape; one of zero size stays.
    void finishShape(const QPointF &point, int shapeCode, const PlotDragGeometry::Keys &keys);
    // The floating next point of the polygon or curve follows the mouse.
    void trackPolygonOrBezier(const QPointF &point, int shapeCode, const PlotDragGeometry::Keys &keys);
    // The last vertex (a curve's point with its handles) taken back; true
    // when none is left.
    bool removeLastPolygonVertex(int item);
    bool removeLastBezierPoint(int item);
    // Each true when the shape was dropped. A closed click polygon goes to
    // the data selection instead of the plot.
    bool commitPolygonInProgress();
    bool commitBezierInProgress();
    bool commitClickPolygonInProgress(const PlotDragGeometry::Keys &keys);
    // The shape being drawn is deleted without a trace.
    void cancelShapeInProgress();
    // The data selection tool's polygon, drawn by clicks.
    int startClickPolygon(const QPointF &point, int before);
    void stepClickPolygon(const QPointF &point, const PlotDragGeometry::Keys &keys);
    void moveClickPolygonVertex(const QPointF &point, const PlotDragGeometry::Keys &keys);
    // The commit, and the last point taken back, of the shape the mouse
    // state draws (a shape left without points is committed, so dropped).
    void commitShape(const PlotDragGeometry::Keys &keys);
    void removeLastShapePoint(const PlotDragGeometry::Keys &keys);
    // A vertex of a polygon (state 90) or a point of a curve (110) in point
    // editing follows the mouse, recorded as an edit of the object.
    void dragEditPoint(const QPointF &point, const PlotDragGeometry::Keys &keys);

    // Placing and editing items (PlotItemEditors.cpp). The editors run
    // through PlotDialogPrompt; a cancelled one changes nothing.
    // A new label or table at a page point, added under the group before
    // that member (-1: in front) as one undo step; the label editor's
    // empty text adds nothing. The select tool becomes current.
    void placeNewLabel(const QPointF &pagePoint, int group, int before);
    void placeNewTable(const QPointF &pagePoint, int group, int before);
    // The editor that fits the item: labels, arrowheads, tables, the
    // vertices of polygons and curves, a legend entry's variable, the
    // axes, a layout item's size (see the .cpp for the table).
    void editItemOnDoubleClick(int item, const QPointF &pagePoint);
    // singleLabel false edits the look of a group's labels through this
    // one; applyToGroup gives its attributes to every label of its group.
    void editLabel(int item, bool singleLabel, bool applyToGroup);
    void editLineArrowHead(int item);
    void editTableItem(int item);
    // While a corner of an arc is dragged, its quadrant follows the side
    // of the fixed corner (Alt: the centre) the mouse is on; first keeps
    // the quadrant the drag started with. A change is recorded.
    void dragArcHandle(int item, const QPointF &point, bool first);

    // The data selection tool (PlotDataSelectionTool.cpp). The points of
    // each data-selection entry outside a closed polygon in internal units
    // are masked in their data window, those inside unmasked (with Alt:
    // those inside masked, the others left), as one undo step per window;
    // then the plot is rebuilt with its fits. A polygon of fewer than 4
    // points, or a logarithmic axis whose limits are not both positive,
    // changes nothing. A window short of the plotted rows beeps and stops
    // the run; those before it keep their change.
    void applyDataSelectionPolygon(const QPolygonF &internalPolygon, const PlotDragGeometry::Keys &keys);
    // Every plotted cell unmasked, one undo step per data window.
    void clearDataSelection();

    // The window's size bar: the sizes of a page rectangle, or hidden.
    void showSizeBar(const QRectF &pageRect);
    void hideSizeBar();
    // The read-out the size bar's sizes go to; the plot window gives its own.
    void setSizeReadout(PlotSizeReadout *readout) { sizeReadout = readout; }

    // The identify tool (PlotIdentify.cpp) ----------------------------

    // The read-out the values go to; the plot window gives its own.
    void setIdentifyReadout(PlotIdentifyReadout *readout) { identifyReadout = readout; }
    // One step of the identify tool at a page point: with configure the
    // read-out's rows are chosen first; with act (the release) an Alt adds
    // an identify point and a Shift copies the values.
    void identifyToolMouse(const QPointF &pagePoint, const PlotDragGeometry::Keys &keys, bool configure, bool act);
    // The rows the read-out shows for the plot as it stands.
    PlotIdentifyReadout::Fields identifyFields() const;
    // The values under the point into the read-out; blank outside the axes
    // frame or where they map to nothing.
    void showIdentifyValues(const QPointF &pagePoint);
    // The values under the point as an identify label's text, or as a line
    // of the clipboard's table; empty where they map to nothing.
    QString identifyText(const QPointF &pagePoint, bool labelForm) const;
    // The text of the category at an x value of a data-selection group
    // (0 or 1); empty without one.
    QString categoryTextAt(double x, int group) const;
    // One undo step of a leader line (none on a pie) and a label with the
    // values; false when there are none.
    bool addIdentifyPoint(const QPointF &pagePoint);
    // The header line of a new clipboard table.
    QString identifyClipboardHeader() const;
    // What an identify copy puts on the clipboard, given what it holds;
    // null when the values map to nothing. With control, or when the
    // clipboard's table came from this window, the table is extended.
    QMimeData *identifyCopyMimeData(const QPointF &pagePoint, bool control, const QMimeData *current) const;
    void copyIdentifyValues(const QPointF &pagePoint, bool control);

    // The zoom tool ----------------------------------------------------

    // The zoom rounds limits by the axis scaling, which lies above the
    // plot; the steps are installed from there. Each answers true when it
    // did nothing.
    struct ZoomSteps
    {
        bool (*atPoint)(Plot &plot, const QPointF &pagePoint, const PlotDragGeometry::Keys &keys) = nullptr;
        bool (*toRect)(Plot &plot, const QRectF &pageRect, const PlotDragGeometry::Keys &keys) = nullptr;
    };
    static void setZoomSteps(const ZoomSteps &steps);
    static ZoomSteps zoomSteps();
    // Without installed steps nothing changes (true).
    bool zoomAtPoint(const QPointF &pagePoint, const PlotDragGeometry::Keys &keys);
    bool zoomToRect(const QRectF &pageRect, const PlotDragGeometry::Keys &keys);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

public:
    // A live drag's steps are one undo step of their own, not merged into
    // the steps of an earlier drag of the same item.
    bool dragStepOpen = false;

    // The tool palette's slots (PlotToolSlots.cpp) ----------------------

    // Starts the single shot whose expiry (receiveDblClickTimeout) ends a
    // pending tool click; a seam for the tests. Null restores the real one.
    using ToolClickTimer = void (*)(Plot &plot, int msec);
    static void setToolClickTimer(ToolClickTimer timer);
    // The Alt key as the cursor choice reads it (the seam of setAltKeyQuery).
    static bool isAltKeyHeld();
    // A shape drawn over several clicks is ended: the polygon and the Bezier
    // curve are committed, the point polygon is cancelled. Before a tool
    // switch, an undo or a redo: the shape holds an order slot that an
    // undone delete may ask for back.
    void endShapeInProgress();
    // The curve fits of a plotted variable's column.
    bool variableHasFits(int variable) const;
    bool removeVariableFits(int variable, bool removeItems);

public slots:
    // The palette chose a tool; the same tool again within the double-click
    // interval runs its double-click action.
    void receiveCurrentToolChanged(int value);
    // The cursor of the current tool, or of the tool value.
    void doSetCurrentCursor();
    void doSetCurrentCursor(int value);
    void receiveAlignToolSelection(int value);
    void receiveArrowToolSelection(int value);
    void receiveArrowToolDblClick();
    void receiveDataSelectionDblClick();
    // Unzoom: the limits from before the zoom, or automatic ones.
    void receiveZoomDblClick();
    void receiveAttribForeColor(int value);
    void receiveAttribBackColor(int value);
    void receiveAttribPenPattern(int value);
    void receiveAttribFillPattern(int value);
    void receiveAttribLineStyle(int value);
    void receiveAttribLineWidth(int value);
    // The settings the palette changes become the defaults of new plots at
    // once, then the plot is rebuilt. Axis numbers: 0 X, 1 Y, 2 the second
    // Y, 3 the second X; any other changes nothing.
    void receivePlotInteriorColor(int value);
    void receivePlotBackgroundColor(int value);
    void receiveShowInteriorChanged(bool value);
    void receiveShowBackgroundChanged(bool value);
    // Pie plots only; on means the frame is hidden.
    void receiveShowFrameChanged(bool value);
    void receiveSwapXYChanged(bool value);
    void receiveNoAxisChanged(bool value, int whichAxis);
    void receiveAxisColorChanged(int whichAxis, int value);
    void receiveGridColorChanged(int whichAxis, int value);
    void receiveDblClickTimeout();
    // showRulersChanged follows every toggle and every change.
    void toggleShowRulers();
    void setShowRulers(bool value);
    void setShowGrid(bool value);
    void showRulerGridDialog();
    // -1 is no variable: nothing is removed.
    void doRemoveCurveFit(int varId = -1);
    void doVariableSettings(int varId = -1);

private:
    void rememberDefaultsAndRebuild();

public slots:
    void ChangePlotResolution(double value);
    void receivePlotRebuild(int mode, PlotRebuildFlags flags, int scriptFlags);
    void receivePlotUpdate();

signals:
    void selectionChanged();
    void changeCurrentTool(int value);
    void changeObjectTool(int value);
    void setPlotToolEnableState(int which, bool value);
    void rebuildThePlot(int mode = 0, PlotRebuildFlags flags = PlotRebuildFlags(), int scriptFlags = 0);
    void plotRulersChanged();
    void showRulersChanged(bool value);
    // The window records a set-plot-size step from old to new and applies
    // it through setPageGeometry.
    void plotSizeChangeRequested(const PlotDimensions &oldDimensions, const PlotDimensions &newDimensions);

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

public:
    // What a recalculation rebuilds. The members below that name its parts
    // (fresh, frameGeometry, displayList, pointList, markPoints,
    // recalculating and the two pictures) refer into it.
    PlotRebuildState rebuildState;
    // Made by the new-plot constructor; cleared by the recalculation when
    // it rebuilds the item lists; stored in the plot document.
    bool &fresh = rebuildState.fresh;
    PlotSettings settings;
    GeneralFitTable generalFits;
    ObjectAttributes drawingAttributes;
    // The text attributes of new labels; the first entry is used.
    QVector<LAttributes> textAttributes{defaultLabelAttributes(PlotLabel::FreeText)};
    PlotDataSelection dataSelection;
    // The plot's own 72 colours; the settings' colour indexes index it.
    QVector<QColor> colorPalette;
    PlotFrameGeometry &frameGeometry = rebuildState.frameGeometry;
    // Data, axes and grids as the last rebuild recorded them.
    PlotDisplayList &displayList = rebuildState.displayList;
    // Markers drawn at paint time.
    PlotPointList &pointList = rebuildState.points;
    QVector<PlotMarkPoint> &markPoints = rebuildState.markPoints;
    QVector<PlotFitItem> fitItems;
    // Private copies of the source data, saved with the plot; a window
    // closed elsewhere drops out by itself.
    QVector<QPointer<DataWindow>> privateDataWindows;
    // The labels, drawing objects and their order, hosted by the plot.
    PlotItemList items{nullptr};
    bool hasOwnData = false;
    bool ownDataReleased = false;
    // The source windows were copied into the plot: edits of its fit
    // library stay with it.
    bool selfContained = false;
    // Re-entry guard of the recalculation.
    bool &recalculating = rebuildState.rebuildInProgress;
    // QuickDraw pictures of older documents, drawn under and over the
    // markers, into the inner frame when picturesInFrame is set.
    QByteArray &pictureUnderMarkers = rebuildState.legacyPicture;
    QByteArray &pictureOverMarkers = rebuildState.legacyInnerPicture;
    bool picturesInFrame = false;
    qint32 arrowStyle = 0;
    qint32 currentTool = 0;
    qint32 previousTool = 0;
    bool toolClickPending = false;
    bool showRulers = false;
    bool showGrid = false;
    // Mouse state: the item and handle under the action, -1 none.
    qint32 currentItem = -1;
    qint32 currentHandle = -1;
    QRectF dragRect;
    QPointer<QRubberBand> rubberBand;
    qint32 currentCursor = 0;
    bool buttonDown = false;
    qint32 newShapeItem = -1;
    qint32 mouseState = 0;
    QPointF pressPoint;
    qint32 dragFlags = 0;
    qint32 arcQuadrant = -1;
    // The id the owner window has among the plot windows, -1 none.
    qint32 ownerPlotWindowId = -1;
    QPointer<PlotIdentifyReadout> identifyReadout;
    QPointer<PlotSizeReadout> sizeReadout;

private:
    void connectSignals();
    void applyApplicationDrawingDefaults();
    // The picture bytes played into the target (narrowed to the inner
    // frame when the plot says so).
    void drawPicture(QPainter &painter, const QByteArray &picture, const QRectF &target, double resolution,
                     double pictureScale);
    QColor colorAt(int index) const;
    // The screen page: surroundings, page, items, page boundaries.
    void paintPage(QPainter &painter);
    PlotPageCache::Key pageCacheKey() const;

    QPointer<WindowBase> m_owner;
    PlotPageCache m_pageCache;
    int m_paintEvents = 0;
    mutable int m_displayListReplays = 0;
    mutable qint64 m_markersDrawn = 0;
    // Set while the plot is drawn inside a layout item of a screen paint.
    bool m_layoutScreenShortcuts = false;
    bool m_currentPlot = false;
    QPointF m_viewOrigin;
    double m_resolution = PlotCoordinateMapper::PointsPerInch;
    // Set while a tool switch ends the shape in progress: the tool chosen
    // stays, not the select tool a commit would make current.
    bool m_switchingTool = false;
    PlotEditRecorder m_directRecorder{this};
    PlotEditRecorder *m_editRecorder = nullptr;
};
