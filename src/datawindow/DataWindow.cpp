#include "datawindow/DataWindow.h"

#include "app/AppServices.h"
#include "app/DataWindowDefaults.h"
#include "app/TextSyntaxChars.h"
#include "app/WindowPlacement.h"
#include "app/ZPApplication.h"
#include "app/editor_area.h"
#include "data/DataTable.h"
#include "data/DataTableModel.h"
#include "data/DataTableView.h"
#include "data/NumberFormatting.h"
#include "datawindow/ColumnLetterName.h"
#include "datawindow/DataGridAccess.h"
#include "datawindow/DataToolScrollArea.h"
#include "datawindow/DataToolWidget.h"
#include "fit/FitCurveValue.h"
#include "plotwindow/PlotWindow.h"

#include <QCloseEvent>
#include <QStatusBar>
#include <QUndoGroup>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <new>

int DataWindow::liveCount = 0;
qint32 DataWindow::s_lastId = 0;

namespace {

DataWindow::ColumnFactory &columnFactory()
{
    static DataWindow::ColumnFactory factory;
    return factory;
}

// A new column from the factory; null when it cannot be made.
DataColumnPtr newColumn(int type, const ColumnInfo &info, int rows)
{
    try {
        const DataWindow::ColumnFactory &factory = columnFactory();
        return factory ? factory(type, info, rows) : createColumn(type, info, rows);
    } catch (const std::bad_alloc &) {
        return DataColumnPtr();
    }
}

bool isColumnType(int type)
{
    return type >= AbstractDataColumn::FloatType && type <= AbstractDataColumn::LongType;
}

constexpr qint16 HasValue = AbstractDataColumn::HasValueBit;
constexpr qint16 ValidMask = AbstractDataColumn::HasValueBit | AbstractDataColumn::MaskedBit;

} // namespace

void DataWindow::setColumnFactory(ColumnFactory factory)
{
    columnFactory() = std::move(factory);
}

// Construction ----------------------------------------------------------------

DataWindow::DataWindow(int columns, int rows, QWidget *parent)
    : WindowBase(parent, WindowKind::Data)
{
    beginConstruction(rows, QString());
    // Connected before the columns are made, so that a column that cannot
    // be made is reported.
    connect(this, &DataWindow::DWinMemoryError, this, &DataWindow::memoryErrorMsg);
    if (columns > MaxColumns) {
        showMessage(0);
        columns = MaxColumns;
    }
    if (columns > 0)
        setColumnCount(columns);
    buildWidgets();
    connectSignals();
    m_table->clearCurrentIndex();
    m_table->setCurrentCell(DataTableCell(0, 0), true, false);
    resize(542, 325);
    joinUndoGroup();
    setModifiedFlag(false);
    undoRecordingOff = false;
}

DataWindow::DataWindow(const DataWindow &source, QWidget *parent)
    : WindowBase(parent, WindowKind::Data)
{
    beginConstruction(source.m_rowCount, copyName(source));
    connect(this, &DataWindow::DWinMemoryError, this, &DataWindow::memoryErrorMsg);
    bool failed = false;
    try {
        m_columns.reserve(source.m_columns.size());
        for (const DataColumnPtr &c : source.m_columns) {
            if (c)
                m_columns.append(c->clone());
        }
    } catch (const std::bad_alloc &) {
        failed = true;
    }
    m_columnCount = m_columns.size();
    buildWidgets();
    connectSignals();
    m_table->clearCurrentIndex();
    m_table->setCurrentCell(DataTableCell(0, 0), true, false);
    joinUndoGroup();
    setModifiedFlag(false);

    DataWindowLayout view;
    const QSize frame = windowFrameSize(&source);
    view.windowRect = QRect(QPoint(), frame.isValid() ? frame : source.size());
    view.showToolStrip = source.m_dataToolsShown;
    view.currentCell = source.currentCell();
    view.columnCount = m_columnCount;
    view.rowCount = m_rowCount;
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
    m_table->setColumnWidths(view.columnWidths, 0, true);
    m_table->setRowHeights(view.rowHeights, 0, true);
    if (m_rowCount > 0 && m_columnCount > 0) {
        emit DWinDataModified(0, 0, m_rowCount - 1, m_columnCount - 1);
        emit DWinColumnHeaderModified(0, m_columnCount - 1);
    }
    resize(view.windowRect.size());
    resizeWindowFrame(this, view.windowRect.size());
    m_viewState = view;
    m_viewStatePending = true;
    if (view.expandedHeader != m_table->tableModel()->isHeaderExpanded())
        m_table->headerStateChanged(view.expandedHeader);
    if (view.showToolStrip != m_dataToolsShown)
        setDataToolsShown(view.showToolStrip);
    m_table->setCurrentCell(view.currentCell, true, false);
    m_table->selectRange(source.selectionRange());
    if (!m_postedNote.isEmpty())
        emit DWPostedNoteChanged(true);
    if (failed)
        emit DWinMemoryError();
    undoRecordingOff = false;
}

