/*
 * Carries out the data window's menu commands: growing, deleting, series, masking, transposing,
 * statistics and the entry mode. A command that changes the table typically checks its input, runs
 * its dialog, captures the selection and current cell, and only then opens an UndoMacro, so that a
 * cancelled or refused command records nothing. Inside the macro the old cell marks are saved or
 * cleared first, the change follows, and the new marks are set last. The statistics commands only
 * gather a range or a window and hand it to a dialog.
 */
#include "datawindow/DataWindowMenuCommands.h"

#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "data/DataGridAccess.h"
#include "data/NumberFormatting.h"
#include "datawindow/AddColumns.h"
#include "datawindow/Anova.h"
#include "datawindow/AddRows.h"
#include "datawindow/ColumnBlockStatistics.h"
#include "datawindow/CreateSeries.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowCommands.h"
#include "datawindow/GoToCell.h"
#include "datawindow/RenameDialog.h"
#include "datawindow/SmallDialogRunner.h"
#include "datawindow/StudentT.h"
#include "datawindow/SummaryStats.h"
#include "datawindow/Wilcoxon.h"
#include "stats/TestOptions.h"

#include <QAction>
#include <QStringList>
#include <QUndoStack>

#include <cmath>

namespace {

// MiscStrings names of the undo steps.
constexpr int AddRowsText = 94;
constexpr int CompressRowsText = 96;
constexpr int AppendColumnsText = 102;
constexpr int InsertRowText = 104;
constexpr int DeleteRowText = 107;
constexpr int InsertColumnText = 108;
constexpr int DeleteColumnText = 110;
constexpr int CreateSeriesText = 112;
constexpr int TransposeText = 120;

// ErrorStrings numbers.
constexpr int TextSeriesMessage = 6;
constexpr int TransposeTextMessage = 7;
constexpr int TransposeColumnsMessage = 8;
constexpr int TransposeRowsMessage = 9;
constexpr int EmptyRowsMessage = 30;

// Action numbers of the two entry modes.
constexpr int OverwriteModeAction = 98;
constexpr int InsertModeAction = 99;

// The growth operations' answer when the window is already at its limit.
constexpr int NothingAdded = 3;

// One undo step; with refresh, plots drawn from the window refresh after
// its redo and after its undo.
class UndoMacro
{
public:
    // The refresh for undo is pushed first because a macro undoes its commands in reverse, which
    // makes this one run after all the others. The destructor pushes its counterpart last for the
    // same reason in redo.
    UndoMacro(DataWindow &w, int textId, bool refresh) : m_w(w), m_refresh(refresh)
    {
        m_w.worksheet()->beginUndoMacro(textId);
        if (m_refresh)
            m_w.pushAutoRefreshUndo();
    }
    // Closing in the destructor means that an early return in a command still ends its macro. The
    // refresh has to be pushed before endUndoMacro to belong to the step.
    ~UndoMacro()
    {
        if (m_refresh)
            m_w.pushAutoRefresh();
        m_w.worksheet()->endUndoMacro();
    }
    UndoMacro(const UndoMacro &) = delete;
    UndoMacro &operator=(const UndoMacro &) = delete;

private:
    DataWindow &m_w;
    bool m_refresh;
};

// The grid forgets its current cell and selection; undo brings both back.
void clearCellMarks(DataWindow &w, const DataTableCellRange &selection, const DataTableCell &current)
{
    // Undo runs these two in reverse: the selection comes back first, then the current cell, which
    // is pushed with select false, unlike in setCurrent.
    w.pushClearCurrentCell(current, false, true);
    w.pushClearSelection(selection);
}

void setCurrent(DataWindow &w, const DataTableCell &cell)
{
    w.pushSetCurrentCell(cell, true, true);
}

// Column numbers outside the sheet are skipped, so a caller may pass a range that reaches past the
// window.
bool anyTextColumn(const Worksheet &sheet, int first, int last)
{
    for (int c = first; c <= last; ++c) {
        if (sheet.isValidColumn(c) && sheet.isTextColumn(c))
            return true;
    }
    return false;
}

// Undoes the step just closed when the growth added nothing.
void undoWhenNothingAdded(DataWindow &w, int result)
{
    // The closed step still holds the changes of the cell marks, so without this an add that made
    // nothing would leave an undo step behind. With recording off no step was made, and undoing
    // here would take back an earlier one. The macro must be closed before this is called.
    if (result == NothingAdded && !w.worksheet()->undoRecordingOff && w.undoStack())
        w.undoStack()->undo();
}

// The selection brought into the window.
DataTableCellRange clampedSelection(const Worksheet &sheet)
{
    DataTableCellRange selection = sheet.selectionRange();
    sheet.clampRange(selection);
    return selection;
}

// The three mask commands differ only in the push member they pass. The range is clamped, while
// the current cell is handed over as it stands.
void maskWith(DataWindow *window, void (DataWindow::*push)(const DataTableCellRange &, const DataTableCell &))
{
    if (!window)
        return;
    (window->*push)(clampedSelection(*window->worksheet()), window->worksheet()->currentCell());
}

// Whether column c holds a value outside rows first..last, which a change
// of its type must keep.
bool holdsValuesOutside(const Worksheet &sheet, int c, int first, int last)
{
    // The test for first > 0 matters: with first 0 the end row would be -1, the value the second
    // call passes to search down to the bottom. The other test skips the part below when the range
    // already ends at the last row.
    return (first > 0 && sheet.lastFilledRow(0, first - 1, c, c, false) >= 0)
        || (last + 1 < sheet.rowCount() && sheet.lastFilledRow(last + 1, -1, c, c, false) >= 0);
}

} // namespace

