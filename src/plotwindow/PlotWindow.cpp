/*
 * Runs the window of one plot or one layout page, from building its widgets through zooming,
 * placing, printing and refreshing to closing. Each constructor makes a Plot and hands it to
 * build, which joins plot, scale bar, rulers, tool palette and undo stack by signals, so that user
 * actions arrive as slot calls that act on the plot. Frame sizes come from preferredWindowSize,
 * and resizeEvent passes the resulting area back to the plot. While undoRecordingOff is set undo
 * and redo do nothing, and firstShowPending holds back the modified mark and the position memory
 * until the first show. Static members carry the live count, the last number and the last frame
 * position from window to window.
 */
#include "plotwindow/PlotWindow.h"

#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/CascadePlacement.h"
#include "core/WindowPlacement.h"
#include "core/PageSettings.h"
#include "core/StyleValues.h"
#include "objects/BoxObject.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotHBarControls.h"
#include "plotwindow/PlotScrollArea.h"
#include "plotwindow/PlotSizeWidget.h"
#include "plotwindow/PlotToolScrollArea.h"
#include "plotwindow/PlotVBarControls.h"
#include "plotwindow/PlotWindowPlacement.h"
#include "plotwindow/RulerWidget.h"
#include "plotwindow/tools/PlotIdentWidget.h"
#include "plotwindow/tools/PlotToolGroup.h"
#include "plotwindow/tools/PlotToolWidget.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

int PlotWindow::liveCount = 0;
// Raised before it is used in build, so the first window of a run gets number 1.
qint32 PlotWindow::s_lastId = 0;
// Where the frame last placed or moved stood; the next new window is placed relative to it.
QPoint PlotWindow::s_lastPosition;
// True until a first window has been placed and again after resetPlacement; adjustWindowPosition
// then starts from the first position and clears it.
bool PlotWindow::s_placeAtFirstPosition = true;

namespace {

constexpr int PlotNameText = 0;       // "Plot %1"
constexpr int SaveChangesText = 153;  // "Save changes in "%1" before closing?"
constexpr int PrintPlotText = 25;     // "Print Plot"

PlotWindow::ModifierQuery &modifierQuery()
{
    // Held inside a function so that it is constructed at first use, whatever the order in which
    // static objects are initialised. It starts empty, which currentModifiers takes as "ask the
    // real keyboard".
    static PlotWindow::ModifierQuery query;
    return query;
}

PlotWindow::PrintDialogRunner &printDialogRunner()
{
    static PlotWindow::PrintDialogRunner runner;
    return runner;
}

} // namespace

