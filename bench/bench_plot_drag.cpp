// Dragging one label across a plot window whose plot shows a million-point
// line, frame by frame: each frame is one mouse move (the move step through
// the window's undo stack, which merges the steps) and the paint it asks
// for, at the screen's device pixel ratio. Beside it, in the same run, one
// full paint of the same plot; a frame should stay within 1.5 times of it,
// so that no move rebuilds the plot or paints the page twice (the rebuild
// and replay counts are reported).
#include "plot/Plot.h"
#include "plot/PlotInteractionCodes.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotWindow.h"

#include "BenchQtMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QUndoStack>

#include <cmath>
#include <memory>

namespace {

constexpr int kPoints = 1000000;
const QRectF kPage(0, 0, 780, 580);
const QSize kWidget(800, 600);

int g_rebuilds = 0;

int countRebuild(Plot &, int, PlotRebuildFlags, int)
{
    ++g_rebuilds;
    return 0;
}

struct DragRig
{
    DragRig() : window(new PlotWindow(PlotSettings(1), GeneralFitTable(), PlotType::Line))
    {
        Plot &p = plot();
        PlotDimensions &d = p.settings.dimensions;
        d.pageRect = kPage;
        d.innerRect = kPage.adjusted(40, 30, -40, -30);
        p.settings.setFrameValues(d.innerRectInternal());
        p.settings.generalOptions.backgroundColor = -1;
        const QRectF internal = d.internalRect();
        PlotDisplayList &list = p.displayList;
        list.beginRecording(internal);
        list.recordPenNormal();
        list.recordForeColorOnWhite(7);
        list.recordLineWidth(100, 2);
        for (int i = 0; i < kPoints; ++i) {
            const double x = internal.width() * i / kPoints;
            const double y = internal.height() * (0.5 + 0.4 * std::sin(2 * M_PI * i / 20000.0));
            if (i == 0)
                list.recordMoveTo(x, y);
            else
                list.recordLineTo(x, y);
        }
        list.endRecording();
        p.items.ensurePlotDataObject();
        PlotLabel l;
        l.reset();
        l.setText(QStringLiteral("dragged label"));
        l.position = p.mapPageToPlotPoint(QPointF(100, 100));
        label = p.items.addNewLabelItem(l, PlotItemList::kRoot, -1, -1, false);
        p.resize(kWidget);
        window->clearUndoStack();
    }
    Plot &plot() const { return *window->plot(); }
    void send(QEvent::Type type, const QPointF &at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, at, button, held, Qt::NoModifier);
        QApplication::sendEvent(&plot(), &e);
    }
    std::unique_ptr<PlotWindow> window;
    int label = -1;
};

DragRig &rig()
{
    static DragRig r;
    return r;
}

QImage screenImage()
{
    const qreal ratio = qApp->devicePixelRatio();
    QImage image(kWidget * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    return image;
}

void paintOnce(Plot &plot, QImage &image)
{
    image.fill(Qt::white);
    plot.render(&image);
}

void BM_PlotFullPaint(benchmark::State &state)
{
    Plot &plot = rig().plot();
    QImage image = screenImage();
    for (auto _ : state) {
        plot.redrawPage();
        paintOnce(plot, image);
    }
}

void BM_LabelDragFrame(benchmark::State &state)
{
    DragRig &r = rig();
    Plot &plot = r.plot();
    QImage image = screenImage();
    const QPointF start = plot.itemBounds(r.label, 5, true).center();
    r.send(QEvent::MouseButtonPress, start);
    QPointF at = start;
    double step = 1;
    Plot::setRecalculator(countRebuild);
    g_rebuilds = 0;
    const int replays = plot.paintStatistics().displayListReplays;
    int frames = 0;
    for (auto _ : state) {
        // Back and forth across 200 pixels.
        if (at.x() > start.x() + 200 || at.x() < start.x())
            step = -step;
        at += QPointF(step, 0.5 * step);
        r.send(QEvent::MouseMove, at);
        paintOnce(plot, image);
        ++frames;
    }
    r.send(QEvent::MouseButtonRelease, at);
    Plot::setRecalculator(nullptr);
    state.counters["rebuilds"] = g_rebuilds;
    state.counters["replays_per_frame"] =
        frames ? double(plot.paintStatistics().displayListReplays - replays) / frames : 0;
    state.counters["undo_steps"] = r.window->undoStack()->count();
}

} // namespace

BENCHMARK(BM_PlotFullPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelDragFrame)->Unit(benchmark::kMillisecond);

ZP_BENCH_MAIN_WITH_QT(QApplication)
