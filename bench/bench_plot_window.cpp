// The plot window as a user waits for it: a 1,000,000-row Scatter and a
// 1,000,000-row Line made through the Gallery command from a shown data
// window, in the real plot window shown at 800 x 600 under the offscreen
// platform, events processed until idle. Each runs at device pixel ratio 1
// and 1.0427 (the ratio a 100-dpi screen gives with pass-through
// rounding): the program starts itself once per ratio with QT_SCALE_FACTOR
// set, and each run checks the ratio through devicePixelRatioF.
//
// Reported per plot: the time from the command to the end of the first
// complete paint of the plot (FirstPaint; counters: the paint events and
// page renders until idle), a repaint with nothing changed (Repaint) and a
// repaint after a rebuild (RepaintAfterRebuild; the rebuild itself is not
// timed). Baselines in the same run, into a QImage of the same size and
// ratio at the plot's own device points: a plain loop stamping a
// pre-rendered ring with drawImage (the Scatter's), a plain drawPolyline
// with a cosmetic pen (the Line's). Targets: FirstPaint within 3x its
// baseline (counter vsBaseline), Repaint under 20 ms.
//
// LineFirstPaint_LinesOneByOne: the Line's first paint with its segments
// drawn as they come (no runs merged), as before the runs were merged.
//
// LinePixels: the Line plot's window grabbed with the runs of its line
// within one pixel column drawn as one line each, and with every segment
// drawn: counter samePixels is 1 when the two images are the same (an
// error otherwise).

#include "BenchProgram.h"
#include "BenchSheets.h"
#include "core/GeometryHelpers.h"
#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "plot/DisplayLineDrawer.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QWindow>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int Rows = 1000000;
const QSize FrameSize(800, 600);
const char *const RatioVariable = "ZP_BENCH_PLOT_WINDOW_RATIO";
const char *const Ratios[] = {"1", "1.0427"};

double requestedRatio()
{
    return std::atof(std::getenv(RatioVariable));
}

// A slow wave with noise over the rows, as measured data looks: on an
// 800 x 600 frame its markers fall on some thousands of pixels.
DataWindow *sourceWindow()
{
    static QPointer<DataWindow> w;
    if (!w) {
        w = ZPApplication::instance()->createDataWindow(2, Rows, NewWindowFlag::Shown);
        bench::fillColumns(*w->worksheet(), [](int r, int c) {
            if (c == 0)
                return double(r);
            const double noise = ((quint32(r) * 2654435761u) >> 8) / double(1 << 24);
            return std::sin(r * 2 * M_PI / 250000) + 0.2 * noise;
        });
        w->worksheet()->clearUndoStack();
    }
    return w;
}

// Delivers the plot's paint events itself, to count them and to know when
// the last one ended.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *w) : m_widget(w) { w->installEventFilter(this); }
    ~PaintWatch() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }

    int paints = 0;
    std::chrono::steady_clock::time_point lastPaintEnd;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_widget || event->type() != QEvent::Paint || m_inPaint)
            return false;
        m_inPaint = true;
        static_cast<QObject *>(m_widget.data())->event(event);
        m_inPaint = false;
        ++paints;
        lastPaintEnd = std::chrono::steady_clock::now();
        return true;
    }

private:
    QPointer<QWidget> m_widget;
    bool m_inPaint = false;
};

// Events until three passes in a row paint nothing.
void processUntilIdle(const PaintWatch &watch)
{
    int quiet = 0;
    for (int pass = 0; pass < 200 && quiet < 3; ++pass) {
        const int before = watch.paints;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        quiet = watch.paints == before ? quiet + 1 : 0;
    }
}

struct Made
{
    QPointer<PlotWindow> window;
    double seconds = 0;          // the command to the end of the last paint
    double commandSeconds = 0;   // the command itself (the rebuild in it)
    int paints = 0;
};

// The Gallery command from the data window in front, the window brought
// to 800 x 600, events until idle; the time to the end of the last paint.
Made makePlot(int plotType)
{
    closePlotWindows();
    ZPApplication *app = ZPApplication::instance();
    sourceWindow()->showTheWindow();
    QCoreApplication::processEvents();

    // The new window's plot is watched from its creation on.
    Made made;
    std::unique_ptr<PaintWatch> watch;
    const auto start = std::chrono::steady_clock::now();
    if (plotType == PlotType::Scatter)
        app->Gallery_Scatter();
    else
        app->Gallery_Line();
    made.commandSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    made.window = app->plotWindowById(app->currentPlotWindowId());
    if (!made.window)
        return made;
    watch = std::make_unique<PaintWatch>(made.window->plot());
    resizeWindowFrame(made.window, FrameSize);
    processUntilIdle(*watch);
    made.seconds = std::chrono::duration<double>(watch->lastPaintEnd - start).count();
    made.paints = watch->paints;
    return made;
}