// A runner that is set replaces both dialogs, and its answer is returned as it stands. Otherwise
// the dialog works on the caller's printer object, so after true the caller reads the chosen
// settings back from printer.
bool PlotWindow::runPrintDialog(QPrinter &printer, QWidget *parent, bool pageSetup)
{
    if (const PlotWindow::PrintDialogRunner &runner = printDialogRunner())
        return runner(printer, parent, pageSetup);
    if (pageSetup) {
        QPageSetupDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(appText(PrintPlotText));
    return dialog.exec() == QDialog::Accepted;
}

// Construction ----------------------------------------------------------------

PlotWindow::PlotWindow(const PlotSettings &settings, const GeneralFitTable &fits, int plotType,
                       QWidget *parent)
    : WindowBase(parent, WindowKind::Plot)
{
    initImageExportOptions(oleSettings, 0);
    build(new Plot(settings, fits, plotType, this), false);
}

// Export options, plot, layout mode, tool visibility, scale and size come from source; the number,
// the name and an empty undo history are made new by build. build has to run first, since the
// later steps use the plot, the scale bar and the tool area it creates.
PlotWindow::PlotWindow(const PlotWindow &source, QWidget *parent)
    : WindowBase(parent, WindowKind::Plot)
{
    oleSettings = source.oleSettings;
    build(new Plot(*source.m_plot, this), source.layoutMode);
    if (!source.toolsVisible)
        setPlotToolVisible(false, false);
    {
        // The copy shows the source's scale without marking itself changed.
        const QSignalBlocker blocker(hBar);
        hBar->setScaleValue(source.plotScalePercent());
    }
    // The blocked scale bar has not passed its value on to setPlotZoom, so the resolution is set
    // here directly. That also keeps the source's exact resolution instead of one recomputed from
    // a rounded percentage.
    m_plot->ChangePlotResolution(source.m_plot->resolution());
    resize(source.size());
    // The source may have no frame yet, in which case the inner size set above has to do.
    if (const QWidget *frame = windowFrameWidget(&source))
        resizeWindowFrame(this, frame->size());
    setModifiedFlag(false);
}

PlotWindow::PlotWindow(bool layout, QWidget *parent)
    : WindowBase(parent, WindowKind::Layout)
{
    initImageExportOptions(oleSettings, 0);
    build(new Plot(AppRecord<PlotSettings>::get(), GeneralFitTable(), 0, this), layout);
}

PlotWindow::~PlotWindow()
{
    // The plot and the stack outlive this part of the window (they are its
    // children): neither may reach it any more.
    if (m_plot) {
        m_plot->setEditRecorder(nullptr);
        m_plot->disconnect(this);
    }
    if (m_undoStack)
        m_undoStack->disconnect(this);
}

void PlotWindow::build(Plot *plot, bool layout)
{
    m_plot = plot;
    plotWindowId = ++s_lastId;
    // A layout's plot belongs to no plot window and carries -1, although the layout window itself
    // has used up a number.
    m_plot->ownerPlotWindowId = kind == WindowKind::Plot ? plotWindowId : -1;

    scrollArea = new PlotScrollArea(this);
    // The identify tool's read-out, hidden at the scroll area's top-left.
    identifyBar = new PlotIdentWidget(scrollArea);
    m_plot->setIdentifyReadout(identifyBar);
    // The size read-out of frame drags, hidden at the same corner.
    m_plot->setSizeReadout(new PlotSizeWidget(scrollArea));
    layoutMode = layout;
    if (layoutMode)
        initLayoutObjectAttributes(layoutBackground);
    m_undoStack = new QUndoStack(this);
    undoMacroDepth = 0;
    // Recording stays off until the end of build, so that setting up the plot and its widgets
    // leaves no steps in the history.
    undoRecordingOff = true;

    hBar = new PlotHBarControls;
    vBar = new PlotVBarControls;
    cornerRuler = new RulerWidget(m_plot, RulerWidget::Corner);
    leftRuler = new RulerWidget(m_plot, RulerWidget::Left);
    topRuler = new RulerWidget(m_plot, RulerWidget::Top);

    auto *outer = new QHBoxLayout;
    auto *column = new QVBoxLayout;
    auto *topRow = new QHBoxLayout;
    auto *plotRow = new QHBoxLayout;
    for (QBoxLayout *box : {static_cast<QBoxLayout *>(outer), static_cast<QBoxLayout *>(column),
                            static_cast<QBoxLayout *>(topRow), static_cast<QBoxLayout *>(plotRow)}) {
        box->setSpacing(0);
        box->setContentsMargins(0, 0, 0, 0);
    }
    topRow->addWidget(cornerRuler);
    topRow->addWidget(topRuler);
    plotRow->addWidget(leftRuler);
    plotRow->addWidget(scrollArea);
    column->addLayout(topRow);
    column->addLayout(plotRow);

    // An accepted close deletes the window, so callers must not use their pointer to it once
    // control has returned to the event loop.
    setAttribute(Qt::WA_DeleteOnClose);

    if (kind == WindowKind::Plot) {
        ++liveCount;
        // The layout window takes the first number, so plot windows count
        // from one below their number.
        setWindowName(appText(PlotNameText).arg(plotWindowId - 1));
    }

    m_plot->setFocusPolicy(Qt::ClickFocus);
    // The window's keys are the plot's.
    setFocusProxy(m_plot);
    scrollArea->setWidget(m_plot);
    scrollArea->show();
    // Both bars were made without a parent; the scroll area takes them in here, beside its scroll
    // bars.
    scrollArea->addScrollBarWidget(hBar, Qt::AlignLeft);
    scrollArea->addScrollBarWidget(vBar, Qt::AlignTop);

    toolScrollArea = new PlotToolScrollArea(this);
    toolScrollArea->setWidget(new PlotToolWidget(m_plot));
    outer->addWidget(toolScrollArea);
    outer->addLayout(column);
    toolScrollArea->setVisible(toolsVisible);

    connect(hBar, &PlotHBarControls::togglePlotToolsClicked, this, &PlotWindow::togglePlotTools);
    // A change in the scale bar reaches the plot by this road; setPlotZoom writes back to the bar
    // with signals blocked, so the two do not call each other in a circle.
    connect(hBar, &PlotHBarControls::plotScaleChanged, this, &PlotWindow::setPlotZoom);
    connect(vBar, &PlotVBarControls::extractDataClicked, this, &PlotWindow::extractDataClicked);
    connect(m_plot, &Plot::selectionChanged, this, &PlotWindow::adjustMenuState);
    // The plot that edits are recorded for is set before the plot gets its recorder, so no push
    // can arrive without one.
    setRecordedPlot(m_plot);
    m_plot->setEditRecorder(this);
    connect(m_plot, &Plot::plotSizeChangeRequested, this, &PlotWindow::pushSetPlotSize);
    connect(scrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, topRuler, &RulerWidget::offsetChanged);
    connect(scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, leftRuler, &RulerWidget::offsetChanged);
    connect(m_plot, &Plot::plotRulersChanged, topRuler, &RulerWidget::rulersChanged);
    connect(m_plot, &Plot::plotRulersChanged, leftRuler, &RulerWidget::rulersChanged);
    connect(m_plot, &Plot::showRulersChanged, this, &PlotWindow::setRulersVisible);

    setLayout(outer);

    // The shell adds the stack to the application's undo group when it
    // registers the window (WindowBase::undoStack).
    connect(m_undoStack, &QUndoStack::canUndoChanged, this, &PlotWindow::undoAvailChanged);
    connect(m_undoStack, &QUndoStack::canRedoChanged, this, &PlotWindow::redoAvailChanged);

    // Lets eventFilter see arrow keys before the scroll area uses them for scrolling.
    scrollArea->installEventFilter(this);

    cornerRuler->setVisible(m_plot->showRulers);
    leftRuler->setVisible(m_plot->showRulers);
    topRuler->setVisible(m_plot->showRulers);

    // The frame is not there yet: the window takes the inner size, which
    // the frame keeps when it wraps the window.
    const QSize preferred = preferredWindowSize(false);
    resize(preferred - FrameChrome);
    resizeWindowFrame(this, preferred);
    setModifiedFlag(false);

    // The window is complete from here on, so edits are recorded; the clear drops whatever
    // building may have left behind.
    undoRecordingOff = false;
    m_undoStack->clear();
    undoMacroDepth = 0;
}

bool PlotWindow::canOpenAnother(int allowance)
{
    // With 50 plot windows open and no allowance the answer is false (50 < 50); an allowance of 1
    // lets one more through (50 < 51).
    return liveCount < MaxLive + allowance;
}

bool PlotWindow::isOleItem() const
{
    // Embedded items are looked up by window number, and a layout window is ruled out before that.
    if (layoutMode)
        return false;
    const AppShell *shell = appShell();
    return shell && shell->isOleWindow(plotWindowId);
}

void PlotWindow::updateGalleryShortcut()
{
    // Repeat Plot then makes another plot of this type. A plot of no type
    // (a layout) leaves the key where it is.
    AppShell *shell = appShell();
    if (shell && plotType() != PlotType::None)
        shell->setGalleryShortcutForType(plotType());
}

QUndoStack *PlotWindow::undoStack() const
{
    return m_undoStack;
}

void PlotWindow::clearUndoStack()
{
    // Inside a macro the clear waits for the outermost one to end: closing
    // the macros here would leave their owners' ends without a begin.
    if (undoMacroDepth > 0) {
        clearAfterMacros = true;
        return;
    }
    if (undoCommandsRunning > 0) {
        // Several requests made while commands run collapse into one queued call. That call enters
        // clearUndoStack again, so the macro and running-command checks are repeated at that time,
        // and having this window as its context it is dropped if the window is destroyed first.
        if (!clearQueued) {
            clearQueued = true;
            QMetaObject::invokeMethod(this, [this] {
                clearQueued = false;
                clearUndoStack();
            }, Qt::QueuedConnection);
        }
        return;
    }
    // The clear is being done now, so one still waiting for the end of a macro is cancelled.
    clearAfterMacros = false;
    m_undoStack->clear();
}

void PlotWindow::setActiveUndoStack()
{
    m_undoStack->setActive(true);
}

void PlotWindow::setArrowToolStyle(int style)
{
    // The tool group's line pop-up marks it; the plot draws new lines with it.
    m_plot->arrowStyle = style;
    // The style can be set before build has made the tool area; the plot has it in any case.
    if (toolScrollArea)
        toolScrollArea->toolGroup()->setArrowStyle(style);
}

void PlotWindow::setModifierQuery(ModifierQuery query)
{
    modifierQuery() = std::move(query);
}

void PlotWindow::setPrintDialogRunner(PrintDialogRunner runner)
{
    printDialogRunner() = std::move(runner);
}

Qt::KeyboardModifiers PlotWindow::currentModifiers() const
{
    const ModifierQuery &query = modifierQuery();
    // queryKeyboardModifiers asks for the keys held at this moment, where keyboardModifiers would
    // give the state as of the last event received.
    return query ? query() : QGuiApplication::queryKeyboardModifiers();
}

void PlotWindow::receiveWindowChanged(bool value)
{
    // An unchanged value is dropped, so repeated notices from the plot do not run setModifiedFlag
    // again.
    if (modified != value)
        setModifiedFlag(value);
}

// Scale, size and placement ---------------------------------------------------

int PlotWindow::scalePercentForResolution(double dpi)
{
    // 90 dpi gives 90 / 72 * 100 = 125 %. 10 dpi gives 14 %, which is raised to 25, so the result
    // need not lead back to the same resolution.
    return std::clamp(roundToInt(dpi / BaseResolution * 100), MinScalePercent, MaxScalePercent);
}

double PlotWindow::resolutionForScale(int percent)
{
    // The inverse of scalePercentForResolution, without its clamp: 125 % gives 90 dpi. A caller
    // with an unchecked percentage has to clamp it first, as setPlotZoom does.
    return percent / 100.0 * BaseResolution;
}

int PlotWindow::plotScalePercent() const
{
    return scalePercentForResolution(m_plot->resolution());
}

void PlotWindow::setPlotZoom(int value)
{
    value = std::clamp(value, MinScalePercent, MaxScalePercent);
    m_plot->ChangePlotResolution(resolutionForScale(value));
    // The call may come from elsewhere than the scale bar, which is then brought into line. Its
    // signals are blocked, or it would call this slot again.
    if (hBar->scaleValue() != value) {
        const QSignalBlocker blocker(hBar);
        hBar->setScaleValue(value);
    }
    scrollArea->updateGeometry();
    m_plot->markWindowModified(true);
    // A maximized window keeps its size; otherwise the frame follows the page at the new scale and
    // is then fitted to the screen. The resolution has to be changed before this, because the
    // preferred size is read from the plot.
    if (!isWindowMaximized(this)) {
        resizeWindowFrame(this, preferredWindowSize(true));
        fitWindowToScreen(this);
    }
}

void PlotWindow::setPlotScaleControlDPI(double dpi)
{
    // The spin box passes a changed value on to setPlotZoom.
    hBar->setScaleValue(scalePercentForResolution(dpi));
    // Marked here as well, because a percentage that rounds to the one already shown may never
    // reach setPlotZoom.
    m_plot->markWindowModified(true);
}

QSize PlotWindow::preferredWindowSize(bool rescale) const
{
    // With rescale the page's rectangle on the widget is rounded outwards and given 15 pixels of
    // room; without it one page unit counts as one pixel. A page of 612 by 792, with tools and
    // rulers hidden, then gives 612 + 16 = 628 by 792 + 35 = 827.
    QSize size = rescale ? m_plot->pageRectInWidget().toAlignedRect().size() + QSize(15, 15)
                         : m_plot->settings.dimensions.pageRect.toRect().size();
    if (toolsVisible)
        size.rwidth() += toolScrollArea->sizeHint().width();
    if (m_plot->showRulers)
        size += QSize(RulerWidget::Thickness, RulerWidget::Thickness);
    return size + FrameChrome;
}

QRectF PlotWindow::marginAdjustedRect(const QRectF &rect, bool grow)
{
    const double d = grow ? 15 : -15;
    return rect.adjusted(0, 0, d, d);
}

void PlotWindow::resetWindowSize(bool rescaleWindow)
{
    resizeWindowFrame(this, preferredWindowSize(rescaleWindow));
}

void PlotWindow::setPlotToolVisible(bool value, bool adjustMenus)
{
    if (value == toolsVisible)
        return;
    // Set before the resize below, since preferredWindowSize reads it to decide whether the
    // palette's width is added.
    toolsVisible = value;
    toolScrollArea->setVisible(value);
    hBar->setToolsShown(value);
    resizeWindowFrame(this, preferredWindowSize(false));
    if (adjustMenus)
        adjustMenuState();
}

void PlotWindow::togglePlotTools()
{
    setPlotToolVisible(!toolsVisible, false);
    adjustMenuState();
}

void PlotWindow::setRulersVisible(bool value)
{
    cornerRuler->setVisible(value);
    leftRuler->setVisible(value);
    topRuler->setVisible(value);
    // The size depends on the plot's own showRulers and not on value, so the plot must have
    // changed its flag before it sends showRulersChanged.
    resizeWindowFrame(this, preferredWindowSize(false));
}

// Takes off what preferredWindowSize adds for palette and rulers. The frame's share is not
// removed, so windowSize must be the inner size of the window and not that of its frame.
QSize PlotWindow::plotAreaSize(const QSize &windowSize) const
{
    QSize size = windowSize;
    if (toolsVisible)
        size.rwidth() -= toolScrollArea->sizeHint().width();
    if (m_plot->showRulers)
        size -= QSize(RulerWidget::Thickness, RulerWidget::Thickness);
    return size;
}

void PlotWindow::resizeEvent(QResizeEvent *event)
{
    WindowBase::resizeEvent(event);
    m_plot->setViewRect(QRectF(QPointF(0, 0), QSizeF(plotAreaSize(size()))), false);
    scrollArea->updateGeometry();
    // The size of a shown window is part of its document.
    if (!firstShowPending)
        setModifiedFlag(true);
}

void PlotWindow::resetPlacement()
{
    s_placeAtFirstPosition = true;
    s_lastPosition = QPoint();
}

void PlotWindow::adjustWindowPosition(bool resetPosition)
{
    QWidget *frame = windowFrameWidget(this);
    // Without a frame nothing can be placed; positionPending and the first-position flag then stay
    // as they are for a later call.
    if (!frame)
        return;
    const QSize size = frame->frameGeometry().size();
    positionPending = false;
    if (resetPosition)
        s_placeAtFirstPosition = true;
    const AppShell *shell = appShell();
    QPoint p;
    // The first window goes to the first position in the shell's available area. Later ones are
    // stepped on from s_lastPosition, within the area found at that position, so they follow a
    // window the user has moved to another screen.
    if (s_placeAtFirstPosition) {
        s_placeAtFirstPosition = false;
        const QRect area = shell ? shell->availableGeometry() : screenAreaOfWidget(this);
        p = PlotWindowPlacement::firstPosition(CascadePlacement::areaForFrame(frame, area));
    } else {
        const QRect area = shell ? shell->availableGeometryAt(s_lastPosition) : screenAreaOfWidget(this);
        p = PlotWindowPlacement::nextPosition(s_lastPosition, size, CascadePlacement::areaForFrame(frame, area));
    }
    // A new plot lies wholly inside what the screen shows of the area.
    const QRect visible = shell ? CascadePlacement::areaForFrame(frame, shell->availableGeometry()) : QRect();
    const QRect kept = rectKeptInside(QRect(p, size), visible);
    // A frame larger than the visible area comes back smaller, so it is resized before it is
    // moved.
    if (kept.size() != size)
        resizeWindowFrame(this, kept.size());
    p = kept.topLeft();
    frame->move(p);
    // Placing happens after the first show: it is remembered like a move.
    receiveWindowPositionMove();
}

void PlotWindow::receiveWindowPositionMove()
{
    if (firstShowPending)
        return;
    if (const QWidget *frame = windowFrameWidget(this))
        s_lastPosition = frame->pos();
}

void PlotWindow::moveEvent(QMoveEvent *event)
{
    WindowBase::moveEvent(event);
    // Moves are recorded directly from this event only when there is no main window; with one,
    // receiveWindowPositionMove has to be called from elsewhere.
    const AppShell *shell = appShell();
    if (!shell || !shell->mainWindowWidget())
        receiveWindowPositionMove();
}

void PlotWindow::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    // Later shows, and a show before the native window exists, skip the set-up below.
    if (!firstShowPending || !testAttribute(Qt::WA_WState_Created))
        return;
    // Cleared before the placing below, because receiveWindowPositionMove ignores moves while it
    // is set and the new position would not be remembered.
    firstShowPending = false;
    if (hasFile) {
        // The path is copied before forgetFilePath runs and then set again on the shown window;
        // canSaveInPlace is put back afterwards, so this round trip cannot alter it.
        const bool current = canSaveInPlace;
        const QString path = filePath;
        forgetFilePath();
        setFileName(path);
        canSaveInPlace = current;
    }
    if (!isWindowMaximized(this)) {
        fitWindowToScreen(this);
        adjustWindowPosition(false);
    }
}

