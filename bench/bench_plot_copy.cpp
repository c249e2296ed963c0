// Copy of a plot window to the clipboard as a user waits for it: a
// 1,000,000-point Scatter made through the Gallery command, shown at
// 800 x 600, copied with Edit > Copy (PlotWindow::doCopy) with nothing
// selected at the copy settings' 100 % and 400 % ("1X Screen", "4X Screen"),
// and with its plot-data item selected (the selection's picture at 72 dpi
// and the objects stream). Each copy is timed to the end of the repaint it
// asks for; counters give the copy itself, the repaint, the peak memory the
// copy adds to the process and the picture record's size.
//
// Beside each, in the same run, the plot's own paint (the screen's drawing
// of its items) into a QImage of the size of the copied image, at the same
// resolution and place, run after the copy whose image size it takes.
// Target: the copy within 3x of that paint (counter vsPaint).
//
// The clipboard makes the picture's standard formats when a program first
// asks for them; counters give what that costs a paste: the image
// (imageMs) and the picture record (recordMs), each asked once after the
// last copy.

#include "BenchMemory.h"
#include "BenchProgram.h"
#include "BenchSheets.h"

#include "core/AppRecord.h"
#include "core/ImageExportOptions.h"
#include "core/StreamFormatInfo.h"
#include "datawindow/SmallDialogRunner.h"
#include "objects/AbstractPObject.h"
#include "plot/Plot.h"
#include "plot/PlotPictureRendering.h"
#include "plotwindow/PlotWindow.h"

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPointer>

#include <malloc.h>

#include <map>
#include <string>

namespace {

constexpr int Rows = 1000000;
const QSize FrameSize(800, 600);
constexpr int kRoot = PlotItemList::kRoot;

struct Case
{
    const char *name;
    int scalePercent;   // of the copy settings, for the whole plot
    bool selected;      // the plot-data item selected
};

const Case Cases[] = {
    {"WholePlot100", 100, false},
    {"WholePlot400", 400, false},
    {"PlotDataSelected", 100, true},
};

// What the copy of each case put on the clipboard, for its baseline.
struct Copied
{
    QSize imageSize;
    QRect pictureBounds;   // device pixels at the resolution
    double resolution = 72;
    double seconds = 0;   // the mean copy, with its repaint
};
std::map<std::string, Copied> g_copied;

QPointer<PlotWindow> g_window;

PlotWindow *scatterWindow(benchmark::State &state)
{
    if (!g_window) {
        ZPApplication *app = ZPApplication::instance();
        DataWindow *source = bench::sawToothScatterWindow(Rows);
        source->showTheWindow();
        QCoreApplication::processEvents();
        app->Gallery_Scatter();
        g_window = app->plotWindowById(app->currentPlotWindowId());
        if (g_window) {
            resizeWindowFrame(g_window, FrameSize);
            QCoreApplication::processEvents();
        }
    }
    if (!g_window || g_window->plot()->markPoints.size() < Rows) {
        state.SkipWithError("the Scatter plot was not made");
        return nullptr;
    }
    g_window->showTheWindow();
    QCoreApplication::processEvents();
    return g_window;
}

// The plot as the case copies it: its selection and the copy settings.
void prepare(Plot &plot, const Case &c)
{
    // The dialog takes its scale from the screen scaling choice: 1X or 4X.
    ImageExportOptions &stored = AppRecord<ImageExportOptions>::get();
    stored = ImageExportOptions();
    stored.screenScalingChoice = c.scalePercent / 100 - 1;
    stored.scalePercent = imageExportScalePercent(stored.screenScalingChoice, stored.resolutionChoice);
    plot.deselectAllItems(kRoot, false);
    if (c.selected)
        plot.selectItem(plot.items.findItemOfKind(kRoot, AbstractPObject::PlotData, -1, 1), false);
    plot.redrawPage();
    QCoreApplication::processEvents();
}

void clearClipboard()
{
    QGuiApplication::clipboard()->clear();
    QCoreApplication::processEvents();
    malloc_trim(0);
}

QSize clipboardImageSize()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data ? qvariant_cast<QImage>(data->imageData()).size() : QSize();
}

qint64 clipboardPictureBytes()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(StreamFormatInfo().pictureMime).size() : 0;
}

