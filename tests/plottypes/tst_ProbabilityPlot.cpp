#include "axes/GeneratedLabels.h"
#include "core/ColorPalette.h"
#include "data/ColumnCurveFit.h"
#include "plot/DisplayListPlayer.h"
#include "plot/DisplayListPlotStyle.h"
#include "plottypes/ErrorBars.h"
#include "plottypes/ProbabilityPlotBuilder.h"
#include "plottypes/ValueLabels.h"
#include "support/CoreTestMain.h"
#include "support/DisplayListTrace.h"
#include "support/Fixtures.h"
#include "support/XYPlotRig.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr int LineColor = 7;   // black
constexpr int BarColor = 2;
constexpr int DropColor = 3;
constexpr int FitColor = 20;

// A Probability plot on the XY rig's page: the axes frame (1200, 1200,
// 4000, 4000), X in percent 0..100 (x = 1200 + 40 p) and Y 0..100 (y =
// 5200 - 40 v) unless a test says otherwise. Every column is a variable.
struct ProbabilityRig : XYPlotRig
{
    explicit ProbabilityRig(int rows, int columns = 1) : XYPlotRig(PlotType::Probability, rows, columns)
    {
        settings.generalOptions.probabilityScale = 0;
        for (int v = 0; v < settings.variables.size(); ++v)
            settings.variables[v].style.lineColor = qint16(LineColor);
    }
    void selectColumns(const QVector<int> &columns)
    {
        PlotDataSelectionEntry e(data->windowId());
        for (int c : columns)
            e.appendColumn(c);
        e.lastRow = data->worksheet()->rowCount() - 1;
        selection.entries.append(e);
        for (int c : columns)
            work.rowCounts[selection.count() - 1][c] = data->worksheet()->rowCount();
    }
    // A NaN goes in as a file read can leave it, a valid cell holding NaN
    // (typed in, it would become the largest double).
    void fill(int column, const QVector<double> &values)
    {
        for (int r = 0; r < values.size(); ++r)
            QVERIFY(data->worksheet()->writeCellValue(r, column, values.at(r), true, true));
    }
    void setY(double min, double max)
    {
        work.extents.y.minimum = min;
        work.extents.y.maximum = max;
    }
    int buildProbability()
    {
        PlotBuildContext ctx(host, work);
        return ProbabilityPlotBuilder(ctx).build();
    }
    // The ranks (1-based, in sorted order) of a variable's marks: their
    // percent positions turned back into ranks of n.
    QVector<int> markedRanks(int n, int variable = 0) const
    {
        QVector<int> ranks;
        for (const PlotMarkPoint &p : state.markPoints)
            if (p.variable == variable)
                ranks << qRound((p.x - 1200) / 40 * n / 100 + 0.5);
        return ranks;
    }
};

double px(double percent)
{
    return 1200 + std::floor(40 * percent + 0.5);
}

double py(double value, double yMin = 0, double factor = 40)
{
    return 5200 - std::floor((value - yMin) * factor + 0.5);
}

QVector<double> ramp(int n)
{
    QVector<double> v;
    for (int i = 1; i <= n; ++i)
        v << i;
    return v;
}

// The labels of a variable's point-label group.
QVector<const PlotLabel *> pointLabels(const PlotItemList &items, int variable)
{
    QVector<const PlotLabel *> out;
    const int values = GeneratedLabels::findGroup(items, PlotItemList::kRoot, GroupObject::BuilderLabels);
    const int group = values < 0 ? -1 : GeneratedLabels::findGroup(items, values, ValueLabels::PointGroupBase + variable);
    if (group < 0)
        return out;
    for (int c : items.children(group))
        if (items.order.at(c).itemType == PListObject::LabelItem)
            out.append(&items.labels.at(items.order.at(c).itemIndex));
    return out;
}

// Half the value-label text height, in internal units, as the labels
// measure it at 72 dpi.
double halfTextHeight(const PlotLabel &label)
{
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(72 / 0.0254));
    device.setDotsPerMeterY(qRound(72 / 0.0254));
    const QFontMetricsF m(label.text.styleRunAt(0).font, &device);
    return (m.ascent() - m.descent()) * 10 / 2;
}