DataWindow::~DataWindow()
{
    // The stack outlives this part of the window (Qt deletes children
    // later) and announces its clearing: nothing may reach the window then.
    if (m_undoStack)
        m_undoStack->disconnect(this);
    m_grid = nullptr;
    // The grid goes while the window is whole: nothing it does on the way
    // reaches a window half taken apart.
    delete m_table;
    m_table = nullptr;
}

void DataWindow::beginConstruction(int rows, const QString &name)
{
    kind = WindowKind::Data;
    m_rowCount = qBound(0, rows, int(MaxRows));
    m_columnCount = 0;
    dataWindowId = ++s_lastId;
    m_plotDataCopy = false;
    m_undoStack = new QUndoStack(this);
    undoRecordingOff = true;
    m_dataToolsShown = dataWindowDefaults()->showToolStrip;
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
    m_table = new DataTable(this);
    m_innerLayout->addWidget(m_table, 1);
    m_grid = m_table;
    m_statusBar = new QStatusBar(m_centralWidget);
    m_statusBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_innerLayout->addWidget(m_statusBar);
    m_statusBar->showMessage(QStringLiteral("Nothing here yet..."));
    m_outerLayout->addWidget(m_centralWidget);
    // Shown below the grid, in a splitter, only while the note is shown.
    m_noteEditor = new editor_area(false, false, true, QString(), this);
    applyNoteFont();
    applyNoteRowNumbers();
    m_noteEditor->hide();
}

void DataWindow::connectSignals()
{
    connect(m_table, &DataTable::currentCellChanged, this, &DataWindow::changeAnchorCell);
    connect(this, &DataWindow::DWPostedNoteChanged, this, &DataWindow::postedNoteChanged);
    connect(this, &DataWindow::DWinUndoError, this, &DataWindow::undoErrorMsg);
}

void DataWindow::joinUndoGroup()
{
    if (ZPApplication *app = ZPApplication::instance()) {
        if (app->undoGroup)
            app->undoGroup->addStack(m_undoStack);
    }
    connect(m_undoStack, &QUndoStack::canUndoChanged, this, &DataWindow::undoAvailChanged);
    connect(m_undoStack, &QUndoStack::canRedoChanged, this, &DataWindow::redoAvailChanged);
}

int DataWindow::rowsForRequest(int n)
{
    if (n <= 0)
        return 0;
    // The last block of a request near the int limit would overflow.
    const qint64 rows = (qint64(n) - 1) / RowBlock * RowBlock + RowBlock;
    return int(std::min<qint64>(rows, std::numeric_limits<int>::max()));
}

QString DataWindow::copyName(const DataWindow &source)
{
    return copyName(source.name, QDateTime::currentDateTime());
}

