#pragma once

#include "core/ImageExportOptions.h"
#include "core/WindowBase.h"
#include "fit/GeneralFitTable.h"
#include "objects/ObjectAttributes.h"
#include "plot/Plot.h"
#include "plot/PlotSettings.h"

#include <QPoint>

#include <functional>

class PlotHBarControls;
class PlotIdentWidget;
class PlotScrollArea;
class PlotToolScrollArea;
class PlotVBarControls;
class QPainter;
class QPrinter;
class QUndoStack;
class RulerWidget;

// The document window of one plot: the plot in a scroll area, the tool
// palette beside it, two rulers and their corner, the scale bar at the
// left end of the horizontal scroll bar and the extract-data button at the
// top of the vertical one, and the window's undo history. The same class,
// made in layout mode, is the base of the layout window.
//
// Every plot window takes the next number of one counter that the layout
// window shares; numbers are never given out twice in a run. At most 50
// plot windows live at a time, the layout window not counted.
class PlotWindow : public WindowBase, public PlotEditRecorder
{
    Q_OBJECT
public:
    static constexpr int MaxLive = 50;
    // Plot windows show the page at this many dots per inch at 100 %.
    static constexpr double BaseResolution = 72.0;
    static constexpr int MinScalePercent = 25;
    static constexpr int MaxScalePercent = 1000;
    // Width and height the window's frame adds to the window.
    static constexpr QSize FrameChrome{16, 35};

    PlotWindow(const PlotSettings &settings, const GeneralFitTable &fits, int plotType,
               QWidget *parent = nullptr);
    // A new window whose plot is a copy of source's, with its tools, scale
    // and size.
    PlotWindow(const PlotWindow &source, QWidget *parent);
    ~PlotWindow() override;

    // Whether another plot window may be made, allowance more than 50 being
    // allowed.
    static bool canOpenAnother(int allowance);
    static bool canCreate(int allowance) { return canOpenAnother(allowance); }

    Plot *plot() const { return m_plot; }
    int plotType() const { return m_plot->settings.plotType; }
    const PlotSettings &settings() const { return m_plot->settings; }
    const GeneralFitTable &generalFits() const { return m_plot->generalFits; }

    // The plot's current-plot flag: set on the plot of the latest plot command.
    bool isCurrentPlot() const { return m_plot->isCurrentPlot(); }
    void setCurrentPlot(bool on) { m_plot->setCurrentPlot(on); }

    // Whether the window is an embedded item of another program.
    bool isOleItem() const;
    bool isLayoutMode() const { return layoutMode; }
    bool toolsShown() const { return toolsVisible; }

    // The scale in percent of 72 dpi, rounded and clamped to 25..1000.
    int plotScalePercent() const;
    // The scale in percent that a resolution gives, rounded halves up and
    // clamped to 25..1000, and the resolution of a percentage.
    static int scalePercentForResolution(double dpi);
    static double resolutionForScale(int percent);
    // The frame size that shows the whole page: at the plot's scale with
    // rescale, else at 100 %.
    QSize preferredWindowSize(bool rescale) const;
    // The rectangle with its right and bottom edges 15 pixels further out
    // (grow) or in.
    static QRectF marginAdjustedRect(const QRectF &rect, bool grow);

    // The background drawn under a layout page (target 0 screen, 1
    // picture, 2 printer).
    void drawLayoutBackground(QPainter &painter, const QRectF &pageRect, const QRectF &targetRect,
                              double resolution, int target);
    // Prints on a printer already set up, without dialogs; false when the
    // printer could not be painted on.
    bool printPlot(QPrinter *printer);
    // The page of a print job whose painter is already active on the
    // printer.
    void printPage(QPainter &painter, QPrinter *printer);
    // The page size (a custom one from its size in points) and the
    // orientation of the application's page set-up of plots.
    static void preparePrinter(QPrinter &printer);
    // The page set-up (pageSetup) or "Print Plot" dialog on the printer,
    // through the runner of the tests when one is set; true when accepted.
    static bool runPrintDialog(QPrinter &printer, QWidget *parent, bool pageSetup);
    void setArrowToolStyle(int style);
    // Empties the history and closes every macro.
    void clearUndoStack();

