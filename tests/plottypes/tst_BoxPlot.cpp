#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plot/VariableSettings.h"
#include "plottypes/BoxPlotBuilder.h"
#include "plottypes/BoxStatistics.h"
#include "plottypes/PlotTypeExtents.h"
#include "plottypes/PlotWidgetRecalculation.h"
#include "support/CoreTestMain.h"
#include "support/DisplayListTrace.h"
#include "support/Fixtures.h"
#include "support/XYPlotRig.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

using S = BoxStatistics;
using Values = S::Values;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One data set of samples/box_statistics.txt with what R computed for it.
struct RCase
{
    QString name;
    int type = AbstractDataColumn::DoubleType;
    QStringList cells;
    Values box{};           // in our index order
    QVector<double> out;    // boxplot.stats()$out, in row order
    double p5 = 0, p95 = 0;
};

QVector<double> numbers(const QByteArray &text)
{
    QVector<double> v;
    for (const QByteArray &t : text.simplified().split(' '))
        if (!t.isEmpty())
            v.append(t.toDouble());
    return v;
}

QVector<RCase> rCases()
{
    QFile f(sourcePath(QStringLiteral("tests/plottypes/samples/box_statistics.txt")));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no box_statistics.txt");
    QVector<RCase> out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QList<QByteArray> parts = line.split('|');
        const QList<QByteArray> head = parts.at(0).trimmed().split('\t');
        RCase c;
        c.name = QString::fromUtf8(head.at(0));
        const QByteArray type = head.at(1);
        c.type = type == "float" ? AbstractDataColumn::FloatType
            : type == "long"     ? AbstractDataColumn::LongType
                                 : AbstractDataColumn::DoubleType;
        c.cells = QString::fromUtf8(parts.at(1)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // R: lower whisker end, lower hinge, median, upper hinge, upper end.
        const QVector<double> st = numbers(parts.at(2));
        c.box = {st[0], st[4], st[2], st[3], st[1]};
        c.out = numbers(parts.at(3));
        const QVector<double> p = numbers(parts.at(4));
        c.p5 = p[0];
        c.p95 = p[1];
        out.append(c);
    }
    return out;
}

// A Box or Percentile plot as plain records on the rig's 600 x 600 page:
// the axes frame (1200, 1200, 4000, 4000), Y 0..100 unless a test says
// otherwise, so that a value v on Y lies at 5200 - 40 v. The boxes come
// from one entry of the rig's data window.
struct BoxRig : XYPlotRig
{
    explicit BoxRig(int type, int rows = 12, int columns = 3) : XYPlotRig(type, rows, columns)
    {
        settings.generalOptions.columnOffset = 20;
        for (int v = 0; v < settings.variables.size(); ++v)
            settings.variables[v].style.lineColor = qint16(10 + v % 50);
    }
    // Cells: a number, "m" and a number for a masked cell, "-" for an
    // empty one, "nan" for a valid cell holding NaN.
    void fill(int column, const QStringList &cells, int type = AbstractDataColumn::DoubleType)
    {
        Worksheet &w = *data->worksheet();
        QVERIFY(!w.changeColumnTypeRaw(column, type, false));
        for (int r = 0; r < cells.size(); ++r) {
            QString cell = cells.at(r);
            if (cell == QLatin1String("-"))
                continue;
            if (cell == QLatin1String("nan")) {
                w.column(column)->setValueRaw(r, NaN);
                w.column(column)->setValidUnmasked(r);
                continue;
            }
            const bool masked = cell.startsWith(QLatin1Char('m'));
            if (masked)
                cell.remove(0, 1);
            w.setCellValue(r, column, cell.toDouble());
            if (masked)
                w.writeProgramMask(r, column, true);
        }
    }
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
    // One entry of those columns, each over all the window's rows.
    void choose(const QVector<int> &columns, const QVector<int> &flagged = {})
    {
        PlotDataSelectionEntry e(data->windowId());
        for (int c : columns)
            e.appendColumn(c, flagged.contains(c) ? 1 : 0);
        e.lastRow = sheet().rowCount() - 1;
        selection.entries.append(e);
        for (int c : columns)
            work.rowCounts[selection.count() - 1][c] = sheet().rowCount();
    }
    void setY(double min, double max)
    {
        work.extents.y.minimum = min;
        work.extents.y.maximum = max;
    }
    void statistics()
    {
        if (settings.plotType == PlotType::Box)
            PlotTypeExtents().computeBoxStatistics(settings, selection, work);
        else
            PlotTypeExtents().computePercentileStatistics(settings, selection, work);
    }
    int buildBoxes()
    {
        PlotBuildContext ctx(host, work);
        BoxPlotBuilder b(ctx);
        return settings.plotType == PlotType::Box ? b.buildBoxPlot() : b.buildPercentilePlot();
    }
    DisplayListTrace trace() const { return DisplayListTrace::of(state.displayList); }
    QVector<DisplayListTrace::Shape> fills() const
    {
        QVector<DisplayListTrace::Shape> out;
        for (const DisplayListTrace::Shape &s : trace().shapes)
            if (s.opcode == int(DisplayOp::VariableFill))
                out.append(s);
        return out;
    }
    QVector<PlotMarkPoint> marksOf(int variable) const
    {
        QVector<PlotMarkPoint> out;
        for (const PlotMarkPoint &p : state.markPoints)
            if (p.variable == variable)
                out.append(p);
        return out;
    }
};

