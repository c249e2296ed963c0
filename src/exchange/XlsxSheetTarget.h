#pragma once

#include "exchange/ExcelFormatEntry.h"

#include <QString>

// One cell of a sheet as the reader hands it on: where it goes in the
// window and what it holds.
struct XlsxStoredCell
{
    // Window row and column; a title cell names its column and has no row.
    int row = 0;
    int column = 0;
    bool title = false;
    // An empty cell (no value, or an error) clears its window cell.
    bool empty = false;
    bool isText = false;
    QString text;
    double number = 0;
    const ExcelFormatEntry *entry = nullptr;
};

// Where the sheets of a workbook go: one window per imported sheet.
class XlsxSheetTarget
{
public:
    virtual ~XlsxSheetTarget() = default;
    // A new window for the next sheet; false when none can be made (the
    // sheet is passed over).
    virtual bool beginSheet(const QString &name) = 0;
    // At least this many rows and columns, within the window's limits.
    virtual void growTo(int rows, int columns) = 0;
    virtual void storeCell(const XlsxStoredCell &cell) = 0;
    // The sheet was read whole; otherwise its window is given up.
    virtual void completeSheet() = 0;
    virtual void abandonSheet() = 0;
};