// The rig's plot played at 72 dpi, a pixel per point.
QImage raster(ProbabilityRig &rig)
{
    rig.state.displayList.endRecording();
    QImage image(600, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DisplayListPlotStyle style;
    initColorPalette(style.palette);
    playDisplayList(painter, rig.state.displayList, style, QRectF(0, 0, 600, 600), 72);
    return image;
}

// The runs of line colour along pixel rows top..bottom, column by column,
// leaving out the columns near the points (where bars and drop lines
// cross the line): for each kept stretch its inked and blank runs.
QVector<QVector<int>> runsAlong(const QImage &image, int top, int bottom, const QVector<int> &points)
{
    const QRgb ink = QColor(Qt::black).rgb();
    QVector<QVector<int>> stretches;
    for (int i = 0; i + 1 < points.size(); ++i) {
        QVector<int> runs;
        bool last = false;
        for (int x = points[i] + 4; x <= points[i + 1] - 4; ++x) {
            bool inked = false;
            for (int y = top; y <= bottom; ++y)
                inked = inked || image.pixel(x, y) == ink;
            if (runs.isEmpty() || inked != last)
                runs << 0;
            ++runs.last();
            last = inked;
        }
        stretches << runs;
    }
    return stretches;
}

// The data line's points: the move and clipped lines drawn in line colour.
QVector<QPointF> linePoints(const PlotDisplayList &list)
{
    QVector<QPointF> out;
    for (const DisplayListTrace::Line &l : DisplayListTrace::of(list).linesOfColor(LineColor)) {
        if (out.isEmpty() || out.last() != l.from)
            out << l.from;
        out << l.to;
    }
    return out;
}

struct Statistics
{
    QString name;
    QStringList cells;
    double mean = 0, sd = 0, se = 0;
};

QVector<Statistics> pythonStatistics()
{
    QFile f(fixturePath("plottypes", "probability_statistics.txt"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no probability_statistics.txt");
    QVector<Statistics> out;
    while (!f.atEnd()) {
        const QStringList parts = QString::fromUtf8(f.readLine()).trimmed().split('|');
        if (parts.size() != 3)
            continue;
        const QStringList m = parts.at(2).split(' ');
        out.append({parts.at(0), parts.at(1).split(','), m.at(0).toDouble(), m.at(1).toDouble(), m.at(2).toDouble()});
    }
    return out;
}

// Fixture cells into a column: "NA" missing, "M:" masked, "nan" a valid
// cell holding NaN (as a file read can leave it). The values counted, in
// row order.
QVector<double> fillCells(Worksheet &sheet, int column, const QStringList &cells)
{
    QVector<double> counted;
    for (int r = 0; r < cells.size(); ++r) {
        QString c = cells.at(r);
        if (c == "NA")
            continue;
        const bool masked = c.startsWith("M:");
        if (masked)
            c = c.mid(2);
        const double v = c == "nan" ? NaN : c.toDouble();
        sheet.writeCellValue(r, column, v, true, true);
        if (masked)
            sheet.column(column)->setMasked(r);
        else if (!std::isnan(v))
            counted << v;
    }
    return counted;
}

} // namespace

Q_DECLARE_METATYPE(QVector<QLineF>)

class ProbabilityPlotTest : public QObject
{
    Q_OBJECT
private slots:
    void positionsMatchR();
    void sortedValuesAtTheirPositions_data();
    void sortedValuesAtTheirPositions();
    void markerModes_data();
    void markerModes();
    void segmentsRestartTheNumbering_data();
    void segmentsRestartTheNumbering();
    void maskedColumnKeepsItsNumber();
    void barMarkersReachTheBaseline();
    void errorBarHalves_data();
    void errorBarHalves();
    void statisticsAgainstPython();
    void dashesRunOnPastBarsAndDropLines();
    void textHalvesBecomeLabels_data();
    void textHalvesBecomeLabels();
    void fullLabelListEndsOnlyTheValues();
    void linearFitShortcut();
};

// (i - 0.5) / n in percent and as normal quantiles, against R's ppoints
// and qnorm (samples/probability_positions.R), n = 1..50.
void ProbabilityPlotTest::positionsMatchR()
{
    QFile f(sourcePath(QStringLiteral("tests/plottypes/samples/probability_positions.txt")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    int lines = 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split('\t');
        if (parts.size() < 3)
            continue;
        const int n = parts.at(0).toInt();
        const bool normal = parts.at(1) == "normal";
        QCOMPARE(parts.size() - 2, n);
        for (int i = 1; i <= n; ++i) {
            const double r = parts.at(i + 1).toDouble();
            const double ours = probabilityPosition(i, n, normal);
            QVERIFY2(std::fabs(ours - r) <= 1e-15 * std::max(1.0, std::fabs(r)),
                     qPrintable(QStringLiteral("n %1 rank %2: %3 against R %4")
                                    .arg(n).arg(i).arg(ours, 0, 'g', 17).arg(r, 0, 'g', 17)));
        }
        ++lines;
    }
    QCOMPARE(lines, 100);
}

void ProbabilityPlotTest::sortedValuesAtTheirPositions_data()
{
    QTest::addColumn<QVector<double>>("cells");   // NaN: a valid cell holding NaN
    QTest::addColumn<QVector<int>>("masked");
    QTest::addColumn<int>("scaleType");
    QTest::addColumn<QVector<QPointF>>("points");
    // 3, 1, 4, 2 at 12.5, 37.5, 62.5 and 87.5 %; a masked cell and a NaN
    // are no values and take no position.
    const QVector<QPointF> four{{px(12.5), py(1)}, {px(37.5), py(2)}, {px(62.5), py(3)}, {px(87.5), py(4)}};
    QTest::newRow("3 1 4 2") << QVector<double>{3, 1, 4, 2} << QVector<int>{} << 0 << four;
    QTest::newRow("with a NaN and a masked cell")
        << QVector<double>{3, NaN, 1, 99, 4, 2} << QVector<int>{3} << 0 << four;
    // Y log10 over 1..100: 2000 units a decade.
    QTest::newRow("log10 Y") << QVector<double>{100, 10} << QVector<int>{} << 1
                             << QVector<QPointF>{{px(25), 3200}, {px(75), 1200}};
    QTest::newRow("one value at 50 %") << QVector<double>{7} << QVector<int>{} << 0
                                       << QVector<QPointF>{{px(50), py(7)}};
}

// The valid values, sorted, at their plotting positions; the line joins
// them in that order and every one is marked in mode 2.
void ProbabilityPlotTest::sortedValuesAtTheirPositions()
{
    QFETCH(QVector<double>, cells);
    QFETCH(QVector<int>, masked);
    QFETCH(int, scaleType);
    QFETCH(QVector<QPointF>, points);
    ProbabilityRig rig(cells.size());
    rig.fill(0, cells);
    for (int r : masked)
        rig.data->worksheet()->column(0)->setMasked(r);
    if (scaleType != 0) {
        rig.settings.axes.yAxis.position.scaleType = qint16(scaleType);
        rig.setY(1, 100);
    }
    VariableSettings::Style &st = rig.settings.variables[0].style;
    st.lineStyle = 0;
    st.markerMode = VariableSettings::AllMarkers;
    rig.selectColumns({0});
    QCOMPARE(rig.buildProbability(), 0);
    QCOMPARE(rig.settings.axisFrameRect(), QRectF(1200, 1200, 4000, 4000));
    if (points.size() > 1)
        QCOMPARE(linePoints(rig.state.displayList), points);
    QVector<QPointF> marks;
    for (const PlotMarkPoint &p : rig.state.markPoints)
        marks << QPointF(p.x, p.y);
    QCOMPARE(marks, points);
}

void ProbabilityPlotTest::markerModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("n");        // values 1..n
    QTest::addColumn<double>("yMax");  // values above it lie off the frame
    QTest::addColumn<QVector<int>>("ranks");

    // Spacing 200: the strict test leaves out the first point, which lies
    // exactly one spacing before the next mark (the XY plot's test marks
    // ranks 1, 3, 5, 7, 9).
    QTest::newRow("1: 5 of 10, strictly past") << 1 << 5 << 10 << 10.0 << QVector<int>{2, 4, 6, 8, 10};
    // The spacing comes from all 10 values, not from the 5 in the frame
    // (those alone would give spacing 100 and mark all five).
    QTest::newRow("1: spaced over all values") << 1 << 5 << 10 << 5.0 << QVector<int>{2, 4};
    QTest::newRow("3: 10 % of 200") << 3 << 1000 << 200 << 200.0
                                    << QVector<int>{6, 16, 26, 36, 46, 56, 66, 76, 86, 96, 106, 116, 126, 136,
                                                    146, 156, 166, 176, 186, 196};
    QTest::newRow("3: 50 % spaced over all values") << 3 << 5000 << 10 << 5.0 << QVector<int>{2, 4};
    QTest::newRow("4: N 1 marks every point") << 4 << 1 << 5 << 5.0 << QVector<int>{1, 2, 3, 4, 5};
    QTest::newRow("4: N 5 starts at the third") << 4 << 5 << 12 << 12.0 << QVector<int>{3, 8};
    QTest::newRow("4: N 0 counts as 1") << 4 << 0 << 3 << 3.0 << QVector<int>{1, 2, 3};
    QTest::newRow("4: counts only in-frame points") << 4 << 2 << 12 << 6.0 << QVector<int>{2, 4, 6};
    QTest::newRow("2: every in-frame point") << 2 << 1 << 6 << 4.0 << QVector<int>{1, 2, 3, 4};
    QTest::newRow("0: none") << 0 << 1 << 6 << 6.0 << QVector<int>{};
}

// Which values get markers, by the probability plot's own rules.
void ProbabilityPlotTest::markerModes()
{
    QFETCH(int, mode);
    QFETCH(int, number);
    QFETCH(int, n);
    QFETCH(double, yMax);
    ProbabilityRig rig(n);
    rig.fill(0, ramp(n));
    rig.setY(0, yMax);
    VariableSettings::Style &st = rig.settings.variables[0].style;
    st.markerMode = qint16(mode);
    st.markerNumber = qint16(number);
    rig.selectColumns({0});
    rig.buildProbability();
    QTEST(rig.markedRanks(n), "ranks");
}

void ProbabilityPlotTest::segmentsRestartTheNumbering_data()
{
    QTest::addColumn<bool>("breakX");
    QTest::addColumn<bool>("breakY");
    QTest::addColumn<int>("runs");
    QTest::newRow("X broken") << true << false << 2;
    QTest::newRow("Y broken, log10 after the break") << false << true << 2;
    QTest::newRow("both broken") << true << true << 4;
}

// Each segment draws every variable against its own part of the axes,
// numbered from 0: the marks are those of the segments one after another.
void ProbabilityPlotTest::segmentsRestartTheNumbering()
{
    QFETCH(bool, breakX);
    QFETCH(bool, breakY);
    ProbabilityRig rig(10, 2);
    rig.setY(1, 100);
    const QVector<double> values{1, 2, 4, 7, 12, 18, 30, 45, 70, 95};
    rig.fill(0, values);
    QVector<double> second;
    for (double v : values)
        second << 101 - v;
    rig.fill(1, second);
    const auto breakAxis = [](Axis &a, double from, double to, int after) {
        a.breakInfo.breakOn = true;
        a.breakInfo.omitFrom = from;
        a.breakInfo.omitTo = to;
        a.breakInfo.postBreakScaleType = qint16(after);
    };
    if (breakX)
        breakAxis(rig.settings.axes.xAxis, 40, 60, 0);
    if (breakY)
        breakAxis(rig.settings.axes.yAxis, 20, 30, 1);
    for (int v = 0; v < 2; ++v)
        rig.settings.variables[v].style.markerMode = VariableSettings::AllMarkers;
    rig.selectColumns({0, 1});
    QCOMPARE(rig.buildProbability(), 0);

    const QVector<QRectF> frames = DisplayListTrace::of(rig.state.displayList).clipFrames;
    QFETCH(int, runs);
    QCOMPARE(frames.size(), runs);
    // The limits of the parts: X 0..40 and 60..100; Y 1..20 linear, then
    // 30..100 on log10.
    struct Part
    {
        double min, max;
        int scale;
    };
    const auto xParts = breakX ? QVector<Part>{{0, 40, 0}, {60, 100, 0}} : QVector<Part>{{0, 100, 0}};
    const auto yParts = breakY ? QVector<Part>{{1, 20, 0}, {30, 100, 1}} : QVector<Part>{{1, 100, 0}};
    QVector<PlotMarkPoint> expected;
    int run = 0;
    for (const Part &xp : xParts) {
        for (const Part &yp : yParts) {
            const QRectF f = frames.at(run++);
            const double left = std::floor(f.left() + 0.5), top = std::floor(f.top() + 0.5);
            const double xl = std::floor(f.width() + 0.5), yl = std::floor(f.height() + 0.5);
            const QRectF markRect = f.adjusted(-1, -1, 1, 1);
            for (int v = 0; v < 2; ++v) {
                QVector<double> sorted = v == 0 ? values : second;
                std::sort(sorted.begin(), sorted.end());
                for (int i = 0; i < sorted.size(); ++i) {
                    const double p = 100 * (i + 0.5) / sorted.size();
                    const double k = yp.scale == 1 ? std::log10(sorted[i] / yp.min) / std::log10(yp.max / yp.min)
                                                   : (sorted[i] - yp.min) / (yp.max - yp.min);
                    const double h = std::floor((p - xp.min) * xl / (xp.max - xp.min) + 0.5);
                    const QPointF at(left + h, top + yl - std::floor(std::clamp(k * yl, -1e7, 1e7) + 0.5));
                    if (markRect.contains(at))
                        expected.append(PlotMarkPoint(at.x(), at.y(), qint16(v)));
                }
            }
        }
    }
    QVERIFY(expected.size() > 10);
    QCOMPARE(rig.state.markPoints.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const PlotMarkPoint &got = rig.state.markPoints.at(i), &want = expected.at(i);
        QVERIFY2(got.x == want.x && got.y == want.y && got.variable == want.variable,
                 qPrintable(QStringLiteral("%1: %2,%3 v%4 against %5,%6 v%7")
                                .arg(i).arg(got.x).arg(got.y).arg(got.variable)
                                .arg(want.x).arg(want.y).arg(want.variable)));
    }
    // Afterwards the frame values describe the whole frame again.
    QCOMPARE(rig.settings.dimensions.frameLeft, 1200.0);
    QCOMPARE(rig.settings.dimensions.xAxisLength, 4000.0);
    QCOMPARE(rig.work.variableCounter, 2);
}

// A column of masked cells draws and records nothing, but the column after
// it stays variable 2 with variable 2's style.
void ProbabilityPlotTest::maskedColumnKeepsItsNumber()
{
    ProbabilityRig rig(4, 3);
    for (int c = 0; c < 3; ++c) {
        rig.fill(c, {10, 20, 30, 40});
        VariableSettings::Style &st = rig.settings.variables[c].style;
        st.lineColor = qint16(30 + c);
        st.lineStyle = 0;
        st.markerMode = VariableSettings::AllMarkers;
    }
    for (int r = 0; r < 4; ++r)
        rig.data->worksheet()->column(1)->setMasked(r);
    rig.selectColumns({0, 1, 2});
    rig.buildProbability();
    QCOMPARE(rig.work.variableCounter, 3);
    QVector<int> variables;
    for (const PlotMarkPoint &p : rig.state.markPoints)
        variables << p.variable;
    QCOMPARE(variables, (QVector<int>{0, 0, 0, 0, 2, 2, 2, 2}));
    const DisplayListTrace t = DisplayListTrace::of(rig.state.displayList);
    QCOMPARE(t.linesOfColor(30).size(), 3);
    QCOMPARE(t.linesOfColor(31).size(), 0);
    QCOMPARE(t.linesOfColor(32).size(), 3);
    // Two groups for each variable drawn, none for the empty one.
    QCOMPARE(t.groupsOpened, 4);
    QCOMPARE(t.groupsClosed, 4);
}

// Marker type 21: bars from the marked points to the baseline, the Y
// minimum when the axis lies above 0, its maximum when below; no mark
// points.
void ProbabilityPlotTest::barMarkersReachTheBaseline()
{
    for (const bool below : {false, true}) {
        ProbabilityRig rig(2);
        // Y over 80 units, 50 internal units each.
        rig.fill(0, below ? QVector<double>{-40, -80} : QVector<double>{60, 20});
        rig.setY(below ? -90 : 10, below ? -10 : 90);
        VariableSettings::Style &st = rig.settings.variables[0].style;
        st.markerType = VariableSettings::BarMarker;
        st.markerSize = 10;   // base 1000: half-width 30
        st.markerMode = VariableSettings::AllMarkers;
        rig.selectColumns({0});
        rig.buildProbability();
        QVERIFY(rig.state.markPoints.isEmpty());
        QVector<QVector<QPointF>> polygons;
        const QByteArray &b = rig.state.displayList.bytes();
        DisplayCommandCursor c(b.constData(), rig.state.displayList.writePosition());
        while (c.next()) {
            if (c.opcode() != int(DisplayOp::PaintPoly))
                continue;
            QVector<QPointF> poly;
            for (int i = 0; i < c.pointCount(); ++i)
                poly << DisplayBytes::pointAt(c.points() + i * DisplayPointBytes);
            polygons << poly;
        }
        const double base = below ? 1200 : 5200;
        QCOMPARE(polygons.size(), 2);
        QCOMPARE(polygons[0], (QVector<QPointF>{{2170, 4700}, {2230, 4700}, {2230, base}, {2170, base}, {2170, 4700}}));
        QCOMPARE(polygons[1], (QVector<QPointF>{{4170, 2700}, {4230, 2700}, {4230, base}, {4170, base}, {4170, 2700}}));
    }
}

void ProbabilityPlotTest::errorBarHalves_data()
{
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<bool>("capsOnly");
    QTest::addColumn<double>("fixed");     // the first half's fixed amount
    QTest::addColumn<double>("percent");   // the second half's percentage of the value; NaN: no half
    QTest::addColumn<QVector<QLineF>>("lines");
    // One value 50 at 50 %: the point (3200, 3200); caps of 2 points, 20
    // units either side; 40 units per Y unit.
    QTest::newRow("both halves with caps")
        << false << false << 10.0 << 10.0
        << QVector<QLineF>{{3200, 3200, 3200, 2800}, {3180, 2800, 3220, 2800},
                           {3200, 3200, 3200, 3400}, {3180, 3400, 3220, 3400}};
    QTest::newRow("a negative length turns the half")
        << false << false << -10.0 << NaN << QVector<QLineF>{{3200, 3200, 3200, 3600}, {3180, 3600, 3220, 3600}};
    QTest::newRow("caps only") << false << true << 10.0 << 10.0
                               << QVector<QLineF>{{3180, 2800, 3220, 2800}, {3180, 3400, 3220, 3400}};
    // Swapped axes: Y runs across the page, the bar lies flat, its caps
    // stand upright.
    QTest::newRow("swapped axes")
        << true << false << 10.0 << 10.0
        << QVector<QLineF>{{3200, 3200, 3600, 3200}, {3600, 3180, 3600, 3220},
                           {3200, 3200, 3000, 3200}, {3000, 3180, 3000, 3220}};
}

// The halves of a Y bar: towards larger values first, their caps, caps
// alone, a negative length, swapped axes.
void ProbabilityPlotTest::errorBarHalves()
{
    QFETCH(bool, swapped);
    QFETCH(bool, capsOnly);
    QFETCH(double, fixed);
    QFETCH(double, percent);
    ProbabilityRig rig(1);
    rig.fill(0, {50});
    rig.settings.axes.axesSwapped = swapped;
    rig.settings.generalOptions.errorBarLength = 2;
    EBar &e = rig.settings.errorBars[0];
    e.secondOn = true;
    e.second.upperType = EBar::FixedValue;
    e.second.fixedValue = fixed;
    e.second.lowerType = std::isnan(percent) ? EBar::NoType : EBar::PercentOfValue;
    e.second.percent = percent;
    e.second.options = capsOnly ? EBar::CapOnly : 0;
    e.second.color = BarColor;
    rig.selectColumns({0});
    rig.buildProbability();
    QVector<QLineF> got;
    for (const DisplayListTrace::Line &l : DisplayListTrace::of(rig.state.displayList).linesOfColor(BarColor))
        got << QLineF(l.from, l.to);
    QTEST(got, "lines");
}

// The standard deviation and error in two passes about the mean, against
// Python's statistics module (fixtures/probability_cases.py), NaN cells
// left out; and through the builder: a rule 4 half of 2 deviations from
// the mean, its mean line, and rule 2 halves of one standard error from
// each point.
void ProbabilityPlotTest::statisticsAgainstPython()
{
    const QVector<Statistics> cases = pythonStatistics();
    QVERIFY(cases.size() >= 5);
    for (const Statistics &c : cases) {
        DataWindowFixture data(1, c.cells.size());
        const QVector<double> counted = fillCells(*data->worksheet(), 0, c.cells);
        const ProbabilityStatistics st = probabilityStatistics(counted.constData(), counted.size());
        const double got[] = {st.mean, st.deviation, st.error};
        const double want[] = {c.mean, c.sd, c.se};
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::fabs(got[i] - want[i]) <= 1e-9 * std::max(std::fabs(want[i]), 1e-300),
                     qPrintable(QStringLiteral("%1, %2: %3 against %4")
                                    .arg(c.name).arg(i).arg(got[i], 0, 'g', 17).arg(want[i], 0, 'g', 17)));
        // The rule lengths are made of them.
        EBar::Bar bar;
        bar.deviations = 2;
        double length = -1;
        QString text;
        QCOMPARE(errorBarLength(*data->worksheet(), length, text, 0, bar, st.error, st.deviation,
                                EBar::StandardError, 0, 0),
                 ErrorBarValue::Length);
        QCOMPARE(length, st.error);
        QCOMPARE(errorBarLength(*data->worksheet(), length, text, 0, bar, st.error, st.deviation,
                                EBar::StandardDeviation, 0, 0),
                 ErrorBarValue::Length);
        QCOMPARE(length, 2 * st.deviation);
        if (counted.size() < 2)
            continue;

        // The builder over the same cells, Y from min - 1 to max + 1.
        ProbabilityRig rig(c.cells.size());
        fillCells(*rig.data->worksheet(), 0, c.cells);
        const auto [lo, hi] = std::minmax_element(counted.begin(), counted.end());
        const double yMin = *lo - 1, yMax = *hi + 1, f = 4000 / (yMax - yMin);
        rig.setY(yMin, yMax);
        EBar &e = rig.settings.errorBars[0];
        e.secondOn = true;
        e.second.upperType = EBar::StandardDeviation;
        e.second.lowerType = EBar::StandardError;
        e.second.deviations = 2;
        e.second.color = BarColor;
        rig.settings.generalOptions.errorBarLength = 0;
        rig.selectColumns({0});
        rig.buildProbability();
        const QVector<DisplayListTrace::Line> lines
            = DisplayListTrace::of(rig.state.displayList).linesOfColor(BarColor);
        // Per point a rule 4 half and a rule 2 half, then the mean line.
        QCOMPARE(lines.size(), 2 * counted.size() + 1);
        const double meanY = py(c.mean, yMin, f);
        const QLineF meanLine(lines.last().from, lines.last().to);
        QCOMPARE(meanLine, QLineF(1200, meanY, 5200, meanY));
        QVector<double> sorted = counted;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < sorted.size(); ++i) {
            const DisplayListTrace::Line &up = lines.at(2 * i), &down = lines.at(2 * i + 1);
            QCOMPARE(up.from.y(), meanY);
            const double upEnd = 5200 - (c.mean + 2 * c.sd - yMin) * f;
            const double downEnd = 5200 - (sorted[i] - c.se - yMin) * f;
            QVERIFY2(std::fabs(up.to.y() - upEnd) < 1e-3 && std::fabs(down.to.y() - downEnd) < 1e-3,
                     qPrintable(QStringLiteral("%1, rank %2: %3 %4 against %5 %6")
                                    .arg(c.name).arg(i + 1).arg(up.to.y(), 0, 'g', 12).arg(down.to.y(), 0, 'g', 12)
                                    .arg(upEnd, 0, 'g', 12).arg(downEnd, 0, 'g', 12)));
        }
    }
}