using Segment = QPair<QPointF, QPointF>;

QVector<Segment> segmentsOf(const QVector<DisplayListTrace::Line> &lines)
{
    QVector<Segment> out;
    for (const DisplayListTrace::Line &l : lines)
        out.append({l.from, l.to});
    return out;
}

// The outline of a rectangle as the builders draw it: from the top left
// down, along the bottom, up and back along the top.
QVector<Segment> outlineOf(const QRectF &r)
{
    return {{r.topLeft(), r.bottomLeft()},
            {r.bottomLeft(), r.bottomRight()},
            {r.bottomRight(), r.topRight()},
            {r.topRight(), r.topLeft()}};
}

// Internal units to pixels of a paint at 72 dpi into the page.
QPoint pixelOf(const PlotSettings &s, double x, double y)
{
    const QRectF internal = s.dimensions.internalRect();
    const QRectF page = s.dimensions.pageRect;
    return QPoint(int(std::floor((x - internal.left()) * page.width() / internal.width())),
                  int(std::floor((y - internal.top()) * page.height() / internal.height())));
}

} // namespace

Q_DECLARE_METATYPE(BoxStatistics::Values)

class BoxPlotTest : public QObject
{
    Q_OBJECT
private slots:
    void statisticsMatchR();
    void edgeCases_data();
    void edgeCases();
    void boxesOutliersAndFlaggedRows();
    void fillLeftOutOffTheValueAxis_data();
    void fillLeftOutOffTheValueAxis();
    void brokenYAxisMapsEachPartByItsScale();
    void percentileColumns();
    void styleWordsAreKept_data();
    void styleWordsAreKept();
    void overlayMarkersTakeTheOutliers_data();
    void overlayMarkersTakeTheOutliers();
    void noBoxesStopTheBuild_data();
    void noBoxesStopTheBuild();
    void rasterAt72Dpi();
    void damagedSettingsRebuildSafely_data();
    void damagedSettingsRebuildSafely();
};

