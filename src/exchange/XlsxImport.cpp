/*
 * Opens the archive, lets the workbook reader feed its sheets to a target that fills one import
 * window at a time, and closes the archive again. beginSheet makes the window and resets what is
 * kept per sheet, so expectRows and storeCell take effect only after it. completeSheet finishes
 * the window before letting it go, while abandonSheet just lets it go.
 */
#include "exchange/XlsxImport.h"

#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "exchange/ExcelCellImport.h"
#include "exchange/ExcelImportWindow.h"
#include "exchange/XlsxWorkbookReader.h"
#include "exchange/XlsxZip.h"

#include <memory>

namespace {

// Each sheet into an import window of its own.
class WindowTarget : public XlsxSheetTarget
{
public:
    bool beginSheet(const QString &name) override
    {
        m_window = std::make_unique<ExcelImportWindow>();
        if (!m_window->window()) {
            m_window.reset();
            return false;
        }
        m_window->setName(name);
        m_firstValues.reset();
        m_expectedRows = 0;
        return true;
    }
    void expectRows(int rows) override { m_expectedRows = rows; }
    void storeCell(const XlsxStoredCell &cell) override
    {
        DataWindow *window = m_window ? m_window->window() : nullptr;
        if (!window)
            return;
        // Cells past a dimension that was too small (or absent) still have
        // a place.
        const Worksheet &sheet = *window->worksheet();
        const int rows = m_window->rowCount();
        // Each direction takes the larger of need and present size, so growing one never shrinks
        // the other: in a sheet of 10 rows and 3 columns, a cell at row 4, column 5 asks for 10
        // rows and 6 columns.
        if (cell.row >= rows || cell.column >= sheet.columnCount())
            m_window->growAheadTo(qMax(cell.row + 1, rows), qMax(cell.column + 1, sheet.columnCount()),
                                  m_expectedRows);
        if (cell.title) {
            // Tested first, so a title is passed on as text under row -1 even if the cell is also
            // marked empty.
            storeImportedCell(window, -1, cell.column, 0, &cell.text, 0, m_firstValues, cell.entry);
        } else if (cell.empty) {
            clearImportedCell(window, cell.row, cell.column);
        } else {
            // A column whose type cannot change passes over the cell.
            storeImportedCell(window, cell.row, cell.column, cell.number, cell.isText ? &cell.text : nullptr, 0,
                              m_firstValues, cell.entry);
        }
    }
    void completeSheet() override
    {
        if (m_window)
            m_window->complete();
        m_window.reset();
    }
    // An incomplete window is closed as it goes.
    void abandonSheet() override { m_window.reset(); }

private:
    std::unique_ptr<ExcelImportWindow> m_window;
    FirstValueFlags m_firstValues;
    int m_expectedRows = 0;
};

} // namespace

bool importXlsxWorkbook(const QString &path)
{
    unzFile zip = nullptr;
    if (zipOpenPath(path, zip))
        return true;
    WindowTarget target;
    XlsxWorkbookReader reader;
    const bool failed = reader.read(zip, target);
    zipCloseArchive(zip);
    // Formulas without values are reported only after a complete read, with the archive already
    // closed.
    if (!failed)
        reportFormulasWithoutValues(reader.formulasWithoutValue());
    return failed;
}