QString DataWindow::copyName(const QString &sourceName, const QDateTime &when)
{
    const TextSyntaxChars chars = *textSyntaxChars();
    QString text = sourceName;
    // A copy of a copy keeps only the newest time stamp.
    if (text.contains(chars.atSign) && text.contains(chars.colon))
        text.truncate(text.lastIndexOf(chars.atSign));
    text += chars.space;
    text += chars.atSign;
    text += systemLocale().toString(when, QStringLiteral("h:mm:ss AP MM/dd/yyyy"));
    return text;
}

void DataWindow::setPlotDataCopy(bool on)
{
    m_plotDataCopy = on;
}

void DataWindow::clearUndoStack()
{
    m_undoStack->clear();
}

void DataWindow::beginUndoMacro(int textId)
{
    if (!undoRecordingOff)
        m_undoStack->beginMacro(appText(textId));
}

void DataWindow::endUndoMacro()
{
    if (!undoRecordingOff)
        m_undoStack->endMacro();
}

void DataWindow::storePostedNoteText()
{
    m_postedNote = m_noteEditor->plainText();
    if (m_toolStrip)
        m_toolStrip->EditTextModified(!m_postedNote.isEmpty());
}

void DataWindow::setViewState(const DataWindowLayout &layout)
{
    m_viewState = layout;
    m_viewStatePending = true;
}

// Bounds ----------------------------------------------------------------------

int DataWindow::clampColumn(int &c) const
{
    c = std::max(std::min(c, m_columnCount - 1), 0);
    return c;
}

int DataWindow::clampRow(int &r) const
{
    r = std::max(std::min(r, m_rowCount - 1), 0);
    return r;
}

void DataWindow::clampCell(int &r, int &c) const
{
    clampRow(r);
    clampColumn(c);
}

void DataWindow::clampCell(DataTableCell &cell) const
{
    clampCell(cell.row, cell.column);
}

DataTableCellRange &DataWindow::clampRange(DataTableCellRange &range) const
{
    clampRow(range.startRow);
    clampRow(range.endRow);
    clampColumn(range.startColumn);
    clampColumn(range.endColumn);
    return range;
}

// Column queries --------------------------------------------------------------

int DataWindow::columnType(int c) const
{
    const DataColumnPtr col = column(c);
    return col ? col->type() : -1;
}

bool DataWindow::isTextColumn(int c) const
{
    return columnType(c) == AbstractDataColumn::TextType;
}

ColumnInfo *DataWindow::columnInfo(int c) const
{
    const DataColumnPtr col = column(c);
    return col ? &col->info : nullptr;
}

QString DataWindow::columnName(int c) const
{
    const DataColumnPtr col = column(c);
    return col ? col->info.name : QString();
}

NumberFormat DataWindow::columnNumberFormat(int c) const
{
    const DataColumnPtr col = column(c);
    return col ? col->info.formatCopy() : NumberFormat();
}

bool DataWindow::isValidValue(int c, int r) const
{
    if (!isValidColumn(c))
        return false;
    const DataColumnPtr &col = m_columns.at(c);
    return col && r >= 0 && r < col->rowCount() && col->isValidValue(r);
}

bool DataWindow::isColumnEmpty(int c) const
{
    if (!isValidColumn(c) || !m_columns.at(c))
        return true;
    const QVector<qint16> &status = m_columns.at(c)->statusWords();
    for (int r = status.size() - 1; r >= 0; --r) {
        if (status.at(r) & HasValue)
            return false;
    }
    return true;
}

int DataWindow::firstFilledRow(int minRow, int maxRow, int firstColumn, int lastColumn) const
{
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, m_columnCount - 1);
    if (lastColumn < firstColumn || m_rowCount <= 0)
        return NoFilledRow;
    if (maxRow == -1 || maxRow >= m_rowCount)
        maxRow = m_rowCount - 1;
    minRow = std::max(minRow, 0);
    int best = NoFilledRow;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const DataColumnPtr &col = m_columns.at(c);
        if (!col)
            continue;
        const qint16 *status = col->statusWords().constData();
        const int end = std::min({maxRow, best - 1, col->rowCount() - 1});
        for (int r = minRow; r <= end; ++r) {
            if (status[r] & HasValue) {
                best = r;
                break;
            }
        }
    }
    return best;
}