// A dashed data line interrupted at every point by an error bar and a drop
// line goes on with its dashes where it left off: between the points it
// has the pixel runs of the same line drawn without them.
void ProbabilityPlotTest::dashesRunOnPastBarsAndDropLines()
{
    const auto draw = [](bool interrupted) {
        ProbabilityRig rig(3);
        rig.fill(0, {50, 50, 50});
        VariableSettings &vs = rig.settings.variables[0];
        vs.style.lineStyle = 2;
        vs.style.lineWidth = 2;
        if (interrupted) {
            EBar &e = rig.settings.errorBars[0];
            e.secondOn = true;
            e.second.upperType = e.second.lowerType = EBar::FixedValue;
            e.second.fixedValue = 10;
            e.second.color = BarColor;
            e.second.lineWidth = 2;
            vs.xDropStyle = 3;
            vs.xDropWidth = 2;
            vs.xDropColor = DropColor;
        }
        rig.selectColumns({0});
        rig.buildProbability();
        return raster(rig);
    };
    const QImage plain = draw(false);
    const QImage interrupted = draw(true);
    // The points at 16.7, 50 and 83.3 %: pixels 187, 320 and 453; the
    // line along row 320.
    const QVector<int> points{187, 320, 453};
    const QVector<QVector<int>> want = runsAlong(plain, 317, 323, points);
    const QVector<QVector<int>> got = runsAlong(interrupted, 317, 323, points);
    // Dashed, and differently placed in the second stretch than in the
    // first: a pattern started afresh at each point would repeat.
    QVERIFY(want.at(0).size() > 6);
    QVERIFY(want.at(0) != want.at(1));
    QCOMPARE(got, want);
    // The bars and drop lines were drawn.
    int barPixels = 0;
    for (int y = 270; y < 317; ++y)
        barPixels += interrupted.pixel(320, y) != QColor(Qt::white).rgb();
    QVERIFY2(barPixels > 30, qPrintable(QString::number(barPixels)));
}

