// The worksheet grid on a 10 x 1,000,000 data window, every cell filled:
// opening the grid, splitting it into four panes, scrolling every pane to
// the last row, and painting a screenful, each beside the baseline of
// formatting the cells of one screenful (the text a paint of the cells
// needs at least). Each step's "baselines" counter is its time over that
// baseline. Each step that shows the grid includes the paints it causes
// ("pane_paints").
//
// For scale, the same opening and painting with a bare QTableView over the
// same model (its own headers and delegate): what Qt's item views cost at
// least on a million rows, whose headers keep one entry per row.
#include "app/ZPApplication.h"
#include "data/AbstractDataColumn.h"
#include "data/DataTable.h"
#include "data/DataTableModel.h"
#include "data/DataTableView.h"
#include "data/NumberFormatting.h"
#include "datawindow/DataWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include "BenchMain.h"
#include "BenchSheets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Measures steps of the grid with an elapsed timer and divides each by the time needed to format
// one screenful of cells. The window, the paint counter, the visible range and the baseline time
// are statics created on first use and shared by the benchmarks. A step opens its grid, works on
// it, and lets processEvents() or repaint() finish the painting before the timer is read. report()
// then turns the totals into counters.
constexpr int kColumns = 10;
constexpr int kRows = 1000000;
const QSize kGridSize(1000, 700);

DataWindow &window()
{
    static DataWindow *w = [] {
        // Row 2000 of column 1 holds 2 + 100000 + 1/3. The third keeps every value from being a
        // short decimal, so no cell is unusually cheap to format.
        return bench::newFilledDataWindow(kColumns, kRows,
                                          [](int r, int c) { return r * 0.001 + c * 1e5 + 1.0 / 3.0; });
    }();
    return *w;
}

// A grid of its own over the window, as a top-level widget of the
// benchmark's size.
std::unique_ptr<DataTable> openGrid()
{
    std::unique_ptr<DataTable> grid(new DataTable(&window(), &window()));
    // Detaching from the window makes the grid top-level and leaves the unique_ptr as its owner.
    // It must precede show(), because setParent() hides a widget.
    grid->setParent(nullptr);
    grid->resize(kGridSize);
    grid->show();
    // Delivers the pending layout and paint events, so the grid has been through its first paints
    // on return and their cost is part of opening.
    QCoreApplication::processEvents();
    return grid;
}

// Counts the paints of the panes' cells, to show that each step painted.
class PaintCounter : public QObject
{
public:
    // A viewport's parent is its view, so the cast finds the pane and gives null for unrelated
    // widgets. Comparing with viewport() leaves out the pane's headers and other children.
    // Returning false lets the event go on, so counting does not change the painting.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *view = qobject_cast<DataTableView *>(watched->parent());
            if (view && watched == view->viewport())
                ++paints;
        }
        return false;
    }
    int paints = 0;
};

PaintCounter &paintCounter()
{
    static PaintCounter *counter = [] {
        auto *c = new PaintCounter;
        // A filter on the application object sees the events of all its widgets, so grids opened
        // later need no registration. The application must exist by the first call, and paints
        // before that call are not counted.
        qApp->installEventFilter(c);
        return c;
    }();
    return *counter;
}

void paintPanes(DataTable &grid)
{
    for (int id = 0; id < DataTable::ViewCount; ++id) {
        // repaint() paints at once instead of queueing, so the work is done on return. Panes that
        // view() reports as null are passed over.
        if (DataTableView *v = grid.view(id))
            v->viewport()->repaint();
    }
}

// The cells one pane of the benchmark's size shows.
DataTableCellRange screenful()
{
    // Opens a temporary grid once, to learn how many cells fit. The range is cached and both its
    // ends are inclusive.
    static const DataTableCellRange range = [] {
        std::unique_ptr<DataTable> grid = openGrid();
        return grid->view(DataTable::TopLeftView)->visibleRange();
    }();
    return range;
}

void formatScreenful(const DataTableCellRange &range)
{
    DataWindow &w = window();
    for (int c = range.startColumn; c <= range.endColumn; ++c) {
        const AbstractDataColumn &col = *w.worksheet()->column(c);
        // The format is fetched once per column, so the loop below measures little besides
        // formatting the values.
        const NumberFormat format = col.info.formatCopy();
        for (int r = range.startRow; r <= range.endRow; ++r)
            benchmark::DoNotOptimize(formatColumnValue(col.value(r), format, col.type()));
    }
}

// The baseline's time in seconds: the best of many runs.
double baselineSeconds()
{
    static const double seconds = [] {
        const DataTableCellRange range = screenful();
        // Starts at the largest value so that the first run always replaces it. Keeping the
        // minimum of 200 runs drops those slowed by other activity on the machine.
        qint64 best = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer t;
            t.start();
            formatScreenful(range);
            best = std::min(best, t.nsecsElapsed());
        }
        // Nanoseconds to seconds: a best run of 50000 ns gives 0.00005.
        return best * 1e-9;
    }();
    return seconds;
}

void report(benchmark::State &state, double seconds, int runs, int paints)
{
    // With 0.2 s over 4 runs and a baseline of 0.00005 s, this gives 1000. The first call may open
    // a grid to find the baseline, but seconds and paints were passed in beforehand and are not
    // affected. runs must not be zero.
    state.counters["baselines"] = seconds / runs / baselineSeconds();
    state.counters["pane_paints"] = double(paints) / runs;
}