// Closing ---------------------------------------------------------------------

bool PlotWindow::doClose(bool modifier)
{
    return closeWindow(modifier ? WinSaveOption::CloseWithoutSaving : WinSaveOption::AskWhenModified);
}

// The result tells whether a close must stop: false means there was nothing to save or the save
// went through, and okToClose keeps the window open on true. Without a shell nothing can be saved,
// so the message is shown and true returned. doSaveAs answers in the same way, but does not ask
// whether the window is modified.
bool PlotWindow::doSave()
{
    if (!modified)
        return false;
    AppShell *app = appShell();
    if (!app) {
        showNotImplementedMessage();
        return true;
    }
    return app->saveDocumentWindow(this, false);
}

bool PlotWindow::doSaveAs()
{
    AppShell *app = appShell();
    if (!app) {
        showNotImplementedMessage();
        return true;
    }
    return app->saveDocumentWindow(this, true);
}

bool PlotWindow::okToClose()
{
    AppShell *app = appShell();
    // Holding Shift skips the question and the save, except while the application quits, when a
    // held key must not discard changes in every window.
    const bool shift = !(app && app->isQuitting()) && currentModifiers().testFlag(Qt::ShiftModifier);

    // A window that serves an embedded item is hidden and the item closed;
    // only a second request, made while that close is under way, closes it.
    if (!layoutMode && app && app->isOleWindow(plotWindowId) && !app->isOleItemClosing(plotWindowId)) {
        app->hideWindow(this);
        app->requestOleItemClose(plotWindowId);
        return false;
    }

    if (modified && !shift) {
        // AskWhenModified lets the answer decide: 1 keeps the window open, 0 saves, and another
        // answer closes without saving. CloseWithoutSaving skips the save, and the remaining
        // options save without asking.
        bool save = closeOption != WinSaveOption::CloseWithoutSaving;
        if (closeOption == WinSaveOption::AskWhenModified) {
            QWidget *parent = windowFrameWidget(this);
            const int answer = askSaveDiscardCancel(SaveChangesText, name, parent ? parent : this);
            if (answer == 1)
                return false;
            save = answer == 0;
        }
        if (save && doSave())
            return false;
    }

    if (app
        && app->frontWindow(WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools) == this) {
        // The next window is looked up before this one is shown normal, while the window order is
        // still the one just tested. The column format window is then updated according to whether
        // a data window follows.
        const WindowBase *next =
            app->findWindow(1, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools);
        showWindowNormal(this);
        app->updateColumnFormatWindow(next && next->kind == WindowKind::Data);
    } else {
        showWindowNormal(this);
    }
    return true;
}

