// A plot's item lists with the label list full (500 labels): the rebuild's
// sweep of the 250 labels still marked, every second one, beside the walk
// that starts again at the group's first child after every deletion; and deleting every label with the walk
// up the group tree after each (recalcGroupList), beside the same deletions
// without it.
#include "core/GeometryHelpers.h"
#include "objects/BoxObject.h"
#include "objects/GroupObject.h"
#include "plot/PlotItemHost.h"
#include "plot/PlotItemList.h"

#include "BenchQtMain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

#include <memory>

namespace {

class BenchHost : public PlotItemHost
{
public:
    QRectF pageRect() const override { return QRectF(0, 0, 600, 600); }
    QPointF mapPlotToPagePoint(const QPointF &p) const override { return p / 10; }
    QPointF mapPageToPlotPoint(const QPointF &p) const override { return p * 10; }
    QPointF mapPlotToTargetPoint(const QPointF &p, const QRectF &target) const override
    {
        return mapPointBetweenRects(p, QRectF(0, 0, 6000, 6000), target);
    }
    QRectF pageRectInWidget() const override { return pageRect(); }
    QRectF mapWidgetToPageRect(const QRectF &r) const override { return r; }
    double resolution() const override { return 72; }
    PlotLabelStyle labelStyle() const override { return PlotLabelStyle(); }
    LegendSampleStyle legendSampleStyle(int) const override { return LegendSampleStyle(); }
    double bubbleDiameter(int, int) const override { return 10; }
    double lineWidthForCode(int, double) const override { return 1; }
    void drawMarkerSymbol(QPainter &, int, int, const QPointF &, int, const QColor &, const QColor &,
                          const QColor &) const override
    {
    }
};

BenchHost &host()
{
    static BenchHost h;
    return h;
}

// The main group holding ten builder label groups of 50 labels each, and
// the object list filled with boxes at the root.
const PlotItemList &fullList()
{
    static const std::unique_ptr<PlotItemList> list = [] {
        auto l = std::make_unique<PlotItemList>(&host());
        const int main = l->ensurePlotDataObject();
        for (int g = 0; g < 10; ++g) {
            const int group = l->addGroupItem(main, -1, 11, -1);
            for (int i = 0; i < 50; ++i) {
                PlotLabel label;
                label.reset();
                label.text = ZPLabel(QString::number(g * 50 + i), ZPStyleRun(QFont(QStringLiteral("DejaVu Sans"), 10), 7, 0));
                label.position = QPointF(100 * i, 100 * g);
                l->addNewLabelItem(label, group, -1, -1, false);
            }
        }
        while (l->addObjectItem(PlotObject(new BoxObject(QRectF(10, 10, 100, 100), ObjectAttributes())), 1, -1, -1,
                                false) >= 0) {
        }
        return l;
    }();
    return *list;
}

// The walk that starts again at the first child after each deletion.
void restartingSweep(PlotItemList &l, int group)
{
    int c = l.firstChildOf(group);
    while (c > 0) {
        const PListObject &e = l.order.at(c);
        if (e.itemType == PListObject::LabelItem && (l.labels.at(e.itemIndex).flags & PlotLabel::RebuildMark)) {
            l.deleteOrderListItem(c);
            c = l.firstChildOf(group);
            continue;
        }
        if (l.isGroupItem(c))
            restartingSweep(l, c);
        c = l.order.at(c).next;
    }
}

template <typename Sweep>
void runSweep(benchmark::State &state, Sweep sweep)
{
    for (auto _ : state) {
        state.PauseTiming();
        PlotItemList l(fullList(), &host());
        const int main = l.findMainGroup();
        l.markGroupLabels(main);
        if (l.countItemsOfKind(main, 0) != 500) {
            state.SkipWithError("the list does not hold 500 labels");
            break;
        }
        // The rebuild reused every second label: the marked ones lie behind
        // kept ones, where a walk that starts again has to pass the kept.
        for (int g = l.firstChildOf(main); g > 0; g = l.order.at(g).next) {
            int k = 0;
            for (int c = l.firstChildOf(g); c > 0; c = l.order.at(c).next)
                if (l.order.at(c).itemType == PListObject::LabelItem && k++ % 2 == 0)
                    l.labels[l.order.at(c).itemIndex].flags = 0;
        }
        state.ResumeTiming();
        sweep(l, main);
        if (l.countItemsOfKind(main, 0) != 250) {
            state.SkipWithError("labels left after the sweep");
            break;
        }
        benchmark::DoNotOptimize(l.order.data());
    }
    state.SetItemsProcessed(state.iterations() * 250);
}

void BM_SweepMarkedLabels(benchmark::State &state)
{
    runSweep(state, [](PlotItemList &l, int main) { l.deleteMarkedLabels(main); });
}
BENCHMARK(BM_SweepMarkedLabels)->Unit(benchmark::kMicrosecond);

void BM_SweepMarkedLabels_RestartingBaseline(benchmark::State &state)
{
    runSweep(state, restartingSweep);
}
BENCHMARK(BM_SweepMarkedLabels_RestartingBaseline)->Unit(benchmark::kMicrosecond);

// Every label deleted in order index order, as the delete command does for
// a selection.
template <bool WalkUp>
void deleteEveryLabel(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        PlotItemList l(fullList(), &host());
        QVector<int> labels;
        for (int i = 1; i < l.order.size(); ++i)
            if (l.isOrderSlotUsed(i) && l.order.at(i).itemType == PListObject::LabelItem)
                labels.append(i);
        state.ResumeTiming();
        for (int item : labels) {
            const int parent = l.parentGroupOf(item);
            l.deleteOrderListItem(item);
            if (WalkUp)
                l.recalcGroupList(parent);
        }
        benchmark::DoNotOptimize(l.order.data());
    }
    state.SetItemsProcessed(state.iterations() * 500);
}

void BM_DeleteLabelsWithRecalcGroupList(benchmark::State &state)
{
    deleteEveryLabel<true>(state);
}
BENCHMARK(BM_DeleteLabelsWithRecalcGroupList)->Unit(benchmark::kMicrosecond);

void BM_DeleteLabels_PlainBaseline(benchmark::State &state)
{
    deleteEveryLabel<false>(state);
}
BENCHMARK(BM_DeleteLabels_PlainBaseline)->Unit(benchmark::kMicrosecond);

} // namespace

ZP_BENCH_MAIN_WITH_QT(QGuiApplication)