// Sixty data sets, one box each in one plot: the five values and the 5th
// and 95th percentiles against R, and the outliers marked over each box
// against boxplot.stats()$out.
void BoxPlotTest::statisticsMatchR()
{
    const QVector<RCase> cases = rCases();
    QCOMPARE(cases.size(), 60);
    int rows = 0;
    double lo = 0, hi = 0;
    for (const RCase &c : cases) {
        rows = std::max(rows, int(c.cells.size()));
        for (const QString &cell : c.cells) {
            bool ok = false;
            const double v = cell.toDouble(&ok);
            if (ok) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
    }
    BoxRig rig(PlotType::Box, rows, cases.size());
    QVector<int> columns;
    for (int i = 0; i < cases.size(); ++i) {
        rig.fill(i, cases[i].cells, cases[i].type);
        columns.append(i);
    }
    rig.choose(columns);
    // Each column's own rows: the sets are of different lengths.
    for (int i = 0; i < cases.size(); ++i)
        rig.work.rowCounts[0][i] = cases[i].cells.size();

    rig.statistics();
    QCOMPARE(rig.work.variableCounter, 60);
    QCOMPARE(rig.work.boxLegendCount, 0);
    for (int i = 0; i < cases.size(); ++i)
        QVERIFY2(rig.work.variableStats[i] == cases[i].box, qPrintable(cases[i].name));

    // Values 1 beyond the data on either side keep every mark in the frame.
    rig.setY(lo - 1, hi + 1);
    QCOMPARE(rig.buildBoxes(), 0);
    const double slot = std::trunc(4000.0 / 60);
    const double factor = 4000 / (hi - lo + 2);
    QVector<QPointF> expected;
    for (int i = 0; i < cases.size(); ++i)
        for (double u : cases[i].out)
            expected.append(QPointF(1200 + std::floor(i * slot + slot / 2 + 0.5),
                                    5200 - std::floor((u - (lo - 1)) * factor + 0.5)));
    QVector<QPointF> marked;
    for (const PlotMarkPoint &p : rig.marksOf(BoxPlotBuilder::OutlierVariable))
        marked.append(QPointF(p.x, p.y));
    QVERIFY(expected.size() > 10);
    QCOMPARE(marked, expected);

    rig.settings.plotType = PlotType::Percentile;
    rig.statistics();
    for (int i = 0; i < cases.size(); ++i) {
        const Values &v = rig.work.variableStats[i];
        const Values want{cases[i].p5, cases[i].p95, cases[i].box[S::Median], cases[i].box[S::UpperHinge],
                          cases[i].box[S::LowerHinge]};
        QVERIFY2(v == want, qPrintable(cases[i].name));
    }
}

void BoxPlotTest::edgeCases_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<Values>("box");
    QTest::addColumn<double>("p5");
    QTest::addColumn<double>("p95");
    QVector<double> to20, to21;
    for (int i = 1; i <= 21; ++i)
        (i <= 20 ? to20 : to21).append(i);
    to21 = to20 + to21;
    // Box values: lower end, upper end, median, Q3, Q1.
    QTest::newRow("1..9") << QVector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9} << Values{1, 9, 5, 7, 3} << 1.0 << 9.0;
    QTest::newRow("1..8") << QVector<double>{8, 7, 6, 5, 4, 3, 2, 1} << Values{1, 8, 4.5, 6.5, 2.5} << 1.0 << 8.0;
    QTest::newRow("1, 2, 3, 4, 100") << QVector<double>{1, 2, 3, 4, 100} << Values{1, 4, 3, 4, 2} << 1.0 << 100.0;
    QTest::newRow("a single value") << QVector<double>{-7.5} << Values{-7.5, -7.5, -7.5, -7.5, -7.5} << -7.5
                                    << -7.5;
    QTest::newRow("20 values: g 1") << to20 << Values{1, 20, 10.5, 15.5, 5.5} << 1.0 << 20.0;
    QTest::newRow("21 values: g 2") << to21 << Values{1, 21, 11, 16, 6} << 2.0 << 20.0;
    QTest::newRow("fewer than 20: smallest to largest")
        << QVector<double>{4, 8, 1, 9, 2, 6, 6} << Values{1, 9, 6, 7, 3} << 1.0 << 9.0;
    // NaN in a valid cell is left out wherever it stands; sorted with the
    // others it would break the order.
    QTest::newRow("NaN first, between and last")
        << QVector<double>{NaN, 3, 1, NaN, 2, NaN} << Values{1, 3, 2, 2.5, 1.5} << 1.0 << 3.0;
    // Midpoints of values of 9e307 and more overflowed to infinity (R's
    // boxplot.stats does too); these are the exact midpoints of the stored
    // doubles, rounded (Python fractions).
    QTest::newRow("two values near the top of the range")
        << QVector<double>{1.7e308, 9e307} << Values{9e307, 1.7e308, 1.3e308, 1.7e308, 9e307} << 9e307 << 1.7e308;
    QTest::newRow("hinges near the top of the range")
        << QVector<double>{1.7e308, 1.2e308, 1.6e308, 1e308}
        << Values{1e308, 1.7e308, 1.3999999999999999e+308, 1.6499999999999999e+308, 1.1e308} << 1e308 << 1.7e308;
    QTest::newRow("no value") << QVector<double>{} << Values{0, 0, 0, 0, 0} << 0.0 << 0.0;
    QTest::newRow("only NaN") << QVector<double>{NaN, NaN} << Values{0, 0, 0, 0, 0} << 0.0 << 0.0;
}