// The plot's marker positions in device pixels of the plot widget, as the
// marker loop maps them.
std::vector<QPointF> devicePoints(const Plot &plot, double ratio)
{
    const QRectF target = plot.mapPageToWidgetRect(plot.settings.dimensions.pageRect);
    const QRectF internal = plot.settings.dimensions.internalRect();
    std::vector<QPointF> points;
    points.reserve(size_t(plot.markPoints.size()));
    for (const PlotMarkPoint &m : plot.markPoints) {
        const QPointF p = mapPointBetweenRects(QPointF(m.x, m.y), internal, target);
        points.emplace_back(qRound(p.x()) * ratio, qRound(p.y()) * ratio);
    }
    return points;
}

// The mean times of the two baselines of this run: stamps, polyline.
double g_baselineSeconds[2] = {0, 0};

// Times the body, and keeps its mean in the slot.
template <typename Body>
void timeBaseline(benchmark::State &state, int slot, Body &&body)
{
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        body();
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    g_baselineSeconds[slot] = total / double(state.iterations());
}

bool checkRatio(benchmark::State &state, const QWidget *w)
{
    // Qt keeps the factor to a few digits.
    if (std::fabs(w->devicePixelRatioF() - requestedRatio()) < 1e-4)
        return true;
    const std::string message = "the device pixel ratio is " + std::to_string(w->devicePixelRatioF()) + ", not "
        + std::getenv(RatioVariable);
    state.SkipWithError(message.c_str());
    return false;
}

void BM_BaselineStampRing(benchmark::State &state)
{
    const double ratio = requestedRatio();
    Made made = makePlot(PlotType::Scatter);
    if (!made.window || !checkRatio(state, made.window->plot()))
        return;
    const std::vector<QPointF> points = devicePoints(*made.window->plot(), ratio);
    // The default marker, a hollow circle of 7 x 7 with a 1-pixel pen.
    const int side = int(std::ceil(8 * ratio)) + 2;
    QImage ring(side, side, QImage::Format_ARGB32_Premultiplied);
    ring.fill(Qt::transparent);
    {
        QPainter p(&ring);
        p.scale(ratio, ratio);
        p.setPen(QPen(Qt::black, 1));
        p.drawEllipse(QRectF(1, 1, 6, 6));
    }
    const QSize size = made.window->plot()->size() * ratio;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    timeBaseline(state, 0, [&] {
        image.fill(Qt::white);
        QPainter p(&image);
        for (const QPointF &c : points)
            p.drawImage(QPoint(int(c.x()) - side / 2, int(c.y()) - side / 2), ring);
    });
    state.counters["points"] = double(points.size());
}

void BM_BaselinePolyline(benchmark::State &state)
{
    const double ratio = requestedRatio();
    Made made = makePlot(PlotType::Scatter);
    if (!made.window || !checkRatio(state, made.window->plot()))
        return;
    std::vector<QPointF> points = devicePoints(*made.window->plot(), ratio);
    for (QPointF &p : points)
        p /= ratio;
    const QSize size = made.window->plot()->size() * ratio;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    timeBaseline(state, 1, [&] {
        image.fill(Qt::white);
        QPainter p(&image);
        QPen pen(Qt::black, 1);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.drawPolyline(points.data(), int(points.size()));
    });
}

void BM_FirstPaint(benchmark::State &state, int plotType, bool merging = true)
{
    const bool saved = DisplayLineDrawer::lineMergingAllowed();
    DisplayLineDrawer::setLineMergingAllowed(merging);
    const auto restore = qScopeGuard([saved] { DisplayLineDrawer::setLineMergingAllowed(saved); });
    int paints = 0;
    double total = 0, command = 0;
    PlotPaintStatistics statistics;
    for (auto _ : state) {
        const Made made = makePlot(plotType);
        if (!made.window || !checkRatio(state, made.window->plot()))
            return;
        state.SetIterationTime(made.seconds);
        total += made.seconds;
        command += made.commandSeconds;
        paints = made.paints;
        statistics = made.window->plot()->paintStatistics();
    }
    state.counters["paints"] = paints;
    state.counters["pageRenders"] = statistics.pageRenders;
    state.counters["markers"] = double(statistics.markersDrawn);
    state.counters["commandMs"] = 1000 * command / double(state.iterations());
    const double baseline = g_baselineSeconds[plotType == PlotType::Scatter ? 0 : 1];
    if (baseline > 0)
        state.counters["vsBaseline"] = total / double(state.iterations()) / baseline;
}