int widenColumnType(int typeSoFar, int typeOfNext)
{
    // The rule of paste and merge: never narrower than either type.
    return combineColumnTypes(typeSoFar, typeOfNext);
}

// Counts the values from the initial to the final one, at most limit. From 1 by 2 to 7.5 the terms
// are 1, 3, 5 and 7, since 9 exceeds 7.5 + 1, so the count is 4. To 8 the count is 5, because 9
// does not exceed 8 + 1.
int seriesValueCount(const SeriesParameters &p, int limit)
{
    if (limit < 1)
        return 0;
    // The initial value counts in any case, even when it is not finite or the step leads away from
    // the final value; the result is then 1.
    int count = 1;
    double v = p.initialValue;
    if (!std::isfinite(v))
        return count;
    while (count < limit) {
        // The same terms the fill writes: an arithmetic series from its
        // start, a geometric one term by term.
        const double next = p.multiplier == 1.0 ? p.initialValue + double(count) * p.increment
                                                : p.increment + p.multiplier * v;
        // Ends a series that overflows, and one that stands still because the step is zero or too
        // small to change the value; it would otherwise run to the limit.
        if (!std::isfinite(next) || next == v)
            break;
        // Half a step of tolerance lets rounding errors pass without losing the final term. The
        // slack carries the sign of the step, so the same formula serves falling series, where the
        // comparison turns round.
        const double slack = (next - v) * 0.5;
        if (next > v ? next > p.finalValue + slack : next < p.finalValue + slack)
            break;
        v = next;
        ++count;
    }
    return count;
}

