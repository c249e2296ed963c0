/*
 * Sets up, copies and takes down the window of one worksheet, and evaluates the curve fits of its
 * columns. The sheet and its undo stack exist from the constructor's initialiser list on, while
 * the grid, tool strip, status bar and note editor come from builtWidgets(), at the latest when
 * the window is shown. m_table doubles as the sign that they exist: code that must not cause a
 * build tests the members themselves, whereas the header's accessors build on demand. A copy keeps
 * its source's view in m_viewState and m_copiedSelection until builtWidgets() puts it on the new
 * grid.
 */
#include "datawindow/DataWindow.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/TextSyntaxChars.h"
#include "core/editor_area.h"
#include "data/DataGridAccess.h"
#include "data/DataTable.h"
#include "data/DataTableModel.h"
#include "data/DataTableView.h"
#include "data/DataWindowDefaults.h"
#include "datawindow/DataToolScrollArea.h"
#include "datawindow/DataToolWidget.h"
#include "fit/FitCurveValue.h"

#include <QCloseEvent>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

int DataWindow::liveCount = 0;
// Incremented before use, so the first window gets 1 and a closed window's number is not given out
// again.
qint32 DataWindow::s_lastId = 0;

// Construction ----------------------------------------------------------------

DataWindow::DataWindow(int columns, int rows, QWidget *parent, bool widgetsWhenShown)
    : WindowBase(parent, WindowKind::Data)
    , dataWindowId(++s_lastId)
    , m_sheet(new Worksheet(dataWindowId, rows, this))
{
    // Building the window records no undo.
    const QScopedValueRollback<bool> recording(m_sheet->undoRecordingOff, true);
    beginConstruction(QString());
    // Connected before the columns are made, so that a column that cannot
    // be made is reported.
    connect(m_sheet, &Worksheet::DWinMemoryError, this, &DataWindow::memoryErrorMsg);
    // A request for 1200 columns gives message 0 and a sheet of 1000; zero or a negative count
    // skips setColumnCount altogether.
    if (columns > Worksheet::MaxColumns) {
        showMessage(0);
        columns = Worksheet::MaxColumns;
    }
    if (columns > 0)
        m_sheet->setColumnCount(columns);
    m_widgetsWhenShown = widgetsWhenShown;
    if (!widgetsWhenShown)
        builtWidgets();
    resize(542, 325);
    connectUndoStack();
    // Comes last because modifiedMarked is connected since beginConstruction, so making the
    // columns or widgets may already have marked the window.
    setModifiedFlag(false);
}

DataWindow::DataWindow(const DataWindow &source, QWidget *parent, bool widgetsWhenShown)
    : WindowBase(parent, WindowKind::Data)
    , dataWindowId(++s_lastId)
    , m_sheet(new Worksheet(dataWindowId, *source.m_sheet, this))
{
    const QScopedValueRollback<bool> recording(m_sheet->undoRecordingOff, true);
    beginConstruction(copyName(source));
    connect(m_sheet, &Worksheet::DWinMemoryError, this, &DataWindow::memoryErrorMsg);
    // The columns were copied in the initialiser list, before the memory error signal had a
    // receiver. The failure is therefore read from the sheet here and announced at the very end.
    const bool failed = m_sheet->isIncompleteCopy();
    connectUndoStack();
    setModifiedFlag(false);

    DataWindowLayout view;
    const QSize frame = windowFrameSize(&source);
    view.windowRect = QRect(QPoint(), frame.isValid() ? frame : source.size());
    view.showToolStrip = source.m_dataToolsShown;
    view.currentCell = source.worksheet()->currentCell();
    view.columnCount = m_sheet->columnCount();
    view.rowCount = m_sheet->rowCount();
    // Reads m_table and not dataTable(), so that copying a window whose widgets still wait does
    // not build them in the source.
    if (const DataTable *grid = source.m_table) {
        view.horizontalSplit = grid->isHSplit();
        view.verticalSplit = grid->isVSplit();
        view.horizontalSplitPosition = grid->hSplitPosition();
        view.verticalSplitPosition = grid->vSplitPosition();
        view.paneScrollPositions = grid->paneScrollPositions();
        view.columnWidths = grid->allColumnWidths();
        view.rowHeights = grid->allRowHeights();
        view.expandedHeader = grid->tableModel()->isHeaderExpanded();
    }
    m_postedNote = source.m_postedNote;
    // Replaces the application default set by beginConstruction, and must precede builtWidgets(),
    // which shows or hides the tool strip by it.
    m_dataToolsShown = view.showToolStrip;
    resize(view.windowRect.size());
    resizeWindowFrame(this, view.windowRect.size());
    m_viewState = view;
    m_viewStatePending = true;
    m_copiedSelection = source.worksheet()->selectionRange();
    m_copyViewPending = true;
    if (!widgetsWhenShown)
        builtWidgets();
    // The announced ranges include their last index (30 rows are 0 to 29), so an empty sheet would
    // give -1 and is left out.
    if (m_sheet->rowCount() > 0 && m_sheet->columnCount() > 0) {
        m_sheet->announceDataChange(0, 0, m_sheet->rowCount() - 1, m_sheet->columnCount() - 1);
        m_sheet->announceHeaderChange(0, m_sheet->columnCount() - 1);
    }
    if (failed)
        m_sheet->announceMemoryError();
}