void FormatScreenful_Baseline(benchmark::State &state)
{
    const DataTableCellRange range = screenful();
    for (auto _ : state)
        formatScreenful(range);
    // The ends are inclusive, hence the plus ones: rows 0 to 29 and columns 0 to 7 make 30 * 8 =
    // 240 cells.
    state.counters["cells"] = double(range.endRow - range.startRow + 1) * (range.endColumn - range.startColumn + 1);
}

void OpenGrid(benchmark::State &state)
{
    // Builds the million-row window ahead of the loop; otherwise the first iteration would be
    // charged for filling it.
    window();
    double total = 0;
    int runs = 0;
    int paints = 0;
    for (auto _ : state) {
        const int paintsBefore = paintCounter().paints;
        QElapsedTimer t;
        t.start();
        std::unique_ptr<DataTable> grid = openGrid();
        total += t.nsecsElapsed() * 1e-9;
        paints += paintCounter().paints - paintsBefore;
        ++runs;
        state.PauseTiming();
        grid.reset();
        // Clears events left over from closing the grid while paused, so they do not run inside
        // the next measured step.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    report(state, total, runs, paints);
}

void SplitIntoFour(benchmark::State &state)
{
    double total = 0;
    int runs = 0;
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DataTable> grid = openGrid();
        // The single pane is painted before the timer starts, so first-paint costs are not charged
        // to the split.
        paintPanes(*grid);
        state.ResumeTiming();
        const int paintsBefore = paintCounter().paints;
        QElapsedTimer t;
        t.start();
        // The splits fall at the middle of the grid, 500 pixels across and 350 down.
        grid->setSplits(true, kGridSize.width() / 2, true, kGridSize.height() / 2);
        QCoreApplication::processEvents();
        total += t.nsecsElapsed() * 1e-9;
        paints += paintCounter().paints - paintsBefore;
        ++runs;
        state.PauseTiming();
        grid.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    report(state, total, runs, paints);
}

void ScrollToLastRow(benchmark::State &state)
{
    double total = 0;
    int runs = 0;
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DataTable> grid = openGrid();
        grid->setSplits(true, kGridSize.width() / 2, true, kGridSize.height() / 2);
        QCoreApplication::processEvents();
        paintPanes(*grid);
        state.ResumeTiming();
        const int paintsBefore = paintCounter().paints;
        QElapsedTimer t;
        t.start();
        for (int id = 0; id < DataTable::ViewCount; ++id) {
            // The splits set above make all four panes available, so the view is used here without
            // a null check.
            QScrollBar *bar = grid->view(id)->verticalScrollBar();
            bar->setValue(bar->maximum());
        }
        QCoreApplication::processEvents();
        total += t.nsecsElapsed() * 1e-9;
        paints += paintCounter().paints - paintsBefore;
        ++runs;
        state.PauseTiming();
        // Rows count from zero, so the last one is 999999. The check proves that the scroll really
        // reached the end, and runs while the timer is paused.
        if (grid->view(DataTable::BottomRightView)->visibleRange().endRow != kRows - 1)
            state.SkipWithError("the last row is not in sight");
        grid.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    report(state, total, runs, paints);
}

void PaintScreenful(benchmark::State &state)
{
    std::unique_ptr<DataTable> grid = openGrid();
    DataTableView *pane = grid->view(DataTable::TopLeftView);
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
    // Handles the scroll and its paints before the loop, so each iteration measures one repaint of
    // a settled pane.
    QCoreApplication::processEvents();
    double total = 0;
    int runs = 0;
    int paints = 0;
    for (auto _ : state) {
        const int paintsBefore = paintCounter().paints;
        QElapsedTimer t;
        t.start();
        pane->viewport()->repaint();
        total += t.nsecsElapsed() * 1e-9;
        paints += paintCounter().paints - paintsBefore;
        ++runs;
    }
    report(state, total, runs, paints);
}

void PlainTableView_Open(benchmark::State &state)
{
    DataTableModel *model = window().dataTable()->tableModel();
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QTableView> view(new QTableView);
        // A view does not take ownership of its model, so destroying the view each time leaves the
        // window's model intact for the next iteration.
        view->setModel(model);
        view->verticalHeader()->setDefaultSectionSize(20);
        view->resize(kGridSize);
        view->show();
        QCoreApplication::processEvents();
        total += t.nsecsElapsed() * 1e-9;
        ++runs;
        state.PauseTiming();
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // report() is not used because PaintCounter recognises only DataTableView panes and would show
    // no paints here.
    state.counters["baselines"] = total / runs / baselineSeconds();
}

void PlainTableView_Paint(benchmark::State &state)
{
    QTableView view;
    view.setModel(window().dataTable()->tableModel());
    view.resize(kGridSize);
    view.show();
    // The scroll bar's range depends on the laid-out size, so the view is sized and shown before
    // its maximum is read.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        view.viewport()->repaint();
        total += t.nsecsElapsed() * 1e-9;
        ++runs;
    }
    state.counters["baselines"] = total / runs / baselineSeconds();
}

} // namespace

// No iteration count is fixed here, so the library may call a function several times with growing
// counts. The totals are therefore local to each call, while the static window and baseline are
// reused.
BENCHMARK(FormatScreenful_Baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(SplitIntoFour)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollToLastRow)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintScreenful)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainTableView_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainTableView_Paint)->Unit(benchmark::kMillisecond);

ZP_BENCH_MAIN_WITH_APPLICATION()