void BoxPlotTest::edgeCases()
{
    QFETCH(QVector<double>, values);
    QFETCH(Values, box);
    QFETCH(double, p5);
    QFETCH(double, p95);
    BoxRig rig(PlotType::Box, 24, 1);
    rig.fill(0, values);
    rig.choose({0});
    rig.statistics();
    QCOMPARE(rig.work.variableCounter, 1);
    QCOMPARE(rig.work.variableStats[0], box);
    rig.settings.plotType = PlotType::Percentile;
    rig.statistics();
    QCOMPARE(rig.work.variableStats[0], (Values{p5, p95, box[S::Median], box[S::UpperHinge], box[S::LowerHinge]}));
}

// Box 0 of 1..9 and box 1 of 1, 2, 3, 4, 100 over slots of 2000 with a
// half gap of 200; the flagged column's rows 0 and 1 are marked over the
// boxes as variable 2, its row 2 (no box 2) is not.
void BoxPlotTest::boxesOutliersAndFlaggedRows()
{
    BoxRig rig(PlotType::Box, 9, 3);
    rig.fill(0, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    rig.fill(1, {1, 2, 3, 4, 100});
    rig.fill(2, {10, 20, 30});
    rig.choose({0, 1, 2}, {2});
    rig.statistics();
    QCOMPARE(rig.work.variableCounter, 2);
    QCOMPARE(rig.work.boxLegendCount, 1);
    QCOMPARE(rig.buildBoxes(), 0);

    const auto y = [](double v) { return 5200 - 40 * v; };
    const QRectF box0(QPointF(1400, y(7)), QPointF(3000, y(3)));
    const QRectF box1(QPointF(3400, y(4)), QPointF(5000, y(2)));
    const QVector<DisplayListTrace::Shape> fills = rig.fills();
    QCOMPARE(fills.size(), 2);
    QCOMPARE(fills[0].variable, 0);
    QCOMPARE(fills[0].rect, box0);
    QCOMPARE(fills[1].variable, 1);
    QCOMPARE(fills[1].rect, box1);

    // Per box: the median, the outline, each whisker with its cap.
    const auto figure = [&](const QRectF &box, double median, double low, double high) {
        const double c = box.center().x();
        QVector<Segment> s{{QPointF(box.left(), y(median)), QPointF(box.right(), y(median))}};
        s += outlineOf(box);
        s += QVector<Segment>{{QPointF(c, box.bottom()), QPointF(c, y(low))},
                              {QPointF(c - 60, y(low)), QPointF(c + 60, y(low))},
                              {QPointF(c, box.top()), QPointF(c, y(high))},
                              {QPointF(c - 60, y(high)), QPointF(c + 60, y(high))}};
        return s;
    };
    const DisplayListTrace t = rig.trace();
    QCOMPARE(segmentsOf(t.lines), figure(box0, 5, 1, 9) + figure(box1, 3, 1, 4));
    for (int i = 0; i < t.lines.size(); ++i) {
        QVERIFY(t.lines[i].clipped);
        QCOMPARE(t.lines[i].color, i < 9 ? 10 : 11);
        QCOMPARE(t.lines[i].linePattern, 0);
        QCOMPARE(t.lines[i].clip, rig.settings.axisFrameRect());
    }
    QCOMPARE(t.groupsOpened, 2);
    QCOMPARE(t.groupsClosed, 2);

    // 100 over the centre of box 1, at the top edge of the frame.
    QCOMPARE(rig.marksOf(BoxPlotBuilder::OutlierVariable), QVector<PlotMarkPoint>({{4200, 1200, 99}}));
    QCOMPARE(rig.marksOf(2), QVector<PlotMarkPoint>({{2200, y(10), 2}, {4200, y(20), 2}}));
    QCOMPARE(rig.state.markPoints.size(), 3);
}

void BoxPlotTest::fillLeftOutOffTheValueAxis_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<bool>("filled");
    QTest::newRow("wholly above the Y maximum") << QVector<double>{200, 205, 210} << false << false;
    QTest::newRow("wholly below the Y minimum") << QVector<double>{-50, -45, -40} << false << false;
    QTest::newRow("across the maximum") << QVector<double>{90, 100, 110} << false << true;
    QTest::newRow("swapped: right of the frame") << QVector<double>{200, 205, 210} << true << false;
    QTest::newRow("swapped: left of the frame") << QVector<double>{-50, -45, -40} << true << false;
    QTest::newRow("swapped: inside") << QVector<double>{20, 30, 40} << true << true;
}

