// Saving and reopening a plot with its data as a user does: a Scatter of a
// 2 x 1,000,000-row data window made through the Gallery command, saved
// with its data (the plot record and a private copy of the window), then
// opened through the open command until its window has painted. Beside
// them, in the same run, the same data window written and read as a data
// document. Target: save and open within 1.25x of the data document's
// (counters ratio_to_data); the open also reports the peak resident bytes
// it added against the data document's, and its reading and first paint
// apart (read_ms, paint_ms).
//
// The plot document must hold the plot's million mark points (24 bytes
// each in the file and in memory) besides the window's copy, so its save
// and open can come no nearer the data document's than that part takes:
// Floor_WriteMarkPoints writes the points alone through a save file as the
// save does, Floor_ReadMarkPoints reads them alone from memory into new
// points as the open does, and each reports the ratio the plot document
// would have if nothing but the data document, those points and the first
// paint were done (save_floor_ratio, open_floor_ratio).

#include "BenchMemory.h"
#include "BenchOpen.h"
#include "BenchProgram.h"
#include "BenchSheets.h"

#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "files/PlotDocument.h"
#include "plot/Plot.h"
#include "plot/PlotMarkPoint.h"
#include "plotwindow/PlotWindow.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int Rows = 1000000;

struct Baseline
{
    double saveSeconds = 0;
    double openSeconds = 0;
    double openPeak = 0;
    double paintSeconds = 0;
};
Baseline g_data;

QString plotPath()
{
    return QDir::temp().filePath(QStringLiteral("bench_plot_document.ypc"));
}

QString dataPath()
{
    return QDir::temp().filePath(QStringLiteral("bench_plot_document.yda"));
}

DataWindow *source()
{
    return bench::sawToothScatterWindow(Rows);
}

QPointer<PlotWindow> g_plot;

PlotWindow *scatterWindow(benchmark::State &state)
{
    if (!g_plot) {
        ZPApplication *app = ZPApplication::instance();
        source()->showTheWindow();
        QCoreApplication::processEvents();
        plotFirstTwoColumns();
        app->Gallery_Scatter();
        g_plot = app->plotWindowById(app->currentPlotWindowId());
    }
    if (!g_plot || g_plot->plot()->markPoints.size() < Rows) {
        state.SkipWithError("the Scatter plot was not made");
        return nullptr;
    }
    return g_plot;
}

// A headless application activates no window: the file's is the one that
// is not the original.
PlotWindow *newestOther(PlotWindow *original)
{
    ZPApplication *app = ZPApplication::instance();
    for (int i = 0; i < app->plotWindowCount(); ++i)
        if (PlotWindow *w = app->plotWindowFromTop(i); w && w != original)
            return w;
    return nullptr;
}

// The plot windows a round opened, and their private data, go untimed.
void closeOpened(PlotWindow *keep)
{
    ZPApplication *app = ZPApplication::instance();
    for (int i = app->plotWindowCount() - 1; i >= 0; --i) {
        PlotWindow *w = app->plotWindowFromTop(i);
        if (w && w != keep) {
            w->plot()->releaseOwnDataWindows();
            w->closeWindow(WinSaveOption::CloseWithoutSaving);
        }
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
}

void Save_DataDocument(benchmark::State &state)
{
    DataWindow *w = source();
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (writeDataFile(w, dataPath(), 14, false) != 0)
            state.SkipWithError("the data document was not written");
        const double s = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        total += s;
    }
    g_data.saveSeconds = total / double(state.iterations());
    state.counters["file_bytes"] = double(QFileInfo(dataPath()).size());
}

void Open_DataDocument(benchmark::State &state)
{
    double total = 0, peak = -1;
    for (auto _ : state) {
        auto w = std::make_unique<DataWindow>(2, 100);
        malloc_trim(0);
        const qint64 before = bench::statusKilobytes("VmRSS");
        const bool peakKnown = bench::resetPeakResident();
        QElapsedTimer clock;
        clock.start();
        QFile file(dataPath());
        bool report = false;
        int version = 0;
        if (!file.open(QIODevice::ReadOnly) || readDataFile(&file, w.get(), report, version, false) != 0)
            state.SkipWithError("the data document was not read");
        const double s = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        total += s;
        if (peakKnown)
            peak = std::max(peak, double(bench::statusKilobytes("VmHWM") - before) * 1024);
    }
    g_data.openSeconds = total / double(state.iterations());
    g_data.openPeak = peak;
    state.counters["peak_rss_bytes"] = peak;
}

