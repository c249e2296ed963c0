#include "files/TextFileImport.h"

#include "core/AppServices.h"
#include "core/TextImportFormat.h"
#include "core/TextSyntaxChars.h"
#include "data/ColumnLetterName.h"
#include "data/DataGridAccess.h"
#include "data/MemoryErrorWatch.h"
#include "data/Worksheet.h"
#include "data/WorksheetGrowth.h"
#include "datawindow/DataWindow.h"
#include "datawindow/StagedColumns.h"
#include "files/ImportByteReader.h"

#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

// ErrorStrings numbers.
constexpr int TooManyRowsMessage = 1;
// The posted note takes skipped lines while it is shorter than this.
constexpr int MaxNoteLength = 900000000;

bool g_shortcuts = true;

// No cell of the first rows rows of the column holds anything: no status
// bit, no value, no text (the rows after them are new and empty).
bool holdsNoCells(const AbstractDataColumn &column, int rows)
{
    const bool text = column.type() == AbstractDataColumn::TextType;
    for (int r = 0; r < std::min(rows, column.rowCount()); ++r) {
        if (column.statusWord(r) != 0)
            return false;
        if (text ? !column.text(r).isNull() : (column.value(r) != 0 || std::signbit(column.value(r))))
            return false;
    }
    return true;
}

} // namespace

TextFileImport::TextFileImport(QTextStream &in, const TextImportFormat &format) : m_in(in), m_format(format) {}

TextFileImport::~TextFileImport() = default;

bool TextFileImport::tooLong() const
{
    return m_bytes ? m_bytes->tooLong() : m_reader.tooLong();
}

void TextFileImport::setShortcuts(bool on)
{
    g_shortcuts = on;
}

bool TextFileImport::readBytes()
{
    if (!g_shortcuts)
        return false;
    QIODevice *device = m_in.device();
    if (!device || device->isSequential() || !ImportByteReader::readsBytesOf(m_in.codec()))
        return false;
    m_bytes = std::make_unique<ImportByteReader>(*device, m_in.codec());
    return true;
}

bool TextFileImport::nextLine()
{
    if (!m_bytes)
        return m_reader.readImportLine(m_in, m_line);
    if (!m_bytes->readLine())
        return false;
    m_line = m_bytes->text();
    return true;
}

void TextFileImport::restart()
{
    if (m_bytes) {
        m_bytes->reset();
        return;
    }
    m_in.seek(0);
    m_reader.reset();
}

bool TextFileImport::skipLines(QString *note)
{
    const QChar lf = textSyntaxChars()->lineFeed;
    for (int i = 0; i < m_format.linesSkipped; ++i) {
        if (!nextLine())
            return false;
        if (note && qint64(note->size()) + m_line.size() + 1 < MaxNoteLength)
            note->append(m_line).append(lf);
    }
    return true;
}

bool TextFileImport::measure(const Worksheet &sheet, const DataTableCell &start, bool merge)
{
    m_start = start;
    sheet.clampCell(m_start);
    m_merge = merge;
    m_fieldCount = 0;
    m_dataRows = 0;
    if (prepare())
        return true;
    restart();
    if (skipLines(nullptr))
        countRecords();
    if (m_bytes && (m_bytes->failed() || m_bytes->mostlyDecoded())) {
        // Decoding moved a line end, or most lines needed decoding: the
        // file is read as text after all.
        m_bytes.reset();
        m_fieldCount = 0;
        m_dataRows = 0;
        restart();
        if (skipLines(nullptr))
            countRecords();
    }
    // The fields past the last column a window can have are dropped before
    // anything is made for them.
    m_fieldCount = std::min(m_fieldCount, Worksheet::MaxColumns - m_start.column);
    m_lastColumn = m_start.column + m_fieldCount - 1;
    const int lastExisting = std::min(m_lastColumn, sheet.columnCount() - 1);
    m_lastFilled = lastExisting >= m_start.column
                       ? sheet.lastFilledRow(m_start.row, -1, m_start.column, lastExisting, false)
                       : -1;
    if (m_merge && m_lastFilled >= m_start.row)
        m_totalRows = qint64(m_dataRows) + m_lastFilled + 1;
    else
        m_totalRows = qint64(m_start.row) + m_dataRows;
    m_measured = true;
    if (m_totalRows > Worksheet::MaxRows) {
        showMessage(TooManyRowsMessage);
        return true;
    }
    // The window's cells and the staged columns they are read into, asked
    // of the memory before anything grows.
    const qint64 staged = qint64(std::max(0, m_fieldCount)) * m_dataRows * WorksheetGrowth::BytesPerCell;
    if (!WorksheetGrowth::fits(sheet, m_totalRows, qint64(m_lastColumn) + 1, staged))
        return true;
    return false;
}