    // PlotEditRecorder: the pushes and macros over the window's stack.
    int pushAddGroup(int parent, int before, int subtype, int wantedIndex, bool deselectFirst,
                     bool notify) override;
    int pushAddLabel(const PlotLabel &label, int parent, int before, bool select, bool deselectFirst) override;
    int pushAddObject(const PlotObject &holder, int parent, int before, bool select, bool deselectFirst) override;
    void pushDeleteOrderListItem(int parent, int item, bool reselect) override;
    int pushGroupPlotItems(int parent, int wantedIndex, const QVector<int> &members, bool deselectFirst,
                           bool selectGroup) override;
    void pushUnGroupPlotItem(int parent, int group, bool deselectFirst, bool reselect) override;
    void pushEditLabel(int item, const PlotLabel &oldLabel, const PlotLabel &newLabel) override;
    void pushEditObject(int item, const PlotObject &oldObject, const PlotObject &newObject) override;
    void pushMoveObject(int item, const QPointF &offset, bool repaint, bool recalcGroups) override;
    void pushMovePieSection(int item, int slice, const QPointF &offset, bool recalc) override;
    void pushResizeObject(int item, const QRectF &oldBounds, const QRectF &newBounds, bool repaint,
                          bool recalcGroups) override;
    void pushSetLinePosition(int item, const QLineF &oldLine, const QLineF &newLine) override;
    void pushSelectItem(int item, bool repaint) override;
    void pushShiftListOrderItem(int parent, int item, bool towardsFront, bool toEnd) override;
    void pushSetPlotSize(const PlotDimensions &oldDimensions, const PlotDimensions &newDimensions) override;
    void pushSetLayoutBackground(const ObjectAttributes &oldAttributes,
                                 const ObjectAttributes &newAttributes) override;
    void pushSetDisplayLegend(bool show) override;
    void pushSetDisplayTitle(bool show) override;
    void pushSetDisplayFitEqn(bool show) override;
    void pushRebuildThePlot(int mode) override;
    void pushRecalcGroupFrame(int group) override;
    void pushDoRecalcGroupList(int group) override;
    void pushSetLegend(const QRectF &legendRect, int group) override;
    void pushUndoRecalcGroupFrames(int group) override;
    void pushUndoRecalcGroupList(int group) override;
    void pushUndoSetLegend(const QRectF &legendRect, int group) override;
    void pushRedoToolRefresh() override;
    void pushUndoToolRefresh() override;
    // With recording on: a macro under the MiscStrings text. Ending one
    // more than were begun throws the whole history away; once the
    // outermost ends, the warnings that adding items deferred are shown.
    void beginUndoMacro(int textId) override;
    void endUndoMacro() override;
    int openUndoMacros() const override { return undoMacroDepth; }
    void clearUndoHistory() override { clearUndoStack(); }
    // Debug builds stop where an end comes without its begin (a test of
    // that reset turns it off).
    static inline bool unpairedMacroEndIsFault = true;
    QUndoStack *undoStack() const override;

    void updateGalleryShortcut();
    bool okToClose() override;

    // The menus and the main tool bar while the window is in front: the
    // entries both window kinds share, then the plot's or the layout's own,
    // the Curve Fit entries by plot type and the fits the plotted columns
    // carry (PlotWindowMenuState.cpp).
    void adjustMenuState() override;
    void adjustPlotMenuState();
    void adjustLayoutMenuState();
    void enableCurveFitMenu();
    void setFitMenuCheck(int kind, bool inUse);
    // The front document window of the application.
    bool isFrontWindow() const;

    static void resetPlacement();

    // Seams for the tests. The keyboard state a close, a refresh and a key
    // read; null restores the real one.
    using ModifierQuery = std::function<Qt::KeyboardModifiers()>;
    static void setModifierQuery(ModifierQuery query);
    // Runs the page set-up (pageSetup) or print dialog on the printer; true
    // when accepted. Null restores the real dialogs.
    using PrintDialogRunner = std::function<bool(QPrinter &printer, QWidget *parent, bool pageSetup)>;
    static void setPrintDialogRunner(PrintDialogRunner runner);

    // The parts of the window, for the tests and the tool palette.
    PlotHBarControls *scaleBar() const { return hBar; }
    PlotVBarControls *extractBar() const { return vBar; }
    PlotScrollArea *plotScrollArea() const { return scrollArea; }
    PlotIdentWidget *identifyWidget() const { return identifyBar; }
    PlotToolScrollArea *toolArea() const { return toolScrollArea; }
    RulerWidget *rulerCorner() const { return cornerRuler; }
    RulerWidget *rulerLeft() const { return leftRuler; }
    RulerWidget *rulerTop() const { return topRuler; }

public slots:
    void receiveWindowChanged(bool value);
    void setActiveUndoStack() override;
    void adjustWindowPosition(bool resetPosition = false) override;
    bool doSaveAs() override;
    // Asks for a new name when newName is empty.
    void doRename(QString newName = QString()) override;
    void receiveWindowPositionMove() override;
    bool doClose(bool modifier = false) override;
    bool doSave() override;
    void doPageSetup() override;
    void doPrint() override;
    void doUndo() override;
    void doRedo() override;
    // Before any step of the stack is undone or redone, by whichever road:
    // the shape being drawn is ended.
    void endShapeBeforeUndo();
    // The plot window whose undo history the stack is; null for another.
    static PlotWindow *ofUndoStack(const QUndoStack *stack);
    void togglePlotTools();
    void setPlotToolVisible(bool value, bool adjustMenus = true);
    void setPlotZoom(int value);
    void setPlotScaleControlDPI(double dpi);
    void setRulersVisible(bool value);
    void extractDataClicked();
    void resetWindowSize(bool rescaleWindow = false);
    void auto_refresh(int windowId = -1, bool now = false, bool updateSelection = false);
    void undoAvailChanged(bool value);
    void redoAvailChanged(bool value);