// The caller passes a selection inside the window and has ruled out text columns. The growth, the
// fill and the new selection form one undo step, and the old selection is saved first so that undo
// restores it last.
void DataWindow::fillSeries(const SeriesParameters &parameters, const DataTableCellRange &selection,
                            const DataTableCell &current)
{
    UndoMacro macro(*this, CreateSeriesText, true);
    pushSaveSelectionRange(selection, current);
    DataTableCellRange range = selection;
    if (parameters.useFinalValue != 0) {
        // Counting stops at the last row a window can have, so a tiny step
        // towards a far final value ends there.
        const int count = seriesValueCount(parameters, Worksheet::MaxRows - selection.startRow);
        // A start row of 5 and a count of 10 give a last row of 14; a window of 12 rows then needs
        // 3 more. The result replaces the end of the selection, so the series may be shorter or
        // longer than what was selected.
        int lastRow = selection.startRow + count - 1;
        if (lastRow >= m_sheet->rowCount())
            appendRows(lastRow + 1 - m_sheet->rowCount());
        // The growth may add fewer rows than asked, so the end is brought back into the window
        // before the fill uses it.
        m_sheet->clampRow(lastRow);
        range.endRow = lastRow;
    }
    pushFillSeries(parameters, range);
    pushSetSelectionRange(range, current, true);
}

void DataWindow::doRename(QString newName)
{
    renameWindow(*this, newName);
}

void addRowsCommand(DataWindow *window)
{
    if (!window)
        return;
    AddRows dialog(window);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return;
    DataWindow &w = *window;
    const Worksheet &sheet = *w.worksheet();
    // At the limit the call is made outside any macro, which keeps an empty step off the stack.
    if (sheet.rowCount() >= Worksheet::MaxRows) {
        // Says so and records nothing.
        w.appendRows(appSettings().rowsToAdd);
        return;
    }
    const DataTableCellRange selection = sheet.selectionRange();
    DataTableCell current = sheet.currentCell();
    int result = 0;
    {
        UndoMacro macro(w, AddRowsText, false);
        clearCellMarks(w, selection, current);
        // sheet refers to the live worksheet, so rowCount() changes with the growth. The old count
        // is the index of the first new row: with 30 rows before, the current cell moves to row
        // 30. If nothing was added it stays where it was.
        const int before = sheet.rowCount();
        result = w.appendRows(appSettings().rowsToAdd);
        if (sheet.rowCount() != before)
            current.row = before;
        setCurrent(w, current);
    }
    // Must follow the inner block, whose end closes the macro; an undo inside it would meet an
    // open macro.
    undoWhenNothingAdded(w, result);
}

// Works as addRowsCommand does, but the current cell keeps its row and moves to the first new
// column.
void appendColumnsCommand(DataWindow *window)
{
    if (!window)
        return;
    AddColumns dialog(window);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return;
    DataWindow &w = *window;
    const Worksheet &sheet = *w.worksheet();
    if (sheet.columnCount() >= Worksheet::MaxColumns) {
        w.appendColumns(appSettings().columnsToAdd);
        return;
    }
    const DataTableCellRange selection = sheet.selectionRange();
    DataTableCell current = sheet.currentCell();
    int result = 0;
    {
        UndoMacro macro(w, AppendColumnsText, false);
        clearCellMarks(w, selection, current);
        const int before = sheet.columnCount();
        result = w.appendColumns(appSettings().columnsToAdd);
        if (sheet.columnCount() != before)
            current.column = before;
        setCurrent(w, current);
    }
    undoWhenNothingAdded(w, result);
}

void compressRowsCommand(DataWindow *window)
{
    if (!window)
        return;
    DataWindow &w = *window;
    const Worksheet &sheet = *w.worksheet();
    const DataTableCellRange selection = sheet.selectionRange();
    DataTableCell current = sheet.currentCell();
    UndoMacro macro(w, CompressRowsText, false);
    clearCellMarks(w, selection, current);
    w.compressRows();
    // The cell was captured before the compression, so it is clamped to the size the window has
    // now.
    sheet.clampCell(current);
    setCurrent(w, current);
}

void insertRowCommand(DataWindow *window)
{
    if (!window)
        return;
    DataWindow &w = *window;
    const DataTableCellRange selection = clampedSelection(*w.worksheet());
    const DataTableCell current = w.worksheet()->currentCell();
    UndoMacro macro(w, InsertRowText, true);
    clearCellMarks(w, selection, current);
    // Inserts one row however many are selected, and only across the selected columns; the other
    // columns are not part of the call.
    w.insertRows(selection.startRow, 1, selection.startColumn, selection.endColumn);
    setCurrent(w, current);
}