void ProbabilityPlotTest::textHalvesBecomeLabels_data()
{
    QTest::addColumn<bool>("upperHalf");
    QTest::addColumn<bool>("reverseY");
    QTest::addColumn<bool>("onThePoint");
    QTest::addColumn<double>("along");   // from the point along Y, internal units
    QTest::addColumn<int>("alignment");
    QTest::newRow("first half above") << true << false << false << -70.0 << 0;
    QTest::newRow("second half below") << false << false << false << 70.0 << 1;
    QTest::newRow("reversed Y turns it below") << true << true << false << 70.0 << 1;
    QTest::newRow("option bit 0: on the point") << true << false << true << 0.0 << 2;
}

// A half whose column cell holds text shows the text 7 points from the
// point, above for the first half and below for the second (the other way
// on a reversed Y axis), or on the point; the texts follow their rows
// through the sort.
void ProbabilityPlotTest::textHalvesBecomeLabels()
{
    QFETCH(bool, upperHalf);
    QFETCH(bool, reverseY);
    QFETCH(bool, onThePoint);
    ProbabilityRig rig(3, 2);
    rig.fill(0, {30, 10, 20});
    Worksheet &sheet = *rig.data->worksheet();
    QVERIFY(!sheet.changeColumnTypeRaw(1, AbstractDataColumn::TextType, false));
    sheet.setCellText(0, 1, "thirty");
    sheet.setCellText(1, 1, "ten");
    sheet.setCellText(2, 1, "twenty");
    rig.settings.axes.yAxis.position.reverseDirection = reverseY;
    EBar &e = rig.settings.errorBars[0];
    e.secondOn = true;
    e.second.upperType = upperHalf ? EBar::DataColumn : EBar::NoType;
    e.second.lowerType = upperHalf ? EBar::NoType : EBar::DataColumn;
    e.second.upperColumn = e.second.lowerColumn = 1;
    e.second.options = onThePoint ? EBar::CentreText : 0;
    e.second.color = BarColor;
    rig.selectColumns({0});
    QCOMPARE(rig.buildProbability(), 0);
    const QVector<const PlotLabel *> labels = pointLabels(rig.items, 0);
    QCOMPARE(labels.size(), 3);
    const QStringList texts{"ten", "twenty", "thirty"};
    QFETCH(double, along);
    for (int i = 0; i < 3; ++i) {
        const PlotLabel &l = *labels.at(i);
        QCOMPARE(l.text.text(), texts.at(i));
        const double x = px(100 * (i + 0.5) / 3);
        const double y = reverseY ? 5200 - py(10 * (i + 1)) + 1200 : py(10 * (i + 1));
        const double half = halfTextHeight(l);
        // Above and below are upright sides: the label turns and is centred
        // across them, on the point too.
        const QPointF want(x + half, y + along);
        QVERIFY2(std::fabs(l.position.x() - want.x()) < 1e-6 && std::fabs(l.position.y() - want.y()) < 1e-6,
                 qPrintable(QStringLiteral("%1: %2,%3 against %4,%5")
                                .arg(i).arg(l.position.x()).arg(l.position.y()).arg(want.x()).arg(want.y())));
        QTEST(int(l.alignment), "alignment");
        QCOMPARE(int(l.rotation), 1);
    }
    // Text halves draw no bar lines.
    QVERIFY(DisplayListTrace::of(rig.state.displayList).linesOfColor(BarColor).isEmpty());
}

