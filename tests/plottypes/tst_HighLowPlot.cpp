#include "data/ColumnCurveFit.h"
#include "plot/EBar.h"
#include "plot/PlotTypes.h"
#include "plottypes/HighLowPlotBuilder.h"
#include "plottypes/PlotBuildContext.h"
#include "support/CoreTestMain.h"
#include "support/DisplayListTrace.h"
#include "support/Fixtures.h"
#include "support/XYPlotRig.h"

#include <QFile>
#include <QtTest>

#include <cmath>

namespace {

// The rig: a value v lies at x = 1200 + 40 v and y = 5200 - 40 v.
double px(double v)
{
    return 1200 + 40 * v;
}
double py(double v)
{
    return 5200 - 40 * v;
}

// A marker size code of 9 makes ticks of 9 x (100 points = 1000 units) / 300.
constexpr int TickSize = 9;
constexpr double Tick = 30;
constexpr int GlyphColor = 5;
constexpr double Masked = -1e300;

struct HighLowRig : XYPlotRig
{
    explicit HighLowRig(int rows = 1, int columns = 5) : XYPlotRig(PlotType::HighLow, rows, columns)
    {
        VariableSettings::Style &st = settings.variables[0].style;
        st.lineStyle = 0;
        st.lineColor = GlyphColor;
        st.markerMode = VariableSettings::AllMarkers;
        st.markerSize = TickSize;
    }
    int buildHighLow()
    {
        PlotBuildContext ctx(host, work);
        return HighLowPlotBuilder(ctx).build();
    }
};

// Every recorded line as "x0,y0 x1,y1 /pattern".
QStringList linesOf(const XYPlotRig &rig)
{
    QStringList out;
    for (const DisplayListTrace::Line &l : DisplayListTrace::of(rig.state.displayList).lines)
        out << QStringLiteral("%1,%2 %3,%4 /%5")
                   .arg(l.from.x())
                   .arg(l.from.y())
                   .arg(l.to.x())
                   .arg(l.to.y())
                   .arg(l.linePattern);
    return out;
}

QStringList marksOf(const XYPlotRig &rig)
{
    QStringList out;
    for (const PlotMarkPoint &p : rig.state.markPoints)
        out << QStringLiteral("%1,%2 v%3").arg(p.x).arg(p.y).arg(p.variable);
    return out;
}

QString seg(double x0, double y0, double x1, double y1, int pattern = 0)
{
    return QStringLiteral("%1,%2 %3,%4 /%5").arg(x0).arg(y0).arg(x1).arg(y1).arg(pattern);
}

QString mark(double x, double y, int variable = 0)
{
    return QStringLiteral("%1,%2 v%3").arg(x).arg(y).arg(variable);
}

} // namespace

class HighLowPlotTest : public QObject
{
    Q_OBJECT
private slots:
    void glyphs_data();
    void glyphs();
    void singleColumnDrawsLikeALinePlot();
    void errorBarsOfEachColumnAgainstPython();
    void fittedCurvesOfEachColumn();
    void firstVariablePast98();
    void brokenXAxisDrawsEachSegment();
};

void HighLowPlotTest::glyphs_data()
{
    QTest::addColumn<QVector<double>>("values");   // one row at x = 50; Masked masks a cell
    QTest::addColumn<int>("lineStyle");
    QTest::addColumn<int>("markerMode");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<bool>("reverseX");

    const double x = px(50);
    const QStringList ends{mark(x, py(8)), mark(x, py(12))};
    // High, low, open, close: a dashed range from 8 to 12, solid ticks at 9
    // and 11 towards larger X.
    QTest::newRow("high, low, open, close")
        << QVector<double>{12, 8, 9, 11} << 2 << 2
        << QStringList{seg(x, py(8), x, py(12), 2), seg(x, py(9), x + Tick, py(9)), seg(x, py(11), x + Tick, py(11))}
        << ends << false;
    QTest::newRow("one value masked") << QVector<double>{12, 8, Masked, 11} << 0 << 2 << QStringList{}
                                      << QStringList{} << false;
    QTest::newRow("low first") << QVector<double>{8, 12} << 0 << 2 << QStringList{seg(x, py(8), x, py(12))} << ends
                               << false;
    QTest::newRow("high first") << QVector<double>{12, 8} << 0 << 2 << QStringList{seg(x, py(8), x, py(12))} << ends
                                << false;
    QTest::newRow("no line: marks and ticks")
        << QVector<double>{12, 8, 9, 11} << 8 << 2
        << QStringList{seg(x, py(9), x + Tick, py(9)), seg(x, py(11), x + Tick, py(11))} << ends << false;
    QTest::newRow("five values with ties")
        << QVector<double>{10, 10, 20, 5, 10} << 0 << 0
        << QStringList{seg(x, py(5), x, py(20)), seg(x, py(10), x + Tick, py(10)), seg(x, py(10), x + Tick, py(10)),
                       seg(x, py(10), x + Tick, py(10))}
        << QStringList{} << false;
    // Larger X lies to the left.
    QTest::newRow("reversed X axis")
        << QVector<double>{12, 8, 9} << 0 << 2 << QStringList{seg(x, py(8), x, py(12)), seg(x, py(9), x - Tick, py(9))}
        << ends << true;
    // A fixed number of markers becomes none.
    QTest::newRow("fixed number of markers")
        << QVector<double>{12, 8} << 0 << 1 << QStringList{seg(x, py(8), x, py(12))} << QStringList{} << false;
}