void PlotWindow::closeEvent(QCloseEvent *event)
{
    // A second close is accepted at once, with no new question and without counting or
    // unregistering the window again.
    if (closed) {
        event->accept();
        return;
    }
    if (!okToClose()) {
        event->ignore();
        return;
    }
    AppShell *app = appShell();
    // Asked before unregistering, which renumbers the plot windows.
    const bool shownInLayout = app && app->layoutShowsPlotWindow(plotWindowId);
    closed = true;
    --liveCount;
    if (app)
        app->unregisterPlotWindow(plotWindowId);
    // Data windows private to this plot have no other owner to close them, so they go with it; the
    // layout is redrawn last, when this plot is already off the register.
    m_plot->closePrivateDataWindows();
    if (shownInLayout)
        app->updateLayoutForPlot(-1);
    event->accept();
}

// Keys ------------------------------------------------------------------------

bool PlotWindow::hasSelectedItems() const
{
    const QVector<PListObject> &order = m_plot->items.order;
    // The search starts after entry 0, which is not tested. The min keeps an empty list in bounds:
    // with size 0 the range runs from begin to end and the answer is false.
    return std::any_of(order.begin() + std::min<int>(1, order.size()), order.end(), [](const PListObject &e) {
        return !e.isFree() && (e.flags & PListObject::Selected);
    });
}