int DataWindow::firstFilledRowInRange(const DataTableCellRange &range) const
{
    return firstFilledRow(range.startRow, range.endRow, range.startColumn, range.endColumn);
}

int DataWindow::lastFilledRow(int minRow, int maxRow, int firstColumn, int lastColumn, bool validOnly) const
{
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, m_columnCount - 1);
    if (lastColumn < firstColumn || m_rowCount <= 0)
        return -1;
    if (maxRow == -1 || maxRow >= m_rowCount)
        maxRow = m_rowCount - 1;
    minRow = std::max(minRow, 0);
    const qint16 mask = validOnly ? ValidMask : HasValue;
    int best = -1;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const DataColumnPtr &col = m_columns.at(c);
        if (!col)
            continue;
        const qint16 *status = col->statusWords().constData();
        const int start = std::max(minRow, best + 1);
        for (int r = std::min(maxRow, col->rowCount() - 1); r >= start; --r) {
            if ((status[r] & mask) == HasValue) {
                best = r;
                break;
            }
        }
    }
    return best;
}

int DataWindow::lastFilledRowInRange(const DataTableCellRange &range, bool validOnly) const
{
    return lastFilledRow(range.startRow, range.endRow, range.startColumn, range.endColumn, validOnly);
}

void DataWindow::collectValidValues(QVector<double> &out, int firstRow, int lastRow, int c) const
{
    if (m_rowCount <= 0 || m_columnCount <= 0)
        return;
    clampRow(firstRow);
    clampRow(lastRow);
    clampColumn(c);
    const DataColumnPtr &col = m_columns.at(c);
    if (!col)
        return;
    const qint16 *status = col->statusWords().constData();
    for (int r = firstRow; r <= lastRow; ++r) {
        if ((status[r] & ValidMask) == HasValue)
            out.append(col->value(r));
    }
}

void DataWindow::collectValidPairs(QVector<double> &outX, QVector<double> &outY, int firstRow, int lastRow, int cx,
                                   int cy) const
{
    if (m_rowCount <= 0 || m_columnCount <= 0)
        return;
    clampRow(firstRow);
    clampRow(lastRow);
    clampColumn(cx);
    clampColumn(cy);
    const DataColumnPtr &x = m_columns.at(cx);
    const DataColumnPtr &y = m_columns.at(cy);
    if (!x || !y)
        return;
    const qint16 *sx = x->statusWords().constData();
    const qint16 *sy = y->statusWords().constData();
    for (int r = firstRow; r <= lastRow; ++r) {
        if ((sx[r] & ValidMask) == HasValue && (sy[r] & ValidMask) == HasValue) {
            outX.append(x->value(r));
            outY.append(y->value(r));
        }
    }
}

QVector<ColumnSelectionInfo> DataWindow::columnSelectionInfos(int firstColumn, int lastColumn) const
{
    QVector<ColumnSelectionInfo> infos;
    if (m_columnCount <= 0)
        return infos;
    if (lastColumn == -1)
        lastColumn = m_columnCount - 1;
    clampColumn(firstColumn);
    clampColumn(lastColumn);
    for (int c = firstColumn; c <= lastColumn; ++c)
        infos.append(ColumnSelectionInfo(m_columns.at(c), c, false));
    return infos;
}

// Grid state ------------------------------------------------------------------

DataTableCell DataWindow::currentCell() const
{
    // Without a grid the first cell is current.
    return m_grid ? m_grid->currentCell() : DataTableCell();
}

DataTableCellRange DataWindow::selectionRange() const
{
    return m_grid ? m_grid->selectionRange() : DataTableCellRange::fromCell(currentCell());
}

bool DataWindow::hasMultiCellSelection() const
{
    return !selectionRange().isSingleCell();
}

void DataWindow::finishHeaderEdit()
{
    if (m_table)
        m_table->focusedView()->commitTitleEdit();
}

