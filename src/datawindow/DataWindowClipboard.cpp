// The data window's Edit commands on its cells: Cut, Copy, Paste and Clear,
// with the program's own clipboard block and the text form of a range.

#include "datawindow/DataWindowClipboard.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/AppShell.h"
#include "data/ColumnLetterName.h"
#include "data/NumberFormatting.h"
#include "datawindow/DataClipboardBlock.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowTextTransfer.h"

#include <QBuffer>
#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace {

// ErrorStrings numbers.
constexpr int TooLargeMessage = 17;

// MiscStrings numbers of the undo steps.
constexpr int CutText = 123;
constexpr int PasteText = 124;
constexpr int PasteTitlesText = 125;
constexpr int PasteTableText = 126;
constexpr int ClearText = 127;
constexpr int ClearTitlesText = 128;

// Above this many cells binary mode puts the block alone.
constexpr qint64 MaxTextCells = 10000;

// The query lives inside the function, so it is constructed on first use, and the reference lets
// the setter replace it. While it is empty the application's mode applies.
std::function<bool()> &modeQuery()
{
    static std::function<bool()> query;
    return query;
}

// Both ends count, so rows 0 to 99 and columns 0 to 4 make 500 cells. The ends are widened first
// so that neither the differences nor the product overflow an int.
qint64 cellCount(const DataTableCellRange &r)
{
    return (qint64(r.endRow) - r.startRow + 1) * (qint64(r.endColumn) - r.startColumn + 1);
}

// The clipboard needs a GUI application, so under any other kind of application this gives null,
// and callers must test for it.
QClipboard *clipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// Text and block travel in one QMimeData, because setting the clipboard replaces all it held; two
// separate calls would keep only the second. An empty part adds no format. The clipboard takes
// ownership of the object, so it is not deleted here.
void putOnClipboard(const QString &text, const QByteArray &block)
{
    QClipboard *board = clipboard();
    if (!board)
        return;
    auto *mime = new QMimeData;
    if (!text.isEmpty())
        mime->setText(text);
    if (!block.isEmpty())
        mime->setData(appSettings().streamFormats.dataWindowMime, block);
    board->setMimeData(mime);
}

} // namespace

// A query that has been set wins over the shell, and without a shell the answer is binary mode.
bool dataClipboardBinaryMode()
{
    if (const std::function<bool()> &query = modeQuery())
        return query();
    const AppShell *shell = appShell();
    return shell ? shell->isBinaryClipboardMode() : true;
}

void setDataClipboardModeQuery(std::function<bool()> query)
{
    modeQuery() = std::move(query);
}

void clearDataCommand(DataWindow *window)
{
    if (window)
        window->clearData();
}

// The range Cut and Copy take: the selection clamped, and a copy of it
// whose end row is moved back to its last filled row (its start row when
// none), which is what goes to the clipboard.
DataWindow::TransferRange DataWindow::transferRange(bool forCut) const
{
    TransferRange range;
    DataTableCellRange selection = m_sheet->selectionRange();
    m_sheet->clampRange(selection);
    range.selection = selection;
    // Tested on the full selection, before trimming, since blank rows at the end would otherwise
    // hide that whole columns were selected. A copy never sets it.
    range.wholeColumns = forCut && selection.startRow == 0 && selection.endRow == m_sheet->rowCount() - 1;
    range.trimmed = selection;
    // For a selection of rows 2 to 9 whose last filled row is 5, rows 2 to 5 go to the clipboard.
    // With no filled row it is row 2 alone, so the trimmed range is never empty.
    const int last = m_sheet->lastFilledRowInRange(selection, false);
    range.trimmed.endRow = last >= selection.startRow ? last : selection.startRow;
    return range;
}

