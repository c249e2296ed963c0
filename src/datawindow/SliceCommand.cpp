/*
 * Splits one data column into several by the levels of factor columns chosen in a dialog.
 * sliceCommand takes the first column of the selection as the variable and collects the rows where
 * it and the factors hold usable values. analyseLevels numbers the levels of each factor, and one
 * output column is built for each combination of levels, with an optional text column in front
 * that lists them. The limits are checked before the undo macro opens; after that, each way out
 * has to close it.
 */
#include "datawindow/SliceCommand.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/TextSyntaxChars.h"
#include "data/CellDisplayText.h"
#include "data/DataWindowDefaults.h"
#include "data/SortComparators.h"
#include "data/SortKey.h"
#include "data/SortRowComparator.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SliceDialog.h"
#include "datawindow/SortKeyList.h"

#include <cmath>

namespace {

// Numbers handed to the message functions and, for the last one, to the undo macro as its title.
enum : int {
    TooManyColumnsError = 0,
    OutOfMemoryError = 4,
    EmptyRowsError = 30,
    NoFactorsError = 31,
    SliceError = 32,
    SliceDataText = 121,
};

enum : int {
    SpaceText = 34,
    TwoSpacesText = 35,
    ColonText = 36,
    CommaText = 37,
    EqualsText = 39,
    SliceResultsText = 301,
    FactorCountText = 302,
    FactorText = 303,
    ValueCountText = 304,
    ValuesText = 305,
    // The prefix of factor k is text 306 + k, so the three keys that sliceCommand sets up use 306
    // to 308.
    FirstFactorPrefixText = 306,
};

// The positions of the four flags must match those in storeOptions, or the choices would come back
// swapped.
SliceOptions storedOptions()
{
    const bool *flags = appSettings().optionFlags;
    SliceOptions options;
    options.showSummary = flags[0];
    options.autoSize = flags[1];
    options.minimizeEmptyColumns = flags[2];
    options.useFactorNames = flags[3];
    return options;
}

void storeOptions(const SliceOptions &options)
{
    bool *flags = appSettings().optionFlags;
    flags[0] = options.showSummary;
    flags[1] = options.autoSize;
    flags[2] = options.minimizeEmptyColumns;
    flags[3] = options.useFactorNames;
}

// Present, not masked and, in a number column, a number.
bool holdsLevelValue(const AbstractDataColumn &column, int row)
{
    if (!column.isValidValue(row))
        return false;
    // The type test comes first, so a text column is not asked for a number.
    return column.type() == AbstractDataColumn::TextType || !std::isnan(column.value(row));
}

// One factor's levels among the kept rows: level 0 .. count-1 in ascending
// order of value, each level's first row in that order, and each kept
// row's level in row order.
struct FactorLevels
{
    QVector<int> firstRows;
    QVector<int> levelOfKept;
    int count() const { return firstRows.size(); }
};

// Sorts the kept rows by the factor and opens a new level wherever neighbours differ. For rows 2,
// 5, 7, 9 holding B, A, B, C the order is 5, 2, 7, 9 (ties in row order): firstRows becomes 5, 2,
// 9 and levelOfKept 1, 0, 1, 2.
FactorLevels analyseLevels(const SortKey &factor, const AbstractDataColumn &column, const QVector<int> &kept,
                           bool localeAware)
{
    QVector<int> sorted = kept;
    sortRowIndices(sorted, &factor, 1, localeAware);
    const bool text = column.type() == AbstractDataColumn::TextType;
    // Compares texts with the same locale setting as the sort, because levels are found by
    // comparing neighbours alone.
    auto differ = [&](int a, int b) {
        if (text)
            return compareTexts(column.text(a), column.text(b), localeAware, false, Qt::CaseSensitive) != 0;
        return column.compare(a, b) != 0;
    };
    // kept is ascending, so a row's place in it is found by bisection.
    FactorLevels levels;
    levels.levelOfKept.resize(kept.size());
    for (int i = 0; i < sorted.size(); ++i) {
        const int row = sorted.at(i);
        if (i == 0 || differ(sorted.at(i - 1), row))
            levels.firstRows.append(row);
        const int place = int(std::lower_bound(kept.cbegin(), kept.cend(), row) - kept.cbegin());
        levels.levelOfKept[place] = levels.count() - 1;
    }
    return levels;
}

// Lists the factors with their level counts, then the values of each factor. Returns null when the
// column cannot be made at its full length, which the caller reports as lack of memory.
DataColumnPtr summaryColumn(const QVector<SortKey> &factors, const QVector<FactorLevels> &levels,
                            const QVector<DataColumnPtr> &factorColumns, int rows)
{
    const ColumnInfo info = dataWindowDefaults()->makeDefaultColumnInfo(appText(SliceResultsText));
    DataColumnPtr column = createColumn(AbstractDataColumn::TextType, info, rows);
    if (!column || column->rowCount() != rows)
        return DataColumnPtr();
    const QString space = appText(SpaceText);
    int r = 0;
    // Text beyond the end of the column is dropped, while r still counts on.
    auto put = [&](const QString &text) {
        if (r < rows)
            setCellText(*column, r, text);
        ++r;
    };
    const int n = factors.size();
    put(appText(FactorCountText) + appText(TwoSpacesText) + QString::number(n));
    for (int k = 0; k < n; ++k) {
        put(appText(FactorText) + space + QString::number(k + 1) + appText(ColonText) + space + factors.at(k).name);
        put(appText(ValueCountText) + space + QString::number(levels.at(k).count()));
    }
    // Leaves a blank cell between the counts and the value lists; the lists are set apart the same
    // way below.
    ++r;
    for (int k = 0; k < n; ++k) {
        put(appText(FactorText) + space + QString::number(k + 1) + space + appText(ValuesText));
        for (int row : levels.at(k).firstRows)
            put(cellDisplayText(factorColumns.at(k), row));
        if (k + 1 < n)
            ++r;
    }
    return column;
}

} // namespace