// Unlike insertRowCommand, this works on the full width of the window, whichever columns are
// selected. The result of the deletion is not used: the current cell is set again even when
// nothing was deleted.
void deleteRowsCommand(DataWindow *window)
{
    if (!window)
        return;
    DataWindow &w = *window;
    const DataTableCellRange selection = clampedSelection(*w.worksheet());
    const DataTableCell current = w.worksheet()->currentCell();
    UndoMacro macro(w, DeleteRowText, true);
    clearCellMarks(w, selection, current);
    (void)w.deleteRowRange(selection.startRow, selection.endRow, 0, w.worksheet()->columnCount() - 1,
                           BlockOption::ShiftUp | BlockOption::EmitSignal);
    setCurrent(w, current);
}

void insertColumnCommand(DataWindow *window)
{
    if (!window)
        return;
    DataWindow &w = *window;
    const DataTableCellRange selection = w.worksheet()->selectionRange();
    DataTableCell current = w.worksheet()->currentCell();
    UndoMacro macro(w, InsertColumnText, true);
    clearCellMarks(w, selection, current);
    // The place is the current cell's column, not the start of the selection. The column number is
    // kept and the row set to 0, so the current cell ends at the top of that column.
    w.insertColumns(current.column, 1);
    current.row = 0;
    setCurrent(w, current);
}

void deleteColumnsCommand(DataWindow *window)
{
    if (!window)
        return;
    DataWindow &w = *window;
    const Worksheet &sheet = *w.worksheet();
    const DataTableCellRange selection = sheet.selectionRange();
    const DataTableCell current = sheet.currentCell();
    UndoMacro macro(w, DeleteColumnText, true);
    clearCellMarks(w, selection, current);
    (void)w.deleteColumns(selection.startColumn, selection.endColumn, true);
    // Aims at the column that moved into the place of the first deleted one. When the last columns
    // go, there is none: deleting 3 and 4 of five columns leaves 0 to 2, and the clamp turns 3
    // into 2.
    DataTableCell next(0, selection.startColumn);
    sheet.clampCell(next);
    setCurrent(w, next);
}

void goToCellCommand(DataWindow *window)
{
    if (!window)
        return;
    const Worksheet &sheet = *window->worksheet();
    GoToCell dialog(window);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return;
    // The dialog leaves its answer in the application settings, where it is read once the dialog
    // is accepted. The move goes straight to the grid and pushes no command here.
    DataTableCell cell(appSettings().goToRow, appSettings().goToColumn);
    const DataTableCell current = sheet.currentCell();
    if (cell.row == current.row && cell.column == current.column)
        return;
    sheet.clampCell(cell);
    if (DataGridAccess *grid = sheet.grid())
        grid->setCurrentCell(cell, true, true);
}

void createSeriesCommand(DataWindow *window)
{
    if (!window || !window->worksheet()->hasMultiCellSelection())
        return;
    DataWindow &w = *window;
    const Worksheet &sheet = *w.worksheet();
    const DataTableCellRange selection = clampedSelection(sheet);
    const DataTableCell current = sheet.currentCell();
    CreateSeries dialog(sheet.columnNumberFormat(selection.startColumn), sheet.columnType(selection.startColumn),
                        window);
    if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
        return;
    // Text is refused after the dialog but before fillSeries opens its macro, so the refusal
    // leaves no undo step. The type is tested for each selected column, while the dialog is given
    // only the first one's format and type.
    if (anyTextColumn(sheet, selection.startColumn, selection.endColumn)) {
        showErrorMessage(TextSeriesMessage, window);
        return;
    }
    w.fillSeries(CreateSeries::storedParameters(), selection, current);
}

void maskCommand(DataWindow *window)
{
    maskWith(window, &DataWindow::pushMaskSelection);
}