// Off the frame along the value axis the box is not filled, but its lines
// are recorded all the same, clipped when they are played.
void BoxPlotTest::fillLeftOutOffTheValueAxis()
{
    QFETCH(QVector<double>, values);
    QFETCH(bool, swapped);
    QFETCH(bool, filled);
    BoxRig rig(PlotType::Box, 3, 1);
    rig.settings.axes.axesSwapped = swapped;
    rig.fill(0, values);
    rig.choose({0});
    rig.statistics();
    QCOMPARE(rig.buildBoxes(), 0);
    QCOMPARE(rig.fills().size(), filled ? 1 : 0);
    const DisplayListTrace t = rig.trace();
    QCOMPARE(t.lines.size(), 9);
    for (const DisplayListTrace::Line &l : t.lines)
        QVERIFY(l.clipped);
    // With the axes swapped the values run along the horizontal.
    const QVector<Segment> s = segmentsOf(t.lines);
    const double median = swapped ? s[0].first.x() : s[0].first.y();
    const double expected = swapped ? 1200 + 40 * values[1] : 5200 - 40 * values[1];
    QCOMPARE(median, expected);
}

// A Y axis from 1 to 1000 broken from 10 to 100, logarithmic after the
// break: the boxes are drawn once per part, the second part mapping by
// log10 from 100; the frame values describe the whole frame afterwards.
void BoxPlotTest::brokenYAxisMapsEachPartByItsScale()
{
    BoxRig rig(PlotType::Box, 7, 1);
    rig.fill(0, {2, 4, 6, 8, 150, 300, 600});
    rig.choose({0});
    rig.statistics();
    // Q1 5, median 8, Q3 225; whiskers to 2 and 300, 600 beyond.
    QCOMPARE(rig.work.variableStats[0], (Values{2, 300, 8, 225, 5}));
    rig.setY(1, 1000);
    Axis &y = rig.settings.axes.yAxis;
    y.limits.minimum = 1;
    y.limits.maximum = 1000;
    y.breakInfo.breakOn = true;
    y.breakInfo.omitFrom = 10;
    y.breakInfo.omitTo = 100;
    y.breakInfo.postBreakScaleType = AxisPosition::Log10Scale;
    QCOMPARE(rig.buildBoxes(), 0);

    const DisplayListTrace t = rig.trace();
    QCOMPARE(t.clipFrames.size(), 2);
    const QRectF first = t.clipFrames[0];
    const QRectF second = t.clipFrames[1];
    QVERIFY2(first.top() >= second.bottom(), "the part after the break lies above");
    const QRectF frame = rig.settings.axisFrameRect();
    QCOMPARE(rig.settings.dimensions.frameTop, frame.top());
    QCOMPARE(rig.settings.dimensions.yAxisLength, frame.height());
    QCOMPARE(int(y.position.scaleType), int(AxisPosition::LinearScale));
    QCOMPARE(rig.work.variableCounter, 1);

    const auto linear = [&](double v) {
        return first.bottom() - std::floor((v - 1) * std::trunc(first.height()) / 9 + 0.5);
    };
    const auto log10Part = [&](double v) {
        return second.bottom() - std::floor(std::log10(v / 100) * std::trunc(second.height()) + 0.5);
    };
    QVector<DisplayListTrace::Line> part1, part2;
    for (const DisplayListTrace::Line &l : t.lines)
        (l.clip == first ? part1 : part2).append(l);
    QCOMPARE(part1.size(), 9);
    QCOMPARE(part2.size(), 9);
    // The median line first, then the outline from the top left (Q3).
    QCOMPARE(part1[0].from.y(), linear(8));
    QCOMPARE(part1[1].from.y(), linear(225));
    QCOMPARE(part2[0].from.y(), log10Part(8));
    QCOMPARE(part2[1].from.y(), log10Part(225));
    QCOMPARE(part2[1].to.y(), log10Part(5));
    // The upper whisker's cap at 300.
    QCOMPARE(part2[8].from.y(), log10Part(300));
    // 600 lies far above the first part and inside the second.
    const QVector<PlotMarkPoint> marks = rig.marksOf(BoxPlotBuilder::OutlierVariable);
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks[0].y, log10Part(600));
}