// One row's glyph as recorded, its marks, and what the build keeps of the
// style it drew in.
void HighLowPlotTest::glyphs()
{
    QFETCH(QVector<double>, values);
    QFETCH(int, lineStyle);
    QFETCH(int, markerMode);
    HighLowRig rig(1, values.size() + 1);
    rig.set(0, 0, 50);
    QVector<int> ys;
    for (int c = 0; c < values.size(); ++c) {
        ys << c + 1;
        rig.set(0, c + 1, values[c] == Masked ? 10 : values[c]);
        if (values[c] == Masked)
            rig.data->worksheet()->column(c + 1)->setMasked(0);
    }
    VariableSettings::Style &st = rig.settings.variables[0].style;
    st.lineStyle = qint16(lineStyle);
    st.markerMode = qint16(markerMode);
    st.markerType = VariableSettings::BarMarker;
    QFETCH(bool, reverseX);
    rig.settings.axes.xAxis.position.reverseDirection = reverseX;
    rig.select(ys);
    QCOMPARE(rig.buildHighLow(), 0);
    QTEST(linesOf(rig), "lines");
    QTEST(marksOf(rig), "marks");
    QCOMPARE(rig.work.variableCounter, values.size());
    QCOMPARE(int(st.markerMode), markerMode == VariableSettings::FixedNumber ? 0 : markerMode);
    QCOMPARE(int(st.markerType), 0);
    const DisplayListTrace t = DisplayListTrace::of(rig.state.displayList);
    QVERIFY(!t.damaged);
    QCOMPARE(t.groupsOpened, t.groupsClosed);
    for (const DisplayListTrace::Line &l : t.lines)
        QCOMPARE(l.color, GlyphColor);
}

// With one Y column the glyphs are the line and markers of a Line plot,
// the pen lifted at a masked row when missing data breaks lines.
void HighLowPlotTest::singleColumnDrawsLikeALinePlot()
{
    // The lines with their colours and patterns, then the marks. One rig
    // at a time: a rig's windows are found through its own shell.
    const auto drawing = [](int type) {
        const double xs[] = {10, 20, 30, 40, 50, 60};
        const double ys[] = {15, 80, 40, 60, 5, 95};
        HighLowRig rig(6, 2);
        rig.settings.plotType = type;
        for (int r = 0; r < 6; ++r) {
            rig.set(r, 0, xs[r]);
            rig.set(r, 1, ys[r]);
        }
        rig.data->worksheet()->column(1)->setMasked(3);
        rig.settings.generalOptions.breakLinesAtMissingData = true;
        rig.select({1});
        if (type == PlotType::HighLow)
            rig.buildHighLow();
        else
            rig.build();
        QStringList out;
        for (const DisplayListTrace::Line &l : DisplayListTrace::of(rig.state.displayList).lines)
            out << QStringLiteral("%1,%2 %3,%4 c%5 p%6")
                       .arg(l.from.x())
                       .arg(l.from.y())
                       .arg(l.to.x())
                       .arg(l.to.y())
                       .arg(l.color)
                       .arg(l.linePattern);
        return out + marksOf(rig);
    };
    const QStringList highLow = drawing(PlotType::HighLow);
    // 0-1, 1-2; the pen lifted at 3; 4-5; five marks.
    QCOMPARE(highLow.size(), 3 + 5);
    QCOMPARE(highLow, drawing(PlotType::Line));
}