bool PlotWindow::handlePlotKey(QKeyEvent *event)
{
    return m_plot && m_plot->handleKey(event->key(), event->modifiers());
}

bool PlotWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == scrollArea && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            // With items selected the arrow keys belong to the plot and are consumed whether or
            // not it uses them, so the view does not scroll as well. With nothing selected they
            // fall through to the scroll area.
            if (hasSelectedItems()) {
                handlePlotKey(key);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return WindowBase::eventFilter(watched, event);
}

void PlotWindow::keyPressEvent(QKeyEvent *event)
{
    if (!handlePlotKey(event))
        WindowBase::keyPressEvent(event);
}

// Undo ------------------------------------------------------------------------

void PlotWindow::doUndo()
{
    if (undoRecordingOff)
        return;
    // Ending the shape can push a step, so canUndo is asked after it and that step is then the one
    // undone.
    endShapeBeforeUndo();
    if (m_undoStack->canUndo())
        m_undoStack->undo();
}

void PlotWindow::doRedo()
{
    if (undoRecordingOff)
        return;
    // A step pushed here discards the steps waiting to be redone, as any push on a QUndoStack
    // does, so canRedo has to be asked afterwards.
    endShapeBeforeUndo();
    if (m_undoStack->canRedo())
        m_undoStack->redo();
}

