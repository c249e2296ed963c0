#pragma once

#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>

// What every timing script starts with: timed(name, runs, f) calls f once
// to warm up, then runs times, and prints "<name> <median milliseconds>".
constexpr const char *kRTimedFunction = R"(
timed <- function(name, runs, f) {
  f()
  ms <- numeric(runs)
  for (i in seq_len(runs)) {
    t0 <- proc.time()[["elapsed"]]
    f()
    ms[i] <- (proc.time()[["elapsed"]] - t0) * 1000
  }
  cat(name, median(ms), "\n")
}
)";

// R's own timings of a baseline, measured in the same run: writeData puts
// the benchmark's data on a little-endian, double-precision stream into a
// file, and script (after kRTimedFunction) runs as "Rscript <script> <that
// file> <args...>", printing one "<name> <milliseconds>" line per baseline.
// The answer maps the names to the milliseconds; it is empty, after a note
// on stderr, when Rscript is missing (tools/deps bench installs
// r-base-core) or fails.
inline QHash<QString, double> rScriptTimes(const char *script, const QStringList &args,
                                           const std::function<void(QDataStream &)> &writeData)
{
    QHash<QString, double> out;
    const QString rscript = QStandardPaths::findExecutable(QStringLiteral("Rscript"));
    if (rscript.isEmpty()) {
        std::fprintf(stderr, "Rscript not found: the R baselines are skipped "
                             "(tools/deps bench installs r-base-core).\n");
        return out;
    }
    QTemporaryDir dir;
    const QString dataPath = dir.filePath(QStringLiteral("data.bin"));
    const QString scriptPath = dir.filePath(QStringLiteral("times.R"));
    QFile data(dataPath);
    QFile scriptFile(scriptPath);
    if (!data.open(QIODevice::WriteOnly) || !scriptFile.open(QIODevice::WriteOnly))
        return out;
    QDataStream stream(&data);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    writeData(stream);
    data.close();
    scriptFile.write(kRTimedFunction);
    scriptFile.write(script);
    scriptFile.close();
    std::fprintf(stderr, "Timing the R baselines with %s ...\n", qPrintable(rscript));
    QProcess r;
    r.start(rscript, QStringList{scriptPath, dataPath} + args);
    if (!r.waitForFinished(-1) || r.exitCode() != 0) {
        std::fprintf(stderr, "Rscript failed: the R baselines are skipped.\n%s\n",
                     r.readAllStandardError().constData());
        return out;
    }
    for (const QByteArray &line : r.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() == 2)
            out.insert(QString::fromLatin1(words.at(0)), words.at(1).toDouble());
    }
    return out;
}

// Beside R's milliseconds for the same work (none when R was not run), the
// counters R_ms and ratio_to_R of a mean time of ms per iteration.
inline void reportAgainstR(benchmark::State &state, double ms, double rMs)
{
    if (rMs > 0) {
        state.counters["R_ms"] = rMs;
        state.counters["ratio_to_R"] = ms / rMs;
    }
}

// The same for the loop that started at start.
inline void reportAgainstR(benchmark::State &state, std::chrono::steady_clock::time_point start, double rMs)
{
    reportAgainstR(state,
                   std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count()
                       / double(state.iterations()),
                   rMs);
}