void Save_PlotWithData(benchmark::State &state)
{
    PlotWindow *w = scatterWindow(state);
    if (!w)
        return;
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (savePlotFile(w, plotPath(), PlotDocument::CurrentVersion, true, false) != 0)
            state.SkipWithError("the plot was not saved");
        const double s = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        total += s;
    }
    const double perSave = total / double(state.iterations());
    state.counters["file_bytes"] = double(QFileInfo(plotPath()).size());
    if (g_data.saveSeconds > 0)
        state.counters["ratio_to_data"] = perSave / g_data.saveSeconds;
}

// From the open command to the end of the reopened window's first paint.
void Open_PlotWithData(benchmark::State &state)
{
    PlotWindow *original = scatterWindow(state);
    if (!original)
        return;
    if (savePlotFile(original, plotPath(), PlotDocument::CurrentVersion, true, false) != 0) {
        state.SkipWithError("the plot was not saved");
        return;
    }
    double total = 0, peak = -1, reading = 0;
    for (auto _ : state) {
        closeOpened(original);
        const qint64 before = bench::statusKilobytes("VmRSS");
        const bool peakKnown = bench::resetPeakResident();
        QElapsedTimer clock;
        clock.start();
        const bool failed = openDocumentFile(plotPath(), OpenFlags());
        const double read = clock.nsecsElapsed() / 1e9;
        PlotWindow *opened = failed ? nullptr : newestOther(original);
        if (opened) {
            opened->showTheWindow();
            opened->repaint();
            QCoreApplication::processEvents();
        }
        const double s = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        total += s;
        reading += read;
        if (peakKnown)
            peak = std::max(peak, double(bench::statusKilobytes("VmHWM") - before) * 1024);
        if (!opened || opened == original || opened->plot()->markPoints.size() < Rows) {
            state.SkipWithError("the plot did not reopen with its points");
            break;
        }
    }
    closeOpened(original);
    const double perOpen = total / double(state.iterations());
    const double perRead = reading / double(state.iterations());
    g_data.paintSeconds = perOpen - perRead;
    state.counters["read_ms"] = perRead * 1e3;
    state.counters["paint_ms"] = g_data.paintSeconds * 1e3;
    state.counters["peak_rss_bytes"] = peak;
    if (g_data.openSeconds > 0)
        state.counters["ratio_to_data"] = perOpen / g_data.openSeconds;
    if (g_data.openPeak > 0)
        state.counters["peak_to_data"] = peak / g_data.openPeak;
}

// The plot's mark points alone, written through a save file as the plot
// document writes them.
void Floor_WriteMarkPoints(benchmark::State &state)
{
    PlotWindow *w = scatterWindow(state);
    if (!w)
        return;
    const QVector<PlotMarkPoint> &points = w->plot()->markPoints;
    const QString path = QDir::temp().filePath(QStringLiteral("bench_plot_document.marks"));
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the points were not written");
            break;
        }
        QDataStream out(&file);
        out << qint32(points.size());
        PlotMarkPoint::writeAll(out, points);
        if (out.status() != QDataStream::Ok || !file.commit())
            state.SkipWithError("the points were not written");
        const double s = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        total += s;
    }
    QFile::remove(path);
    const double perWrite = total / double(state.iterations());
    if (g_data.saveSeconds > 0)
        state.counters["save_floor_ratio"] = (g_data.saveSeconds + perWrite) / g_data.saveSeconds;
}

// The plot's mark points alone, read from bytes in memory into new points
// as the plot record's reader does.
void Floor_ReadMarkPoints(benchmark::State &state)
{
    PlotWindow *w = scatterWindow(state);
    if (!w)
        return;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        PlotMarkPoint::writeAll(out, w->plot()->markPoints);
    }
    const int n = w->plot()->markPoints.size();
    double total = 0;
    for (auto _ : state) {
        malloc_trim(0);
        QElapsedTimer clock;
        clock.start();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        QVector<PlotMarkPoint> points(n);
        PlotMarkPoint::readAll(in, points);
        const double s = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        total += s;
        if (in.status() != QDataStream::Ok)
            state.SkipWithError("the points were not read");
    }
    const double perRead = total / double(state.iterations());
    if (g_data.openSeconds > 0)
        state.counters["open_floor_ratio"] =
            (g_data.openSeconds + perRead + g_data.paintSeconds) / g_data.openSeconds;
}

void registerAll()
{
    // The data document first: the plot's figures are against it.
    benchmark::RegisterBenchmark("Save_DataDocument", Save_DataDocument)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Save_PlotWithData", Save_PlotWithData)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Open_DataDocument", Open_DataDocument)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Open_PlotWithData", Open_PlotWithData)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Floor_WriteMarkPoints", Floor_WriteMarkPoints)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Floor_ReadMarkPoints", Floor_ReadMarkPoints)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInProgram(argc, argv, registerAll);
}
