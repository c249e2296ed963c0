/*
 * Loads data documents into a window and writes a window out again, in two binary layouts or as
 * delimited text. Both ways of loading go through readIntoWindow, which collects the whole body in
 * a DataDocumentContents, checks the row limit and then has applyContents carry columns, sizes,
 * view and note over through the window's push operations. Whether a load can be undone hangs on
 * the sheet's undoRecordingOff, which the callers set for the length of the read. The binary
 * writers draw on the same helpers for column extents, window size, view and row heights, but
 * differ in field order and field sizes. A merge and a save call storePostedNoteText first,
 * because the code after it works from postedNoteText.
 */
#include "datawindow/DataDocument.h"

#include "core/AppServices.h"
#include "core/DocumentHeader.h"
#include "core/MacFontTable.h"
#include "core/MacRect.h"
#include "core/MemoryBudget.h"
#include "core/StreamPrimitives.h"
#include "core/TextSyntaxChars.h"
#include "core/UpdatesHeld.h"
#include "core/ZPException.h"
#include "data/ColumnStream.h"
#include "data/DataTable.h"
#include "data/DataTableModel.h"
#include "data/DataWindowDefaults.h"
#include "data/MemoryErrorWatch.h"
#include "data/NumberFormatting.h"
#include "datawindow/DataDocumentReader.h"
#include "datawindow/DataWindow.h"
#include "datawindow/LegacyColumnFormat.h"
#include "datawindow/LegacyColumnStyle.h"
#include "datawindow/LegacyCurrentCell.h"
#include "datawindow/LegacyDefaultFormat.h"
#include "datawindow/LegacyPaneRecord.h"

#include <QDataStream>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QTextStream>

#include <algorithm>
#include <new>

