// The data selection tool on a Scatter of a million rows: a polygon around
// half of the points masks the other half in the data window, as one undo
// step of that window, beside a plain loop that makes the same odd-even
// test over the same points and writes the masks straight into the sheet.
//
// DataSelection_Undo reports per run: the time of the masking with undo
// on, of its undo, and their ratios to the plain loop's time (measured in
// the same run); the heap the undo step holds per changed cell (glibc's
// mallinfo2, mapped blocks included, read before and after the masking);
// the peak resident growth during the masking; the cells changed. The
// plot's rebuild that follows the masking (it lays the frame out again and
// scales the axes to what is left) is timed apart, as rebuild_ms, and the
// frame and limits are set back before each run so that every run masks
// the same cells.

#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "fit/GeneralFitTable.h"
#include "plot/Plot.h"
#include "plot/PlotRebuildFlags.h"
#include "plot/PlotTypes.h"

#include <QPolygonF>
#include <QSignalBlocker>
#include <QUndoStack>

#include "BenchMain.h"
#include "BenchMemory.h"
#include "BenchSheets.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

constexpr int kRows = 1000000;
// The axes frame in internal units and the axes' limits.
const QRectF kFrame(960, 960, 4080, 4080);
constexpr double kXMax = 1000;
constexpr double kYMax = 500;

// X = r / 1000 over 0..1000, a saw-tooth Y = (r mod 977) / 2.
DataWindow *scatterWindow()
{
    return bench::newApplicationDataWindow(2, kRows,
                                           [](int r, int c) { return c == 0 ? r * 0.001 : (r % 977) * 0.5; });
}

// A hexagon around the left half of the frame, its right side bent in and
// out about the middle: about half the points fall inside.
QPolygonF leftHalf()
{
    const double mid = kFrame.left() + kFrame.width() / 2;
    return QPolygonF({QPointF(kFrame.left() - 50, kFrame.top() - 50), QPointF(mid + 200.5, kFrame.top() - 50),
                      QPointF(mid - 200.5, kFrame.center().y()), QPointF(mid + 200.5, kFrame.bottom() + 50),
                      QPointF(kFrame.left() - 50, kFrame.bottom() + 50),
                      QPointF(kFrame.left() - 50, kFrame.top() - 50)});
}

// The frame and limits the plain loop maps with.
void setFrame(Plot &plot)
{
    plot.settings.setFrameValues(kFrame);
    plot.settings.axes.xAxis.limits.minimum = 0;
    plot.settings.axes.xAxis.limits.maximum = kXMax;
    plot.settings.axes.yAxis.limits.minimum = 0;
    plot.settings.axes.yAxis.limits.maximum = kYMax;
}

std::unique_ptr<Plot> scatterPlot(const DataWindow &w)
{
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), PlotType::Scatter, nullptr);
    setFrame(*plot);
    plot->dataSelection.entries.append(bench::columnsEntry(w, {0, 1}, kRows - 1));
    return plot;
}

// The plain loop: the frame mapping and the odd-even test of each point,
// the Y mask written straight into the sheet, then the X cell's.
int plainMasking(Worksheet &sheet, const QPolygonF &polygon)
{
    const AbstractDataColumn &x = *sheet.column(0);
    const AbstractDataColumn &y = *sheet.column(1);
    const double xFactor = kFrame.width() / kXMax;
    const double yFactor = kFrame.height() / kYMax;
    int changed = 0;
    for (int r = 0; r < kRows; ++r) {
        const double px = kFrame.left() + std::floor(x.value(r) * xFactor + 0.5);
        const double py = kFrame.top() + kFrame.height() - std::floor(y.value(r) * yFactor + 0.5);
        const bool mask = !polygon.containsPoint(QPointF(px, py), Qt::OddEvenFill);
        if (mask != y.isMasked(r)) {
            sheet.writeProgramMask(r, 1, mask);
            ++changed;
        }
        if (mask != x.isMasked(r)) {
            sheet.writeProgramMask(r, 0, mask);
            ++changed;
        }
    }
    return changed;
}

void clearMasks(Worksheet &sheet)
{
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < kRows; ++r)
            sheet.column(c)->clearMasked(r);
}

int maskedCells(const Worksheet &sheet)
{
    int n = 0;
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < kRows; ++r)
            n += sheet.column(c)->isMasked(r);
    return n;
}

void DataSelection_Undo(benchmark::State &state)
{
    DataWindow *w = scatterWindow();
    if (!w) {
        state.SkipWithError("no data window");
        return;
    }
    Worksheet &sheet = *w->worksheet();
    auto plot = scatterPlot(*w);
    const QPolygonF polygon = leftHalf();
    double apply = 0, undo = 0, loop = 0, rebuild = 0, bytes = 0, peak = 0, cells = 0;
    for (auto _ : state) {
        // The plain loop, its masks cleared again afterwards.
        auto t = std::chrono::steady_clock::now();
        const int loopChanged = plainMasking(sheet, polygon);
        loop += bench::secondsSince(t);
        clearMasks(sheet);

        bench::resetPeakResident();
        const qint64 residentBefore = bench::statusKilobytes("VmRSS");
        const double heapBefore = bench::heapInUse();
        setFrame(*plot);
        {
            const QSignalBlocker noRebuild(plot.get());
            t = std::chrono::steady_clock::now();
            plot->applyDataSelectionPolygon(polygon, PlotDragGeometry::Keys());
            apply += bench::secondsSince(t);
        }
        bytes += bench::heapInUse() - heapBefore;
        peak += double(bench::statusKilobytes("VmHWM") - residentBefore) * 1024;
        const int changed = maskedCells(sheet);
        if (changed != loopChanged) {
            state.SkipWithError("the tool and the loop masked different cells");
            break;
        }
        t = std::chrono::steady_clock::now();
        emit plot->rebuildThePlot(0, PlotRebuildFlag::RecalcFits);
        rebuild += bench::secondsSince(t);
        cells += changed;

        t = std::chrono::steady_clock::now();
        w->undoStack()->undo();
        undo += bench::secondsSince(t);
        if (maskedCells(sheet) != 0) {
            state.SkipWithError("the undo left masks");
            break;
        }
        w->undoStack()->clear();
    }
    const double n = double(state.iterations());
    state.counters["apply_ms"] = 1000 * apply / n;
    state.counters["undo_ms"] = 1000 * undo / n;
    state.counters["loop_ms"] = 1000 * loop / n;
    state.counters["rebuild_ms"] = 1000 * rebuild / n;
    state.counters["apply_per_loop"] = apply / loop;
    state.counters["undo_per_loop"] = undo / loop;
    state.counters["undo_bytes_per_cell"] = bytes / cells;
    state.counters["peak_mb"] = peak / n / (1024 * 1024);
    state.counters["changed_cells"] = cells / n;
    w->setModifiedFlag(false);
    w->close();
}

} // namespace

BENCHMARK(DataSelection_Undo)->Unit(benchmark::kMillisecond)->Iterations(5);

ZP_BENCH_MAIN_WITH_APPLICATION()