// With the label list full, the variable's walk over its values ends at
// the first text that finds no label; its mean line and fitted curve are
// still drawn, and the next variable is drawn whole.
void ProbabilityPlotTest::fullLabelListEndsOnlyTheValues()
{
    constexpr int Rows = 600;
    ProbabilityRig rig(Rows, 3);
    Worksheet &sheet = *rig.data->worksheet();
    QVERIFY(!sheet.changeColumnTypeRaw(1, AbstractDataColumn::TextType, false));
    for (int r = 0; r < Rows; ++r) {
        rig.set(r, 0, 10 + r * 0.1);
        sheet.setCellText(r, 1, QStringLiteral("t%1").arg(r));
        rig.set(r, 2, 20 + r * 0.1);
    }
    ColumnCurveFit fit(5);
    for (int i = 0; i < 10; ++i) {
        fit.resultX << 10 * i;
        fit.resultY << 10 + 6 * i;
    }
    sheet.column(0)->curveFits.append(fit);
    for (int v : {0, 2}) {
        VariableSettings &vs = rig.settings.variables[v];
        vs.style.markerMode = VariableSettings::AllMarkers;
        vs.fitStyle.lineColor = qint16(FitColor);
    }
    EBar &e = rig.settings.errorBars[0];
    e.secondOn = true;
    e.second.upperType = EBar::DataColumn;
    e.second.upperColumn = 1;
    e.second.lowerType = EBar::StandardDeviation;
    e.second.deviations = 1;
    e.second.color = BarColor;
    rig.selectColumns({0, 1, 2});
    QCOMPARE(rig.buildProbability(), 0);

    const int labels = pointLabels(rig.items, 0).size();
    QVERIFY2(labels > 100 && labels < Rows, qPrintable(QString::number(labels)));
    // The values up to the one whose label failed are marked.
    QCOMPARE(rig.markedRanks(Rows, 0).size(), labels + 1);
    QCOMPARE(rig.markedRanks(Rows, 2).size(), Rows);
    const DisplayListTrace t = DisplayListTrace::of(rig.state.displayList);
    const QVector<DisplayListTrace::Line> bars = t.linesOfColor(BarColor);
    QVERIFY(!bars.isEmpty());
    // The mean line runs across the frame.
    QCOMPARE(bars.last().from.x(), 1200.0);
    QCOMPARE(bars.last().to.x(), 5200.0);
    QCOMPARE(t.linesOfColor(FitColor).size(), 9);
}

