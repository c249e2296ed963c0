// libFuzzer target: any bytes as an xlsx archive in memory, read whole by
// the workbook reader into a target that checks what it is handed and
// keeps the count of what the import window would allocate for it (rows
// made a block at a time and half again ahead, every column as long as
// the rows): a window beyond MaxWindowBytes fails, as no small archive
// should make one.
// The number-format parse and the date conversion, which have tests of
// their own, stand in as the simplest forms. The tests run it briefly;
// for a longer run:
//   build/asan/tests/fuzz/fuzz_xlsx_archive -max_len=70000 <corpus folder> build/asan/fixtures/exchange

#include "data/AbstractDataColumn.h"
#include "exchange/ExcelNumberFormat.h"
#include "exchange/XlsxWorkbookReader.h"
#include "exchange/XlsxZip.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

ExcelFormatEntry excelFormatEntry(const QString &text)
{
    ExcelFormatEntry entry;
    entry.kind = text.contains(QLatin1Char('y')) ? AbstractDataColumn::TimeType : AbstractDataColumn::DoubleType;
    return entry;
}

void excelSerialToSeconds(double &value, bool keepOrigin)
{
    value = (value - (keepOrigin ? 0 : 1462)) * 86400;
}

QString formatImportedNumber(double value, const ExcelFormatEntry *)
{
    return QString::number(value);
}

namespace {

// What the data window of an imported sheet starts with, the rows it
// makes at a time, and what one of its cells costs (a double and its
// validity).
constexpr qint64 InitialRows = 100;
constexpr qint64 InitialColumns = 2;
constexpr qint64 RowBlock = 100;
constexpr qint64 CellBytes = 9;
constexpr qint64 MaxWindowBytes = qint64(512) << 20;

class CheckingTarget : public XlsxSheetTarget
{
public:
    bool beginSheet(const QString &) override
    {
        if (open)
            __builtin_trap();
        open = true;
        rows = InitialRows;
        columns = InitialColumns;
        expected = 0;
        return true;
    }
    void expectRows(int n) override
    {
        if (!open || n < 0 || n > AbstractDataColumn::maxRows)
            __builtin_trap();
        expected = n;
    }
    void storeCell(const XlsxStoredCell &cell) override
    {
        if (!open || cell.column < 0 || cell.column >= AbstractDataColumn::maxColumns || !cell.entry
            || (!cell.title && (cell.row < 0 || cell.row >= AbstractDataColumn::maxRows)) || cell.text.size() > 2000)
            __builtin_trap();
        // As the import window grows for a cell past its end.
        if (cell.row >= rows) {
            const qint64 wanted = qMin<qint64>(rows + (cell.row - rows) / RowBlock * RowBlock + RowBlock,
                                               AbstractDataColumn::maxRows);
            rows = qMin<qint64>(std::max({wanted, rows + rows / 2, expected}), AbstractDataColumn::maxRows);
        }
        columns = qMax<qint64>(columns, cell.column + 1);
        if (rows * columns * CellBytes > MaxWindowBytes)
            __builtin_trap();
    }
    void completeSheet() override { open = false; }
    void abandonSheet() override { open = false; }

    bool open = false;
    qint64 rows = 0;
    qint64 columns = 0;
    qint64 expected = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    unzFile zip = nullptr;
    if (zipOpenMemory(&bytes, zip))
        return 0;
    CheckingTarget target;
    XlsxWorkbookReader reader;
    reader.read(zip, target);
    zipCloseArchive(zip);
    return 0;
}