// Raw changes -----------------------------------------------------------------

QVector<DataColumnPtr> DataWindow::makeNamedColumns(int n, int firstName) const
{
    QVector<DataColumnPtr> made;
    try {
        made.reserve(n);
        for (int k = 0; k < n; ++k) {
            DataColumnPtr col = makeDefaultColumn();
            if (!col)
                break;
            col->info.setName(columnLetterName(firstName + k));
            made.append(col);
        }
    } catch (const std::bad_alloc &) {
    }
    return made;
}

void DataWindow::setColumnCount(int n)
{
    if (n == m_columnCount)
        return;
    markModified();
    n = std::min(n, int(MaxColumns));
    if (n <= m_columnCount) {
        n = std::max(n, int(MinColumns));
        if (n >= m_columnCount)
            return;
        emit DWinBeginDeleteColumns(n, m_columnCount - 1);
        m_columns.erase(m_columns.begin() + n, m_columns.end());
        m_columnCount = n;
        emit DWinEndDeleteColumns();
        return;
    }
    // The new columns are made first, so the grid is told exactly which
    // columns arrive.
    const int wanted = n - m_columnCount;
    const QVector<DataColumnPtr> made = makeNamedColumns(wanted, m_columnCount);
    bool failed = made.size() < wanted;
    if (!made.isEmpty()) {
        emit DWinBeginInsertColumns(m_columnCount, m_columnCount + made.size() - 1);
        try {
            m_columns += made;
            m_columnCount = m_columns.size();
        } catch (const std::bad_alloc &) {
            failed = true;
        }
        emit DWinEndIsertColumns();
    }
    if (failed)
        emit DWinMemoryError();
}

int DataWindow::insertColumnsRaw(int at, int n)
{
    markModified();
    at = qBound(0, at, m_columnCount);
    n = std::min(n, int(MaxColumns) - m_columnCount);
    if (n <= 0)
        return 0;
    const int before = m_columnCount;
    // The new columns take the letters of the next unused positions.
    const QVector<DataColumnPtr> made = makeNamedColumns(n, m_columnCount);
    bool failed = made.size() < n;
    if (!made.isEmpty()) {
        emit DWinBeginInsertColumns(at, at + made.size() - 1);
        try {
            QVector<DataColumnPtr> columns;
            columns.reserve(m_columns.size() + made.size());
            columns << m_columns.mid(0, at) << made << m_columns.mid(at);
            m_columns = columns;
            m_columnCount = m_columns.size();
        } catch (const std::bad_alloc &) {
            failed = true;
        }
        emit DWinEndIsertColumns();
    }
    if (failed)
        emit DWinMemoryError();
    return m_columnCount - before;
}

QVector<DataColumnPtr> DataWindow::takeColumnsRaw(int first, int last)
{
    QVector<DataColumnPtr> taken;
    if (!isValidColumn(first) || !isValidColumn(last) || first > last)
        return taken;
    markModified();
    taken = m_columns.mid(first, last - first + 1);
    emit DWinBeginDeleteColumns(first, last);
    m_columns.erase(m_columns.begin() + first, m_columns.begin() + last + 1);
    m_columnCount = m_columns.size();
    emit DWinEndDeleteColumns();
    return taken;
}

void DataWindow::putColumnsRaw(int at, const QVector<DataColumnPtr> &taken)
{
    if (taken.isEmpty() || at < 0 || at > m_columnCount || m_columnCount + taken.size() > MaxColumns)
        return;
    markModified();
    emit DWinBeginInsertColumns(at, at + taken.size() - 1);
    try {
        QVector<DataColumnPtr> columns;
        columns.reserve(m_columns.size() + taken.size());
        columns << m_columns.mid(0, at) << taken << m_columns.mid(at);
        m_columns = columns;
        m_columnCount = m_columns.size();
    } catch (const std::bad_alloc &) {
        emit DWinEndIsertColumns();
        emit DWinMemoryError();
        return;
    }
    emit DWinEndIsertColumns();
}

