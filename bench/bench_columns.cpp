// Column operations at the row limit, each beside the same work done on a
// plain std::vector<double> of values and std::vector<uint16_t> of status
// words: resize, copy of a range, overlapping move, minimum/maximum, and
// writing and reading the column record. The memory benchmarks report the
// heap a column of a million doubles takes against its raw values and
// status words.

#include "core/RecordTags.h"
#include "data/AbstractDataColumn.h"
#include "data/DoubleDataColumn.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kRows = 1000000;

// The plain model the column is measured against.
struct Plain
{
    std::vector<double> values;
    std::vector<uint16_t> status;
};

Plain makePlain()
{
    Plain p;
    p.values.resize(kRows);
    p.status.resize(kRows);
    for (int r = 0; r < kRows; ++r) {
        p.values[size_t(r)] = (r % 1000) * 0.37 - 150;
        p.status[size_t(r)] = uint16_t(r % 7 == 0 ? 3 : 1);   // every 7th row masked
    }
    return p;
}

QSharedPointer<DoubleDataColumn> makeColumn()
{
    const Plain p = makePlain();
    auto c = QSharedPointer<DoubleDataColumn>::create(ColumnInfo(), kRows);
    std::memcpy(c->values(), p.values.data(), sizeof(double) * kRows);
    for (int r = 0; r < kRows; ++r)
        c->setStatusWord(r, p.status[size_t(r)]);
    return c;
}

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The best plain serialisation: the frame, then both arrays swapped to big
// endian in pieces and written raw.
template <typename T, typename Bits>
void writeSwapped(QDataStream &out, const T *data, size_t n)
{
    static_assert(sizeof(T) == sizeof(Bits), "bit pattern width");
    Bits buffer[8192];
    for (size_t done = 0; done < n;) {
        const size_t k = std::min<size_t>(8192, n - done);
        for (size_t i = 0; i < k; ++i) {
            Bits b;
            std::memcpy(&b, data + done + i, sizeof b);
            buffer[i] = qToBigEndian(b);
        }
        out.writeRawData(reinterpret_cast<const char *>(buffer), int(k * sizeof(T)));
        done += k;
    }
}

template <typename T, typename Bits>
void readSwapped(QDataStream &in, T *data, size_t n)
{
    in.readRawData(reinterpret_cast<char *>(data), int(n * sizeof(T)));
    for (size_t i = 0; i < n; ++i) {
        Bits b;
        std::memcpy(&b, data + i, sizeof b);
        b = qFromBigEndian(b);
        std::memcpy(data + i, &b, sizeof b);
    }
}

void writePlain(QDataStream &out, const Plain &p)
{
    out << RecordTags::DoubleDataColumn.tag << RecordTags::DoubleDataColumn.version << qint32(p.values.size());
    writeSwapped<double, quint64>(out, p.values.data(), p.values.size());
    writeSwapped<uint16_t, quint16>(out, p.status.data(), p.status.size());
}

// Reads into fresh vectors and takes them over only when whole, as the
// column does.
void readPlain(QDataStream &in, Plain &p)
{
    qint32 tag = 0, count = 0;
    qint16 version = 0;
    in >> tag >> version >> count;
    if (tag != RecordTags::DoubleDataColumn.tag || version != 1 || count != qint32(p.values.size()))
        return;
    std::vector<double> values(static_cast<size_t>(count));
    std::vector<uint16_t> status(static_cast<size_t>(count));
    readSwapped<double, quint64>(in, values.data(), values.size());
    readSwapped<uint16_t, quint16>(in, status.data(), status.size());
    if (in.status() != QDataStream::Ok)
        return;
    p.values = std::move(values);
    p.status = std::move(status);
}

QByteArray recordBytes()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    makeColumn()->writeAll(out, 0);
    return bytes;
}

// --- memory -----------------------------------------------------------

void reportMemory(benchmark::State &state, size_t bytes)
{
    const double raw = double(kRows) * (sizeof(double) + sizeof(uint16_t));
    state.counters["heap_bytes"] = double(bytes);
    state.counters["over_raw_pct"] = (double(bytes) / raw - 1) * 100;
}

void Memory_Column(benchmark::State &state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        DataColumnPtr c = createUntitledColumn(AbstractDataColumn::DoubleType, kRows);
        bytes = heapInUse() - before;
        benchmark::DoNotOptimize(c);
    }
    reportMemory(state, bytes);
}

void Memory_ColumnGrownBy100(benchmark::State &state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        DataColumnPtr c = createUntitledColumn(AbstractDataColumn::DoubleType, 0);
        for (int rows = 100; rows <= kRows; rows += 100)
            c->resize(rows);
        bytes = heapInUse() - before;
        benchmark::DoNotOptimize(c);
    }
    reportMemory(state, bytes);
}

void Memory_Plain(benchmark::State &state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        Plain p;
        p.values.resize(kRows);
        p.status.resize(kRows);
        bytes = heapInUse() - before;
        benchmark::DoNotOptimize(p);
    }
    reportMemory(state, bytes);
}

// --- resize -----------------------------------------------------------

void Resize_Column(benchmark::State &state)
{
    for (auto _ : state) {
        DoubleDataColumn c;
        c.resize(kRows);
        benchmark::DoNotOptimize(c.constData());
    }
}

void Resize_Plain(benchmark::State &state)
{
    for (auto _ : state) {
        Plain p;
        p.values.resize(kRows);
        p.status.resize(kRows);
        benchmark::DoNotOptimize(p.values.data());
    }
}

void ResizeInSteps_Column(benchmark::State &state)
{
    for (auto _ : state) {
        DoubleDataColumn c;
        for (int rows = 100; rows <= kRows; rows += 100)
            c.resize(rows);
        benchmark::DoNotOptimize(c.constData());
    }
}