namespace {

constexpr int MergeDataText = 145;
constexpr int SaveFailedMessage = 19;
constexpr int TooManyRowsMessage = 1;
// Counted in QString characters, unlike OlderNoteBytes, which limits the note after it has been
// encoded.
constexpr int MaxNoteLength = 900000000;
constexpr int OlderNoteBytes = 32000;
constexpr int MaxWindowSide = DataWindowLayout::MaxWindowSide;

// Handing out a reference to the static lets setDataFileWriteFault assign through it. The function
// starts empty, so it has to be tested before it is called.
std::function<void(QDataStream &)> &writeFault()
{
    static std::function<void(QDataStream &)> fault;
    return fault;
}

// The low bound wins when the bounds cross: clampTo(5, 0, -1) takes min(5, -1) = -1, then max(0,
// -1) = 0.
int clampTo(int x, int low, int high)
{
    return std::max(low, std::min(x, high));
}

// The stored view made safe for the window it goes to.
void clampLayout(DataWindowLayout &layout, const Worksheet &sheet)
{
    // A negative side becomes 0, and applyContents takes a side of 0 to mean that the window keeps
    // its present size. The stored position is dropped, since the rectangle is rebuilt at (0, 0).
    const int width = clampTo(layout.windowRect.width(), 0, MaxWindowSide);
    const int height = clampTo(layout.windowRect.height(), 0, MaxWindowSide);
    layout.windowRect = QRect(0, 0, width, height);
    // Both splits are held to the longer side, not each to its own: a 600 by 400 window lets
    // either position go up to 600.
    const int side = std::max(width, height);
    layout.horizontalSplitPosition = clampTo(layout.horizontalSplitPosition, 0, side);
    layout.verticalSplitPosition = clampTo(layout.verticalSplitPosition, 0, side);
    // The cell is held to the sheet as it is now, so this has to run after the document's rows and
    // columns have been added.
    sheet.clampCell(layout.currentCell);
    if (layout.paneScrollPositions.size() != DataWindowLayout::PaneCount)
        layout.paneScrollPositions = QVector<QPoint>(DataWindowLayout::PaneCount);
}

// The rows the window needs for the document at the target: past the
// target when the target columns are empty from the target row down, else
// past their filled rows moved down by the document's rows.
qint64 rowsNeeded(const Worksheet &w, const DataDocumentContents &doc, const DataTableCell &target, bool merge,
                  int &lastFilled)
{
    // Example for a merge at row 5 with a document of 10 rows: if the target columns are filled
    // down to row 20, rows 5 to 20 move to 15 to 30 and 20 + 10 + 1 = 31 rows are needed. If
    // nothing is filled from row 5 on, 5 + 10 = 15 are enough. The sums are made in 64 bits so
    // that they cannot overflow before they are compared with the limit.
    const int count = doc.columns.size();
    const int e = doc.largestRowCount();
    const int c = target.column;
    const int r = target.row;
    // Stays -1 when the target lies outside the sheet, which counts as nothing filled. Otherwise
    // the search covers just the target columns that exist already.
    lastFilled = -1;
    if (c < w.columnCount() && r < w.rowCount())
        lastFilled = w.lastFilledRow(r, -1, c, std::min(c + count - 1, w.columnCount() - 1), false);
    return (!merge || lastFilled < r) ? qint64(r) + e : qint64(lastFilled) + e + 1;
}

// Puts the document's columns and view into the window through its push
// operations; true on failure.
bool applyContents(DataWindow *w, DataDocumentContents &doc, const DataTableCell &target, bool merge, bool &report)
{
    Worksheet &sheet = *w->worksheet();
    const int version = doc.version;
    // Taken before anything is cleared, because the push below needs the selection as it was.
    const DataTableCellRange selection = sheet.selectionRange();
    w->pushClearCurrentCell(sheet.currentCell(), false, false);
    w->pushClearSelection(selection);
    w->pushDataRestored(0, 0, sheet.rowCount() - 1, sheet.columnCount() - 1);
    w->pushHeaderRestored(0, sheet.columnCount() - 1);
    if (DataGridAccess *grid = sheet.grid()) {
        grid->clearCurrentIndex();
        grid->clearSelection();
    }

    const int count = doc.columns.size();
    const int e = doc.largestRowCount();
    const int c = target.column;
    const int r = target.row;
    int f = -1;
    // The same sum readIntoWindow checked against the limit, made again here because f, the last
    // filled row, is needed for the shift below.
    const qint64 needed = rowsNeeded(sheet, doc, target, merge, f);
    if (sheet.rowCount() < needed) {
        // The limit is tested first, so the cast to int is reached only with a number that fits.
        // The row count is compared again afterwards, so a sheet that is still short counts as a
        // failure even when appendRows answered 0.
        if (needed > Worksheet::MaxRows || w->appendRows(int(needed - sheet.rowCount())) != 0
            || sheet.rowCount() < needed) {
            report = false;
            return true;
        }
    }
    // With the target in column 3 and 4 document columns, lastTarget is 6; a sheet of 5 columns
    // then needs 6 - 5 + 1 = 2 more.
    int lastTarget = c + count - 1;
    if (lastTarget >= sheet.columnCount()) {
        w->appendColumns(lastTarget - sheet.columnCount() + 1);
        // Columns the limit cuts off were refused with their message; a
        // column short of it is memory that ran out, and a document read
        // in part is no document.
        if (lastTarget < Worksheet::MaxColumns && lastTarget >= sheet.columnCount()) {
            report = true;
            return true;
        }
        // Document columns past the limit are left out from here on, since the column loop stops
        // at lastTarget.
        lastTarget = std::min(lastTarget, sheet.columnCount() - 1);
    }
    // Makes room before the loop writes at row r: the filled rows r to f move down by e. Done
    // after the loop, it would move the new values too.
    if (merge && f >= r)
        w->pushShiftRowsDown(r, f, e, c, lastTarget, true);

    const DataTableCellRange range(target.row, target.column, target.row, target.column);
    for (int k = 0; k < count && c + k <= lastTarget; ++k) {
        const int t = c + k;
        DataColumnPtr column = doc.columns[k];
        const int readType = column->type();
        const int targetType = sheet.columnType(t);
        // A merge settles on a type that serves both columns, while a whole document read takes
        // the document's type. The type is changed before the name, format and data are pushed.
        const int type = merge ? combineColumnTypes(readType, targetType) : readType;
        if (w->changeColumnType(t, type, true))
            return true;
        // When the types differ, just the name is taken over, because the rest of the document
        // column's description was made for another type.
        if (merge && readType != targetType) {
            w->pushSetColumnName(t, column->info.name);
        } else if (version <= 12) {
            // Documents up to version 12 pass on name and number format alone; the rest of the
            // target column's description stays as it was.
            w->pushSetColumnName(t, column->info.name);
            w->pushSetColumnNumberFormat(t, column->info.formatCopy());
        } else {
            w->pushSetColumnInfo(t, column->info);
        }
        // Every column of the document covers the same rows.
        if (column->rowCount() < e && column->resize(e))
            return true;
        // The column has been grown to e rows by now, so the replacement covers the same rows, r
        // to r + e - 1, in every target column.
        w->pushReplaceColumnData(t, r, column);
        // From here on doc.columns holds null pointers, so the code after the loop works from
        // count, e and needed, which were taken before it.
        doc.columns[k].reset();
        if (version >= 13 && k < doc.layout.columnWidths.size())
            w->pushSingleColumnWidthChange(t, sheet.columnWidth(t), doc.layout.columnWidths[k], range, target);
    }
    if (version >= 13) {
        // Heights go no further than the document's rows, the sheet's end or the stored list,
        // whichever comes first. Rows beyond a short list keep their height.
        const int rows = std::min<qint64>(e, std::max(0, sheet.rowCount() - r));
        const int n = std::min(rows, doc.layout.rowHeights.size());
        if (n > 0) {
            // The old heights are read before the push, so that the one step carries both the
            // state before and the state after.
            QVector<int> oldHeights(n), newHeights(n);
            for (int i = 0; i < n; ++i) {
                oldHeights[i] = sheet.rowHeight(r + i);
                newHeights[i] = doc.layout.rowHeights[i];
            }
            w->pushVectorRowHeightChange(r, n, oldHeights, newHeights, range, target);
        }
    }
    if (lastTarget >= c) {
        // The range runs to needed - 1 so that it takes in the rows moved down as well as the new
        // ones: in a merge that needs 31 rows it ends at row 30.
        w->pushDataModified(0, c, int(needed) - 1, lastTarget);
        w->pushHeaderModified(c, lastTarget);
    }

    DataTableCell select = target;
    // A merge keeps the window's own size, splits and header state, and its current cell stays at
    // the target. Older versions also select the target.
    if (version >= 13 && !merge) {
        DataWindowLayout &view = doc.layout;
        clampLayout(view, sheet);
        if (view.windowRect.width() > 0 && view.windowRect.height() > 0) {
            if (windowFrameWidget(w))
                resizeWindowFrame(w, view.windowRect.size());
            else
                w->resize(view.windowRect.size());
        }
        select = view.currentCell;
        if (w->hasWidgets()) {
            DataTable *table = w->dataTable();
            // The header is switched on the table at once, and only when it differs. The splits
            // and pane positions go through setViewState further down.
            if (view.expandedHeader != table->tableModel()->isHeaderExpanded())
                table->headerStateChanged(view.expandedHeader);
        }
        if (view.showToolStrip != w->dataToolsShown())
            w->setDataToolsShown(view.showToolStrip);
        // Widths and heights have been pushed already and the note is handled below, so the stored
        // view goes without them. Clearing a copy matters: doc.layout.note is still read after
        // this.
        DataWindowLayout stored = view;
        stored.columnWidths.clear();
        stored.rowHeights.clear();
        stored.note.clear();
        w->setViewState(stored);
    }

    const QString &note = doc.layout.note;
    // A merge adds the note below the one the window has, with a line break between them. A whole
    // document read never overwrites a note that is already there.
    if (!note.isEmpty() && (merge || w->postedNoteText()->isEmpty())) {
        QString &text = *w->postedNoteText();
        if (text.size() < MaxNoteLength) {
            if (!text.isEmpty())
                text += QLatin1Char('\n');
            text += note;
            if (text.size() > MaxNoteLength)
                text.truncate(MaxNoteLength);
        }
    }
    // For a merge or an older version this is the target itself, which has not been through
    // clampLayout.
    sheet.clampCell(select);
    w->pushSetCurrentCell(select, true, true);
    return false;
}

// Reads the version and body and puts them into the window; the result
// code. Undo recording and the modified flag are the caller's.
int readIntoWindow(QDataStream &in, DataWindow *w, const DataTableCell &target, bool merge, bool &report,
                   int &fileVersion)
{
    Worksheet &sheet = *w->worksheet();
    qint16 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok)
        return DocumentResult::Unreadable;
    // Handed out before the range check, so the caller learns the number even of a document that
    // is refused for its version.
    fileVersion = version;
    if (version < DataDocumentReader::FirstVersion || version > DataDocumentReader::CurrentVersion)
        return DocumentResult::VersionOutOfRange;