bool DataWindow::deleteColumnsRaw(int first, int last)
{
    if (!isValidColumn(first) || !isValidColumn(last) || first > last)
        return true;
    // Never fewer than 2 columns.
    if (m_columnCount - (last - first + 1) < MinColumns)
        return true;
    markModified();
    emit DWinBeginDeleteColumns(first, last);
    m_columns.erase(m_columns.begin() + first, m_columns.begin() + last + 1);
    m_columnCount = m_columns.size();
    emit DWinEndDeleteColumns();
    return false;
}

void DataWindow::setRowCount(int n)
{
    if (n == m_rowCount)
        return;
    markModified();
    const int old = m_rowCount;
    if (n > old) {
        const int m = std::min(n, int(MaxRows));
        if (m == old)
            return;
        bool failed = false;
        for (const DataColumnPtr &col : qAsConst(m_columns)) {
            if (col && col->resize(m)) {
                failed = true;
                break;
            }
        }
        if (failed) {
            // All or nothing: every column keeps the old count.
            for (const DataColumnPtr &col : qAsConst(m_columns)) {
                if (col)
                    col->resize(old);
            }
        } else {
            m_rowCount = m;
            emit DWinBeginInsertRows(old, m_rowCount - 1);
            emit DWinEndInsertRows();
        }
        if (failed)
            emit DWinMemoryError();
        return;
    }
    const int m = std::max(n, 0);
    emit DWinBeginDeleteRows(m, old - 1);
    bool failed = false;
    for (const DataColumnPtr &col : qAsConst(m_columns)) {
        if (col && col->resize(m)) {
            failed = true;
            break;
        }
    }
    m_rowCount = m;
    emit DWinEndDeleteRows();
    if (failed)
        emit DWinMemoryError();
}

bool DataWindow::clearRowRangeRaw(int firstRow, int lastRow, int firstColumn, int lastColumn, bool shiftUp,
                                  bool emitSignal)
{
    if (!isValidColumn(firstColumn) || !isValidColumn(lastColumn) || !isValidRow(firstRow) || !isValidRow(lastRow)
        || firstRow > lastRow)
        return true;
    markModified();
    const int span = lastRow - firstRow + 1;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const DataColumnPtr &col = m_columns.at(c);
        if (!col)
            break;
        const int last = col->rowCount() - 1;
        if (shiftUp && lastRow < last) {
            // The rows below move into the gap, and the rows they leave at
            // the end are emptied: every row of the gap is either
            // overwritten or among those emptied.
            col->moveRows(lastRow + 1, last, span, true);
            col->clearRows(last - span + 1, last);
        } else {
            col->clearRows(firstRow, lastRow);
        }
    }
    if (emitSignal) {
        if (shiftUp)
            emit DWinDataModified(firstRow, firstColumn, m_rowCount - 1, m_columnCount - 1);
        else
            emit DWinDataModified(firstRow, firstColumn, lastRow, lastColumn);
    }
    return false;
}

int DataWindow::shiftRowsDownRaw(int firstRow, int lastRow, int count, int firstColumn, int lastColumn,
                                 bool emitSignal)
{
    markModified();
    if (!isValidColumn(firstColumn) || !isValidColumn(lastColumn) || firstRow > lastRow)
        return 0;
    int shifted = 0;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const DataColumnPtr &col = m_columns.at(c);
        if (!col)
            break;
        if (count <= 0)
            continue;
        const int last = col->rowCount() - 1;
        const int h = qBound(0, lastRow, last);
        // Without room below for the moved rows the walk stops.
        if (qint64(last) < qint64(h) + count)
            break;
        const int f = qBound(0, firstRow, last);
        col->moveRows(f, h, count, false);
        col->clearRows(f, f + count - 1);
        ++shifted;
    }
    if (emitSignal)
        emit DWinDataModified(firstRow, firstColumn,
                              int(std::min<qint64>(qint64(lastRow) + count, std::numeric_limits<int>::max())),
                              lastColumn);
    return shifted;
}