// A straight fit on a linear Y axis is recorded as its two ends; on a log
// Y axis, for other fits, and when an end lies beyond the coordinate
// limit, every computed point.
void ProbabilityPlotTest::linearFitShortcut()
{
    struct Case
    {
        int kind;
        int scaleType;
        bool farEnd;
        int lineTos;
    };
    for (const Case &c : {Case{0, 0, false, 1}, Case{0, 1, false, 99}, Case{2, 0, false, 99}, Case{0, 0, true, 99}}) {
        ProbabilityRig rig(2);
        rig.fill(0, {20, 60});
        ColumnCurveFit fit(c.kind);
        for (int i = 0; i < 100; ++i) {
            fit.resultX << 1 + i * 0.5;
            fit.resultY << 2 + i * 0.25;
        }
        if (c.farEnd)
            fit.resultY.last() = 1e12;
        rig.data->worksheet()->column(0)->curveFits.append(fit);
        rig.settings.variables[0].fitStyle.lineColor = qint16(FitColor);
        if (c.scaleType) {
            rig.settings.axes.yAxis.position.scaleType = qint16(c.scaleType);
            rig.setY(1, 100);
        }
        rig.selectColumns({0});
        rig.buildProbability();
        const QVector<DisplayListTrace::Line> lines
            = DisplayListTrace::of(rig.state.displayList).linesOfColor(FitColor);
        QCOMPARE(int(lines.size()), c.lineTos);
        const auto y = [&c](double v) { return c.scaleType ? 5200 - std::floor(std::log10(v) * 2000 + 0.5) : py(v); };
        QCOMPARE(lines.first().from, QPointF(px(1), y(2)));
        QCOMPARE(lines.last().to, QPointF(px(50.5), c.farEnd ? 5200 - 1e7 : y(26.75)));
    }
}

ZP_CORE_TEST_MAIN(ProbabilityPlotTest)
#include "tst_ProbabilityPlot.moc"