    DataDocumentContents doc(target.column);
    try {
        DataDocumentReader::read(in, version, doc);
    } catch (const ZPException &) {
        return DocumentResult::Unreadable;
    } catch (const std::bad_alloc &) {
        showMessage(NotEnoughMemoryMessage);
        return DocumentResult::Unreadable;
    }

    // Rows past the limit are refused before anything changes.
    int lastFilled = -1;
    if (rowsNeeded(sheet, doc, target, merge, lastFilled) > Worksheet::MaxRows) {
        showMessage(TooManyRowsMessage);
        report = false;
        return DocumentResult::Unreadable;
    }

    bool failed = false;
    {
        const UpdatesHeld held(w);
        // A column that could not be made or grown shows its message and
        // leaves the sheet short: the read is then not complete.
        const MemoryErrorWatch memory(&sheet);
        // The exceptions are caught between beginUndoMacro and endUndoMacro, so the macro is
        // closed on every path. One left open would swallow the steps pushed later.
        sheet.beginUndoMacro(MergeDataText);
        w->pushAutoRefreshUndo();
        try {
            failed = applyContents(w, doc, target, merge, report);
        } catch (const ZPException &) {
            failed = true;
        } catch (const std::bad_alloc &) {
            showMessage(NotEnoughMemoryMessage);
            failed = true;
        }
        w->pushAutoRefresh();
        sheet.endUndoMacro();
        // Asked while the watch is still alive. It also catches memory errors that applyContents
        // did not return as a failure.
        failed = failed || memory.failed();
    }
    // The undo has to wait until the macro is closed, because an undo stack undoes nothing while a
    // macro is being composed. With recording off there is no step to take back.
    if (failed) {
        // A merge that could not finish is taken back whole.
        if (merge && !sheet.undoRecordingOff && w->undoStack()->canUndo())
            w->undoStack()->undo();
        return DocumentResult::Unreadable;
    }
    emit w->DWPostedNoteChanged(!w->postedNoteText()->isEmpty());
    return DocumentResult::Ok;
}

