// Opening a 65,000-row by 16-column numeric workbook written by xlwt
// (about a million cells, NUMBER and RK records) into a new data window
// through the open command, beside a plain loop in the same run that reads
// the same "Workbook" stream through the compound reader and decodes its
// NUMBER and RK records into vectors. Open_Xls reports ratio_to_plain (its
// time over the plain loop's, measured first) and the peak resident bytes
// the open added. The workbook is written once into the temporary folder
// by /usr/bin/python3 with python3-xlwt.

#include "data/Worksheet.h"
#include "exchange/BiffValues.h"
#include "exchange/CompoundFile.h"
#include "exchange/CompoundStream.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtEndian>

#include "BenchMain.h"
#include "BenchOpen.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int kRows = 65000;
constexpr int kColumns = 16;
double g_plainSeconds = 0;

QString workbookPath()
{
    return QDir::temp().filePath(QStringLiteral("bench_xls_import.xls"));
}

// Integers (RK) and values with up to three decimals (NUMBER or RK).
bool writeWorkbook()
{
    if (QFile::exists(workbookPath()))
        return true;
    const QString script = QStringLiteral(
        "import sys, xlwt\n"
        "wb = xlwt.Workbook()\n"
        "ws = wb.add_sheet('Numbers')\n"
        "for r in range(65000):\n"
        "    row = ws.row(r)\n"
        "    for c in range(16):\n"
        "        row.set_cell_number(c, r * 0.125 + c * 7.5 - 1000 if c % 2 else r * 16 + c)\n"
        "    if r % 1000 == 0:\n"
        "        ws.flush_row_data()\n"
        "wb.save(sys.argv[1])\n");
    return QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, workbookPath()})
           == 0;
}

void Plain_StreamRecords(benchmark::State &state)
{
    if (!writeWorkbook()) {
        state.SkipWithError("no workbook (python3-xlwt)");
        return;
    }
    double time = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QFile device(workbookPath());
        CompoundFile file(&device);
        std::unique_ptr<CompoundStream> stream;
        if (!file.open(QIODevice::ReadOnly) || !file.openStream("Workbook", stream)) {
            state.SkipWithError("cannot open");
            return;
        }
        std::vector<std::vector<double>> columns(kColumns);
        uchar record[10004];
        qint64 got = 0;
        while (stream->read(reinterpret_cast<char *>(record), 4, got) && got == 4) {
            const int type = qFromLittleEndian<quint16>(record);
            const int length = qFromLittleEndian<quint16>(record + 2);
            if (!stream->read(reinterpret_cast<char *>(record + 4), length, got) || got != length)
                break;
            const int column = qFromLittleEndian<quint16>(record + 6);
            if (column >= kColumns)
                continue;
            if (type == 0x0203) {
                double v;
                std::memcpy(&v, record + 10, 8);
                columns[size_t(column)].push_back(v);
            } else if (type == 0x027E) {
                double v = 0;
                decodeRkValue(qFromLittleEndian<quint32>(record + 10), v);
                columns[size_t(column)].push_back(v);
            } else if (type == 0x00BD) {
                // A run of RK cells: xf and value words from the first
                // column on, the last column in the final two bytes.
                const int cells = (length - 6) / 6;
                for (int i = 0; i < cells && column + i < kColumns; ++i) {
                    double v = 0;
                    decodeRkValue(qFromLittleEndian<quint32>(record + 10 + 6 * i), v);
                    columns[size_t(column + i)].push_back(v);
                }
            }
        }
        if (columns[kColumns - 1].size() != size_t(kRows))
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(columns);
        time += bench::secondsSince(start);
    }
    g_plainSeconds = time / state.iterations();
    state.counters["s_per_read"] = g_plainSeconds;
}

void Open_Xls(benchmark::State &state)
{
    if (!writeWorkbook()) {
        state.SkipWithError("no workbook (python3-xlwt)");
        return;
    }
    bench::measureOpen(state, workbookPath(), g_plainSeconds, double(kColumns) * kRows * sizeof(double),
                       [](const Worksheet &sheet) {
                           return sheet.rowCount() >= kRows && sheet.columnCount() >= kColumns
                                  && sheet.column(kColumns - 1)->value(kRows - 1) == (kRows - 1) * 0.125 + 112.5 - 1000;
                       });
}

} // namespace

BENCHMARK(Plain_StreamRecords)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Open_Xls)->Unit(benchmark::kMillisecond)->Iterations(3);

ZP_BENCH_MAIN_WITH_APPLICATION()
