/*
 * Reads a worksheet stream record by record and stores its cells in a data window. The scan for a
 * title row comes first and the file is then rewound, because readSheet needs that answer when the
 * DIMENSIONS record arrives. Each cell is converted as it is met, so the format, XF and date mode
 * records act only on the cells after them. A number finds its format in two steps, from XF index
 * to format slot. In readRecord, scanTitleRow, readSheet and both import functions, true means
 * failure.
 */
#include "exchange/LegacyBiffReader.h"

#include "core/AppShell.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "exchange/BiffSheetCells.h"
#include "exchange/BiffValues.h"
#include "exchange/ExcelCellImport.h"
#include "exchange/ExcelImportWindow.h"
#include "exchange/ExcelNumberFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

constexpr int Biff2UseIxfe = 63;

} // namespace

LegacyBiffReader::LegacyBiffReader() : m_buffer(BufferSize, 0) {}

// Each call reads into the same buffer and replaces m_record, so whatever is needed of a record
// must be taken before the next one.
bool LegacyBiffReader::readRecord(QIODevice *device)
{
    return readLegacyBiffRecord(device, m_buffer.data(), BufferSize, m_record);
}

bool LegacyBiffReader::scanTitleRow(QIODevice *device, int &titleRow)
{
    titleRow = 0;
    // No row number equals -1, so a cell that comes before any DIMENSIONS record ends the scan
    // without a title row.
    qint64 firstRow = -1;
    for (;;) {
        if (readRecord(device))
            return true;
        const BiffRecord &r = m_record;
        switch (r.type) {
        case Dimensions2:
        case Dimensions:
            if (r.has(2))
                firstRow = r.u16(0);
            break;
        case Label2:
        case Label:
            if (!r.has(4))
                break;
            // A cell in another row ends the scan, with the answer found so far.
            if (r.u16(0) != firstRow)
                return false;
            titleRow = 1;
            break;
        case Formula2:
        case Formula3:
        case Formula4: {
            // The result follows row, column and the cell attributes: 4 + 3 bytes in BIFF2, 4 + 2
            // bytes (the XF index) in the later versions.
            const int result = r.type == Formula2 ? 7 : 6;
            if (!r.has(result + 8))
                break;
            if (r.u16(0) != firstRow)
                return false;
            // 0xFFFF in the last two of the eight result bytes marks a result that is not a
            // number, and a first byte of 0 then means text.
            if (r.u16(result + 6) == 0xFFFF && r.u8(result) == 0)
                titleRow = 1;
            break;
        }
        case Blank2:
        case Integer2:
        case Number2:
        case BoolErr2:
        case Blank:
        case Number:
        case BoolErr:
        case Rk:
            // A number or blank in the first row does not decide against a title: the scan goes
            // on, and one text cell in that row is enough.
            if (r.has(4) && r.u16(0) != firstRow)
                return false;
            break;
        case Bof2:
        case Bof3:
        case Bof4:
        case Bof:
            if (r.has(4) && r.u16(2) != WorksheetSubstream)
                return false;
            break;
        case Eof:
            return false;
        default:
            break;
        }
    }
}

bool LegacyBiffReader::readSheet(QIODevice *device, ExcelImportWindow &window, int baseRow, int baseColumn,
                                 int titleRow)
{
    BiffSheetCells cells(window, baseRow, baseColumn);
    for (;;) {
        if (readRecord(device))
            return true;
        // Measured here because the device now stands just after this record; handle() passes the
        // count on with the used range.
        if (m_record.type == Dimensions || m_record.type == Dimensions2)
            m_bytesLeft = device->isSequential() ? -1 : device->size() - device->pos();
        bool failed = false;
        // True comes back both at the end of the sheet and on a failure; failed tells the two
        // apart.
        if (handle(cells, titleRow == 1, failed))
            return failed;
    }
}

// Uses up the pending IXFE index, so it must run once for each BIFF2 cell, even where the format
// is not needed. Otherwise an index meant for one cell could reach a later one.
int LegacyBiffReader::biff2Xf()
{
    int xf = m_record.u8(4) & 0x3F;
    if (xf == Biff2UseIxfe)
        xf = m_ixfe;
    m_ixfe = 0;
    return xf;
}

const ExcelFormatEntry &LegacyBiffReader::formatOf(int xf) const
{
    // An index outside the XF list falls back to entry 0, and a slot outside the formats to slot
    // 0. If m_xf holds 3 at index 5, a cell with XF 5 gets the format in slot 3; a file without XF
    // records uses slot 0 throughout.
    if (xf < 0 || xf >= m_xf.size())
        xf = 0;
    int slot = m_xf.isEmpty() ? 0 : m_xf.at(xf);
    if (slot < 0 || slot >= m_formats.count())
        slot = 0;
    return m_formats.entry(slot);
}