// Each Y column has its own bars: rule 2 and rule 4 lengths and the rule 4
// mean lines against Python's statistics over the rows where X and that Y
// are valid. The values lie near 1e8, where n * sum(v^2) - sum(v)^2 would
// give no spread at all.
void HighLowPlotTest::errorBarsOfEachColumnAgainstPython()
{
    QFile f(fixturePath("plottypes", "high_low_error_bars.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList x;
    QVector<QStringList> ys;
    QVector<QVector<double>> expected;
    while (!f.atEnd()) {
        const QStringList parts = QString::fromUtf8(f.readLine()).trimmed().split('|');
        if (parts.at(0) == "x")
            x = parts.at(1).split(',');
        else if (parts.at(0) == "y")
            ys.append(parts.at(1).split(','));
        else if (parts.at(0) == "stats") {
            QVector<double> v;
            for (const QString &s : parts.at(1).split(' '))
                v.append(s.toDouble());
            expected.append(v);
        }
    }
    QCOMPARE(ys.size(), 3);
    QCOMPARE(expected.size(), 3);
    const int rows = x.size();
    HighLowRig rig(rows, 4);
    const auto fill = [&](int column, const QStringList &cells) {
        for (int r = 0; r < cells.size(); ++r)
            if (cells.at(r) != "NA")
                rig.set(r, column, cells.at(r).toDouble());
    };
    fill(0, x);
    for (int k = 0; k < 3; ++k)
        fill(k + 1, ys.at(k));
    // X 0..20 and Y 1e8 - 10 .. 1e8 + 10: 200 units per unit on both.
    const double yMin = 1e8 - 10;
    rig.work.extents.x.maximum = 20;
    rig.work.extents.y.minimum = yMin;
    rig.work.extents.y.maximum = 1e8 + 10;
    const auto atX = [](double v) { return 1200 + v * 200; };
    const auto atY = [&](double v) { return 5200 - (v - yMin) * 200; };
    for (int k = 0; k < 3; ++k) {
        EBar &b = rig.settings.errorBars[k];
        b.firstOn = b.secondOn = true;
        b.first = {};
        b.first.upperType = EBar::StandardDeviation;
        b.first.lowerType = EBar::StandardError;
        b.first.deviations = 1;
        b.first.color = qint16(20 + k);
        b.second = {};
        b.second.upperType = EBar::StandardError;
        b.second.lowerType = EBar::StandardDeviation;
        b.second.deviations = 2;
        b.second.color = qint16(10 + k);
    }
    rig.settings.generalOptions.errorBarLength = 0;
    rig.select({1, 2, 3});
    QCOMPARE(rig.buildHighLow(), 0);
    QCOMPARE(rig.work.variableCounter, 3);

    const DisplayListTrace t = DisplayListTrace::of(rig.state.displayList);
    for (int k = 0; k < 3; ++k) {
        const double xMean = expected[k][0], xSd = expected[k][1], xSe = expected[k][2];
        const double yMean = expected[k][3], ySd = expected[k][4], ySe = expected[k][5];
        QVector<int> used;
        for (int r = 0; r < rows; ++r)
            if (x.at(r) != "NA" && ys[k].at(r) != "NA")
                used.append(r);
        // Y bars: the mean line, then per row the standard error up from
        // the point and two deviations down from the mean.
        const QVector<DisplayListTrace::Line> yBars = t.linesOfColor(10 + k);
        QCOMPARE(yBars.size(), 1 + 2 * used.size());
        QVERIFY(std::fabs(yBars[0].from.y() - atY(yMean)) <= 0.5);
        QCOMPARE(yBars[0].from.x(), 1200.0);
        QCOMPARE(yBars[0].to.x(), 5200.0);
        // X bars: the mean line, then a deviation right of the mean and the
        // standard error left of the point.
        const QVector<DisplayListTrace::Line> xBars = t.linesOfColor(20 + k);
        QCOMPARE(xBars.size(), 1 + 2 * used.size());
        QVERIFY(std::fabs(xBars[0].from.x() - atX(xMean)) <= 0.5);
        for (int i = 0; i < used.size(); ++i) {
            const DisplayListTrace::Line &up = yBars[1 + 2 * i], &down = yBars[2 + 2 * i];
            const double y = ys[k].at(used[i]).toDouble();
            QVERIFY(std::fabs(up.from.y() - atY(y)) <= 0.5);
            const double upLength = up.from.y() - up.to.y();
            QVERIFY2(std::fabs(upLength - ySe * 200) <= 1,
                     qPrintable(QStringLiteral("column %1 row %2: %3").arg(k).arg(used[i]).arg(upLength)));
            QVERIFY(std::fabs(down.from.y() - atY(yMean)) <= 0.5);
            QVERIFY(std::fabs((down.to.y() - down.from.y()) - 2 * ySd * 200) <= 1);
            const DisplayListTrace::Line &right = xBars[1 + 2 * i], &left = xBars[2 + 2 * i];
            QVERIFY(std::fabs(right.from.x() - atX(xMean)) <= 0.5);
            QVERIFY(std::fabs((right.to.x() - right.from.x()) - xSd * 200) <= 1);
            QVERIFY(std::fabs(left.from.x() - atX(x.at(used[i]).toDouble())) <= 0.5);
            QVERIFY(std::fabs((left.from.x() - left.to.x()) - xSe * 200) <= 1);
        }
    }
}

// Every Y column draws the fits of its own column in its own fit style.
void HighLowPlotTest::fittedCurvesOfEachColumn()
{
    HighLowRig rig(1, 3);
    rig.set(0, 0, 50);
    rig.set(0, 1, 20);
    rig.set(0, 2, 60);
    for (int k = 0; k < 2; ++k) {
        ColumnCurveFit fit(0);
        fit.resultX = {10.0, 90.0};
        fit.resultY = {10.0 + 40 * k, 30.0 + 40 * k};
        rig.data->worksheet()->column(k + 1)->curveFits.append(fit);
        rig.settings.variables[k].fitStyle.lineColor = qint16(30 + k);
        rig.settings.variables[k].fitStyle.lineStyle = 0;
    }
    rig.select({1, 2});
    rig.buildHighLow();
    const DisplayListTrace t = DisplayListTrace::of(rig.state.displayList);
    for (int k = 0; k < 2; ++k) {
        const QVector<DisplayListTrace::Line> fit = t.linesOfColor(30 + k);
        QCOMPARE(fit.size(), 1);
        QCOMPARE(fit[0].from, QPointF(px(10), py(10 + 40 * k)));
        QCOMPARE(fit[0].to, QPointF(px(90), py(30 + 40 * k)));
    }
}

// Entries push the first variable number past 98: from there no glyph, no
// error bar and no mark, and nothing is read past the styles, also in a
// damaged plot with only a few of them.
void HighLowPlotTest::firstVariablePast98()
{
    for (const int styles : {99, 5}) {
        HighLowRig rig(1, 5);
        rig.settings.variables.resize(styles);
        rig.settings.errorBars.resize(styles);
        rig.set(0, 0, 50);
        for (int c = 1; c <= 4; ++c)
            rig.set(0, c, 10 * c);
        for (VariableSettings &v : rig.settings.variables) {
            v.style.markerMode = VariableSettings::AllMarkers;
            v.style.markerSize = TickSize;
        }
        for (EBar &b : rig.settings.errorBars) {
            b.secondOn = true;
            b.second.upperType = EBar::FixedValue;
            b.second.lowerType = EBar::NoType;
            b.second.fixedValue = 1;
            b.second.color = 40;
        }
        rig.settings.generalOptions.errorBarLength = 0;
        for (int e = 0; e < 30; ++e)
            rig.select({1, 2, 3, 4});
        QCOMPARE(rig.buildHighLow(), 0);
        QCOMPARE(rig.work.variableCounter, 120);
        // Entries start at 0, 4, ..., 96 while there are styles.
        const int glyphs = (styles + 3) / 4;
        QCOMPARE(rig.state.markPoints.size(), 2 * glyphs);
        QCOMPARE(int(rig.state.markPoints.last().variable), 4 * (glyphs - 1));
        const DisplayListTrace t = DisplayListTrace::of(rig.state.displayList);
        QVERIFY(!t.damaged);
        QCOMPARE(t.linesOfColor(40).size(), styles);
    }
}

// A break in X cuts the frame in two: each segment draws the glyphs that
// fall into it, clipped to it, and the variables keep their numbers.
void HighLowPlotTest::brokenXAxisDrawsEachSegment()
{
    HighLowRig rig(2, 3);
    rig.set(0, 0, 20);
    rig.set(1, 0, 80);
    for (int r = 0; r < 2; ++r) {
        rig.set(r, 1, 30);
        rig.set(r, 2, 70);
    }
    Axis &x = rig.settings.axes.xAxis;
    x.breakInfo.breakOn = true;
    x.breakInfo.omitFrom = 40;
    x.breakInfo.omitTo = 60;
    rig.select({1, 2});
    QCOMPARE(rig.buildHighLow(), 0);
    QCOMPARE(rig.work.variableCounter, 2);
    const DisplayListTrace t = DisplayListTrace::of(rig.state.displayList);
    QCOMPARE(t.clipFrames.size(), 2);
    QVector<double> inside;
    for (const DisplayListTrace::Line &l : t.lines)
        if (l.clip.contains(l.from) && l.from.x() == l.to.x())
            inside << l.from.x();
    // Each glyph is drawn in both segments; one lies in each.
    QCOMPARE(t.lines.size(), 4);
    QCOMPARE(inside.size(), 2);
    QVERIFY(inside[0] < t.clipFrames[0].right() && inside[1] > t.clipFrames[1].left());
    QCOMPARE(rig.state.markPoints.size(), 4);
}

ZP_CORE_TEST_MAIN(HighLowPlotTest)
#include "tst_HighLowPlot.moc"