// After the head come the column count, the row count, the whole-columns flag, the types of all
// columns, and then each column's info with its cells. The order is part of the format. An empty
// result means the block was refused as too large, and the message has then been shown.
QByteArray DataWindow::writeClipboardBlock(int startRow, int startColumn, int endRow, int endColumn,
                                           bool wholeColumns) const
{
    m_sheet->clampCell(startRow, startColumn);
    m_sheet->clampCell(endRow, endColumn);
    const qint32 c = endColumn - startColumn + 1;
    const qint32 r = endRow - startRow + 1;
    // The size is summed in 64 bits before anything is written, so an oversized range is turned
    // down without building its block.
    qint64 estimate = 0;
    for (int k = startColumn; k <= endColumn; ++k)
        estimate += estimateStreamSize(*m_sheet->column(k), startRow, endRow);
    if (estimate > DataClipboardBlock::MaxBytes) {
        showMessage(TooLargeMessage);
        return QByteArray();
    }
    QByteArray block;
    QBuffer buffer(&block);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    DataClipboardBlock::writeHead(out);
    out << c << r << qint8(wholeColumns ? 1 : 0);
    // The buffer is given room in advance to avoid regrowing; 4 bytes per column are for the types
    // written next, 12 for three columns.
    block.reserve(int(block.size() + estimate + 4 * c));
    for (int k = startColumn; k <= endColumn; ++k)
        out << qint32(m_sheet->column(k)->type());
    for (int k = startColumn; k <= endColumn; ++k) {
        const DataColumnPtr col = m_sheet->column(k);
        col->info.write(out);
        col->write(out, startRow, r, 0);
    }
    buffer.close();
    return block;
}

// True means that the paste failed or was not complete, as with the other paste steps here.
bool DataWindow::readClipboardBlock(const QByteArray &block, bool withTitles)
{
    QDataStream in(block);
    if (DataClipboardBlock::readHead(in))
        return true;
    // The block is read whole before anything changes: one that fails
    // leaves the window as it was.
    DataClipboardBlock content;
    const int result = content.readBody(in);
    if (result != DataClipboardBlock::Ok) {
        // A positive result is the number of a message to show; other failures end without one.
        if (result > 0)
            showMessage(result);
        return true;
    }
    // Bytes left over after the body do not stop the paste; they only make the result true.
    const bool trailing = !in.atEnd();
    m_sheet->beginUndoMacro(withTitles ? PasteTitlesText : PasteText);
    // The undo refresh goes in first and the redo refresh last. Undo runs the macro backwards, so
    // in both directions the refresh is queued after the changes.
    pushAutoRefreshUndo();
    const bool failed = insertClipboardBlock(content, withTitles);
    pushAutoRefresh();
    m_sheet->endUndoMacro();
    return failed || trailing;
}

// Makes room at the selection and puts the block there. It returns true when some of the block
// could not be placed, and the caller still closes the macro.
bool DataWindow::insertClipboardBlock(const DataClipboardBlock &block, bool withTitles)
{
    DataTableCellRange selection = m_sheet->selectionRange();
    m_sheet->clampRange(selection);
    const DataTableCell current = m_sheet->currentCell();
    pushClearCurrentCell(current, false, true);
    pushClearSelection(selection);
    // The two restored steps act only in undo. Pushed ahead of the changes, they run after these
    // have been taken back, and so announce the old content.
    pushDataRestored(0, 0, m_sheet->rowCount() - 1, m_sheet->columnCount() - 1);
    pushHeaderRestored(0, m_sheet->columnCount() - 1);
    const bool singleCell =
        selection.startRow == selection.endRow && selection.startColumn == selection.endColumn;
    // With a single cell selected and overwrite mode off nothing is deleted, and the filled cells
    // are pushed down instead.
    if (!singleCell || appSettings().overwriteMode)
        deleteCellRange(selection.startRow, selection.startColumn, selection.endRow, selection.endColumn);

    const int c = block.columns.size();
    const int r = block.rows;
    const int startRow = selection.startRow;
    const int startColumn = selection.startColumn;
    int lastColumn = startColumn + c - 1;
    // Only target columns that already exist are searched; the ones still to be appended hold
    // nothing to move.
    const int filled =
        m_sheet->lastFilledRow(startRow, -1, startColumn, std::min(lastColumn, m_sheet->columnCount() - 1), false);
    // Pasting 3 rows at row 2 needs 5 rows if nothing is filled from there on. If row 6 is the
    // last filled one, 3 + 6 + 1 = 10 are needed, as rows 2 to 6 move to 5 to 9.
    const qint64 needed = filled < startRow ? qint64(r) + startRow : qint64(r) + filled + 1;
    if (needed > m_sheet->rowCount()) {
        // Fewer rows than asked for may be added, so the count is read again. If it is still
        // short, the paste ends before any of the block goes in.
        appendRows(int(std::min<qint64>(needed - m_sheet->rowCount(), Worksheet::MaxRows)));
        if (needed > m_sheet->rowCount())
            return true;
    }
    // Too few columns do not end the paste, they narrow it. Four columns pasted at column 3 of a
    // sheet that stays at 6 columns fill 3 to 5, and the result is true.
    if (lastColumn >= m_sheet->columnCount()) {
        appendColumns(lastColumn - m_sheet->columnCount() + 1);
        if (lastColumn >= m_sheet->columnCount())
            lastColumn = m_sheet->columnCount() - 1;
    }
    // The rows move only after the sheet has grown, or there would be no place for the lowest
    // ones.
    if (filled >= startRow)
        pushShiftRowsDown(startRow, filled, r, startColumn, lastColumn, true);

    bool result = false;
    for (int i = 0; i < c; ++i) {
        const int j = startColumn + i;
        if (j > lastColumn)
            break;
        const DataColumnPtr &col = block.columns.at(i);
        // True means the type could not be changed; that column is left out and the others still
        // go in.
        if (changeColumnType(j, combineColumnTypes(col->type(), m_sheet->columnType(j)), true)) {
            result = true;
            continue;
        }
        // Asked after the change of type, which may have made the two equal.
        const bool sameType = col->type() == m_sheet->columnType(j);
        // Full column info is taken over only from whole cut columns of the same type. Otherwise
        // the name follows if titles are wanted or whole columns were cut, and the number format
        // if the types match.
        if (block.wholeColumns && sameType) {
            pushSetColumnInfo(j, col->info);
        } else {
            if (withTitles || block.wholeColumns)
                pushSetColumnName(j, col->info.name);
            if (sameType)
                pushSetColumnNumberFormat(j, col->info);
        }
        pushReplaceColumnData(j, startRow, col);
    }
    pushDataModified(0, startColumn, int(needed) - 1, lastColumn);
    if (block.wholeColumns || withTitles)
        pushHeaderModified(startColumn, lastColumn);
    pushSetCurrentCell(current, true, true);
    return result || c > lastColumn - startColumn + 1;
}

