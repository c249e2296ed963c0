/*
 * Puts workbook cells into a data window one at a time. storeImportedCell sorts out title cells
 * and cells outside the window, lets the first value of a column set its type and format through
 * applyFirstCellFormat, and then stores the value in the form the resulting column takes.
 * FirstValueFlags remembers between calls which columns are still undecided, so the caller has to
 * keep one object for a whole sheet and reset it for the next.
 */
#include "exchange/ExcelCellImport.h"

#include "core/AppServices.h"
#include "data/NumberFormatting.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "exchange/ExcelNumberFormat.h"

#include <QCoreApplication>

bool FirstValueFlags::take(int column)
{
    // isWaiting also checks the range, so the index below is valid; a column outside it is never
    // waiting.
    if (!isWaiting(column))
        return false;
    m_waiting[size_t(column)] = false;
    return true;
}

bool applyFirstCellFormat(DataWindow *window, int column, const ExcelFormatEntry *entry, bool isText)
{
    if (!window)
        return true;
    const Worksheet &sheet = *window->worksheet();
    if (!sheet.isValidColumn(column))
        return true;
    ExcelFormatEntry cell;
    if (isText) {
        cell.kind = AbstractDataColumn::TextType;
        cell.code = ExcelFormatEntry::NotGiven;
        cell.digits = ExcelFormatEntry::NotGiven;
    } else if (entry) {
        // A number without an entry keeps the defaults of ExcelFormatEntry: float kind and 5
        // digits.
        cell = *entry;
    }
    // New columns are doubles already: a double format must still reach
    // them, or the file's digits would only come through when the default
    // column type happens to be another number type.
    const int current = sheet.columnType(column);
    const int type = combineColumnTypes(cell.kind, current);
    // Success is not taken on trust: the column's type is read back, and anything but the wanted
    // type counts as a failure.
    if (type != current && (window->changeColumnType(column, type, false) || sheet.columnType(column) != type))
        return true;
    // A text cell always leaves here, as its code is not given, and so does an entry whose kind
    // gave way to another type; the column's number format is then untouched.
    if (type != cell.kind || cell.code == ExcelFormatEntry::NotGiven)
        return false;

    // Fetched only after the type change, which may have replaced the column.
    ColumnInfo &info = *sheet.columnInfo(column);
    info.clearFlags(NumberFormat::TrailingZeros);
    if (type == AbstractDataColumn::FloatType || type == AbstractDataColumn::DoubleType) {
        info.setNotation(cell.code);
        info.setDigits(cell.appliedDigits());
        // Set or cleared explicitly, so that a setting the column had before does not survive: id
        // 4 turns the separators on, id 2 turns them off.
        if (cell.flags & NumberFormat::Thousands)
            info.setFlags(NumberFormat::Thousands);
        else
            info.clearFlags(NumberFormat::Thousands);
    } else if (type == AbstractDataColumn::TimeType) {
        if (cell.flags & NumberFormat::UseTimeFormat) {
            info.setTimeFormat(cell.code);
            info.setFlags(NumberFormat::UseTimeFormat);
        } else {
            info.setDateFormat(cell.code);
            info.clearFlags(NumberFormat::UseTimeFormat);
        }
    }
    return false;
}

bool storeImportedCell(DataWindow *window, int row, int column, double number, const QString *text, int baseRow,
                       FirstValueFlags &firstValues, const ExcelFormatEntry *entry)
{
    if (!window)
        return false;
    const Worksheet &sheet = *window->worksheet();
    if (!sheet.isValidColumn(column))
        return false;
    // Tested before the row's range, because with baseRow 0 the title row is -1. A title also
    // leaves the column waiting for its first value.
    if (row == baseRow - 1) {
        sheet.columnInfo(column)->setName(text ? *text : formatImportedNumber(number, entry));
        return false;
    }
    if (!sheet.isValidRow(row))
        return false;
    // take comes last of the checks, so a cell outside the rows does not use up the column's first
    // value.
    if (firstValues.take(column) && applyFirstCellFormat(window, column, entry, text != nullptr))
        return true;

    // The column may have been replaced by one of another type.
    AbstractDataColumn &cells = *sheet.column(column);
    cells.setValidUnmasked(row);
    const bool textColumn = cells.type() == AbstractDataColumn::TextType;
    if (text) {
        if (textColumn)
            cells.setText(row, *text);
        else
            cells.setValue(row, parseColumnValue(*text, cells.info, cells.type()));
    } else if (textColumn) {
        cells.setText(row, formatImportedNumber(number, entry));
    } else {
        cells.setValue(row, number);
    }
    return false;
}

void reportFormulasWithoutValues(int count)
{
    if (count < 1)
        return;
    // A file written by a library that computes nothing: its formulas
    // carry no result, and this program does not compute them either.
    const QString text =
        count == 1 ? QCoreApplication::translate("ExcelCellImport", "1 cell held a formula without a stored value; "
                                                                    "it was left empty.")
                   : QCoreApplication::translate("ExcelCellImport", "%1 cells held formulas without stored values; "
                                                                    "they were left empty.")
                         .arg(count);
    showText(text);
}

void clearImportedCell(DataWindow *window, int row, int column)
{
    // An empty cell has no part in FirstValueFlags, so it never decides a column's type.
    if (!window || !window->worksheet()->isValidCell(row, column))
        return;
    AbstractDataColumn &cells = *window->worksheet()->column(column);
    cells.clearStatus(row);
    cells.setValue(row, 0);
}