// The Percentile plot of 1..21 and of 1, 2, 3, 4, 100: a column from the
// 5th to the 95th percentile, a solid median, dashed quartiles and the
// outline, no whiskers and no outlier marks.
void BoxPlotTest::percentileColumns()
{
    BoxRig rig(PlotType::Percentile, 21, 2);
    QVector<double> to21;
    for (int i = 1; i <= 21; ++i)
        to21.append(i);
    rig.fill(0, to21);
    rig.fill(1, {1, 2, 3, 4, 100});
    rig.choose({0, 1});
    rig.statistics();
    QCOMPARE(rig.work.variableStats[0], (Values{2, 20, 11, 16, 6}));
    QCOMPARE(rig.work.variableStats[1], (Values{1, 100, 3, 4, 2}));
    QCOMPARE(rig.buildBoxes(), 0);

    const auto y = [](double v) { return 5200 - 40 * v; };
    const QRectF column0(QPointF(1400, y(20)), QPointF(3000, y(2)));
    const QVector<DisplayListTrace::Shape> fills = rig.fills();
    QCOMPARE(fills.size(), 2);
    QCOMPARE(fills[0].rect, column0);
    const DisplayListTrace t = rig.trace();
    QCOMPARE(t.lines.size(), 14);
    const auto across = [&](double v) { return Segment(QPointF(1400, y(v)), QPointF(3000, y(v))); };
    QCOMPARE(segmentsOf(t.lines.mid(0, 7)), QVector<Segment>({across(11), across(16), across(6)})
                                                + outlineOf(column0));
    const QVector<int> patterns{0, 3, 3, 0, 0, 0, 0};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(t.lines[i].linePattern, patterns[i]);
        QCOMPARE(t.lines[i].penPattern, -2);
        QCOMPARE(t.lines[i].color, 10);
    }
    QVERIFY(rig.state.markPoints.isEmpty());
}

void BoxPlotTest::styleWordsAreKept_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("fillPattern");
    QTest::newRow("Box: always filled") << int(PlotType::Box) << 0;
    QTest::newRow("Percentile: the fill is kept") << int(PlotType::Percentile) << 23;
}

// Every variable's bar marker turns plain, in both types; only the Box plot
// fills what would not be filled. The settings keep what changed.
void BoxPlotTest::styleWordsAreKept()
{
    QFETCH(int, type);
    QFETCH(int, fillPattern);
    BoxRig rig(type, 3, 1);
    for (VariableSettings &v : rig.settings.variables) {
        v.style.fillPattern = BoxPlotBuilder::NoFillPattern;
        v.style.markerType = BoxPlotBuilder::BarMarkerType;
    }
    rig.settings.variables[5].style.fillPattern = 4;
    rig.settings.variables[5].style.markerType = 3;
    rig.fill(0, {1, 2, 3});
    rig.choose({0});
    rig.statistics();
    rig.buildBoxes();
    for (int v = 0; v < rig.settings.variables.size(); ++v) {
        const VariableSettings::Style &st = rig.settings.variables[v].style;
        QCOMPARE(int(st.fillPattern), v == 5 ? 4 : fillPattern);
        QCOMPARE(int(st.markerType), v == 5 ? 3 : 0);
    }
    // The fill is recorded all the same; the pattern decides at playback.
    QCOMPARE(rig.fills().size(), 1);
}