// Takes the cut cells out: whole columns are deleted (a window keeps at
// least two, whose columns are emptied and named by their letters), other
// ranges deleted with the cells below moving up.
void DataWindow::removeCutCells(const TransferRange &range, DataTableCell &current)
{
    const DataTableCellRange &s = range.selection;
    if (!range.wholeColumns) {
        deleteCellRange(s.startRow, s.startColumn, s.endRow, s.endColumn);
        return;
    }
    if (m_sheet->columnCount() > Worksheet::MinColumns) {
        (void)deleteColumns(s.startColumn, s.endColumn, true);
    } else {
        // deleteColumns removes nothing here; the cut must still take the
        // columns' cells and titles, or a Paste would bring them twice.
        pushHeaderRestored(s.startColumn, s.endColumn);
        deleteCellRange(0, s.startColumn, m_sheet->rowCount() - 1, s.endColumn);
        for (int c = s.startColumn; c <= s.endColumn; ++c)
            pushSetColumnName(c, columnLetterName(c));
        pushHeaderModified(s.startColumn, s.endColumn);
    }
    // The caller makes this cell current next. If columns 3 and 4 of five were deleted, column 3
    // is gone and the clamp moves the cell to column 2.
    current = DataTableCell(0, s.startColumn);
    m_sheet->clampCell(current);
}

// Block and text are made before any cell is removed, and an empty block ends the cut with the
// sheet unchanged. The clipboard gets the trimmed range, while the whole selection is taken out.
void DataWindow::cutCellsBinary(bool withTitles)
{
    const TransferRange range = transferRange(true);
    const DataTableCellRange &t = range.trimmed;
    DataTableCell current = m_sheet->currentCell();
    const QByteArray block = writeClipboardBlock(t.startRow, t.startColumn, t.endRow, t.endColumn, range.wholeColumns);
    if (block.isEmpty())
        return;
    QString text;
    if (cellCount(t) <= MaxTextCells)
        text = cellRangeText(*this, t.startRow, t.startColumn, t.endRow, t.endColumn,
                             withTitles || range.wholeColumns);
    pushClearCurrentCell(current, false, true);
    pushClearSelection(range.selection);
    // This may change the current cell, so the step that sets it comes afterwards, while the step
    // pushed before keeps the old cell for undo.
    removeCutCells(range, current);
    pushSetCurrentCell(current, true, true);
    putOnClipboard(text, block);
}

