// The data window as a document window: the command operations the menus
// reach it through, the menu states while it is in front, closing with its
// save question, placement, the posted note, the status bar and the plot
// refresh after data changes.

#include "datawindow/DataWindow.h"
#include "datawindow/ColumnFormat.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/AppShell.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "data/DataTable.h"
#include "datawindow/DataToolScrollArea.h"
#include "datawindow/DataToolWidget.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QSplitter>
#include <QStatusBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

CascadePlacement DataWindow::s_cascade;

namespace {

DataWindow::ModifierQuery &modifierQuery()
{
    static DataWindow::ModifierQuery query;
    return query;
}

void enableActions(int first, int last, bool on)
{
    for (int id = first; id <= last; ++id)
        setAppActionEnabled(id, on);
}

} // namespace

// Keyboard state ---------------------------------------------------------------

void DataWindow::setModifierQuery(ModifierQuery query)
{
    modifierQuery() = std::move(query);
}

Qt::KeyboardModifiers DataWindow::keyboardModifiers()
{
    const ModifierQuery &query = modifierQuery();
    return query ? query() : QGuiApplication::queryKeyboardModifiers();
}

bool DataWindow::noteHasFocus() const
{
    return m_noteShown && m_noteEditor && m_noteEditor->editorHasFocus();
}

// Menu states -----------------------------------------------------------------

void DataWindow::adjustMenuState()
{
    const bool range = m_sheet->hasMultiCellSelection();
    const bool editor = noteHasFocus();
    // The strip belongs to this window alone.
    if (m_toolStrip) {
        m_toolStrip->setToolEnabled(11, range && !editor);
        m_toolStrip->setToolEnabled(12, range && !editor);
    }
    AppShell *app = appShell();
    // The menus and the tool bar are the front window's: a window behind
    // it, whose grid or note reports a change, leaves them alone.
    if (!app
        || app->frontWindow(WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools) != this)
        return;

    if (editor) {
        const bool undo = m_noteEditor->isUndoAvailable();
        const bool redo = m_noteEditor->isRedoAvailable();
        const bool copy = m_noteEditor->isCopyAvailable();
        setAppActionEnabled(30, undo);
        setAppActionEnabled(31, redo);
        app->setToolButtonEnabled(ToolButton::Undo, undo);
        app->setToolButtonEnabled(ToolButton::Redo, redo);
        for (int id : {32, 34, 38})
            setAppActionEnabled(id, copy);
        for (int button : {ToolButton::Cut, ToolButton::Copy, ToolButton::Clear})
            app->setToolButtonEnabled(button, copy);
        setAppActionEnabled(36, true);
        app->setToolButtonEnabled(ToolButton::Paste, true);
        setAppActionEnabled(45, false);
        enableActions(98, 107, false);
        enableActions(111, 125, false);
    } else {
        for (int id : {32, 34, 36, 38, 45})
            setAppActionEnabled(id, true);
        app->setToolButtonEnabled(ToolButton::Save, modified);
        app->setToolButtonEnabled(ToolButton::Undo, !m_sheet->undoRecordingOff && undoStack()->canUndo());
        app->setToolButtonEnabled(ToolButton::Redo, !m_sheet->undoRecordingOff && undoStack()->canRedo());
        for (int button = ToolButton::Cut; button <= ToolButton::Clear; ++button)
            app->setToolButtonEnabled(button, true);
        enableActions(98, 107, true);
        enableActions(111, 116, range);
        enableActions(117, 125, true);
        if (app->currentPlotWindowId() != -1)
            setAppActionEnabled(84, app->currentPlotDrawsFrom(dataWindowId));
    }
    // The column format window shows this window's selection.
    if (ColumnFormat *columnFormat = ColumnFormat::instance())
        columnFormat->doUpdateAllControls();
    if (QAction *a = appAction(110))
        a->setText(appMenuText(m_dataToolsShown ? 143 : 144));
    if (QAction *a = appAction(109))
        a->setText(appMenuText(m_noteShown ? 142 : 141));
}

void DataWindow::setActiveUndoStack()
{
    undoStack()->setActive(true);
}

// Edit commands ---------------------------------------------------------------

void DataWindow::doEditorAreaUndo()
{
    if (m_noteShown)
        m_noteEditor->undo();
}

void DataWindow::doEditorAreaRedo()
{
    if (m_noteShown)
        m_noteEditor->redo();
}

void DataWindow::doUndo()
{
    // With the note in use, Undo never reaches the cells the user is not
    // looking at.
    if (noteHasFocus()) {
        if (m_noteEditor->isUndoAvailable())
            m_noteEditor->undo();
        return;
    }
    if (!m_sheet->undoRecordingOff && undoStack()->canUndo())
        undoStack()->undo();
}

