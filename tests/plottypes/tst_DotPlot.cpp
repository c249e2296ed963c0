#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plot/VariableSettings.h"
#include "plottypes/BoxPlotBuilder.h"
#include "plottypes/DotPlotBuilder.h"
#include "plottypes/PlotTypeExtents.h"
#include "plottypes/PlotWidgetRecalculation.h"
#include "support/CoreTestMain.h"
#include "support/DisplayListTrace.h"
#include "support/XYPlotRig.h"

#include <QLineF>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
using Points = QVector<QPointF>;
using Segments = QVector<QLineF>;

// A Dot plot as plain records on the rig's 600 x 600 page (10 internal
// units a point): the axes frame (1200, 1200, 4000, 4000), Y 0..100, so a
// value v lies at y = 5200 - 40 v. Markers of size code 12 and type 1 are
// 9 points (90 units) across. With one variable and a dot offset of 20 %
// its column runs from 1600 to 4800 around x = 3200, half width 1600:
// 35 dots fit side by side.
struct DotRig : XYPlotRig
{
    explicit DotRig(int type = PlotType::Dot, int rows = 12, int columns = 3) : XYPlotRig(type, rows, columns)
    {
        settings.generalOptions.dotVariableOffset = 20;
        settings.generalOptions.columnOffset = 20;
        for (int v = 0; v < settings.variables.size(); ++v) {
            VariableSettings::Style &st = settings.variables[v].style;
            st.lineColor = qint16(10 + v % 50);
            st.lineStyle = 0;
            st.markerType = 1;
            st.markerSize = 12;
        }
    }
    // NaN puts a NaN in a valid cell.
    void fill(int column, const QVector<double> &values)
    {
        for (int r = 0; r < values.size(); ++r) {
            if (std::isnan(values[r])) {
                data->worksheet()->column(column)->setValueRaw(r, NaN);
                data->worksheet()->column(column)->setValidUnmasked(r);
            } else {
                set(r, column, values[r]);
            }
        }
    }
    void choose(const QVector<int> &columns)
    {
        PlotDataSelectionEntry e(data->windowId());
        for (int c : columns)
            e.appendColumn(c);
        e.lastRow = sheet().rowCount() - 1;
        selection.entries.append(e);
        for (int c : columns)
            work.rowCounts[selection.count() - 1][c] = sheet().rowCount();
    }
    int buildDots(bool overlay = false)
    {
        if (!overlay)
            PlotTypeExtents().countDotVariables(settings, selection, work);
        PlotBuildContext ctx(host, work);
        return DotPlotBuilder(ctx).buildDotPlot(overlay);
    }
    Points marks(int variable = 0) const
    {
        Points out;
        for (const PlotMarkPoint &p : state.markPoints)
            if (p.variable == variable)
                out.append(QPointF(p.x, p.y));
        return out;
    }
    Segments lines(int colour) const
    {
        Segments out;
        for (const DisplayListTrace::Line &l : DisplayListTrace::of(state.displayList).lines)
            if (l.color == colour)
                out.append(QLineF(l.from, l.to));
        return out;
    }
};

double yOf(double v)
{
    return 5200 - std::floor(40 * v + 0.5);
}

} // namespace

class DotPlotTest : public QObject
{
    Q_OBJECT
private slots:
    void equalValuesByTheRatioRule_data();
    void equalValuesByTheRatioRule();
    void markerDiameters_data();
    void markerDiameters();
    void clusters_data();
    void clusters();
    void duplicatesAsALine();
    void meanMedianAndErrorBar();
    void overOtherPlotsOnlyTheDots();
    void brokenYAxisMarksEachPart();
    void variablesAreEverySlot();
    void damagedSettingsRebuildSafely_data();
    void damagedSettingsRebuildSafely();
};

void DotPlotTest::equalValuesByTheRatioRule_data()
{
    QTest::addColumn<QVector<double>>("sorted");
    QTest::addColumn<QVector<int>>("counts");
    QTest::newRow("apart by 1e-13 of their size: equal") << QVector<double>{1, 1 + 1e-13} << QVector<int>{2};
    QTest::newRow("apart by 1e-11: not") << QVector<double>{1, 1 + 1e-11} << QVector<int>{1, 1};
    QTest::newRow("zeros") << QVector<double>{0, 0, 0} << QVector<int>{3};
    QTest::newRow("tiny values either side of 0") << QVector<double>{-1e-300, 1e-300} << QVector<int>{1, 1};
    QTest::newRow("runs") << QVector<double>{-2, -2, 3, 7, 7, 7} << QVector<int>{2, 1, 3};
    QTest::newRow("none") << QVector<double>{} << QVector<int>{};
}

