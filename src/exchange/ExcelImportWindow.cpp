/*
 * Controls the growth and the end of the worksheet a reader fills, in a hidden window made here or
 * in one handed in. Rows may be made ahead of need; m_spareRows counts them and rowCount() leaves
 * them out, so the reader never sees them. Once stopped() is true, growth requests do nothing. The
 * spare rows go before a window that is kept is announced or released.
 */
#include "exchange/ExcelImportWindow.h"

#include "core/AppShell.h"
#include "core/MemoryBudget.h"
#include "data/Worksheet.h"
#include "data/WorksheetGrowth.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowRecordingOff.h"

#include <algorithm>

ExcelImportWindow::ExcelImportWindow()
{
    AppShell *shell = appShell();
    if (!shell)
        return;
    m_window = qobject_cast<DataWindow *>(shell->newDataWindow(InitialColumns, InitialRows, NewWindowFlag::ReportLimit));
    if (!m_window)
        return;
    m_recordingOff.emplace(m_window);
    m_memory.emplace(m_window->worksheet());
    m_window->setModifiedFlag(true);
}

ExcelImportWindow::ExcelImportWindow(DataWindow *handed) : m_window(handed), m_handed(true)
{
    if (m_window)
        m_memory.emplace(m_window->worksheet());
}

ExcelImportWindow::~ExcelImportWindow()
{
    // A window handed in belongs to its caller and just loses its spare rows. One made here is
    // closed unless complete() got through, which it does not after a stop.
    if (m_handed)
        dropSpareRows();
    else if (m_window && !m_completed)
        m_window->closeWindow(WinSaveOption::CloseWithoutSaving);
}

void ExcelImportWindow::setName(const QString &name)
{
    if (m_window)
        m_window->setWindowName(name);
}

bool ExcelImportWindow::stopped() const
{
    return m_refused || (m_memory && m_memory->failed());
}

// Callers test m_window first, because the sheet is dereferenced here. A refusal stays in
// m_refused, so a later and smaller request is refused as well.
bool ExcelImportWindow::refusesGrowth(int rows, int columns)
{
    if (stopped())
        return true;
    // Asked only when something grows: rows made ahead are there already.
    const Worksheet &sheet = *m_window->worksheet();
    if (rows <= sheet.rowCount() && columns <= sheet.columnCount())
        return false;
    // Within the window's limits, which cut and report themselves.
    const qint64 wantedRows = std::min<qint64>(std::max(rows, rowCount()), Worksheet::MaxRows);
    const qint64 wantedColumns = std::min<qint64>(std::max(columns, sheet.columnCount()), Worksheet::MaxColumns);
    if (!WorksheetGrowth::fits(sheet, wantedRows, wantedColumns))
        m_refused = true;
    return m_refused;
}

void ExcelImportWindow::growTo(int rows, int columns)
{
    if (!m_window || refusesGrowth(rows, columns))
        return;
    // Without this the spare rows would count as real ones, and the rows appended below would be
    // too few or none.
    dropSpareRows();
    if (rows > m_window->worksheet()->rowCount())
        m_window->appendRows(rows - m_window->worksheet()->rowCount());
    if (columns > m_window->worksheet()->columnCount())
        m_window->appendColumns(columns - m_window->worksheet()->columnCount());
}

void ExcelImportWindow::growAheadTo(int rows, int columns, int reserve)
{
    if (!m_window || refusesGrowth(rows, columns))
        return;
    Worksheet &sheet = *m_window->worksheet();
    // Counted without the spare rows, so that the blocks below start from the rows growTo would
    // have left.
    const int have = rowCount();
    if (rows > have) {
        // Where growTo would go, a block of rows at a time.
        const qint64 wanted = qint64(have) + (qint64(rows) - have - 1) / Worksheet::RowBlock * Worksheet::RowBlock
                              + Worksheet::RowBlock;
        if (wanted > Worksheet::MaxRows) {
            // The window itself cuts and reports.
            growTo(rows, columns);
            return;
        }
        if (wanted > sheet.rowCount()) {
            // The largest of the need, half again the present rows and the reserve: from 1000 rows
            // at least 1500 are made, within the window's limit.
            qint64 ahead = qMin<qint64>(std::max({wanted, qint64(have) + have / 2, qint64(reserve)}), Worksheet::MaxRows);
            // Rows ahead only where the memory has room for them: a
            // dimension may claim rows its sheet never fills.
            const qint64 wantedColumns = std::max(columns, sheet.columnCount());
            if (!fitsMemoryBudget(WorksheetGrowth::bytesNeeded(sheet, ahead, wantedColumns)))
                ahead = wanted;
            sheet.setRowCount(int(ahead));
            if (sheet.rowCount() < wanted) {
                // Out of memory for the spare rows: the exact count.
                dropSpareRows();
                growTo(rows, columns);
                return;
            }
        }
        // Also reached when the rows were there already: nothing is allocated then, and some spare
        // rows just become counted ones.
        m_spareRows = sheet.rowCount() - int(wanted);
    }
    if (columns > sheet.columnCount())
        m_window->appendColumns(columns - sheet.columnCount());
}

int ExcelImportWindow::rowCount() const
{
    return m_window ? m_window->worksheet()->rowCount() - m_spareRows : 0;
}

void ExcelImportWindow::dropSpareRows()
{
    if (m_window && m_spareRows > 0)
        m_window->worksheet()->setRowCount(m_window->worksheet()->rowCount() - m_spareRows);
    m_spareRows = 0;
}

void ExcelImportWindow::complete()
{
    if (!m_window || m_completed || m_handed || stopped())
        return;
    // Goes first, while recording is still off, so that the ranges announced below end at the last
    // counted row.
    dropSpareRows();
    m_completed = true;
    m_recordingOff.reset();
    Worksheet &sheet = *m_window->worksheet();
    sheet.announceHeaderChange(0, sheet.columnCount() - 1);
    sheet.announceDataChange(0, 0, sheet.rowCount() - 1, sheet.columnCount() - 1);
    m_window->showTheWindow();
}