void DataWindow::cutCellsText(bool withTitles)
{
    const TransferRange range = transferRange(true);
    const DataTableCellRange &t = range.trimmed;
    DataTableCell current = m_sheet->currentCell();
    const QString text =
        cellRangeText(*this, t.startRow, t.startColumn, t.endRow, t.endColumn, withTitles || range.wholeColumns);
    if (text.isEmpty())
        return;
    pushClearCurrentCell(current, false, true);
    pushClearSelection(range.selection);
    removeCutCells(range, current);
    pushSetCurrentCell(current, true, true);
    if (QClipboard *board = clipboard()) {
        board->clear();
        board->setText(text);
    }
}

// The macro and its refresh steps are closed here, whichever way the cut returns, so the two cut
// functions may return early.
void DataWindow::cutCells(bool withTitles)
{
    m_sheet->beginUndoMacro(CutText);
    pushAutoRefreshUndo();
    if (dataClipboardBinaryMode())
        cutCellsBinary(withTitles);
    else
        cutCellsText(withTitles);
    pushAutoRefresh();
    m_sheet->endUndoMacro();
}

void DataWindow::copyCells(bool withTitles)
{
    const TransferRange range = transferRange(false);
    const DataTableCellRange &t = range.trimmed;
    if (dataClipboardBinaryMode()) {
        // The flag is false even when whole columns are selected, so pasting a copy never takes
        // over full column info.
        const QByteArray block = writeClipboardBlock(t.startRow, t.startColumn, t.endRow, t.endColumn, false);
        QString text;
        if (cellCount(t) <= MaxTextCells)
            text = cellRangeText(*this, t.startRow, t.startColumn, t.endRow, t.endColumn, withTitles);
        // A block refused for its size still lets the text through, unlike in a cut, which stops
        // there.
        if (!block.isEmpty() || !text.isEmpty())
            putOnClipboard(text, block);
        return;
    }
    const QString text = cellRangeText(*this, t.startRow, t.startColumn, t.endRow, t.endColumn, withTitles);
    if (text.isEmpty())
        return;
    if (QClipboard *board = clipboard()) {
        board->clear();
        board->setText(text);
    }
}

// The program's own block is preferred to text, as it carries types and formats. The block path
// opens its own undo macro once the block has been read, while the text path opens one here.
void DataWindow::pasteCells(bool withTitles)
{
    const StreamFormatInfo &formats = appSettings().streamFormats;
    QClipboard *board = clipboard();
    const QMimeData *mime = board ? board->mimeData() : nullptr;
    if (mime) {
        const QStringList list = mime->formats();
        const QString text = mime->hasText() ? mime->text() : QString();
        if (list.contains(formats.dataWindowMime)) {
            readClipboardBlock(mime->data(formats.dataWindowMime), withTitles);
        } else if (!text.isEmpty()) {
            // Result tables mark their text: its first line holds titles.
            const bool table = list.contains(formats.textTableMime);
            m_sheet->beginUndoMacro(table ? PasteTableText : withTitles ? PasteTitlesText : PasteText);
            pushAutoRefreshUndo();
            pasteText(*this, text, table || withTitles);
            pushAutoRefresh();
            m_sheet->endUndoMacro();
        }
    }
    markModified();
}

// No undo macro is opened here, unlike in the Paste command.
bool DataWindow::pasteTextString(const QString &text, bool withTitles)
{
    return pasteText(*this, text, withTitles);
}

// Columns stay in the sheet even if they are selected whole; with titles their names go back to
// the letters. The header steps stand on both sides of the renaming, one serving undo and the
// other redo.
void DataWindow::clearCells(bool withTitles)
{
    DataTableCellRange selection = m_sheet->selectionRange();
    m_sheet->clampRange(selection);
    const DataTableCell current = m_sheet->currentCell();
    m_sheet->beginUndoMacro(withTitles ? ClearTitlesText : ClearText);
    pushAutoRefreshUndo();
    if (withTitles) {
        pushHeaderRestored(selection.startColumn, selection.endColumn);
        for (int c = selection.startColumn; c <= selection.endColumn; ++c)
            pushSetColumnName(c, columnLetterName(c));
    }
    pushClearCurrentCell(current, false, true);
    pushClearSelection(selection);
    deleteCellRange(selection.startRow, selection.startColumn, selection.endRow, selection.endColumn);
    if (withTitles)
        pushHeaderModified(selection.startColumn, selection.endColumn);
    pushSetCurrentCell(current, true, true);
    pushAutoRefresh();
    m_sheet->endUndoMacro();
}
