#pragma once

#include <QString>
#include <QtGlobal>

class Worksheet;

// What growing a worksheet will take, asked before it grows: a reader that
// learns a sheet's extent (a workbook's used range, a text file's records)
// checks it here, so that a sheet the machine cannot hold is refused with a
// message instead of filling the memory a column at a time.
struct WorksheetGrowth
{
    // A cell holds an 8-byte value and a 2-byte status word; the texts of
    // text columns come on top, and are not known beforehand.
    static constexpr qint64 BytesPerCell = 10;

    // The bytes a sheet of rows x columns needs beyond what the sheet holds
    // now (never below 0), and beside them while the rows grow one column's
    // old copy, plus staged: cells held elsewhere while the sheet fills.
    static qint64 bytesNeeded(const Worksheet &sheet, qint64 rows, qint64 columns, qint64 staged = 0);

    // Whether that fits the memory budget (core/MemoryBudget.h). When it
    // does not, the message says what was asked and what there is, and
    // that the window was not filled; false then.
    static bool fits(const Worksheet &sheet, qint64 rows, qint64 columns, qint64 staged = 0);

    // The text of that message.
    static QString refusalText(qint64 rows, qint64 columns, qint64 needed, qint64 budget);
};