void DataWindow::doRedo()
{
    if (noteHasFocus()) {
        if (m_noteEditor->isRedoAvailable())
            m_noteEditor->redo();
        return;
    }
    if (!m_sheet->undoRecordingOff && undoStack()->canRedo())
        undoStack()->redo();
}

void DataWindow::doCut(bool withTitles)
{
    if (noteHasFocus()) {
        if (m_noteEditor->isCopyAvailable())
            m_noteEditor->cut();
        return;
    }
    cutCells(withTitles);
}

void DataWindow::doCopy(bool withTitles)
{
    if (noteHasFocus()) {
        if (m_noteEditor->isCopyAvailable())
            m_noteEditor->copy();
        return;
    }
    copyCells(withTitles);
}

void DataWindow::doPaste(bool withTitles)
{
    if (noteHasFocus()) {
        m_noteEditor->paste();
        markModified();
        return;
    }
    pasteCells(withTitles);
}

void DataWindow::doClear(bool withTitles)
{
    if (noteHasFocus()) {
        if (m_noteEditor->isCopyAvailable())
            m_noteEditor->clear();
        return;
    }
    clearCells(withTitles);
}

void DataWindow::doFind(bool again)
{
    if (noteHasFocus())
        m_noteEditor->doFind(again);
    else
        findInCells(again);
}

void DataWindow::doSelectAll()
{
    if (noteHasFocus())
        m_noteEditor->selectAll();
    else if (m_table)
        m_table->selectAll();
}

// Saving and closing ----------------------------------------------------------

bool DataWindow::doSave()
{
    if (!modified)
        return false;
    storePostedNoteText();
    AppShell *app = appShell();
    if (!app) {
        showNotImplementedMessage();
        return true;
    }
    return app->saveDocumentWindow(this, false);
}

bool DataWindow::doSaveAs()
{
    storePostedNoteText();
    AppShell *app = appShell();
    if (!app) {
        showNotImplementedMessage();
        return true;
    }
    return app->saveDocumentWindow(this, true);
}

bool DataWindow::okToClose()
{
    AppShell *app = appShell();
    const bool skip = !(app && app->isQuitting()) && (keyboardModifiers() & Qt::ShiftModifier);

    bool result = true;
    if (modified && !skip) {
        if (closeOption == WinSaveOption::AskWhenModified) {
            const int answer = askSaveDiscardCancel(153, name, this);
            if (answer == 1)
                result = false;
            else if (answer == 0)
                result = !doSave();
        } else if (closeOption != WinSaveOption::CloseWithoutSaving) {
            result = !doSave();
        }
    }

    // The current plot keeps its data, but only once the close goes ahead:
    // a window that stays open stays the plot's source.
    if (result && !skip && !m_plotDataCopy && app) {
        app->keepCurrentPlotSources(dataWindowId);
    }

    bool wasFront = false;
    bool nextIsData = false;
    if (app
        && app->frontWindow(WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools) == this) {
        wasFront = true;
        const WindowBase *next =
            app->findWindow(1, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools);
        nextIsData = next && next->kind == WindowKind::Data;
    }
    if (result) {
        showWindowNormal(this);
        if (wasFront)
            app->updateColumnFormatWindow(nextIsData);
    }
    return result;
}

bool DataWindow::doClose(bool withoutSaving)
{
    return closeWindow(withoutSaving ? WinSaveOption::CloseWithoutSaving : WinSaveOption::AskWhenModified);
}

void DataWindow::closeEvent(QCloseEvent *event)
{
    // A frame closed again before it is deleted (a plot letting go of its
    // copies in the same turn, say) must not count the window out twice.
    if (m_closeAccepted) {
        event->accept();
        return;
    }
    if (!okToClose()) {
        event->ignore();
        return;
    }
    m_closeAccepted = true;
    --liveCount;
    if (AppShell *shell = appShell())
        shell->unregisterDataWindow(dataWindowId);
    event->accept();
}

// Showing, moving, resizing ---------------------------------------------------

void DataWindow::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    if (!m_firstShowPending || !m_table)
        return;
    if (hasFile)
        setFileName(filePath);
    if (m_viewStatePending) {
        const DataWindowLayout &view = m_viewState;
        m_table->setSplits(view.horizontalSplit, view.horizontalSplitPosition, view.verticalSplit,
                           view.verticalSplitPosition);
        // The panes have their final sizes only once painted: the scroll
        // positions wait for that.
        m_table->restorePaneScrollPositions(view.paneScrollPositions, true);
        m_table->setFocusView(DataTable::TopLeftView);
        if (view.horizontalSplit || view.verticalSplit)
            m_table->requestFocusAfterPaint(DataTable::TopLeftView);
        m_viewStatePending = false;
        m_viewState.reset();
    } else {
        m_table->setFocusView(DataTable::TopLeftView);
    }
    // Fitted and placed before the first show counts as done: neither is a
    // change of the user's. A window that opens maximised is placed when
    // it is restored.
    if (windowFrameWidget(this) && !isWindowMaximized(this)) {
        fitWindowToScreen(this);
        adjustWindowPosition(false);
    }
    m_firstShowPending = false;
}

