#pragma once

#include "exchange/ExcelCellImport.h"

#include <QString>

class ExcelImportWindow;
struct ExcelFormatEntry;

// The cells of one binary worksheet on their way into a data window: the
// sheet's row and column become the window's by the used range and the
// base cell, the window grows as cells arrive, and each cell is stored by
// the shared cell rules.
//
// The used range (DIMENSIONS) only bounds the growth: a file that claims a
// million rows but holds three cells makes a window for three, and an
// honest sheet ends the size its range gives. Without a range the window
// grows to its own limits. Past them cells are passed over; the window says
// once that it is full. The range's rows are made in one step only as far as
// the rest of the stream could fill them (six bytes a cell, the densest
// record), so a false range costs at most about twice the file's size.
class BiffSheetCells
{
public:
    // baseRow, baseColumn: the window cell where the sheet's first cell goes.
    BiffSheetCells(ExcelImportWindow &target, int baseRow, int baseColumn);

    // The sheet's used range, rows and columns from first to before their
    // limit; with a title row the data start one row later, and the first
    // row names the columns. bytesLeft, the bytes of the stream after the
    // range (negative: not known), lets the rows the range claims be made
    // at once, as far as those bytes could fill them.
    void setUsedRange(qint64 firstRow, qint64 rowLimit, qint64 firstColumn, qint64 columnLimit, bool titleRow,
                      qint64 bytesLeft = -1);

    // Each answers true when the column's type could not be changed (the
    // reader then stops).
    bool storeNumber(qint64 row, qint64 column, double value, const ExcelFormatEntry *entry);
    bool storeText(qint64 row, qint64 column, const QString &text);
    void clear(qint64 row, qint64 column);
    // The string result that follows a formula, at that formula's cell.
    bool storeAtLastCell(const QString &text);

private:
    // The window cell of a sheet cell, the window grown to hold it; false
    // when it lies outside what the window can be.
    bool place(qint64 row, qint64 column, int &windowRow, int &windowColumn);

    ExcelImportWindow &m_target;
    FirstValueFlags m_firstValues;
    int m_baseRow = 0;
    int m_baseColumn = 0;
    qint64 m_firstRow = 0;
    qint64 m_firstColumn = 0;
    // The growth bounds, window rows and columns.
    qint64 m_rowBound;
    qint64 m_columnBound;
    // The rows made in one step when the window first grows: the range's,
    // when the rest of the stream could hold that many cells.
    int m_reserveRows = 0;
    bool m_rowsFull = false;
    bool m_columnsFull = false;
    qint64 m_lastRow = -1;
    qint64 m_lastColumn = -1;
};
