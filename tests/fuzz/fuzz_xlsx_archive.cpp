// libFuzzer target: any bytes as an xlsx archive in memory, read whole by
// the workbook reader into a target that only checks what it is handed.
// The number-format parse and the date conversion, which have tests of
// their own, stand in as the simplest forms. The tests run it briefly;
// for a longer run:
//   build/asan/tests/fuzz/fuzz_xlsx_archive -max_len=70000 <corpus folder> build/asan/fixtures/exchange

#include "data/AbstractDataColumn.h"
#include "exchange/ExcelNumberFormat.h"
#include "exchange/XlsxWorkbookReader.h"
#include "exchange/XlsxZip.h"

#include <QByteArray>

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

class CheckingTarget : public XlsxSheetTarget
{
public:
    bool beginSheet(const QString &) override
    {
        if (open)
            __builtin_trap();
        open = true;
        return true;
    }
    void growTo(int rows, int columns) override
    {
        if (!open || rows > AbstractDataColumn::maxRows + 1 || columns > AbstractDataColumn::maxColumns + 1)
            __builtin_trap();
    }
    void storeCell(const XlsxStoredCell &cell) override
    {
        if (!open || cell.column < 0 || cell.column >= AbstractDataColumn::maxColumns || !cell.entry
            || (!cell.title && (cell.row < 0 || cell.row >= AbstractDataColumn::maxRows)) || cell.text.size() > 2000)
            __builtin_trap();
    }
    void completeSheet() override { open = false; }
    void abandonSheet() override { open = false; }

    bool open = false;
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
