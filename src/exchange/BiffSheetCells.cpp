#include "exchange/BiffSheetCells.h"

#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "exchange/ExcelImportWindow.h"

BiffSheetCells::BiffSheetCells(ExcelImportWindow &target, int baseRow, int baseColumn)
    : m_target(target),
      m_baseRow(baseRow),
      m_baseColumn(baseColumn),
      m_rowBound(Worksheet::MaxRows),
      m_columnBound(Worksheet::MaxColumns)
{
}

void BiffSheetCells::setUsedRange(qint64 firstRow, qint64 rowLimit, qint64 firstColumn, qint64 columnLimit,
                                  bool titleRow, qint64 bytesLeft)
{
    m_firstRow = firstRow + (titleRow ? 1 : 0);
    m_firstColumn = firstColumn;
    m_rowBound = qBound<qint64>(0, rowLimit - m_firstRow + m_baseRow, Worksheet::MaxRows);
    m_columnBound = qBound<qint64>(0, columnLimit - m_firstColumn + m_baseColumn, Worksheet::MaxColumns);
    // A run of RK values takes six bytes a cell; no record stores a value
    // in fewer.
    constexpr qint64 BytesPerCell = 6;
    const qint64 columns = qMax<qint64>(1, columnLimit - firstColumn);
    const qint64 affordable = bytesLeft > 0 ? bytesLeft / BytesPerCell / columns + m_baseRow : 0;
    m_reserveRows = int(qMin(m_rowBound, affordable));
}

bool BiffSheetCells::place(qint64 row, qint64 column, int &windowRow, int &windowColumn)
{
    m_lastRow = row;
    m_lastColumn = column;
    const qint64 r = row - m_firstRow + m_baseRow;
    const qint64 c = column - m_firstColumn + m_baseColumn;
    // The title row lies just above the base row.
    if (r < m_baseRow - 1 || r >= Worksheet::MaxRows || c < 0 || c >= Worksheet::MaxColumns)
        return false;
    windowRow = int(r);
    windowColumn = int(c);
    DataWindow *window = m_target.window();
    // A sheet stopped for memory takes no more cells.
    if (!window || m_target.stopped())
        return false;
    const int haveRows = m_target.rowCount();
    const int haveColumns = window->worksheet()->columnCount();
    const int rows = int(qMin<qint64>(r + 1, m_rowBound));
    const int columns = int(qMin<qint64>(c + 1, m_columnBound));
    const bool moreRows = rows > haveRows && !m_rowsFull;
    const bool moreColumns = columns > haveColumns && !m_columnsFull;
    if (moreRows || moreColumns) {
        m_target.growAheadTo(moreRows ? rows : haveRows, moreColumns ? columns : haveColumns, m_reserveRows);
        // A window at its limit has said so: it is not asked again.
        if (moreRows && m_target.rowCount() < rows)
            m_rowsFull = true;
        if (moreColumns && window->worksheet()->columnCount() < columns)
            m_columnsFull = true;
    }
    return true;
}

bool BiffSheetCells::storeNumber(qint64 row, qint64 column, double value, const ExcelFormatEntry *entry)
{
    int r = 0;
    int c = 0;
    if (!place(row, column, r, c))
        return false;
    return storeImportedCell(m_target.window(), r, c, value, nullptr, m_baseRow, m_firstValues, entry);
}

bool BiffSheetCells::storeText(qint64 row, qint64 column, const QString &text)
{
    int r = 0;
    int c = 0;
    if (!place(row, column, r, c))
        return false;
    return storeImportedCell(m_target.window(), r, c, 0, &text, m_baseRow, m_firstValues, nullptr);
}

void BiffSheetCells::clear(qint64 row, qint64 column)
{
    int r = 0;
    int c = 0;
    if (place(row, column, r, c))
        clearImportedCell(m_target.window(), r, c);
}

bool BiffSheetCells::storeAtLastCell(const QString &text)
{
    if (m_lastRow < 0)
        return false;
    return storeText(m_lastRow, m_lastColumn, text);
}