void unmaskCommand(DataWindow *window)
{
    maskWith(window, &DataWindow::pushUnMaskSelection);
}

void invertMaskCommand(DataWindow *window)
{
    maskWith(window, &DataWindow::pushInvertMaskSelection);
}

// Turns the selected block about its top left cell, growing the window where the result needs
// room. All refusals come before the macro opens. Within it the order is fixed: save the old
// cells, grow, copy the source, convert the column types, write, then select and announce.
void transposeCommand(DataWindow *window)
{
    if (!window || !window->worksheet()->hasMultiCellSelection())
        return;
    DataWindow &w = *window;
    const Worksheet &sheet = *w.worksheet();
    const DataTableCellRange selection = clampedSelection(sheet);
    const DataTableCell current = sheet.currentCell();
    const int rows = selection.endRow - selection.startRow + 1;
    const int columns = selection.endColumn - selection.startColumn + 1;
    // Rows and columns change places: 3 rows by 5 columns starting at row 2, column 1 end at row
    // 6, column 3. The sums are made in 64 bits and narrowed to int only after the limit checks.
    const qint64 newEndRow = qint64(selection.startRow) + columns - 1;
    const qint64 newEndColumn = qint64(selection.startColumn) + rows - 1;
    // The target's columns to the right of the block are refused as well
    // when they hold text: converting them would lose it.
    if (anyTextColumn(sheet, selection.startColumn, int(std::min<qint64>(newEndColumn, sheet.columnCount() - 1)))) {
        showErrorMessage(TransposeTextMessage, window);
        return;
    }
    if (newEndRow >= Worksheet::MaxRows) {
        showErrorMessage(TransposeRowsMessage, window);
        return;
    }
    if (newEndColumn >= Worksheet::MaxColumns) {
        showErrorMessage(TransposeColumnsMessage, window);
        return;
    }
    const DataTableCellRange target(selection.startRow, selection.startColumn, int(newEndRow), int(newEndColumn));

    UndoMacro macro(w, TransposeText, true);
    w.pushSaveSelectionRange(selection, current);
    // Pushed ahead of the changes so that its undo announces after they are all reversed. It takes
    // the size before the growth, which is the size undo returns to; the closing pushDataModified
    // reads the size after it.
    w.pushDataRestored(0, 0, sheet.rowCount() - 1, sheet.columnCount() - 1);
    // The transpose itself cannot be undone, so the source block and the part of the target
    // already in the window are saved here. Target cells beyond the old edge need no copy, since
    // they appear only with the growth.
    w.pushSaveRowColumnRange(selection, BlockOption::EmitSignal);
    DataTableCellRange present = target;
    sheet.clampRange(present);
    w.pushSaveRowColumnRange(present, BlockOption::EmitSignal);

    // Any nonzero result ends the command before a cell is written. The macro's destructor still
    // closes the step, so undo can reverse what was done up to then.
    if (target.endColumn >= sheet.columnCount() && w.appendColumns(target.endColumn - sheet.columnCount() + 1) != 0)
        return;
    if (target.endRow >= sheet.rowCount() && w.appendRows(target.endRow - sheet.rowCount() + 1) != 0)
        return;

    // Source and target share their top left corner, so writing would overwrite cells not yet
    // read. The copies are also taken before the type changes below, and so hold the values in
    // their original types.
    const SavedColumns copies = gatherColumns(w.worksheet(), selection.startRow, selection.endRow,
                                              selection.startColumn, selection.endColumn);
    // From the first column's own type: starting from float would widen a
    // block of integers to double.
    int blockType = sheet.columnType(selection.startColumn);
    for (int c = selection.startColumn + 1; c <= selection.endColumn; ++c)
        blockType = widenColumnType(blockType, sheet.columnType(c));
    for (int c = target.startColumn; c <= target.endColumn; ++c) {
        // A column right of the block keeps the values it holds outside the
        // target rows, so its type is widened, never narrowed.
        int type = blockType;
        // Columns up to the end of the selection need no such test, because their types already
        // went into blockType.
        if (c > selection.endColumn && holdsValuesOutside(sheet, c, target.startRow, target.endRow))
            type = widenColumnType(type, sheet.columnType(c));
        if (w.changeColumnType(c, type, true))
            return;
    }
    w.pushTranspose(selection.startCell(), rows, columns, copies);
    // Selected only after the growth, as the target may lie partly outside the earlier window.
    w.pushSetSelectionRange(target, target.startCell(), true);
    w.pushDataModified(0, selection.startColumn, sheet.rowCount() - 1, sheet.columnCount() - 1);
}

