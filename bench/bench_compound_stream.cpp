// Reading the workbook stream of a compound file as the binary workbook
// reader will: a record header of 4 bytes, then the record, a million
// NUMBER records (18 MB, so the allocation list needs extension sectors).
// The baseline reads the whole file into memory with QFile and copies the
// same records out of it, the fastest plain way to the same bytes.

#include "exchange/CompoundFile.h"
#include "exchange/CompoundStream.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kRecords = 1000000;
constexpr int kRecordLength = 18;   // header 4, row, column, format 6, value 8
constexpr int kSector = 512;

void put32(std::vector<char> &b, int at, qint32 v)
{
    qToLittleEndian<qint32>(v, b.data() + at);
}

void put16(std::vector<char> &b, int at, quint16 v)
{
    qToLittleEndian<quint16>(v, b.data() + at);
}

QByteArray workbookStream()
{
    QByteArray s(kRecords * kRecordLength, '\0');
    for (int i = 0; i < kRecords; ++i) {
        char *p = s.data() + i * kRecordLength;
        qToLittleEndian<quint16>(0x0203, p);
        qToLittleEndian<quint16>(14, p + 2);
        qToLittleEndian<quint16>(quint16(i % 65536), p + 4);
        qToLittleEndian<quint16>(quint16(i / 65536), p + 6);
        const double v = i * 0.5;
        std::memcpy(p + 10, &v, 8);
    }
    return s;
}

// Stream sectors first, then the directory, the allocation table and its
// extension sectors.
QByteArray compoundFile(const QByteArray &stream)
{
    const int streamSectors = (stream.size() + kSector - 1) / kSector;
    int fat = 1;
    int ext = 0;
    for (;;) {
        ext = fat > 109 ? (fat - 109 + 126) / 127 : 0;
        if (qint64(fat) * 128 >= streamSectors + 1 + fat + ext)
            break;
        ++fat;
    }
    const int dir = streamSectors;
    const int total = streamSectors + 1 + fat + ext;
    std::vector<char> file(size_t(kSector) * size_t(total + 1));
    std::vector<qint32> table(size_t(fat) * 128, -1);
    for (int i = 0; i < streamSectors; ++i)
        table[size_t(i)] = i + 1 < streamSectors ? i + 1 : -2;
    table[size_t(dir)] = -2;
    for (int k = 0; k < fat; ++k)
        table[size_t(dir + 1 + k)] = -3;
    for (int k = 0; k < ext; ++k)
        table[size_t(dir + 1 + fat + k)] = -4;
    std::memcpy(file.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    put16(file, 0x1E, 9);
    put16(file, 0x20, 6);
    put32(file, 0x2C, fat);
    put32(file, 0x30, dir);
    put32(file, 0x38, 4096);
    put32(file, 0x3C, -2);
    put32(file, 0x44, ext ? dir + 1 + fat : -2);
    put32(file, 0x48, ext);
    for (int k = 0; k < 109; ++k)
        put32(file, 0x4C + 4 * k, k < fat ? dir + 1 + k : -1);
    for (int e = 0; e < ext; ++e) {
        const int at = (dir + 1 + fat + e + 1) * kSector;
        for (int k = 0; k < 127; ++k) {
            const int n = 109 + e * 127 + k;
            put32(file, at + 4 * k, n < fat ? dir + 1 + n : -1);
        }
        put32(file, at + 508, e + 1 < ext ? dir + 1 + fat + e + 1 : -2);
    }
    std::memcpy(file.data() + kSector, stream.constData(), size_t(stream.size()));
    const int entries = (dir + 1) * kSector;
    const QString names[] = {QStringLiteral("Root Entry"), QStringLiteral("Workbook")};
    for (int e = 0; e < 2; ++e) {
        const int at = entries + 128 * e;
        for (int i = 0; i < names[e].size(); ++i)
            put16(file, at + 2 * i, names[e].at(i).unicode());
        put16(file, at + 0x40, quint16(2 * names[e].size() + 2));
        file[at + 0x42] = char(e == 0 ? 5 : 2);
        put32(file, at + 0x74, e == 0 ? -2 : 0);
        put32(file, at + 0x78, e == 0 ? 0 : stream.size());
    }
    for (int k = 0; k < fat; ++k)
        std::memcpy(file.data() + (dir + 1 + k + 1) * kSector, table.data() + size_t(k) * 128, kSector);
    return QByteArray(file.data(), int(file.size()));
}

QString filePath()
{
    static const QString path = [] {
        const QString p = QDir::temp().filePath(QStringLiteral("zp_bench_compound_stream.xls"));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(compoundFile(workbookStream()));
        return p;
    }();
    return path;
}

void BM_CompoundStreamRecords(benchmark::State &state)
{
    const QString path = filePath();
    for (auto _ : state) {
        QFile device(path);
        CompoundFile file(&device);
        std::unique_ptr<CompoundStream> stream;
        if (!file.open(QIODevice::ReadOnly) || !file.openStream("Workbook", stream)) {
            state.SkipWithError("cannot open");
            return;
        }
        char record[64];
        qint64 got = 0;
        double sum = 0;
        int records = 0;
        while (stream->read(record, 4, got) && got == 4) {
            const int length = qFromLittleEndian<quint16>(record + 2);
            if (!stream->read(record + 4, length, got) || got != length)
                break;
            double v;
            std::memcpy(&v, record + 10, 8);
            sum += v;
            ++records;
        }
        if (records != kRecords)
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * qint64(kRecords) * kRecordLength);
}
BENCHMARK(BM_CompoundStreamRecords)->Unit(benchmark::kMillisecond);

void BM_BaselineWholeFileRecords(benchmark::State &state)
{
    const QString path = filePath();
    for (auto _ : state) {
        QFile device(path);
        if (!device.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open");
            return;
        }
        const QByteArray bytes = device.readAll();
        const char *p = bytes.constData() + kSector;
        char record[64];
        double sum = 0;
        for (int i = 0; i < kRecords; ++i) {
            std::memcpy(record, p, 4);
            const int length = qFromLittleEndian<quint16>(record + 2);
            std::memcpy(record + 4, p + 4, size_t(length));
            p += 4 + length;
            double v;
            std::memcpy(&v, record + 10, 8);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * qint64(kRecords) * kRecordLength);
}
BENCHMARK(BM_BaselineWholeFileRecords)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