bool LegacyBiffReader::storeNumber(BiffSheetCells &cells, double value, int xf)
{
    const ExcelFormatEntry &entry = formatOf(xf);
    // These files keep one origin for dates and times alike.
    if (entry.kind == AbstractDataColumn::TimeType)
        excelSerialToSeconds(value, m_dateMode != 0);
    return cells.storeNumber(m_record.u16(0), m_record.u16(2), value, &entry);
}

bool LegacyBiffReader::handle(BiffSheetCells &cells, bool titleRow, bool &failed)
{
    const BiffRecord &r = m_record;
    // Reads a string whose length field, one or two bytes wide, stands at lengthAt with the
    // characters right after it. The count is passed on with the bytes left in the record, since a
    // stored length may claim more than is there.
    auto text = [&r](int lengthAt, bool wideLength) {
        const int at = lengthAt + (wideLength ? 2 : 1);
        if (!r.has(at))
            return QString();
        const int count = wideLength ? r.u16(lengthAt) : r.u8(lengthAt);
        return biffString(r.body + at, 0, biffCharactersWithin(count, r.bytesFrom(at), false));
    };
    switch (r.type) {
    case Dimensions2:
    case Dimensions:
        if (r.has(8))
            cells.setUsedRange(r.u16(0), r.u16(2), r.u16(4), r.u16(6), titleRow, m_bytesLeft);
        break;
    case Blank2:
    case Blank:
        if (r.has(r.type == Blank2 ? 7 : 4)) {
            // Called only to use up the IXFE index; the format of an empty cell is not needed.
            if (r.type == Blank2)
                biff2Xf();
            cells.clear(r.u16(0), r.u16(2));
        }
        break;
    case Integer2:
        // The length asked for is the value's offset plus its size: 7 + 2 here, 7 + 8 for Number2,
        // 6 + 8 for Number and 6 + 4 for Rk.
        if (r.has(9))
            failed = storeNumber(cells, r.u16(7), biff2Xf());
        break;
    case Number2:
        if (r.has(15))
            failed = storeNumber(cells, r.f64(7), biff2Xf());
        break;
    case Number:
        if (r.has(14))
            failed = storeNumber(cells, r.f64(6), r.u16(4));
        break;
    case Rk:
        if (r.has(10)) {
            double value = 0;
            decodeRkValue(r.u32(6), value);
            failed = storeNumber(cells, value, r.u16(4));
        }
        break;
    case Label2:
        // Both label forms have their characters from byte 8: BIFF2 has a one-byte length at 7,
        // the later ones a two-byte length at 6.
        if (r.has(8)) {
            biff2Xf();
            failed = cells.storeText(r.u16(0), r.u16(2), text(7, false));
        }
        break;
    case Label:
        if (r.has(8))
            failed = cells.storeText(r.u16(0), r.u16(2), text(6, true));
        break;
    case BoolErr2:
    case BoolErr: {
        const int value = r.type == BoolErr2 ? 7 : 6;
        if (!r.has(value + 2))
            break;
        const int xf = r.type == BoolErr2 ? biff2Xf() : r.u16(4);
        // The byte after the value tells an error code from a boolean. Errors leave the cell
        // empty, while booleans are stored as 1 or 0.
        if (r.u8(value + 1))
            cells.clear(r.u16(0), r.u16(2));
        else
            failed = storeNumber(cells, r.u8(value) ? 1 : 0, xf);
        break;
    }
    case Formula2:
    case Formula3:
    case Formula4: {
        const int result = r.type == Formula2 ? 7 : 6;
        if (!r.has(result + 8))
            break;
        const int xf = r.type == Formula2 ? biff2Xf() : r.u16(4);
        // Anything but 0xFFFF here belongs to an ordinary double. Otherwise the first byte gives
        // the type: 0 text, 1 boolean with its value two bytes on, 2 error, 3 empty. For text the
        // cell is cleared now, and the String record that follows brings the characters.
        if (r.u16(result + 6) != 0xFFFF)
            failed = storeNumber(cells, r.f64(result), xf);
        else if (r.u8(result) == 1)
            failed = storeNumber(cells, r.u8(result + 2), xf);
        else if (r.u8(result) == 0 || r.u8(result) == 2)
            cells.clear(r.u16(0), r.u16(2));
        else if (r.u8(result) == 3) {
            // No result stored: the cell stays empty, and the import says so.
            cells.clear(r.u16(0), r.u16(2));
            ++m_formulasWithoutValue;
        }
        break;
    }
    case String2:
        failed = cells.storeAtLastCell(text(0, false));
        break;
    case String:
        failed = cells.storeAtLastCell(text(0, true));
        break;
    case Bof2:
    case Bof3:
    case Bof4:
    case Bof:
        // Another kind of sheet (a workbook, a chart) is not read.
        return r.has(4) && r.u16(2) != WorksheetSubstream;
    case Eof:
        return true;
    case Format2:
        // The id is the slot number itself, because XF records refer to these formats by their
        // position in the file. Formats past the limit are dropped, which leaves the earlier
        // positions unchanged.
        if (m_formats.count() < MaxFormats)
            m_formats.append(qint16(m_formats.count()), excelFormatEntry(text(0, false)));
        break;
    case Format4:
        // In BIFF4 two bytes stand before the length, so the text starts at offset 2 instead of 0.
        if (m_formats.count() < MaxFormats)
            m_formats.append(qint16(m_formats.count()), excelFormatEntry(text(2, false)));
        break;
    case DateMode:
        if (r.has(2))
            m_dateMode = r.u16(0);
        break;
    case Xf2:
        // BIFF2 keeps the format index in the low six bits of the third byte; BIFF3 and BIFF4 give
        // it the whole second byte.
        if (r.has(3) && m_xf.size() < MaxXfEntries)
            m_xf.append(qint16(r.u8(2) & 0x3F));
        break;
    case Xf3:
    case Xf4:
        if (r.has(2) && m_xf.size() < MaxXfEntries)
            m_xf.append(qint16(r.u8(1)));
        break;
    case Ixfe:
        if (r.has(2))
            m_ixfe = r.u16(0);
        break;
    default:
        break;
    }
    return failed;
}

