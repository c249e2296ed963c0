#include "exchange/ExcelImportWindow.h"

#include "core/AppShell.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"

ExcelImportWindow::ExcelImportWindow()
{
    AppShell *shell = appShell();
    if (!shell)
        return;
    m_window = qobject_cast<DataWindow *>(shell->newDataWindow(InitialColumns, InitialRows, NewWindowFlag::ReportLimit));
    if (!m_window)
        return;
    m_window->worksheet()->undoRecordingOff = true;
    m_window->setModifiedFlag(true);
}

ExcelImportWindow::~ExcelImportWindow()
{
    if (m_window && !m_completed)
        m_window->closeWindow(WinSaveOption::CloseWithoutSaving);
}

void ExcelImportWindow::setName(const QString &name)
{
    if (m_window)
        m_window->setWindowName(name);
}

void ExcelImportWindow::growTo(int rows, int columns)
{
    if (!m_window)
        return;
    if (rows > m_window->worksheet()->rowCount())
        m_window->appendRows(rows - m_window->worksheet()->rowCount());
    if (columns > m_window->worksheet()->columnCount())
        m_window->appendColumns(columns - m_window->worksheet()->columnCount());
}

void ExcelImportWindow::complete()
{
    if (!m_window || m_completed)
        return;
    m_completed = true;
    m_window->worksheet()->undoRecordingOff = false;
    Worksheet &sheet = *m_window->worksheet();
    sheet.announceHeaderChange(0, sheet.columnCount() - 1);
    sheet.announceDataChange(0, 0, sheet.rowCount() - 1, sheet.columnCount() - 1);
    m_window->showTheWindow();
}