bool TextFileImport::run(DataWindow &window, bool &ok)
{
    Worksheet &sheet = *window.worksheet();
    if (!m_measured && measure(sheet, sheet.currentCell(), m_merge)) {
        ok = false;
        return true;
    }
    DataTableCellRange selection = sheet.selectionRange();
    sheet.clampRange(selection);
    window.pushClearCurrentCell(sheet.currentCell(), false, false);
    window.pushClearSelection(selection);
    window.pushDataRestored(0, 0, sheet.rowCount() - 1, sheet.columnCount() - 1);
    window.pushHeaderRestored(0, sheet.columnCount() - 1);
    if (DataGridAccess *grid = sheet.grid()) {
        grid->clearCurrentIndex();
        grid->clearSelection();
    }

    // Skipped lines go to the posted note, after an LF when it has text.
    QString *note = window.postedNoteText();
    const bool toNote = m_format.linesSkipped > 0 && (note->isEmpty() || m_merge) && note->size() < MaxNoteLength;
    if (toNote && !note->isEmpty())
        note->append(textSyntaxChars()->lineFeed);

    const int rowsBefore = sheet.rowCount();
    const int columnsBefore = sheet.columnCount();
    if (sheet.rowCount() < m_totalRows) {
        if (window.appendRows(int(m_totalRows - sheet.rowCount())) != 0 || sheet.rowCount() < m_totalRows) {
            ok = false;
            return true;
        }
    }
    // A column that cannot be made or grown shows its message; the read
    // is then not complete, and no part of it is kept as if it were.
    const MemoryErrorWatch memory(&sheet);
    int lastColumn = m_lastColumn;
    if (lastColumn >= sheet.columnCount()) {
        window.appendColumns(lastColumn - sheet.columnCount() + 1);
        if (memory.failed())
            return true;
        lastColumn = std::min(lastColumn, sheet.columnCount() - 1);
    }
    const bool shift = m_merge && m_lastFilled >= m_start.row && m_dataRows > 0;
    if (shift)
        window.pushShiftRowsDown(m_start.row, m_lastFilled, m_dataRows, m_start.column, lastColumn, true);

    const int used = std::max(0, lastColumn - m_start.column + 1);
    // Without undo, the window's empty columns lend the staging their
    // cells, which then fill where they lie instead of being copied in:
    // the values are never held twice.
    QVector<DataColumnPtr> lenders;
    if (g_shortcuts && sheet.undoRecordingOff && m_start.row == 0 && !shift) {
        lenders.resize(used);
        for (int k = 0; k < used; ++k) {
            const int j = m_start.column + k;
            const DataColumnPtr column = sheet.column(j);
            if (column && (j >= columnsBefore || holdsNoCells(*column, rowsBefore)))
                lenders[k] = column;
        }
    }
    StagedColumns staging;
    staging.setCutTexts(true);
    if (staging.create(used, m_dataRows, lenders) || typeColumns(staging, sheet))
        return true;
    for (int k = 0; k < used; ++k)
        staging.setName(k, columnLetterName(m_start.column + k));

    restart();
    bool failed = false;
    if (skipLines(toNote ? note : nullptr))
        failed = readRecords(staging, used, sheet);

    if (staging.place(window, m_start.row, m_start.column, m_format.readTitles))
        failed = true;
    if (m_totalRows > 0 && lastColumn >= m_start.column)
        window.pushDataModified(0, m_start.column, int(m_totalRows) - 1, lastColumn);
    if (m_format.readTitles && lastColumn >= m_start.column)
        window.pushHeaderModified(m_start.column, lastColumn);
    window.pushSetCurrentCell(m_start, true, true);
    return failed || memory.failed();
}