bool importLegacyExcelFile(const QString &path, DataWindow *window, bool merge)
{
    QFile file(path);
    // Leaves before updates are turned off, so there is nothing to restore on this path.
    if (!window || !file.open(QIODevice::ReadOnly))
        return true;
    Worksheet &sheet = *window->worksheet();
    const DataTableCell base = merge ? sheet.currentCell() : DataTableCell();
    if (merge)
        window->setUpdatesEnabled(false);
    bool failed = true;
    {
        // Declared before the target so that it outlives it: the target's destructor still removes
        // spare rows, and that has to happen with recording off.
        QScopedValueRollback<bool> recording(sheet.undoRecordingOff, true);
        ExcelImportWindow target(window);
        LegacyBiffReader reader;
        int titleRow = 0;
        // The scan has moved the device, so the second pass must start again from the first byte.
        // A failed scan or seek skips the reading.
        failed = reader.scanTitleRow(&file, titleRow) || !file.seek(0)
                 || reader.readSheet(&file, target, base.row, base.column, titleRow);
        if (!failed)
            reportFormulasWithoutValues(reader.formulasWithoutValue());
    }
    // The cells were stored straight into the columns.
    sheet.announceHeaderChange(0, sheet.columnCount() - 1);
    sheet.announceDataChange(0, 0, sheet.rowCount() - 1, sheet.columnCount() - 1);
    if (merge)
        window->setUpdatesEnabled(true);
    window->setModifiedFlag(true);
    return failed;
}

bool openLegacyExcelFile(const QString &path, bool merge)
{
    AppShell *shell = appShell();
    if (merge) {
        auto *front = shell ? qobject_cast<DataWindow *>(shell->frontWindow(WindowKind::Data, WindowFilter::VisibleOnly))
                            : nullptr;
        // With no visible data window in front, a merge goes on below as a plain open into a new
        // window.
        if (front)
            return importLegacyExcelFile(path, front, true);
    }
    auto *window = shell ? qobject_cast<DataWindow *>(shell->newDataWindow(ExcelImportWindow::InitialColumns,
                                                                           ExcelImportWindow::InitialRows,
                                                                           NewWindowFlag::ReportLimit))
                         : nullptr;
    if (!window)
        return true;
    // The new window is not shown until the import has succeeded, so a failed file leaves no
    // half-filled window behind.
    if (importLegacyExcelFile(path, window, false)) {
        window->closeWindow(WinSaveOption::CloseWithoutSaving);
        return true;
    }
    window->setFileName(QFileInfo(path).absoluteFilePath());
    window->canSaveInPlace = false;
    window->showTheWindow();
    return false;
}