void ResizeInSteps_Plain(benchmark::State &state)
{
    for (auto _ : state) {
        Plain p;
        for (size_t rows = 100; rows <= size_t(kRows); rows += 100) {
            p.values.resize(rows);
            p.status.resize(rows);
        }
        benchmark::DoNotOptimize(p.values.data());
    }
}

// --- copy of a range ----------------------------------------------------

void CopyRange_Column(benchmark::State &state)
{
    const auto c = makeColumn();
    for (auto _ : state) {
        DataColumnPtr part = c->copyRange(1, kRows - 2);
        benchmark::DoNotOptimize(part->constData());
    }
}

void CopyRange_Plain(benchmark::State &state)
{
    const Plain p = makePlain();
    for (auto _ : state) {
        Plain part;
        part.values.assign(p.values.begin() + 1, p.values.end() - 1);
        part.status.assign(p.status.begin() + 1, p.status.end() - 1);
        benchmark::DoNotOptimize(part.values.data());
    }
}

void CopyFrom_Column(benchmark::State &state)
{
    const auto source = makeColumn();
    const DataColumnPtr target = createUntitledColumn(AbstractDataColumn::DoubleType, kRows);
    for (auto _ : state) {
        target->copyFrom(source, 0);
        benchmark::DoNotOptimize(target->constData());
    }
}

void CopyFrom_Plain(benchmark::State &state)
{
    const Plain source = makePlain();
    Plain target;
    target.values.resize(kRows);
    target.status.resize(kRows);
    for (auto _ : state) {
        std::memmove(target.values.data(), source.values.data(), sizeof(double) * kRows);
        std::memmove(target.status.data(), source.status.data(), sizeof(uint16_t) * kRows);
        benchmark::DoNotOptimize(target.values.data());
    }
}

void MoveRows_Column(benchmark::State &state)
{
    const auto c = makeColumn();
    for (auto _ : state) {
        c->moveRows(0, kRows - 11, 10, false);   // overlapping, away from row 0
        benchmark::DoNotOptimize(c->constData());
    }
}

void MoveRows_Plain(benchmark::State &state)
{
    Plain p = makePlain();
    for (auto _ : state) {
        std::memmove(p.values.data() + 10, p.values.data(), sizeof(double) * (kRows - 10));
        std::memmove(p.status.data() + 10, p.status.data(), sizeof(uint16_t) * (kRows - 10));
        benchmark::DoNotOptimize(p.values.data());
    }
}

// --- minimum and maximum --------------------------------------------------

void MinMax_Column(benchmark::State &state)
{
    const auto c = makeColumn();
    for (auto _ : state) {
        double lo = 0, hi = 0;
        c->minMax(0, -1, lo, hi, false);
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
    }
}

void MinMax_Plain(benchmark::State &state)
{
    const Plain p = makePlain();
    for (auto _ : state) {
        double lo = 1.79e308, hi = -1.79e308;
        for (size_t i = 0; i < p.values.size(); ++i) {
            if ((p.status[i] & 3) != 1)
                continue;
            const double x = p.values[i];
            if (x < lo)
                lo = x;
            if (x > hi)
                hi = x;
        }
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
    }
}

// --- the column record ----------------------------------------------------

void WriteRecord_Column(benchmark::State &state)
{
    const auto c = makeColumn();
    QByteArray bytes;
    bytes.reserve(10 * kRows + 64);
    for (auto _ : state) {
        bytes.resize(0);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        c->writeAll(out, 0);
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void WriteRecord_Plain(benchmark::State &state)
{
    const Plain p = makePlain();
    QByteArray bytes;
    bytes.reserve(10 * kRows + 64);
    for (auto _ : state) {
        bytes.resize(0);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        writePlain(out, p);
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// For scale: the same record written one QDataStream operator per value.
void WriteRecord_PlainPerValue(benchmark::State &state)
{
    const Plain p = makePlain();
    QByteArray bytes;
    bytes.reserve(10 * kRows + 64);
    for (auto _ : state) {
        bytes.resize(0);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        out << RecordTags::DoubleDataColumn.tag << RecordTags::DoubleDataColumn.version << qint32(kRows);
        for (double v : p.values)
            out << v;
        for (uint16_t s : p.status)
            out << s;
        benchmark::DoNotOptimize(bytes.constData());
    }
}

void ReadRecord_Column(benchmark::State &state)
{
    const QByteArray bytes = recordBytes();
    const auto c = makeColumn();
    for (auto _ : state) {
        QDataStream in(bytes);
        c->read(in, kRows);
        benchmark::DoNotOptimize(c->constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void ReadRecord_Plain(benchmark::State &state)
{
    const QByteArray bytes = recordBytes();
    Plain p = makePlain();
    for (auto _ : state) {
        QDataStream in(bytes);
        readPlain(in, p);
        benchmark::DoNotOptimize(p.values.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

} // namespace

BENCHMARK(Memory_Column)->Iterations(3);
BENCHMARK(Memory_ColumnGrownBy100)->Iterations(1);
BENCHMARK(Memory_Plain)->Iterations(3);
BENCHMARK(Resize_Column)->Unit(benchmark::kMicrosecond);
BENCHMARK(Resize_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(ResizeInSteps_Column)->Unit(benchmark::kMillisecond);
BENCHMARK(ResizeInSteps_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyRange_Column)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyRange_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyFrom_Column)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyFrom_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(MoveRows_Column)->Unit(benchmark::kMicrosecond);
BENCHMARK(MoveRows_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(MinMax_Column)->Unit(benchmark::kMicrosecond);
BENCHMARK(MinMax_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteRecord_Column)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteRecord_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteRecord_PlainPerValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadRecord_Column)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadRecord_Plain)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