void DataWindow::moveEvent(QMoveEvent *event)
{
    WindowBase::moveEvent(event);
    // With a main window the sub-window reports its own moves.
    const AppShell *shell = appShell();
    if (!shell || !shell->mainWindowWidget())
        receiveWindowPositionMove();
}

void DataWindow::resizeEvent(QResizeEvent *event)
{
    WindowBase::resizeEvent(event);
    // The window's size is part of its document.
    if (!m_firstShowPending)
        markModified();
}

void DataWindow::receiveWindowPositionMove()
{
    if (m_firstShowPending)
        return;
    s_cascade.noteWindowMoved(this);
}

void DataWindow::resizeFrameTo(const QSize &size)
{
    if (windowFrameWidget(this))
        resizeWindowFrame(this, size);
    else
        resize(size);
}
// Placement -------------------------------------------------------------------

void DataWindow::resetPlacement()
{
    s_cascade.reset();
}

void DataWindow::adjustWindowPosition(bool restart)
{
    s_cascade.placeWindow(this, restart);
}

// The posted note -------------------------------------------------------------

void DataWindow::togglePostedNote()
{
    if (m_noteShown)
        hidePostedNote();
    else
        showPostedNote();
    adjustMenuState();
}

void DataWindow::showPostedNote()
{
    if (m_noteShown)
        return;
    m_noteShown = true;
    QWidget *frame = windowFrameWidget(this);
    const bool fixedFrame = isWindowMaximized(this);
    const int allowance = std::max(int(m_noteHeight), int(MinNoteHeight));
    int dataHeight = m_centralWidget->height();
    int noteHeight = allowance - NoteAllowance;
    QSize frameSize = frame ? frame->size() : size();
    if (fixedFrame) {
        // The frame keeps its size: the note takes its height from the grid,
        // which keeps at least its minimum.
        const int total = dataHeight;
        dataHeight = std::max(int(MinDataPartHeight), total - noteHeight - NoteHandle);
        noteHeight = std::max(0, total - NoteHandle - dataHeight);
    } else {
        frameSize.rheight() += noteHeight + NoteHandle;
    }

    m_outerLayout->removeWidget(m_centralWidget);
    m_noteSplitter = new QSplitter(Qt::Vertical, this);
    m_noteSplitter->setHandleWidth(NoteHandle);
    m_noteSplitter->setChildrenCollapsible(false);
    m_noteSplitter->addWidget(m_centralWidget);
    m_noteSplitter->addWidget(m_noteEditor);
    // Later resizes of the window go to the grid.
    m_noteSplitter->setStretchFactor(0, 1);
    m_noteSplitter->setStretchFactor(1, 0);
    m_noteEditor->show();
    m_outerLayout->addWidget(m_noteSplitter);
    // A layout shows a new child only from the event loop; the sizes below
    // need it shown and laid out now.
    m_noteSplitter->show();
    const QList<int> sizes{dataHeight, noteHeight};
    m_noteSplitter->setSizes(sizes);
    if (!fixedFrame)
        resizeFrameTo(frameSize);
    // Once the window has its new height the splitter is divided exactly.
    m_outerLayout->activate();
    m_noteSplitter->setSizes(sizes);
    connectNoteEditor();
    updateGeometry();
    m_noteEditor->setEditorFocus();
    keepWindowOnScreen(this);
}

void DataWindow::hidePostedNote()
{
    if (!m_noteShown)
        return;
    m_noteShown = false;
    disconnectNoteEditor();
    QWidget *frame = windowFrameWidget(this);
    const bool fixedFrame = isWindowMaximized(this);
    const int dataHeight = m_centralWidget->height();
    const int noteHeight = m_noteEditor->height();
    QSize frameSize = frame ? frame->size() : size();
    if (!fixedFrame) {
        // What the frame holds besides the splitter: its title bar and the
        // window's margins.
        const int decorations = frameSize.height() - m_noteSplitter->height();
        frameSize.setHeight(decorations + std::max(dataHeight, int(MinDataPartHeight)));
    }
    m_noteHeight = std::max(int(MinNoteHeight), noteHeight + NoteAllowance);
    storePostedNoteText();

    m_centralWidget->setParent(this);
    m_noteEditor->setParent(this);
    m_noteEditor->hide();
    m_outerLayout->removeWidget(m_noteSplitter);
    delete m_noteSplitter;
    m_noteSplitter = nullptr;
    m_outerLayout->addWidget(m_centralWidget);
    m_centralWidget->show();
    if (!fixedFrame)
        resizeFrameTo(frameSize);
    m_table->setFocusView(DataTable::TopLeftView);
}

