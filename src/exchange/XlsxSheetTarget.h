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
    // The rows the sheet's cells are likely to reach: its declared range,
    // no more than its part can hold. Nothing is made for them yet; when a
    // cell first lies past the window's end, at least this many rows are
    // made, so that an honest sheet grows once.
    virtual void expectRows(int rows) = 0;
    // The window grows as cells arrive: a cell past its end (or past a
    // declared range that was too small) still has a place.
    virtual void storeCell(const XlsxStoredCell &cell) = 0;
    // The sheet was read whole; otherwise its window is given up.
    virtual void completeSheet() = 0;
    virtual void abandonSheet() = 0;
};