bool DataWindow::changeColumnTypeRaw(int c, int type, bool emitSignal)
{
    if (!isValidColumn(c) || !m_columns.at(c) || !isColumnType(type))
        return true;
    if (m_columns.at(c)->type() == type)
        return false;
    markModified();
    if (convertColumn(m_columns[c], type)) {
        emit DWinMemoryError();
        return true;
    }
    if (emitSignal)
        emit DWinDataModified(0, c, m_rowCount - 1, c);
    return false;
}

void DataWindow::setCellValue(int r, int c, double x)
{
    if (!isValidCell(r, c) || !m_columns.at(c))
        return;
    markModified();
    AbstractDataColumn &col = *m_columns.at(c);
    col.setValue(r, x);
    col.setValidUnmasked(r);
}

void DataWindow::setCellText(int r, int c, const QString &text)
{
    if (!isValidCell(r, c) || !m_columns.at(c))
        return;
    markModified();
    AbstractDataColumn &col = *m_columns.at(c);
    col.setText(r, text);
    col.setValidUnmasked(r);
}

DataColumnPtr DataWindow::makeDefaultColumn() const
{
    const DataWindowDefaults &defaults = *dataWindowDefaults();
    DataColumnPtr col = newColumn(defaults.columnType, defaults.makeDefaultColumnInfo(QString()), m_rowCount);
    if (!col || col->rowCount() != m_rowCount)
        return DataColumnPtr();
    return col;
}

bool DataWindow::convertColumn(DataColumnPtr &column, int newType)
{
    if (!column)
        return true;
    const int oldType = column->type();
    if (oldType == newType)
        return false;
    const int rows = column->rowCount();
    DataColumnPtr made = newColumn(newType, column->info, rows);
    if (!made || made->rowCount() != rows)
        return true;
    try {
        const AbstractDataColumn &old = *column;
        made->setStatusWords(old.statusWords(), 0);
        const qint16 *status = old.statusWords().constData();
        if (newType == AbstractDataColumn::TextType) {
            for (int r = 0; r < rows; ++r) {
                if (status[r] & HasValue)
                    made->setText(r, formatColumnValue(old.value(r), old.info, oldType));
            }
        } else if (oldType == AbstractDataColumn::TextType) {
            for (int r = 0; r < rows; ++r) {
                if (status[r] & HasValue)
                    made->setValueRaw(r, parseColumnValue(old.text(r), made->info, newType));
            }
        } else {
            for (int r = 0; r < rows; ++r) {
                if (status[r] & HasValue)
                    made->setValueRaw(r, old.value(r));
            }
        }
    } catch (const std::bad_alloc &) {
        return true;
    }
    column = made;
    return false;
}

bool DataWindow::copyColumnConverting(const DataColumnPtr &target, int atRow, const DataColumnPtr &source, int arg)
{
    Q_UNUSED(arg)
    if (!target || !source)
        return true;
    if (target->type() == source->type())
        return target->copyFrom(source, atRow);
    const int rows = target->rowCount();
    if (atRow < 0 || atRow >= rows)
        return false;
    target->setStatusWords(source->statusWords(), atRow);
    const int n = std::min(source->rowCount(), rows - atRow);
    const qint16 *status = source->statusWords().constData();
    const bool textSource = source->type() == AbstractDataColumn::TextType;
    const bool textTarget = target->type() == AbstractDataColumn::TextType;
    for (int i = 0; i < n; ++i) {
        const int r = atRow + i;
        // A cell without a value is left empty rather than converted.
        if (!(status[i] & HasValue)) {
            target->clearCell(r);
        } else if (textTarget) {
            target->setText(r, textSource ? source->text(i)
                                          : formatColumnValue(source->value(i), source->info, source->type()));
        } else {
            target->setValue(r, textSource ? parseColumnValue(source->text(i), target->info, target->type())
                                           : source->value(i));
        }
    }
    return false;
}