// Type and saved row count of one column. The writers put these out as two separate lists: version
// 14 writes the types first, version 13 the row counts.
struct ColumnExtent
{
    qint16 type;
    qint32 rows;
};

QVector<ColumnExtent> columnExtents(const Worksheet &w, int &largest)
{
    QVector<ColumnExtent> out(w.columnCount());
    largest = 0;
    for (int k = 0; k < w.columnCount(); ++k) {
        out[k].type = qint16(w.columnType(k));
        // A column filled down to row 9 saves 10 rows, and an empty one gives -1 + 1 = 0. Empty
        // rows at the end are not written.
        out[k].rows = w.lastFilledRow(0, -1, k, k, false) + 1;
        largest = std::max<int>(largest, out[k].rows);
    }
    return out;
}

// Measures the frame when there is one, else the window itself, the same choice applyContents
// makes when it sets the size, so a saved size comes back on the same widget.
QSize windowSizeOf(const DataWindow &w)
{
    const QSize frame = windowFrameSize(&w);
    return frame.isValid() ? frame : w.size();
}

// The splits, split positions and pane positions a writer stores: the
// stored view while the grid has not taken it, else the grid's.
struct ViewParts
{
    bool horizontalSplit = false;
    bool verticalSplit = false;
    int horizontalSplitPosition = 0;
    int verticalSplitPosition = 0;
    // Starts with PaneCount entries and is replaced only by a list of that length, because version
    // 14 writes the positions without a count.
    QVector<QPoint> panes = QVector<QPoint>(DataWindowLayout::PaneCount);
    bool expandedHeader = false;
};