void BM_Repaint(benchmark::State &state, int plotType, bool rebuild)
{
    const Made made = makePlot(plotType);
    if (!made.window || !checkRatio(state, made.window->plot()))
        return;
    Plot *plot = made.window->plot();
    for (auto _ : state) {
        if (rebuild)
            emit plot->rebuildThePlot(0);
        QElapsedTimer clock;
        clock.start();
        plot->repaint();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    const PlotPaintStatistics s = plot->paintStatistics();
    state.counters["pageRenders"] = s.pageRenders;
    state.counters["replays"] = s.displayListReplays;
}

void BM_LinePixels(benchmark::State &state)
{
    const Made made = makePlot(PlotType::Line);
    if (!made.window || !checkRatio(state, made.window->plot()))
        return;
    Plot *plot = made.window->plot();
    const bool saved = DisplayLineDrawer::lineMergingAllowed();
    // The window's first grabs differ from later ones in the row of its
    // lower edge, whatever draws the line: the images compared come after.
    for (int i = 0; i < 2; ++i) {
        plot->redrawPage();
        plot->grab();
    }
    QImage images[2];
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            DisplayLineDrawer::setLineMergingAllowed(i == 1);
            plot->redrawPage();
            images[i] = plot->grab().toImage();
        }
    }
    DisplayLineDrawer::setLineMergingAllowed(saved);
    const bool same = !images[0].isNull() && images[0] == images[1];
    state.counters["samePixels"] = same ? 1 : 0;
    if (!same)
        state.SkipWithError("the merged runs changed the line's pixels");
}

void registerAll()
{
    const std::string suffix = std::string("/ratio:") + std::getenv(RatioVariable);
    auto add = [&](const std::string &name, auto &&fn) {
        return benchmark::RegisterBenchmark((name + suffix).c_str(), fn)->Unit(benchmark::kMillisecond);
    };
    add("BM_BaselineStampRing", BM_BaselineStampRing)->UseManualTime()->Iterations(5);
    add("BM_BaselinePolyline", BM_BaselinePolyline)->UseManualTime()->Iterations(5);
    for (int type : {int(PlotType::Scatter), int(PlotType::Line)}) {
        const std::string name = type == PlotType::Scatter ? "Scatter" : "Line";
        add("BM_" + name + "FirstPaint", [type](benchmark::State &s) { BM_FirstPaint(s, type); })
            ->UseManualTime()
            ->Iterations(2);
        add("BM_" + name + "Repaint", [type](benchmark::State &s) { BM_Repaint(s, type, false); })
            ->UseManualTime()
            ->Iterations(5);
        add("BM_" + name + "RepaintAfterRebuild", [type](benchmark::State &s) { BM_Repaint(s, type, true); })
            ->UseManualTime()
            ->Iterations(5);
    }
    add("BM_LineFirstPaint_LinesOneByOne", [](benchmark::State &s) { BM_FirstPaint(s, PlotType::Line, false); })
        ->UseManualTime()
        ->Iterations(2);
    add("BM_LinePixels", BM_LinePixels)->Iterations(1);
}

// Runs the program once per ratio, with the scale factor in its
// environment, and gives the first failure.
int runEachRatio(char **argv)
{
    int status = 0;
    for (const char *ratio : Ratios) {
        const pid_t child = fork();
        if (child == 0) {
            setenv("QT_SCALE_FACTOR", ratio, 1);
            setenv(RatioVariable, ratio, 1);
            execv("/proc/self/exe", argv);
            _exit(127);
        }
        int childStatus = 0;
        if (child < 0 || waitpid(child, &childStatus, 0) < 0)
            return 1;
        if (status == 0 && !(WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0))
            status = 1;
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv(RatioVariable))
        return runEachRatio(argv);
    // The program also scales by the screen's density; the offscreen
    // screen has 100 dpi, which would add its own 100 / 96. The ratio here
    // is the scale factor alone.
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    plotFirstTwoColumns();
    return runBenchmarksInProgram(argc, argv, registerAll);
}