void sliceCommand(DataWindow *window)
{
    if (!window)
        return;
    Worksheet &sheet = *window->worksheet();
    DataTableCellRange selection = sheet.selectionRange();
    const DataTableCell current = sheet.currentCell();
    if (selection.isSingleCell())
        return;
    sheet.clampRange(selection);
    const DataTableCellRange saved = selection;
    const int slicing = selection.startColumn;

    const int lastRow = sheet.lastFilledRow(selection.startRow, selection.endRow, slicing, slicing, false);
    if (lastRow < 0) {
        showErrorMessage(EmptyRowsError, window);
        return;
    }
    const int endRow = lastRow;
    // The rows are narrowed to the filled part of the slicing column; the search ends at endRow,
    // which is known to be filled.
    const int startRow = sheet.firstFilledRow(selection.startRow, endRow, slicing, slicing);

    const QVector<ColumnSelectionInfo> columns = sheet.columnSelectionInfos(0, -1);
    QVector<SortKey> factors{SortKey(true), SortKey(true), SortKey(true)};
    SliceOptions options = storedOptions();
    if (!SliceDialog::ask(&options, columns, slicing, factors, window))
        return;
    // The choices are kept once the dialog is accepted, even if a later check stops the command.
    storeOptions(options);
    SortKeyList::dropUnused(factors);
    if (factors.isEmpty()) {
        showErrorMessage(NoFactorsError, window);
        return;
    }

    const DataColumnPtr variable = sheet.column(slicing);
    QVector<DataColumnPtr> factorColumns;
    for (SortKey &factor : factors) {
        const DataColumnPtr column = sheet.column(factor.column);
        // Rows are addressed by the same index in each column, so a factor of another length
        // cannot be used.
        if (!column || column->rowCount() != sheet.rowCount()) {
            showErrorMessage(SliceError, window);
            return;
        }
        // Ascending order is what makes level 0 the smallest value, as FactorLevels expects.
        factor.setAscending(true);
        factor.attach(*column);
        factorColumns.append(column);
    }

    // A row is kept when the variable is valid and each factor holds a level value. The loop adds
    // rows in ascending order, which the bisection in analyseLevels relies on.
    QVector<int> kept;
    for (int r = startRow; r <= endRow; ++r) {
        bool all = variable->isValidValue(r);
        for (int k = 0; all && k < factorColumns.size(); ++k)
            all = holdsLevelValue(*factorColumns.at(k), r);
        if (all)
            kept.append(r);
    }
    if (kept.isEmpty()) {
        showErrorMessage(EmptyRowsError, window);
        return;
    }

    const bool localeAware = textSyntaxChars()->localeAwareSorting;
    const int n = factors.size();
    QVector<FactorLevels> levels;
    // The product needs 64 bits: three factors with 2000 levels each give 8,000,000,000, beyond
    // the range of int, before the column limit is tested.
    qint64 combinations = 1;
    qint64 levelSum = 0;
    for (int k = 0; k < n; ++k) {
        levels.append(analyseLevels(factors.at(k), *factorColumns.at(k), kept, localeAware));
        combinations *= levels.last().count();
        levelSum += levels.last().count();
    }

    // The output goes into the run of empty columns at the right end of
    // the window, right of the slicing variable, or into new columns.
    const int oldColumns = sheet.columnCount();
    // With 10 columns of which 7 to 9 are empty, first becomes 7; if the last column is in use it
    // stays 10 and the output is appended.
    int first = oldColumns;
    for (int c = oldColumns - 1; c > slicing && sheet.isColumnEmpty(c); --c)
        first = c;
    const qint64 outputs = combinations + (options.showSummary ? 1 : 0);
    // Tested before the undo macro opens, so that stopping here leaves the sheet untouched.
    if (first + outputs > Worksheet::MaxColumns) {
        showMessage(TooManyColumnsError);
        return;
    }
    const int q = int(outputs);
    const int sliceRows = endRow - startRow + 1;
    // The second figure is the length of the summary: 1 line for the factor count, 2n for names
    // and counts, n headings, n blank cells and the values. Two factors with 3 and 2 levels need 8
    // + 1 + 5 = 14 cells. The output columns get this length even without a summary.
    const int m = int(qMax<qint64>(sliceRows, 4 * n + 1 + levelSum));

    sheet.beginUndoMacro(SliceDataText);
    window->pushSaveSelectionRange(saved, current);
    window->pushDataRestored(0, 0, sheet.rowCount() - 1, sheet.columnCount() - 1);
    window->pushHeaderRestored(0, sheet.columnCount() - 1);
    // Needed just when existing columns are reused; appended ones have no earlier contents to
    // save.
    if (first < sheet.columnCount()) {
        DataTableCellRange range(startRow, first, startRow + m, first + q - 1);
        sheet.clampRange(range);
        window->pushSaveRowColumnRange(range, BlockOption::EmitSignal | BlockOption::RestoreTypeAndInfo);
    }
    // Appends only what is missing: with first 7, 5 outputs and 10 columns, two are added. A
    // nonzero result ends the command.
    if (first + q > sheet.columnCount() && window->appendColumns(first + q - sheet.columnCount()) != 0) {
        sheet.endUndoMacro();
        return;
    }
    if (startRow + m > sheet.rowCount() && window->appendRows(startRow + m - sheet.rowCount()) != 0) {
        sheet.endUndoMacro();
        return;
    }

    const int type = variable->type();
    const int firstData = first + (options.showSummary ? 1 : 0);
    // The result is held back until the data columns are done, so a failure of both kinds shows a
    // single message.
    const bool summaryFailed =
        options.showSummary && window->changeColumnType(first, AbstractDataColumn::TextType, true);
    for (int c = firstData; c < first + q; ++c) {
        if (window->changeColumnType(c, type, true)) {
            showErrorMessage(SliceError, window);
            sheet.endUndoMacro();
            return;
        }
    }
    if (summaryFailed) {
        showErrorMessage(SliceError, window);
        sheet.endUndoMacro();
        return;
    }

    QVector<DataColumnPtr> made;
    if (options.showSummary)
        made.append(summaryColumn(factors, levels, factorColumns, m));

    // Titles: one part per factor, its prefix, "= " and its level's text.
    QVector<QStringList> levelTexts(n);
    for (int k = 0; k < n; ++k) {
        for (int row : levels.at(k).firstRows)
            levelTexts[k].append(cellDisplayText(factorColumns.at(k), row));
    }
    const QString equals = appText(EqualsText) + appText(SpaceText);
    const QString joint = appText(CommaText) + appText(SpaceText);
    // Each output column starts from a copy of the variable's settings and differs in its name.
    const ColumnInfo variableInfo = *sheet.columnInfo(slicing);
    // One level number per factor, counted up like an odometer. With 2 and 3 levels the order is
    // (0,0), (0,1), (0,2), (1,0), (1,1), (1,2).
    QVector<int> index(n, 0);
    for (qint64 p = 0; p < combinations; ++p) {
        QStringList parts;
        for (int k = 0; k < n; ++k) {
            const QString prefix = options.useFactorNames ? factors.at(k).name : appText(FirstFactorPrefixText + k);
            parts.append(prefix + equals + levelTexts.at(k).at(index.at(k)));
        }
        ColumnInfo info = variableInfo;
        info.setName(parts.join(joint));
        made.append(createColumn(type, info, m));
        // The next combination, the last factor turning fastest.
        for (int k = n - 1; k >= 0; --k) {
            if (++index[k] < levels.at(k).count())
                break;
            index[k] = 0;
        }
    }
    // Each column is checked before it is filled, since the loop below writes without testing for
    // null or length.
    for (const DataColumnPtr &column : qAsConst(made)) {
        if (!column || column->rowCount() != m) {
            showMessage(OutOfMemoryError);
            sheet.endUndoMacro();
            return;
        }
    }

    const int dataOffset = options.showSummary ? 1 : 0;
    const bool textVariable = type == AbstractDataColumn::TextType;
    for (int i = 0; i < kept.size(); ++i) {
        const int row = kept.at(i);
        // Folds the row's levels into the column number in the order in which the titles were
        // built. With 2 and 3 levels, a row at levels 1 and 2 gives 1 * 3 + 2 = 5, the last of six
        // columns.
        qint64 combination = 0;
        for (int k = 0; k < n; ++k)
            combination = combination * levels.at(k).count() + levels.at(k).levelOfKept.at(i);
        AbstractDataColumn &target = *made.at(dataOffset + int(combination));
        // The offset keeps each value level with its source row: with startRow 4, row 9 goes to
        // position 5 of a column applied from row 4. Positions whose row belongs to another
        // combination are not written.
        const int r = row - startRow;
        if (textVariable)
            target.setText(r, variable->text(row));
        else
            target.setValueRaw(r, variable->value(row));
        target.setValidUnmasked(r);
    }

    window->pushApplySlice(DataTableCell(startRow, first), made);
    if (options.autoSize)
        window->autoSizeColumns(first, first + q - 1, options.minimizeEmptyColumns);
    // Puts back the selection and current cell from before the command.
    window->pushSetSelectionRange(saved, current, true);
    // The column count is read afresh here, so appended columns are included, unlike in the pushes
    // at the start of the macro.
    window->pushHeaderModified(first, sheet.columnCount() - 1);
    window->pushDataModified(0, first, sheet.rowCount() - 1, sheet.columnCount() - 1);
    sheet.endUndoMacro();
}