ViewParts viewParts(const DataWindow &w)
{
    ViewParts v;
    if (w.isViewStatePending() || !w.hasWidgets()) {
        const DataWindowLayout &s = w.viewState();
        v.horizontalSplit = s.horizontalSplit;
        v.verticalSplit = s.verticalSplit;
        v.horizontalSplitPosition = s.horizontalSplitPosition;
        v.verticalSplitPosition = s.verticalSplitPosition;
        if (s.paneScrollPositions.size() == DataWindowLayout::PaneCount)
            v.panes = s.paneScrollPositions;
        v.expandedHeader = s.expandedHeader;
    }
    if (w.hasWidgets()) {
        const DataTable *t = w.dataTable();
        if (!w.isViewStatePending()) {
            v.horizontalSplit = t->isHSplit();
            v.verticalSplit = t->isVSplit();
            // A split that is off is written with position 0, whatever position the table reports.
            v.horizontalSplitPosition = v.horizontalSplit ? t->hSplitPosition() : 0;
            v.verticalSplitPosition = v.verticalSplit ? t->vSplitPosition() : 0;
            const QVector<QPoint> panes = t->paneScrollPositions();
            if (panes.size() == DataWindowLayout::PaneCount)
                v.panes = panes;
        }
        // Taken from the table even while the stored view is pending, because applyContents
        // switches the header directly and does not leave it to that view.
        v.expandedHeader = t->tableModel()->isHeaderExpanded();
    }
    return v;
}

// Gives exactly m heights. Rows past the end of the grid's list are asked for one by one; without
// a grid, row 0's height stands for all of them.
QVector<qint32> rowHeightsOf(const Worksheet &w, int m)
{
    QVector<qint32> heights(m);
    if (const DataGridAccess *grid = w.grid()) {
        const QVector<int> all = grid->allRowHeights();
        for (int r = 0; r < m; ++r)
            heights[r] = r < all.size() ? all[r] : grid->rowHeight(r);
    } else {
        std::fill(heights.begin(), heights.end(), qint32(w.rowHeight(0)));
    }
    return heights;
}

// Out-of-range values stop at the limit instead of wrapping: 40000 becomes 32767, where a plain
// cast would give -25536.
qint16 toInt16(int x)
{
    return qint16(clampTo(x, -32768, 32767));
}

} // namespace

int readDataFile(QIODevice *device, DataWindow *window, bool &report, int &fileVersion, bool merge)
{
    if (!device || !window)
        return DocumentResult::Unreadable;
    QDataStream in(device);
    DataTableCell target(0, 0);
    Worksheet &sheet = *window->worksheet();
    // A merge is one undo step; a whole document read records none.
    const QScopedValueRollback<bool> recording(sheet.undoRecordingOff, sheet.undoRecordingOff || !merge);
    if (merge) {
        // applyContents appends to postedNoteText, so the window's note has to be stored there
        // before the document is read.
        window->storePostedNoteText();
        target = sheet.currentCell();
    }
    const int result = readIntoWindow(in, window, target, merge, report, fileVersion);
    if (result == DocumentResult::Ok)
        window->setModifiedFlag(merge);
    return result;
}