void BM_PlotPaint(benchmark::State &state, const Case &c)
{
    PlotWindow *window = scatterWindow(state);
    if (!window)
        return;
    Plot &plot = *window->plot();
    prepare(plot, c);
    const auto copied = g_copied.find(c.name);
    if (copied == g_copied.end() || copied->second.imageSize.isEmpty()) {
        state.SkipWithError("no copy to compare with");
        return;
    }
    const Copied &k = copied->second;
    // The page at the copy's resolution, placed where the picture's bounds
    // put it on the copied image.
    const double r = k.resolution;
    const QRectF target = scaleRectToResolution(plot.settings.dimensions.pageRect, r)
                              .translated(-QPointF(k.pictureBounds.topLeft()));
    QImage image(k.imageSize, QImage::Format_ARGB32_Premultiplied);
    double total = 0, peak = 0;
    for (auto _ : state) {
        const bool reset = bench::resetPeakResident();
        const qint64 before = bench::statusKilobytes("VmRSS");
        QElapsedTimer clock;
        clock.start();
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setPen(QPen(Qt::black, 1));
            p.setRenderHint(QPainter::Antialiasing, true);
            plot.drawItemChain(p, target, r, r / 72, kRoot, false, AbstractPObject::Widget);
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        if (reset && before >= 0)
            peak = std::max(peak, (bench::statusKilobytes("VmHWM") - before) / 1024.0);
    }
    state.counters["vsPaint"] = k.seconds / (total / double(state.iterations()));
    state.counters["width"] = image.width();
    state.counters["height"] = image.height();
    state.counters["peakMB"] = peak;
}

void BM_Copy(benchmark::State &state, const Case &c)
{
    PlotWindow *window = scatterWindow(state);
    if (!window)
        return;
    Plot &plot = *window->plot();
    prepare(plot, c);
    double total = 0, copyTotal = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearClipboard();
        state.ResumeTiming();
        const bool reset = bench::resetPeakResident();
        const qint64 before = bench::statusKilobytes("VmRSS");
        QElapsedTimer clock;
        clock.start();
        window->doCopy(false);
        const double copySeconds = clock.nsecsElapsed() / 1e9;
        // The repaint the command asks for.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        copyTotal += copySeconds;
        if (reset && before >= 0)
            peak = std::max(peak, (bench::statusKilobytes("VmHWM") - before) / 1024.0);
    }
    {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QElapsedTimer clock;
        clock.start();
        const QImage image = data ? qvariant_cast<QImage>(data->imageData()) : QImage();
        state.counters["imageMs"] = clock.nsecsElapsed() / 1e6;
        clock.restart();
        const qint64 bytes = data ? data->data(StreamFormatInfo().pictureMime).size() : 0;
        state.counters["recordMs"] = clock.nsecsElapsed() / 1e6;
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(image.constBits());
    }
    Copied k;
    k.imageSize = clipboardImageSize();
    k.resolution = c.selected ? 72 : c.scalePercent * 72.0 / 100;
    QPicture picture;
    if (c.selected)
        renderSelectionToPicture(plot, picture, 72);
    else
        renderPlotToPicture(plot, picture, AppRecord<ImageExportOptions>::get());
    k.pictureBounds = picture.boundingRect();
    k.seconds = total / double(state.iterations());
    g_copied[c.name] = k;
    if (k.imageSize.isEmpty())
        state.SkipWithError("the copy put no image on the clipboard");
    const double n = double(state.iterations());
    state.counters["copyMs"] = 1000 * copyTotal / n;
    state.counters["repaintMs"] = 1000 * (total - copyTotal) / n;
    state.counters["peakMB"] = peak;
    state.counters["pictureMB"] = clipboardPictureBytes() / 1048576.0;
    state.counters["width"] = k.imageSize.width();
    state.counters["height"] = k.imageSize.height();
    clearClipboard();
    plot.deselectAllItems(kRoot, false);
}

void registerAll()
{
    // Copying the whole plot shows the Export Settings dialog: the user
    // presses OK on the settings the case prepared.
    SmallDialogRunner::setRunner([](QDialog &dialog) {
        dialog.accept();
        return dialog.result();
    });
    plotFirstTwoColumns();
    for (const Case &c : Cases) {
        const std::string name = c.name;
        benchmark::RegisterBenchmark(("BM_Copy/" + name).c_str(), [&c](benchmark::State &s) { BM_Copy(s, c); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("BM_PlotPaint/" + name).c_str(),
                                     [&c](benchmark::State &s) { BM_PlotPaint(s, c); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInProgram(argc, argv, registerAll);
}