void BoxPlotTest::overlayMarkersTakeTheOutliers_data()
{
    QTest::addColumn<bool>("overlay");
    QTest::addColumn<bool>("flagged");
    QTest::addColumn<int>("outliers");
    QTest::newRow("no overlay") << false << false << 1;
    QTest::newRow("overlay, nothing flagged: the dots show every value") << true << false << 0;
    QTest::newRow("overlay with a flagged column") << true << true << 1;
}

void BoxPlotTest::overlayMarkersTakeTheOutliers()
{
    QFETCH(bool, overlay);
    QFETCH(bool, flagged);
    QFETCH(int, outliers);
    BoxRig rig(PlotType::Box, 5, 2);
    rig.settings.boxShowsPoints = overlay;
    rig.fill(0, {1, 2, 3, 4, 100});
    rig.fill(1, {50});
    rig.choose(flagged ? QVector<int>{0, 1} : QVector<int>{0}, {1});
    rig.statistics();
    QCOMPARE(rig.buildBoxes(), 0);
    QCOMPARE(rig.marksOf(BoxPlotBuilder::OutlierVariable).size(), outliers);
    QCOMPARE(rig.marksOf(1).size(), flagged ? 1 : 0);
}

void BoxPlotTest::noBoxesStopTheBuild_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<int>>("opcodes");
    QTest::newRow("Box: its clip frame and pen")
        << int(PlotType::Box) << QVector<int>{int(DisplayOp::ClipFrame), int(DisplayOp::PenNormal)};
    QTest::newRow("Percentile: nothing") << int(PlotType::Percentile) << QVector<int>{};
}

// Every column flagged: no box, the stop flag, and no marks for the
// flagged rows (there is no box to stand over).
void BoxPlotTest::noBoxesStopTheBuild()
{
    QFETCH(int, type);
    QFETCH(QVector<int>, opcodes);
    BoxRig rig(type, 3, 2);
    rig.fill(0, {1, 2, 3});
    rig.fill(1, {4, 5, 6});
    rig.choose({0, 1}, {0, 1});
    rig.statistics();
    QCOMPARE(rig.work.variableCounter, 0);
    QCOMPARE(rig.work.boxLegendCount, 2);
    const int before = rig.trace().opcodes.size();
    QCOMPARE(rig.buildBoxes(), 1);
    QCOMPARE(rig.trace().opcodes.mid(before), opcodes);
    QVERIFY(rig.state.markPoints.isEmpty());
}

// The real plot painted at 72 dpi: inside box 0 between its hinges the
// variable's fill colour, just above its upper whisker's cap the plot's
// interior colour.
void BoxPlotTest::rasterAt72Dpi()
{
    FakeAppShell shell;
    DataWindowFixture data(2, 9);
    shell.add(WindowKind::Data, data->windowId(), data.window);
    for (int r = 0; r < 9; ++r)
        data->worksheet()->setCellValue(r, 0, r + 1);
    for (int r = 0; r < 5; ++r)
        data->worksheet()->setCellValue(r, 1, r + 2);
    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Box, nullptr);
    PlotSettings &s = plot.settings;
    s.generalOptions.interiorColor = 4;
    for (Axis *a : {&s.axes.xAxis, &s.axes.yAxis}) {
        a->majorTics.grid = ATics::NoGrid;
        a->minorTics.grid = ATics::NoGrid;
    }
    s.variables[0].style.fillPattern = 9;   // solid
    s.variables[0].style.fillColor = 2;
    PlotDataSelectionEntry e(data->windowId());
    e.appendColumn(0);
    e.appendColumn(1);
    e.lastRow = 8;
    plot.dataSelection.entries.append(e);
    installPlotRecalculation();
    emit plot.rebuildThePlot(1);
    Plot::setRecalculator(nullptr);
    const QColor fill = plot.colorPalette.at(2);
    const QColor interior = plot.colorPalette.at(4);
    QVERIFY(fill != interior && interior != QColor(Qt::white));

    const QRectF page(QPointF(0, 0), s.dimensions.pageRect.size());
    QImage image(page.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        plot.replayDisplayList(p, page, 72);
        plot.drawMarkPoints(p, page, 72);
    }
    // Where box 0 stands, from the frame values and the Y limits.
    const PlotDimensions &d = s.dimensions;
    const ALimits &y = s.axes.yAxis.limits;
    const double slot = std::trunc(d.xAxisLength / 2);
    const double factor = std::trunc(d.yAxisLength) / (y.maximum - y.minimum);
    const double centre = d.frameLeft + slot / 2;
    const auto yAt = [&](double v) { return d.frameTop + d.yAxisLength - std::floor((v - y.minimum) * factor + 0.5); };
    const QPoint inside = pixelOf(s, centre - slot / 6, yAt(4));
    QCOMPARE(image.pixelColor(inside), fill);
    // The cap at 9 is 120 units wide; 4 pixels above it lies the interior.
    const QPoint cap = pixelOf(s, centre, yAt(9));
    QVERIFY2(image.pixelColor(cap) != interior, "the cap is drawn");
    QCOMPARE(image.pixelColor(cap - QPoint(0, 4)), interior);
}

