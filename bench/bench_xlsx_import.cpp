// Opening a 100,000-row by 10-column numeric workbook written by openpyxl
// into a new data window through the open command, beside a plain loop
// in the same run that unzips the same sheet part and runs Expat over it
// with empty callbacks. Open_Xlsx reports ratio_to_plain (its time over
// the plain loop's, measured first) and the peak resident bytes the open
// added. The workbook is written once into the temporary folder by
// /usr/bin/python3 with openpyxl (tools/deps bench).

#include "data/Worksheet.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include "BenchMain.h"
#include "BenchOpen.h"

#include <benchmark/benchmark.h>

#include <expat.h>
#include <minizip/unzip.h>

#include <chrono>

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;
double g_plainSeconds = 0;

QString workbookPath()
{
    return QDir::temp().filePath(QStringLiteral("bench_xlsx_import.xlsx"));
}

// Titles c0..c9, then values with up to three decimals.
bool writeWorkbook()
{
    if (QFile::exists(workbookPath()))
        return true;
    const QString script = QStringLiteral(
        "import sys, openpyxl\n"
        "wb = openpyxl.Workbook(write_only=True)\n"
        "ws = wb.create_sheet('Numbers')\n"
        "ws.append(['c%d' % c for c in range(10)])\n"
        "for r in range(100000):\n"
        "    ws.append([r * 0.125 + c * 7.5 - 1000 for c in range(10)])\n"
        "wb.save(sys.argv[1])\n");
    return QProcess::execute(QStringLiteral("/usr/bin/python3"),
                             {QStringLiteral("-c"), script, workbookPath()}) == 0;
}

void XMLCALL noStart(void *, const char *, const char **) {}
void XMLCALL noEnd(void *, const char *) {}
void XMLCALL noText(void *, const char *, int) {}

void Plain_UnzipExpat(benchmark::State &state)
{
    if (!writeWorkbook()) {
        state.SkipWithError("no workbook (python3-openpyxl)");
        return;
    }
    const QByteArray path = workbookPath().toUtf8();
    double time = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        unzFile zip = unzOpen64(path.constData());
        if (!zip || unzLocateFile(zip, "xl/worksheets/sheet1.xml", 2) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) {
            state.SkipWithError("the sheet part did not open");
            break;
        }
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetElementHandler(parser, noStart, noEnd);
        XML_SetCharacterDataHandler(parser, noText);
        int got = 0;
        do {
            void *buffer = XML_GetBuffer(parser, 8192);
            got = unzReadCurrentFile(zip, buffer, 8192);
            if (got < 0 || XML_ParseBuffer(parser, got, got == 0) != XML_STATUS_OK)
                break;
        } while (got > 0);
        XML_ParserFree(parser);
        unzCloseCurrentFile(zip);
        unzClose(zip);
        time += bench::secondsSince(start);
    }
    g_plainSeconds = time / state.iterations();
    state.counters["s_per_read"] = g_plainSeconds;
}

// Opens the workbook through the open command as the user does.
void Open_Xlsx(benchmark::State &state)
{
    if (!writeWorkbook()) {
        state.SkipWithError("no workbook (python3-openpyxl)");
        return;
    }
    bench::measureOpen(state, workbookPath(), g_plainSeconds, double(kColumns) * kRows * sizeof(double),
                       [](const Worksheet &sheet) {
                           return sheet.rowCount() >= kRows && sheet.columnCount() >= kColumns
                                  && sheet.columnName(9) == QLatin1String("c9");
                       });
}

} // namespace

BENCHMARK(Plain_UnzipExpat)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Open_Xlsx)->Unit(benchmark::kMillisecond)->Iterations(3);

ZP_BENCH_MAIN_WITH_APPLICATION()
