// 64 MB through a shared block of the bridge: this process creates the
// block and appends the bytes (as the program does with a saved plot), a
// second process opens it and reads the bytes out (as the server does),
// and the round ends when the reader says it has them (the writer's close
// of its block comes after, as the program's comes when the server is
// done). Beside it, in the same run, a memcpy of the same 64 MB in one
// process into a buffer already in use (counter vsMemcpy), and the copy
// into a new buffer of its own (vsNewBuffer). Target: within 3x of memcpy.

#include "olebridge/LocalBridgeTransport.h"
#include "olebridge/PrivateFolder.h"
#include "olebridge/SharedFileTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int Bytes = 64 * 1024 * 1024;

const QByteArray &payload()
{
    static const QByteArray bytes = [] {
        QByteArray b(Bytes, '\0');
        for (int i = 0; i < Bytes; i += 4096)
            std::memset(b.data() + i, i / 4096 % 251, 4096);
        return b;
    }();
    return bytes;
}

double memcpySeconds(bool newBuffer)
{
    static QByteArray target(Bytes, '\0');
    QElapsedTimer timer;
    timer.start();
    if (newBuffer) {
        const QByteArray copy(payload().constData(), Bytes);
        benchmark::DoNotOptimize(copy.constData());
    } else {
        std::memcpy(target.data(), payload().constData(), Bytes);
        benchmark::DoNotOptimize(target.data());
    }
    return timer.nsecsElapsed() / 1e9;
}

void BlockToSecondProcess(benchmark::State &state)
{
    QTemporaryDir session;
    const QString folder = session.path() + "/bridge";
    if (!PrivateFolder::ensure(folder)) {
        state.SkipWithError("no private folder");
        return;
    }
    LocalBridgeTransport transport(folder);
    QProcess reader;
    reader.start(QCoreApplication::applicationFilePath(), {"--reader", folder});
    if (!reader.waitForStarted(20000)) {
        state.SkipWithError("no reader");
        return;
    }
    payload();
    double rounds = 0, copies = 0, fresh = 0;
    int n = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("ZPBENCH%1").arg(++n);
        QElapsedTimer timer;
        timer.start();
        SharedFileTable table(transport);
        const int id = table.createSharedFile(name, Bytes);
        table.appendSharedFile(id, payload().constData(), Bytes);
        reader.write(name.toLatin1() + '\n');
        while (!reader.canReadLine() && reader.waitForReadyRead(20000)) {
        }
        const QByteArray said = reader.readLine().trimmed();
        const double s = timer.nsecsElapsed() / 1e9;
        table.closeSharedFile(table.sharedFileIndex(id));
        if (said != QByteArray::number(Bytes)) {
            state.SkipWithError("the reader did not read the block");
            break;
        }
        state.SetIterationTime(s);
        rounds += s;
        state.PauseTiming();
        copies += memcpySeconds(false);
        fresh += memcpySeconds(true);
        state.ResumeTiming();
    }
    reader.closeWriteChannel();
    reader.waitForFinished(20000);
    state.counters["vsMemcpy"] = copies > 0 ? rounds / copies : 0;
    state.counters["vsNewBuffer"] = fresh > 0 ? rounds / fresh : 0;
    state.SetBytesProcessed(int64_t(state.iterations()) * Bytes);
}

void MemcpyInOneProcess(benchmark::State &state)
{
    payload();
    for (auto _ : state)
        state.SetIterationTime(memcpySeconds(false));
    state.SetBytesProcessed(int64_t(state.iterations()) * Bytes);
}

// The second process: reads each named block whole and answers its size.
int runReader(const QString &folder)
{
    LocalBridgeTransport transport(folder);
    char line[256];
    while (std::fgets(line, sizeof line, stdin)) {
        SharedFileTable table(transport);
        const int id = table.openSharedFile(QString::fromLatin1(line).trimmed());
        const QByteArray bytes = table.readSharedFile(id);
        benchmark::DoNotOptimize(bytes.constData());
        table.closeSharedFile(table.sharedFileIndex(id));
        std::printf("%d\n", int(bytes.size()));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

BENCHMARK(BlockToSecondProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(MemcpyInOneProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--reader") == 0)
        return runReader(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