void DataWindow::connectNoteEditor()
{
    m_noteConnections.append(connect(m_noteEditor, &editor_area::textChanged, this, &DataWindow::getEditAreaModified));
    m_noteConnections.append(
        connect(m_noteEditor, &editor_area::copyAvailable, this, &DataWindow::getEditAreaCopyAvailable));
    m_noteConnections.append(
        connect(m_noteEditor, &editor_area::undoAvailable, this, &DataWindow::getEditAreaUndoAvailable));
    m_noteConnections.append(
        connect(m_noteEditor, &editor_area::redoAvailable, this, &DataWindow::getEditAreaRedoAvailable));
    m_noteConnections.append(
        connect(m_noteEditor, &editor_area::editorFocusChanged, this, &DataWindow::adjustMenuState));
}

void DataWindow::disconnectNoteEditor()
{
    for (const QMetaObject::Connection &c : qAsConst(m_noteConnections))
        disconnect(c);
    m_noteConnections.clear();
}

void DataWindow::getEditAreaModified()
{
    markModified();
}

void DataWindow::getEditAreaCopyAvailable(bool available)
{
    Q_UNUSED(available)
    adjustMenuState();
}

void DataWindow::getEditAreaUndoAvailable(bool available)
{
    Q_UNUSED(available)
    adjustMenuState();
}

void DataWindow::getEditAreaRedoAvailable(bool available)
{
    Q_UNUSED(available)
    adjustMenuState();
}

void DataWindow::postedNoteChanged(bool unused)
{
    Q_UNUSED(unused)
    // A window without widgets yet shows the note when it builds them.
    if (!m_noteEditor)
        return;
    m_noteEditor->setText(m_postedNote, true);
    if (m_toolStrip)
        m_toolStrip->EditTextModified(!m_postedNote.isEmpty());
}

void DataWindow::applyNoteFont()
{
    // Without an application the note keeps the editor's own font.
    if (!appShell() || !m_noteEditor)
        return;
    const AppSettings &settings = appSettings();
    QFont font = m_noteEditor->editor()->font();
    if (!settings.editorFontFamily.isEmpty())
        font.setFamily(settings.editorFontFamily);
    if (settings.editorFontSize > 0)
        font.setPointSize(settings.editorFontSize);
    m_noteEditor->setEditorFont(font);
}

void DataWindow::applyNoteRowNumbers()
{
    if (appShell() && m_noteEditor)
        m_noteEditor->setShowRowNumbersChecked(appSettings().showEditorRowNumbers);
}

// The tool strip --------------------------------------------------------------

void DataWindow::setDataToolsShown(bool shown)
{
    m_dataToolsShown = shown;
    if (m_toolScrollArea)
        m_toolScrollArea->setVisible(shown);
    adjustMenuState();
}

// Status, errors and refreshes ------------------------------------------------

void DataWindow::changeAnchorCell(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    if (current.isValid()) {
        m_anchorCell.set(current.row(), current.column());
        m_statusBar->showMessage(appText(76).arg(current.row()).arg(current.column()));
    } else {
        m_statusBar->showMessage(appText(75));
    }
}

void DataWindow::undoAvailChanged(bool available)
{
    AppShell *app = appShell();
    if (app
        && app->frontWindow(WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools) == this)
        app->setToolButtonEnabled(ToolButton::Undo, available && !m_sheet->undoRecordingOff);
}

void DataWindow::redoAvailChanged(bool available)
{
    AppShell *app = appShell();
    if (app
        && app->frontWindow(WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools) == this)
        app->setToolButtonEnabled(ToolButton::Redo, available && !m_sheet->undoRecordingOff);
}

void DataWindow::memoryErrorMsg()
{
    showMessage(4);
}

void DataWindow::undoErrorMsg()
{
    showMessage(5);
}

void DataWindow::callAutoRefresh()
{
    if (AppShell *shell = appShell())
        shell->autoRefreshCurrentPlot(dataWindowId, 0, 0);
}

void DataWindow::sendQuedAutoRefresh()
{
    if (AppShell *shell = appShell())
        shell->queueAutoRefresh(dataWindowId);
}