// Const so that the accessors can build on first use. The m_table test is what makes a second call
// return at once, and buildWidgets() sets m_table only after the tool strip is made. The
// constructors of the tool strip and its scroll area must therefore not call an accessor that
// leads back here, or a second build would start.
DataWindow &DataWindow::builtWidgets() const
{
    auto *self = const_cast<DataWindow *>(this);
    if (m_table)
        return *self;
    // Building answers no undo: the copied view is the document's own.
    const QScopedValueRollback<bool> recording(m_sheet->undoRecordingOff, true);
    self->buildWidgets();
    // Connected before the first current cell is set, so that changeAnchorCell can already receive
    // it.
    self->connectSignals();
    m_table->clearCurrentIndex();
    m_table->setCurrentCell(DataTableCell(0, 0), true, false);
    if (m_copyViewPending) {
        self->m_copyViewPending = false;
        const DataWindowLayout &view = m_viewState;
        m_table->setColumnWidths(view.columnWidths, 0, true);
        m_table->setRowHeights(view.rowHeights, 0, true);
        if (view.expandedHeader != m_table->tableModel()->isHeaderExpanded())
            m_table->headerStateChanged(view.expandedHeader);
        m_table->setCurrentCell(view.currentCell, true, false);
        m_table->selectRange(m_copiedSelection);
        // Reaches postedNoteChanged only because connectSignals() has run. An empty note needs no
        // signal, as the editor starts empty.
        if (!m_postedNote.isEmpty())
            emit self->DWPostedNoteChanged(true);
    }
    return *self;
}

bool DataWindow::event(QEvent *event)
{
    // A window with m_widgetsWhenShown set passes this by, since Qt can polish a widget without
    // showing it; setVisible() builds its widgets instead.
    if (event->type() == QEvent::Polish && !m_table && !m_widgetsWhenShown)
        builtWidgets();
    return WindowBase::event(event);
}

// show() arrives here too, as setVisible(true). Hiding a window whose widgets wait leaves them
// unbuilt.
void DataWindow::setVisible(bool visible)
{
    // Built while still hidden, so that the grid shows with the window.
    if (visible && !m_table)
        builtWidgets();
    WindowBase::setVisible(visible);
}

DataWindow::~DataWindow()
{
    // The sheet and its stack outlive this part of the window (Qt deletes
    // children later) and announce their clearing: nothing may reach the
    // window then.
    m_sheet->disconnect(this);
    if (QUndoStack *stack = m_sheet->undoStack())
        stack->disconnect(this);
    // The sheet must let go of the grid before the grid is deleted, or it would keep a dangling
    // pointer. In a window that built no widgets m_table is null and the delete does nothing.
    m_sheet->setGrid(nullptr);
    // The grid goes while the window is whole: nothing it does on the way
    // reaches a window half taken apart.
    delete m_table;
    m_table = nullptr;
}

void DataWindow::beginConstruction(const QString &name)
{
    kind = WindowKind::Data;
    m_plotDataCopy = false;
    connect(m_sheet, &Worksheet::modifiedMarked, this, &DataWindow::markModified);
    m_dataToolsShown = dataWindowDefaults()->showToolStrip;
    // Qt deletes the window once a close is accepted, so it has to be created with new and
    // pointers to it end with the close.
    setAttribute(Qt::WA_DeleteOnClose);
    ++liveCount;
    setWindowName(name.isEmpty() ? appText(1).arg(dataWindowId) : name);
}

void DataWindow::buildWidgets()
{
    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setContentsMargins(1, 1, 1, 0);
    m_outerLayout->setSpacing(0);
    m_centralWidget = new QWidget(this);
    m_innerLayout = new QVBoxLayout(m_centralWidget);
    m_innerLayout->setContentsMargins(0, 0, 0, 0);
    m_innerLayout->setSpacing(0);
    m_toolScrollArea = new DataToolScrollArea(m_centralWidget);
    m_toolStrip = new DataToolWidget(this, m_toolScrollArea);
    m_toolScrollArea->setWidget(m_toolStrip);
    m_toolScrollArea->setVisible(m_dataToolsShown);
    m_innerLayout->addWidget(m_toolScrollArea);
    // The grid takes all the height between the tool strip and the status
    // bar.
    m_table = new DataTable(this, this);
    m_innerLayout->addWidget(m_table, 1);
    m_sheet->setGrid(m_table);
    m_statusBar = new QStatusBar(m_centralWidget);
    m_statusBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_innerLayout->addWidget(m_statusBar);
    m_statusBar->showMessage(QStringLiteral("Nothing here yet..."));
    m_outerLayout->addWidget(m_centralWidget);
    // Shown below the grid, in a splitter, only while the note is shown.
    m_noteEditor = new editor_area(editor_area::CustomContextMenu, QString(), this);
    applyNoteFont();
    applyNoteRowNumbers();
    // The editor is a child of the window but in no layout yet; unless hidden explicitly, it would
    // appear on top of the other parts when the window is shown.
    m_noteEditor->hide();
}