bool readEmbeddedDataWindow(QDataStream &in, DataWindow *window)
{
    if (!window || in.status() != QDataStream::Ok)
        return true;
    // The embedded header sets the stream's version for its own body; the
    // record around it goes on in its own.
    const int outerVersion = in.version();
    bool report = true;
    int fileVersion = 0;
    int result = DocumentResult::Unreadable;
    {
        const QScopedValueRollback<bool> recording(window->worksheet()->undoRecordingOff, true);
        result = readIntoWindow(in, window, DataTableCell(0, 0), false, report, fileVersion);
    }
    // Put back after a failed read as well, so the caller's stream never stays in the embedded
    // document's version.
    in.setVersion(outerVersion);
    // Done whatever the result, once the rollback above has restored the recording flag.
    window->worksheet()->clearUndoStack();
    window->setModifiedFlag(false);
    return result != DocumentResult::Ok;
}

int writeDataDocument(QDataStream &out, DataWindow *w, int version)
{
    if (!w || w->worksheet()->columnCount() == 0)
        return DocumentResult::WriteFailed;
    const Worksheet &sheet = *w->worksheet();
    try {
        int m = 0;
        const QVector<ColumnExtent> extents = columnExtents(sheet, m);
        const int n = extents.size();
        const QString &note = *w->postedNoteText();

        DocumentHeader header(DocumentKind::Data);
        header.fileVersion = qint16(version);
        // The length in characters goes into the header, while the text itself comes last and is
        // left out altogether when it is empty.
        header.noteLength = note.size();
        if (writeDocumentHeader(out, header) != DocumentResult::Ok)
            return DocumentResult::WriteFailed;

        out << qint32(n);
        for (const ColumnExtent &x : extents)
            out << x.type;
        for (const ColumnExtent &x : extents)
            out << x.rows;
        for (int k = 0; k < n; ++k) {
            const DataColumnPtr column = sheet.column(k);
            column->info.write(out);
            // The row count has to be the one written in the list above, since both describe the
            // same record.
            column->write(out, 0, extents[k].rows, 0);
        }

        const QSize size = windowSizeOf(*w);
        const ViewParts view = viewParts(*w);
        out << qint32(size.width()) << qint32(size.height());
        out << qint8(view.horizontalSplit ? 1 : 0) << qint8(view.verticalSplit ? 1 : 0);
        out << qint32(view.horizontalSplitPosition) << qint32(view.verticalSplitPosition);
        for (const QPoint &p : view.panes)
            out << qint32(p.x()) << qint32(p.y());
        QVector<qint32> widths(n);
        for (int k = 0; k < n; ++k)
            widths[k] = sheet.columnWidth(k);
        ColumnStream::writeArray(out, widths.constData(), n);
        // One height for each row down to m, the largest saved row count, not for every row of the
        // sheet.
        const QVector<qint32> heights = rowHeightsOf(sheet, m);
        ColumnStream::writeArray(out, heights.constData(), m);
        const DataTableCell cell = sheet.currentCell();
        out << qint32(cell.row) << qint32(cell.column);
        out << qint8(w->dataToolsShown() ? 1 : 0) << qint8(view.expandedHeader ? 1 : 0);
        if (!note.isEmpty())
            out << note;
    } catch (const ZPException &) {
        return DocumentResult::WriteFailed;
    } catch (const std::bad_alloc &) {
        return DocumentResult::WriteFailed;
    }
    // QDataStream records a failed write in its status and does not throw, so a full device shows
    // up here and not in the handlers.
    return out.status() == QDataStream::Ok ? DocumentResult::Ok : DocumentResult::WriteFailed;
}

