#pragma once

#include "exchange/ExcelFormatEntry.h"

#include <QString>

#include <array>

class DataWindow;

// Which columns of the sheet being read still wait for their first value,
// which sets the column's type and number format. All of them when a
// sheet starts.
class FirstValueFlags
{
public:
    static constexpr int Columns = AbstractDataColumn::maxColumns;

    FirstValueFlags() { reset(); }
    void reset() { m_waiting.fill(true); }
    bool isWaiting(int column) const { return column >= 0 && column < Columns && m_waiting[size_t(column)]; }
    // Whether the column was waiting; it no longer is.
    bool take(int column);

private:
    std::array<bool, Columns> m_waiting;
};

// Storing the cells of a workbook into a data window, shared by the
// workbook readers. The window's undo recording is off while they run, so
// type changes apply at once.
//
// One cell: a text (text set, no entry) or a number (no text, the entry of
// its format). Outside the window's columns nothing happens. In the title
// row (baseRow - 1) the cell names its column: a number by its format's
// text. Outside the rows nothing happens. Otherwise the column's first
// value sets its type and format (applyFirstCellFormat), and the cell
// becomes valid: a text is stored as it is in a text column and read by
// the column's format in any other; a number is stored as it is, or in a
// text column as its format's text. True only when the column's type
// could not be changed (the reader then stops).
bool storeImportedCell(DataWindow *window, int row, int column, double number, const QString *text, int baseRow,
                       FirstValueFlags &firstValues, const ExcelFormatEntry *entry);
// Says once, after a workbook's import, how many formula cells had no
// value stored (they stay empty); nothing for none.
void reportFormulasWithoutValues(int count);
// An empty cell: status cleared, value 0; nothing outside the window.
void clearImportedCell(DataWindow *window, int row, int column);
// The first value of the column decides. Its kind (text for a text, else
// the entry's) combines with the column's type into the new type; when
// that is the kind itself and the entry gives a code, the column's number
// format takes the entry's notation and digits (7 when not given) with its
// thousands flag, or its date or time code. Trailing zeros are no longer
// kept. True when the type could not be changed.
bool applyFirstCellFormat(DataWindow *window, int column, const ExcelFormatEntry *entry, bool isText);