// A single selected cell stands for the whole window; a larger selection is taken as it is, after
// clamping.
void summaryStatsCommand(DataWindow *window)
{
    if (!window || window->worksheet()->rowCount() <= 0 || window->worksheet()->columnCount() <= 0)
        return;
    DataWindow &w = *window;
    const Worksheet &sheet = *w.worksheet();
    DataTableCellRange range = sheet.selectionRange();
    if (range.isSingleCell())
        range = DataTableCellRange(0, 0, sheet.rowCount() - 1, sheet.columnCount() - 1);
    sheet.clampRange(range);
    // Cuts the empty tail off the range: a selection of 1000 rows whose last filled row is 39 is
    // computed over rows up to 39. A negative answer means there is nothing to compute, and the
    // dialog is not opened.
    const int last = sheet.lastFilledRowInRange(range, false);
    if (last < 0) {
        showErrorMessage(EmptyRowsMessage, window);
        return;
    }
    range.endRow = last;
    const QVector<QVector<double>> values = summaryStatisticsOfRange(sheet, range);
    QStringList names;
    // The names are taken over the same columns as the statistics, in column order, so that both
    // lists given to the dialog correspond.
    for (const ColumnSelectionInfo &info : sheet.columnSelectionInfos(range.startColumn, range.endColumn))
        names << info.name;
    SummaryStats dialog(names, values, window);
    SmallDialogRunner::run(dialog);
}

// Hands the dialog the address of the shared TestOptions record, the same one wilcoxonCommand
// passes, so the options are common to both tests. The window is passed twice, first as the data
// source and last as the parent.
void studentTCommand(DataWindow *window)
{
    if (!window)
        return;
    StudentT dialog(window, &AppRecord<TestOptions>::get(), window);
    SmallDialogRunner::run(dialog);
}

void wilcoxonCommand(DataWindow *window)
{
    if (!window)
        return;
    Wilcoxon dialog(window, &AppRecord<TestOptions>::get(), window);
    SmallDialogRunner::run(dialog);
}

namespace {

// The Anova, Kruskal-Wallis and Friedman commands share this one dialog and differ only in the
// family given to it.
void runAnovaDialog(DataWindow *window, AnovaTestFamily family)
{
    if (!window)
        return;
    Anova dialog(window, family, window);
    SmallDialogRunner::run(dialog);
}

} // namespace

void anovaCommand(DataWindow *window)
{
    runAnovaDialog(window, AnovaTestFamily::Variance);
}

void kruskalWallisCommand(DataWindow *window)
{
    runAnovaDialog(window, AnovaTestFamily::KruskalWallis);
}

void friedmanCommand(DataWindow *window)
{
    runAnovaDialog(window, AnovaTestFamily::Friedman);
}

// Stores the mode and keeps the two menu actions opposite to each other. An action that does not
// exist is passed over, and the setting still holds. In Qt, setChecked emits toggled but not
// triggered, so a handler of triggered is not run by this.
void setDataOverwriteMode(bool overwrite)
{
    appSettings().overwriteMode = overwrite;
    if (QAction *a = appAction(OverwriteModeAction))
        a->setChecked(overwrite);
    if (QAction *a = appAction(InsertModeAction))
        a->setChecked(!overwrite);
}