void DotPlotTest::equalValuesByTheRatioRule()
{
    QFETCH(QVector<double>, sorted);
    QFETCH(QVector<int>, counts);
    QVector<int> got;
    for (const DotPlotBuilder::Group &g : DotPlotBuilder::groupsOf(sorted))
        got.append(g.count);
    QCOMPARE(got, counts);
}

void DotPlotTest::markerDiameters_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("diameter");
    QTest::newRow("code 0") << 0 << 1 << 2;
    QTest::newRow("code 1") << 1 << 1 << 2;
    QTest::newRow("code 3") << 3 << 1 << 4;
    QTest::newRow("code 4") << 4 << 1 << 5;
    QTest::newRow("code 12") << 12 << 1 << 9;
    QTest::newRow("code 12, the point marker") << 12 << 11 << 2;
    QTest::newRow("code 127") << 127 << 1 << 87;
    QTest::newRow("code -40") << -40 << 1 << 5;
}

void DotPlotTest::markerDiameters()
{
    QFETCH(int, code);
    QFETCH(int, type);
    QFETCH(int, diameter);
    QCOMPARE(DotPlotBuilder::markerDiameter(code, type), diameter);
}

void DotPlotTest::clusters_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<bool>("overlapping");
    QTest::addColumn<bool>("duplicates");
    QTest::addColumn<int>("offset");
    QTest::addColumn<Points>("marks");
    const double c = 3200;
    QTest::newRow("5, 5, 5 scattered: centre, one marker to the left, one to the right")
        << QVector<double>{5, 5, 5} << false << true << 20
        << Points{{c, yOf(5)}, {c - 90, yOf(5)}, {c + 90, yOf(5)}};
    QTest::newRow("5, 5, 5 not scattered: one dot") << QVector<double>{5, 5, 5} << false << false << 20
                                                    << Points{{c, yOf(5)}};
    QTest::newRow("overlapping not scattered: each value at the centre")
        << QVector<double>{6, 5, 5.5} << false << false << 20 << Points{{c, yOf(5)}, {c, yOf(5.5)}, {c, yOf(6)}};
    // 5.5 lies within 1.25 marker heights (113 units) of 5, 9 does not;
    // 50 and 50.2 make a cluster that goes on from the side the first one
    // left off at.
    QTest::newRow("overlapping scattered: clusters alternate sides")
        << QVector<double>{50.2, 5, 5.5, 50, 9} << true << false << 20
        << Points{{c, yOf(5)}, {c - 90, yOf(5.5)}, {c, yOf(9)}, {c, yOf(50)}, {c + 90, yOf(50.2)}};
    QTest::newRow("overlapping and duplicates scattered: a cluster of both")
        << QVector<double>{5, 5, 6} << true << true << 20
        << Points{{c, yOf(5)}, {c - 90, yOf(5)}, {c + 90, yOf(6)}};
    // A dot offset of 92 % leaves a half width of 160: 3 dots fit, so six
    // equal values are squeezed to 3 x 90 / 6 apart, four to 67.5 apart
    // (positions rounded with halves up).
    QTest::newRow("more duplicates than fit: squeezed")
        << QVector<double>{5, 5, 5, 5, 5, 5} << true << true << 92
        << Points{{c, yOf(5)}, {c - 45, yOf(5)}, {c + 45, yOf(5)}, {c - 90, yOf(5)}, {c + 90, yOf(5)},
                  {c - 135, yOf(5)}};
    QTest::newRow("more duplicates than fit: their own cluster")
        << QVector<double>{5, 5, 5, 5, 5.5} << true << true << 92
        << Points{{c, yOf(5)}, {c - 67, yOf(5)}, {c + 68, yOf(5)}, {c - 135, yOf(5)}, {c, yOf(5.5)}};
    QTest::newRow("a NaN cell is left out") << QVector<double>{5, NaN, 5} << false << true << 20
                                            << Points{{c, yOf(5)}, {c - 90, yOf(5)}};
    QTest::newRow("values off the axis get no mark") << QVector<double>{-10, 50, 120} << false << false << 20
                                                     << Points{{c, yOf(50)}};
}

// Dot clusters of one variable, read back from the mark points in the
// order they were placed.
void DotPlotTest::clusters()
{
    QFETCH(QVector<double>, values);
    QFETCH(bool, overlapping);
    QFETCH(bool, duplicates);
    QFETCH(int, offset);
    QFETCH(Points, marks);
    DotRig rig(PlotType::Dot, values.size(), 1);
    rig.settings.generalOptions.dotScatterOverlapping = overlapping;
    rig.settings.generalOptions.dotScatterDuplicates = duplicates;
    rig.settings.generalOptions.dotVariableOffset = qint16(offset);
    rig.fill(0, values);
    rig.choose({0});
    QCOMPARE(rig.buildDots(), 0);
    QCOMPARE(rig.marks(), marks);
}