void PlotWindow::endShapeBeforeUndo()
{
    // The shape being drawn holds an order slot that an undone delete or a
    // redone add asks for back by its number: it ends first, as for a tool
    // switch (a polygon or curve is kept as a step of its own).
    if (m_plot)
        m_plot->endShapeInProgress();
}

PlotWindow *PlotWindow::ofUndoStack(const QUndoStack *stack)
{
    // build makes the stack a child of its window, so the parent leads back to it; a stack with
    // another parent, or none, fails the cast and gives null.
    return stack ? qobject_cast<PlotWindow *>(stack->parent()) : nullptr;
}

void PlotWindow::undoAvailChanged(bool value)
{
    // The buttons are the front window's, and stay off while the history
    // is out of reach.
    AppShell *app = appShell();
    if (app && isFrontWindow())
        app->setToolButtonEnabled(ToolButton::Undo, value && !undoRecordingOff);
}

void PlotWindow::redoAvailChanged(bool value)
{
    AppShell *app = appShell();
    if (app && isFrontWindow())
        app->setToolButtonEnabled(ToolButton::Redo, value && !undoRecordingOff);
}

// Printing --------------------------------------------------------------------

void PlotWindow::preparePrinter(QPrinter &printer)
{
    AppShell *app = appShell();
    // Without a shell the default settings are used. The conditional yields a temporary value,
    // which the reference keeps alive to the end of the function.
    const PageSettings &page = app ? app->plotPageSetup() : PageSettings();
    if (page.pageSizeId() == QPageSize::Custom)
        printer.setPageSize(QPageSize(page.sizePoints(), QPageSize::Point, QString()));
    else
        printer.setPageSize(QPageSize(QPageSize::PageSizeId(page.pageSizeId())));
    printer.setPageOrientation(page.orientation() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void PlotWindow::doPageSetup()
{
    // This printer only carries settings into the dialog and back; nothing is printed on it. A
    // cancelled dialog leaves the application's page set-up as it was.
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    if (!runPrintDialog(printer, this, true))
        return;
    if (AppShell *app = appShell()) {
        setPageSettingsFromLayout(app->plotPageSetup(), printer.pageLayout());
        app->announcePlotUpdate();
    }
}

void PlotWindow::doPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    if (runPrintDialog(printer, this, false))
        m_plot->printPlot(&printer);
}

bool PlotWindow::printPlot(QPrinter *printer)
{
    return printer && m_plot->printPlot(printer);
}

void PlotWindow::printPage(QPainter &painter, QPrinter *printer)
{
    m_plot->printPage(painter, printer);
}

// Refresh ---------------------------------------------------------------------

void PlotWindow::auto_refresh(int windowId, bool now, bool updateSelection)
{
    // An automatic refresh needs the option switched on and data changed since the last one; now
    // skips both tests.
    if (!now) {
        const AppShell *app = appShell();
        if (!app || !app->isAutoRefreshOn() || !app->isDataChangedSinceRefresh())
            return;
    }
    PlotDataSelection &selection = m_plot->dataSelection;
    // A plot without data has nothing to refresh. A windowId of -1 stands for every data window;
    // another number goes on only if the plot draws on that window.
    if (selection.count() == 0 || (windowId != -1 && !selection.containsWindow(windowId)))
        return;
    // Either the ranges are captured anew from the source windows, or the selection is kept and
    // just its whole-row ranges are brought up to date. Both come before the rebuild, which works
    // from the selection.
    if (updateSelection)
        selection.captureSourceRanges();
    else
        selection.refreshWholeRowRanges();
    PlotSettings &s = m_plot->settings;
    // A histogram binned by size has its size flagged as entered before the rebuild signal goes
    // out, since directly connected slots run within the emit.
    if (s.plotType == PlotType::Histogram && (s.generalOptions.optionWord & GeneralPlotOptions::BinsBySize))
        s.generalOptions.optionWord |= GeneralPlotOptions::BinSizeEntered;
    emit m_plot->rebuildThePlot(s.plotType == PlotType::Pie ? 3 : 0, PlotRebuildFlag::RecalcFits);
}

void PlotWindow::doUpdatePlotNow()
{
    const Qt::KeyboardModifiers m = currentModifiers();
    // Shift or Alt also takes the selection over from the data windows; without them the plot
    // keeps its ranges.
    auto_refresh(-1, true, m.testFlag(Qt::ShiftModifier) || m.testFlag(Qt::AltModifier));
}

// Data windows ----------------------------------------------------------------

void PlotWindow::extractDataClicked()
{
    AppShell *app = appShell();
    if (layoutMode) {
        // The plot windows that the layout's items show.
        for (const int id : m_plot->layoutPlotWindowIds()) {
            // Negative ids and numbers that no longer belong to a window are passed over, so one
            // missing plot does not stop the rest from being shown.
            if (WindowBase *w = !app || id < 0 ? nullptr : app->windowById(WindowKind::Plot, id))
                w->showTheWindow();
        }
        return;
    }
    m_plot->showPlotData();
}

// Layout background -----------------------------------------------------------

void PlotWindow::drawLayoutBackground(QPainter &painter, const QRectF &pageRect, const QRectF &targetRect,
                                      double resolution, int target)
{
    QRectF r = pageRect.adjusted(1, 1, -2, -2);
    const int w = layoutBackground.lineWidth;
    if (w == 10) {
        r.adjust(0, 0, -1, -1);
    } else if (w == 11) {
        r.adjust(2, 2, -1, -1);
    } else {
        const double half = lineWidthPixels(w, 72) / 2;
        r.adjust(half, half, -half, -half);
    }
    // The insets are worked out in page coordinates, so the rectangle is mapped to the plot only
    // after them.
    BoxObject box(m_plot->mapPageToPlotRect(r), layoutBackground);
    box.draw(painter, m_plot->items, resolution, 1.0, targetRect, 0, false, target, false);
}