    // The plot menu commands. Each forwards to its plot operation; until
    // the plot has that operation it says the command is not implemented.
    // (PlotWindowCommands.cpp)
    void doAxisOptions();
    void doPlotOptions();
    void doVariableSettings();
    void doTextOptions();
    void doEditValueLabelFormat();
    void doEditEqnLabelFormat();
    void doSavePlotLayout();
    void doPlotSizeDialog();
    void doPlotViewDialog();
    void doRulerGridDialog();
    void doTogglePlotTools();
    // 0 left, 1 right, 2 top, 3 bottom, 4 vertical centre, 5 horizontal centre.
    void doAlignObjects(int how);
    void doShiftLevelUp();
    void doShiftToFront();
    void doShiftLevelDown();
    void doShiftToBack();
    void doGroupSelection();
    void doUnGroupSelection();
    void doEditSelectedObject();
    void doEditColorPalette();
    void doEditArrowHeads();
    void doCurveFit(int code);
    void doFitOptions();
    void doGeneralFitMenu();
    void doExportAllFits();
    void doSetDisplayLegend(bool on);
    void doSetDisplayTitle(bool on);
    void doSetDisplayEqn(bool on);
    void doSetErrorBars();
    void doSetAddValues(bool on);
    void doSetOverlayMarkers(bool on);
    void doExtractData();
    void doUpdatePlotNow();
    virtual void doDuplicateSelection();
    void doClear(bool withTitles = false) override;
    void doSelectAll() override;
    // Clipboard (PlotWindowClipboard.cpp): the selected items, or with
    // nothing selected the whole plot as a picture; then a repaint.
    void doCut(bool withTitles = false) override;
    void doCopy(bool withTitles = false) override;
    void doPaste(bool withTitles = false) override;
    // The embedding commands, which do nothing in layout mode: Copy OLE
    // Object registers the plot with the embedding bridge; OLE Options
    // needs a window that serves an item, which none does here.
    void doCopyOleObject();
    void doOleObjectSettings();
    // The plot drawn under the settings and written to the path in the
    // format of the picture type code; true when no file was written.
    bool exportPicture(const QString &path, int code, const ImageExportOptions &settings);

protected:
    // The layout window's base: a plot from the application's defaults, a
    // number from the plot-window counter, not counted among the plot
    // windows and not named.
    PlotWindow(bool layout, QWidget *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

public:
    // The window's number among all plot windows of the run, the layout
    // window's included; names it to the register and to layout items.
    qint32 plotWindowId = 0;
    // Plot windows alive, the layout window not counted.
    static int liveCount;

    ObjectAttributes layoutBackground;
    ImageExportOptions oleSettings;
    // Edits apply directly and record nothing (construction, reading).
    bool undoRecordingOff = true;
    int undoMacroDepth = 0;
    // A clear asked for inside a macro, done when the outermost one ends.
    bool clearAfterMacros = false;
    // Commands the stack is running now (which a clear would delete under
    // it); a clear asked for then runs once control is back in the loop.
    int undoCommandsRunning = 0;
    bool clearQueued = false;

private:
    void build(Plot *plot, bool layout);
    Qt::KeyboardModifiers currentModifiers() const;
    bool hasSelectedItems() const;
    bool handlePlotKey(QKeyEvent *event);
    // The area the plot gets inside the window of that size.
    QSize plotAreaSize(const QSize &windowSize) const;

    static qint32 s_lastId;
    static QPoint s_lastPosition;
    static bool s_placeAtFirstPosition;

    bool firstShowPending = true;
    // A window closed twice before it is deleted (a failed read closes what
    // it made, and so may its caller) is counted and unregistered once.
    bool closed = false;
    Plot *m_plot = nullptr;   // child of the scroll area
    PlotScrollArea *scrollArea = nullptr;
    PlotIdentWidget *identifyBar = nullptr;   // child of the scroll area
    PlotToolScrollArea *toolScrollArea = nullptr;
    bool toolsVisible = true;
    bool layoutMode = false;
    QUndoStack *m_undoStack = nullptr;
    PlotHBarControls *hBar = nullptr;
    PlotVBarControls *vBar = nullptr;
    RulerWidget *cornerRuler = nullptr;
    RulerWidget *leftRuler = nullptr;
    RulerWidget *topRuler = nullptr;
};