// Duplicates as a line: one dot at the centre and a line of half-length
// half width x count / largest count.
void DotPlotTest::duplicatesAsALine()
{
    DotRig rig(PlotType::Dot, 5, 1);
    rig.settings.generalOptions.dotScatterDuplicates = true;
    rig.settings.generalOptions.dotDuplicatesAsLine = true;
    rig.fill(0, {5, 5, 5, 20, 20});
    rig.choose({0});
    QCOMPARE(rig.buildDots(), 0);
    QCOMPARE(rig.marks(), (Points{{3200, yOf(5)}, {3200, yOf(20)}}));
    QCOMPARE(rig.lines(10), (Segments{{1600, yOf(5), 4800, yOf(5)}, {3200 - 1067, yOf(20), 3200 + 1067, yOf(20)}}));
}

// Values 1, 2 and 6: the mean 3 and the median 2 across the column, the
// error bar one standard deviation (sqrt 7) either side of the mean.
void DotPlotTest::meanMedianAndErrorBar()
{
    DotRig rig(PlotType::Dot, 3, 1);
    GeneralPlotOptions &g = rig.settings.generalOptions;
    g.dotShowMean = true;
    g.dotShowMedian = true;
    g.errorBarLength = 0;
    rig.settings.variables[0].style.lineStyle = 3;
    EBar &bar = rig.settings.errorBars[0];
    bar.secondOn = true;
    bar.second.color = 30;
    bar.second.deviations = 1;
    bar.second.upperType = EBar::StandardDeviation;
    bar.second.lowerType = EBar::StandardDeviation;
    rig.fill(0, {1, 2, 6});
    rig.choose({0});
    QCOMPARE(rig.buildDots(), 0);
    QCOMPARE(rig.lines(10), (Segments{{1600, yOf(3), 4800, yOf(3)}, {1600, yOf(2), 4800, yOf(2)}}));
    for (const DisplayListTrace::Line &l : DisplayListTrace::of(rig.state.displayList).lines)
        if (l.color == 10)
            QCOMPARE(l.linePattern, 3);
    const double sd = std::sqrt(7.0);
    QCOMPARE(rig.lines(30), (Segments{{3200, yOf(3), 3200, yOf(3 + sd)}, {3200, yOf(3), 3200, yOf(3 - sd)}}));
}

// As an overlay over a Box plot the dots stand at the boxes' centres (the
// boxes' column offset, not the dot offset), and no mean, median or error
// bar is drawn.
void DotPlotTest::overOtherPlotsOnlyTheDots()
{
    DotRig rig(PlotType::Box, 5, 2);
    GeneralPlotOptions &g = rig.settings.generalOptions;
    g.dotVariableOffset = 70;
    g.dotShowMean = true;
    g.dotShowMedian = true;
    rig.settings.boxShowsPoints = true;
    rig.settings.errorBars[0].secondOn = true;
    rig.settings.errorBars[0].second.color = 30;
    rig.fill(0, {1, 2, 3, 4, 100});
    rig.fill(1, {10, 20, 30});
    rig.choose({0, 1});
    PlotTypeExtents().computeBoxStatistics(rig.settings, rig.selection, rig.work);
    {
        PlotBuildContext ctx(rig.host, rig.work);
        QCOMPARE(BoxPlotBuilder(ctx).buildBoxPlot(), 0);
    }
    QVector<double> centres;
    for (const DisplayListTrace::Shape &s : DisplayListTrace::of(rig.state.displayList).shapes)
        if (s.opcode == int(DisplayOp::VariableFill))
            centres.append(std::floor(s.rect.center().x() + 0.5));
    QCOMPARE(centres, (QVector<double>{2200, 4200}));
    const int linesBefore = DisplayListTrace::of(rig.state.displayList).lines.size();
    QCOMPARE(rig.buildDots(true), 0);
    QCOMPARE(rig.marks(0), (Points{{2200, yOf(1)}, {2200, yOf(2)}, {2200, yOf(3)}, {2200, yOf(4)}, {2200, yOf(100)}}));
    QCOMPARE(rig.marks(1), (Points{{4200, yOf(10)}, {4200, yOf(20)}, {4200, yOf(30)}}));
    QCOMPARE(DisplayListTrace::of(rig.state.displayList).lines.size(), linesBefore);
    // The dots take every bar marker and "Line" pattern away, as the
    // settings keep.
    rig.settings.variables[4].style.markerType = DotPlotBuilder::BarMarkerType;
    rig.settings.variables[4].style.fillPattern = DotPlotBuilder::LinePattern;
    rig.buildDots(true);
    QCOMPARE(int(rig.settings.variables[4].style.markerType), 0);
    QCOMPARE(int(rig.settings.variables[4].style.fillPattern), 0);
}