int writeOlderDataDocument(QDataStream &out, DataWindow *w, int version)
{
    if (!w || w->worksheet()->columnCount() == 0)
        return DocumentResult::WriteFailed;
    const Worksheet &sheet = *w->worksheet();
    try {
        int m = 0;
        const QVector<ColumnExtent> extents = columnExtents(sheet, m);
        const int n = extents.size();
        // Works on a copy: the line breaks become carriage returns for the document alone, and the
        // window's note stays as it is.
        QString noteText = *w->postedNoteText();
        noteText.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        // Encoded before it is measured, because this layout stores the note's length in bytes and
        // a character may take more than one.
        QByteArray note = encodeWithAppCodec(noteText);
        if (note.size() > OlderNoteBytes)
            note.truncate(OlderNoteBytes);

        out << qint16(version);
        if (out.status() != QDataStream::Ok)
            return DocumentResult::WriteFailed;
        out << qint16(n) << qint16(dataWindowDefaults()->columnWidth);
        // Column 0 stands in for the document's default format. It exists, since a window without
        // columns was turned away at the top.
        out << LegacyDefaultFormat::fromColumnInfo(sheet.column(0)->info);
        out << qint32(note.size()) << qint16(0) << qint8(DocumentHeader::OwnPlatformCode) << qint16(0);
        writeZeroBytes(out, 491);

        for (const ColumnExtent &x : extents)
            out << x.rows;
        for (const ColumnExtent &x : extents)
            out << x.type;
        for (int k = 0; k < n; ++k) {
            const QByteArray name = encodeWithAppCodec(sheet.columnName(k));
            writeFixedField(out, name.constData(), name.size(), 40, 0);
        }
        for (int k = 0; k < n; ++k) {
            const DataColumnPtr column = sheet.column(k);
            column->writeRaw(out, 0, extents[k].rows);
            writeLegacyColumnFormat(out, LegacyColumnFormat::fromColumnInfo(column->info));
        }
        // Written raw, without a length of its own; the byte count went out near the start, so the
        // note must not change in between.
        out.writeRawData(note.constData(), note.size());

        const QSize size = windowSizeOf(*w);
        const ViewParts view = viewParts(*w);
        // Both splits share one number: 1 for the horizontal, 2 for the vertical, 3 for both.
        const int splitKind = (view.horizontalSplit ? 1 : 0) + (view.verticalSplit ? 2 : 0);
        // The rectangle takes top, left, bottom, right, so the height comes before the width.
        out << MacRect(0, 0, toInt16(size.height()), toInt16(size.width()));
        out << qint32(n) << qint32(m) << qint8(splitKind);
        out << qint32(view.horizontalSplitPosition) << qint32(view.verticalSplitPosition);
        writeLegacyPaneRecord(out, view.panes, splitKind);
        out << qint16(view.expandedHeader ? 46 : 28) << qint16(0);
        for (int k = 0; k < n; ++k)
            out << toInt16(sheet.columnWidth(k));
        const QVector<qint32> heights = rowHeightsOf(sheet, m);
        QVector<qint16> shortHeights(heights.size());
        std::transform(heights.cbegin(), heights.cend(), shortHeights.begin(), [](qint32 h) { return toInt16(h); });
        ColumnStream::writeArray(out, shortHeights.constData(), shortHeights.size());
        // Three steps in fixed order: all font families are collected, the table is written, and
        // only then are the styles made, because each is built against the finished table.
        MacFontTable fonts;
        for (int k = 0; k < n; ++k)
            fonts.addFamily(sheet.column(k)->info.font.family());
        writeMacFontTable(out, fonts);
        for (int k = 0; k < n; ++k)
            writeLegacyColumnStyle(out, LegacyColumnStyle::fromColumnInfo(sheet.column(k)->info, fonts));
        out << qint16(1);
        writeLegacyCurrentCell(out, LegacyCurrentCell::fromCell(sheet.currentCell()));
        // These flags use other values than in version 14: 2 or 1 for the tools and 2 or 0 for the
        // header, not 1 or 0.
        out << qint8(w->dataToolsShown() ? 2 : 1) << qint8(view.expandedHeader ? 2 : 0);
    } catch (const ZPException &) {
        return DocumentResult::WriteFailed;
    } catch (const std::bad_alloc &) {
        return DocumentResult::WriteFailed;
    }
    return out.status() == QDataStream::Ok ? DocumentResult::Ok : DocumentResult::WriteFailed;
}