// Must run once per window: a second call would connect each slot again and run it twice per
// signal.
void DataWindow::connectSignals()
{
    connect(m_table, &DataTable::currentCellChanged, this, &DataWindow::changeAnchorCell);
    connect(this, &DataWindow::DWPostedNoteChanged, this, &DataWindow::postedNoteChanged);
    connect(this, &DataWindow::DWinUndoError, this, &DataWindow::undoErrorMsg);
}

void DataWindow::connectUndoStack()
{
    // The stack joins the application's undo group when the shell
    // registers the window.
    connect(undoStack(), &QUndoStack::canUndoChanged, this, &DataWindow::undoAvailChanged);
    connect(undoStack(), &QUndoStack::canRedoChanged, this, &DataWindow::redoAvailChanged);
}

QString DataWindow::copyName(const DataWindow &source)
{
    return copyName(source.name, QDateTime::currentDateTime());
}

// Both characters are required before anything is cut: "a@b" has no colon and stays whole, while
// "a@b:c" is taken for a stamped name and cut to "a". Cutting at the last "@" keeps earlier ones
// in the name.
QString DataWindow::copyName(const QString &sourceName, const QDateTime &when)
{
    const TextSyntaxChars chars = *textSyntaxChars();
    QString text = sourceName;
    // A copy of a copy keeps only the newest time stamp.
    if (text.contains(chars.atSign) && text.contains(chars.colon))
        text.truncate(text.lastIndexOf(chars.atSign));
    text += chars.space;
    text += chars.atSign;
    // The colons in this format are what the test above recognises a stamp by, so a format without
    // them would let stamps pile up in copies of copies.
    text += systemLocale().toString(when, QStringLiteral("h:mm:ss AP MM/dd/yyyy"));
    return text;
}

void DataWindow::setPlotDataCopy(bool on)
{
    m_plotDataCopy = on;
}

void DataWindow::storePostedNoteText()
{
    // Without widgets the note has not been edited since it was stored.
    if (!m_noteEditor)
        return;
    m_postedNote = m_noteEditor->plainText();
    if (m_toolStrip)
        m_toolStrip->EditTextModified(!m_postedNote.isEmpty());
}

// On a copy whose widgets still wait this also replaces the view taken from the source:
// builtWidgets() then applies the widths, heights and current cell of this layout, but still the
// source's selection.
void DataWindow::setViewState(const DataWindowLayout &layout)
{
    m_viewState = layout;
    m_viewStatePending = true;
}

// Bounds ----------------------------------------------------------------------

// Column queries --------------------------------------------------------------

// Grid state ------------------------------------------------------------------

void DataWindow::finishHeaderEdit()
{
    // Without a grid no title can be in editing, so nothing is built just to finish an edit.
    if (m_table)
        m_table->focusedView()->commitTitleEdit();
}

// Curve fits ------------------------------------------------------------------

int DataWindow::evaluateColumnFit(int c, int kind, double x, double *y, const QString &name)
{
    // A column that does not exist leaves index at -1 and ends in message 74, just like a missing
    // fit.
    const DataColumnPtr col = m_sheet->column(c);
    int index = -1;
    if (col) {
        // An explicit kind wins and name is then ignored. With -1 and no name the lowest general
        // kind present is taken; with a name, slot 2 of the current plot's library means
        // FirstGeneralKind + 2. Without a shell or a matching slot, index stays -1.
        if (kind != -1) {
            index = col->indexOfCurveFit(kind);
        } else if (name.isEmpty()) {
            for (int k = ColumnCurveFit::FirstGeneralKind; k <= ColumnCurveFit::LastGeneralKind && index < 0; ++k)
                index = col->indexOfCurveFit(k);
        } else if (AppShell *shell = appShell()) {
            const int slot = shell->currentPlotGeneralFitSlot(name);
            if (slot >= 0)
                index = col->indexOfCurveFit(ColumnCurveFit::FirstGeneralKind + slot);
        }
    }
    if (index < 0) {
        showMessage(74);
        return -1;
    }
    const ColumnCurveFit &fit = col->curveFits.at(index);
    double value = 0;
    // fitCurveValue answers true on failure; *y then keeps its old value.
    if (fitCurveValue(fit.resultX, fit.resultY, x, value))
        return 0;
    // y may be null when the caller only wants to know whether the fit can be evaluated at x.
    if (y)
        *y = value;
    return 1;
}