// Y from 0 to 1000 broken from 10 to 100: 5 is marked in the part below
// the break, 500 in the part above, each inside its own frame.
void DotPlotTest::brokenYAxisMarksEachPart()
{
    DotRig rig(PlotType::Dot, 2, 1);
    rig.work.extents.y.minimum = 0;
    rig.work.extents.y.maximum = 1000;
    Axis &y = rig.settings.axes.yAxis;
    y.limits.minimum = 0;
    y.limits.maximum = 1000;
    y.breakInfo.breakOn = true;
    y.breakInfo.omitFrom = 10;
    y.breakInfo.omitTo = 100;
    rig.fill(0, {5, 500});
    rig.choose({0});
    QCOMPARE(rig.buildDots(), 0);
    const DisplayListTrace t = DisplayListTrace::of(rig.state.displayList);
    QCOMPARE(t.clipFrames.size(), 2);
    const Points marks = rig.marks();
    QCOMPARE(marks.size(), 2);
    const QRectF below = t.clipFrames[0];
    const QRectF above = t.clipFrames[1];
    QCOMPARE(marks[0].y(), below.bottom() - std::floor(5 * std::trunc(below.height()) / 10 + 0.5));
    QCOMPARE(marks[1].y(), above.bottom() - std::floor(400 * std::trunc(above.height()) / 900 + 0.5));
    QCOMPARE(rig.settings.dimensions.yAxisLength, rig.settings.axisFrameRect().height());
    QCOMPARE(rig.work.variableCounter, 1);
}

// Every slot of every entry is a variable, slot 0 too; an entry whose data
// window is gone draws nothing and takes no column.
void DotPlotTest::variablesAreEverySlot()
{
    DotRig rig(PlotType::Dot, 1, 3);
    rig.fill(0, {10});
    rig.fill(1, {20});
    rig.fill(2, {30});
    rig.choose({0, 1});
    PlotDataSelectionEntry gone(rig.data->windowId() + 1000);
    gone.appendColumn(0);
    rig.selection.entries.append(gone);
    rig.choose({2});
    PlotTypeExtents().countDotVariables(rig.settings, rig.selection, rig.work);
    QCOMPARE(rig.work.variableCounter, 4);
    QCOMPARE(rig.buildDots(), 0);
    // Slots of 1000 with half gaps of 100: the centres at 500, 1500, 2500.
    QCOMPARE(rig.marks(0), (Points{{1700, yOf(10)}}));
    QCOMPARE(rig.marks(1), (Points{{2700, yOf(20)}}));
    QCOMPARE(rig.marks(2), (Points{{3700, yOf(30)}}));
    QVERIFY(rig.marks(3).isEmpty());
}

void DotPlotTest::damagedSettingsRebuildSafely_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("markerSize");
    QTest::addColumn<int>("columns");
    QTest::newRow("dot offset -500") << -500 << 12 << 3;
    QTest::newRow("dot offset 500") << 500 << 12 << 3;
    QTest::newRow("marker size code 0") << 20 << 0 << 3;
    QTest::newRow("marker size code 127") << 20 << 127 << 3;
    QTest::newRow("120 columns") << 20 << 12 << 120;
}

// Settings as a damaged document could bring them, through the real
// recalculation, built under the sanitizers.
void DotPlotTest::damagedSettingsRebuildSafely()
{
    QFETCH(int, offset);
    QFETCH(int, markerSize);
    QFETCH(int, columns);
    FakeAppShell shell;
    DataWindowFixture data(columns, 20);
    shell.add(WindowKind::Data, data->windowId(), data.window);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < 20; ++r)
            data->worksheet()->setCellValue(r, c, (r * 7 + c) % 5);
    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Dot, nullptr);
    GeneralPlotOptions &g = plot.settings.generalOptions;
    g.dotVariableOffset = qint16(offset);
    g.dotScatterOverlapping = true;
    g.dotScatterDuplicates = true;
    g.dotShowMean = true;
    for (VariableSettings &v : plot.settings.variables)
        v.style.markerSize = qint16(markerSize);
    for (int first = 0; first < columns; first += 100) {
        PlotDataSelectionEntry e(data->windowId());
        for (int c = first; c < std::min(columns, first + 100); ++c)
            e.appendColumn(c);
        e.lastRow = 19;
        plot.dataSelection.entries.append(e);
    }
    installPlotRecalculation();
    emit plot.rebuildThePlot(1);
    emit plot.rebuildThePlot(0);
    Plot::setRecalculator(nullptr);
    QVERIFY(!plot.recalculating);
    QVERIFY(!DisplayListTrace::of(plot.displayList).damaged);
    QCOMPARE(int(plot.settings.axes.xAxis.limits.maximum), std::min(columns, 99));
    for (const PlotMarkPoint &p : plot.markPoints)
        QVERIFY(p.variable >= 0 && p.variable < 99);
}

ZP_CORE_TEST_MAIN(DotPlotTest)
#include "tst_DotPlot.moc"