int writeDataFile(DataWindow *window, const QString &path, int version, bool report)
{
    if (!window)
        return DocumentResult::WriteFailed;
    window->storePostedNoteText();
    int result = DocumentResult::Ok;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result = DocumentResult::CannotOpen;
    } else {
        QDataStream out(&file);
        // Any version other than 13 is written as 14.
        result = version == 13 ? writeOlderDataDocument(out, window, 13) : writeDataDocument(out, window, 14);
        if (result == DocumentResult::Ok && writeFault())
            writeFault()(out);
        // The stream is asked again because the step above may have put it in error after the
        // writer reported success.
        if (result == DocumentResult::Ok && out.status() != QDataStream::Ok)
            result = DocumentResult::WriteFailed;
        if (result == DocumentResult::Ok) {
            // The last point of failure: the finished file takes the place of the old one here,
            // and a commit that fails is reported like any other write error.
            if (!file.commit())
                result = DocumentResult::WriteFailed;
        } else {
            file.cancelWriting();
        }
    }
    // A version-13 save leaves the modified flag and the undo stack alone. That layout can hold
    // less than the window does, such as a note cut at 32000 bytes or a width held to 16 bits.
    if (result == DocumentResult::Ok && version != 13) {
        window->setModifiedFlag(false);
        window->worksheet()->clearUndoStack();
    }
    if (result != DocumentResult::Ok && report)
        showErrorMessageArg(SaveFailedMessage, QFileInfo(path).fileName());
    return result;
}

int writeDataWindowText(QTextStream &out, DataWindow *w, QChar delimiter)
{
    if (!w)
        return DocumentResult::WriteFailed;
    const Worksheet &sheet = *w->worksheet();
    const TextSyntaxChars syntax = *textSyntaxChars();
    const int n = sheet.columnCount();
    for (int k = 0; k < n; ++k) {
        if (k > 0)
            out << delimiter;
        out << sheet.columnName(k);
    }
    out << syntax.lineEnd;
    if (out.status() != QTextStream::Ok)
        return DocumentResult::WriteFailed;
    // Without columns this is -1, so the output is just the line end of the empty name line.
    const int last = n > 0 ? sheet.lastFilledRow(0, -1, 0, n - 1, false) : -1;
    QVector<DataColumnPtr> columns = sheet.columnList();
    QString line;
    for (int r = 0; r <= last; ++r) {
        line.clear();
        for (int k = 0; k < n; ++k) {
            if (k > 0)
                line += delimiter;
            const AbstractDataColumn &col = *columns[k];
            // Columns may differ in length, so the row is checked before hasValue is asked. The
            // delimiter has been added already, so a missing value leaves an empty cell: 1,
            // nothing, 3 with a comma gives 1,,3.
            if (r >= col.rowCount() || !col.hasValue(r))
                continue;
            if (col.type() == AbstractDataColumn::TextType)
                line += col.text(r);
            else
                line += formatColumnValue(col.value(r), col.info, col.type());
        }
        out << line << syntax.lineEnd;
    }
    return out.status() == QTextStream::Ok ? DocumentResult::Ok : DocumentResult::WriteFailed;
}

// The step stays for later writes too, until another call replaces it.
void setDataFileWriteFault(std::function<void(QDataStream &)> fault)
{
    writeFault() = std::move(fault);
}