bool DataWindow::valueColumnsRefused(const QVector<QString> &names, const QVector<QVector<double>> &values,
                                     const QVector<QVector<bool>> &skip)
{
    bool refused = !values.isEmpty() && values.size() != names.size();
    if (!refused && !skip.isEmpty()) {
        refused = skip.size() != values.size();
        for (int i = 0; !refused && i < skip.size(); ++i)
            refused = skip.at(i).size() != values.at(i).size();
    }
    // Every new column takes the first vector's length: a shorter vector
    // would be read past its end.
    const int rows = values.isEmpty() ? 0 : values.first().size();
    for (int i = 1; !refused && i < values.size(); ++i)
        refused = values.at(i).size() < rows;
    if (refused)
        appBeep();
    return refused;
}

// Curve fits ------------------------------------------------------------------

bool DataWindow::columnHasFitResults(int c) const
{
    const DataColumnPtr col = column(c);
    return col && !col->curveFits.isEmpty();
}

QVector<ColumnCurveFit> *DataWindow::columnFitResults(int c) const
{
    const DataColumnPtr col = column(c);
    return col ? &col->curveFits : nullptr;
}

int DataWindow::findColumnFitResult(int c, int kind, bool unusedOnly) const
{
    const DataColumnPtr col = column(c);
    if (!col)
        return -1;
    return unusedOnly ? col->firstUncomputedCurveFit(kind) : col->indexOfCurveFit(kind);
}

void DataWindow::removeColumnFitResult(int c, int index, bool removeItems)
{
    const DataColumnPtr col = column(c);
    if (!col || col->curveFits.isEmpty())
        return;
    const ColumnCurveFit &fit = col->curveFitAt(index);
    if (removeItems && fit.itemId != -1) {
        if (ZPApplication *app = ZPApplication::instance())
            app->removeFitItemsFromPlots(dataWindowId, fit.itemId, fit.kind);
    }
    col->removeCurveFitAt(index);
}

void DataWindow::clearAllColumnFitResults(bool removeItems)
{
    for (int c = 0; c < columnCount(); ++c)
        if (columnHasFitResults(c))
            clearColumnFitResults(c, removeItems);
}

void DataWindow::clearColumnFitResults(int c, bool removeItems)
{
    const DataColumnPtr col = column(c);
    if (!col)
        return;
    if (removeItems) {
        ZPApplication *app = ZPApplication::instance();
        for (const ColumnCurveFit &fit : qAsConst(col->curveFits)) {
            if (app && fit.itemId != -1)
                app->removeFitItemsFromPlots(dataWindowId, fit.itemId, fit.kind);
        }
    }
    col->removeAllCurveFits();
}

int DataWindow::countColumnsWithFits() const
{
    return int(std::count_if(m_columns.cbegin(), m_columns.cend(),
                             [](const DataColumnPtr &col) { return col && !col->curveFits.isEmpty(); }));
}

int DataWindow::countFitResults() const
{
    int n = 0;
    for (const DataColumnPtr &col : m_columns) {
        if (col)
            n += col->curveFits.size();
    }
    return n;
}

int DataWindow::evaluateColumnFit(int c, int kind, double x, double *y, const QString &name)
{
    const DataColumnPtr col = column(c);
    int index = -1;
    if (col) {
        if (kind != -1) {
            index = col->indexOfCurveFit(kind);
        } else if (name.isEmpty()) {
            for (int k = ColumnCurveFit::FirstGeneralKind; k <= ColumnCurveFit::LastGeneralKind && index < 0; ++k)
                index = col->indexOfCurveFit(k);
        } else if (ZPApplication *app = ZPApplication::instance()) {
            const PlotWindow *plot = app->plotWindowById(app->currentPlotWindowId());
            const int slot = plot ? plot->generalFits().slotOfName(name) : -1;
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
    if (fitCurveValue(fit.resultX, fit.resultY, x, value))
        return 0;
    if (y)
        *y = value;
    return 1;
}