void BoxPlotTest::damagedSettingsRebuildSafely_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("allFlagged");
    QTest::addColumn<int>("boxes");
    QTest::newRow("column offset -500") << int(PlotType::Box) << -500 << 3 << false << 3;
    QTest::newRow("column offset 500") << int(PlotType::Box) << 500 << 3 << false << 3;
    QTest::newRow("column offset 32767") << int(PlotType::Percentile) << 32767 << 3 << false << 3;
    QTest::newRow("120 columns, Box") << int(PlotType::Box) << 10 << 120 << false << 99;
    QTest::newRow("120 columns, Percentile") << int(PlotType::Percentile) << 10 << 120 << false << 99;
    QTest::newRow("every column flagged, Box") << int(PlotType::Box) << 10 << 120 << true << 0;
    QTest::newRow("every column flagged, Percentile") << int(PlotType::Percentile) << 10 << 5 << true << 0;
}

// Settings as a damaged document could bring them, through the real
// recalculation, built under the sanitizers.
void BoxPlotTest::damagedSettingsRebuildSafely()
{
    QFETCH(int, type);
    QFETCH(int, offset);
    QFETCH(int, columns);
    QFETCH(bool, allFlagged);
    QFETCH(int, boxes);
    FakeAppShell shell;
    DataWindowFixture data(columns, 20);
    shell.add(WindowKind::Data, data->windowId(), data.window);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < 20; ++r)
            data->worksheet()->setCellValue(r, c, (r * 7 + c) % 20 - 5 + (r == 3 ? 500 : 0));
    Plot plot(PlotSettings(), GeneralFitTable(), type, nullptr);
    plot.settings.generalOptions.columnOffset = qint16(offset);
    // Up to 100 columns an entry: 120 take two.
    for (int first = 0; first < columns; first += 100) {
        PlotDataSelectionEntry e(data->windowId());
        for (int c = first; c < std::min(columns, first + 100); ++c)
            e.appendColumn(c, allFlagged ? 1 : 0);
        e.lastRow = 19;
        plot.dataSelection.entries.append(e);
    }
    installPlotRecalculation();
    emit plot.rebuildThePlot(1);
    emit plot.rebuildThePlot(0);
    Plot::setRecalculator(nullptr);
    QVERIFY(!plot.recalculating);
    const DisplayListTrace t = DisplayListTrace::of(plot.displayList);
    QVERIFY(!t.damaged);
    int fills = 0;
    for (const DisplayListTrace::Shape &f : t.shapes)
        fills += f.opcode == int(DisplayOp::VariableFill);
    QCOMPARE(fills, boxes);
    QCOMPARE(int(plot.settings.axes.xAxis.limits.maximum), boxes);
    for (const PlotMarkPoint &p : plot.markPoints)
        QVERIFY(p.variable >= 0 && p.variable <= BoxPlotBuilder::OutlierVariable);
}

ZP_CORE_TEST_MAIN(BoxPlotTest)
#include "tst_BoxPlot.moc"
