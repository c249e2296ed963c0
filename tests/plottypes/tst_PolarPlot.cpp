#include "plot/AxisPosition.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plottypes/BarMarkers.h"
#include "plottypes/PlotWidgetRecalculation.h"
#include "plottypes/PolarPlotBuilder.h"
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

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A Polar plot on the XY rig's page: the square frame (1200, 1200, 4000,
// 4000) about the centre (3200, 3200); radii 0..100 on a linear axis unless
// a test says otherwise, so a radius r lies 20 r units from the centre.
// Angles and radii are given as such (data form 1), counter-clockwise.
struct PolarRig : XYPlotRig
{
    explicit PolarRig(int rows, int columns = 2) : XYPlotRig(PlotType::Polar, rows, columns)
    {
        settings.setFrameValues(settings.axisFrameRect());
        GeneralPlotOptions &g = settings.generalOptions;
        g.polarDirection = 0;
        g.polarGridType = GeneralPlotOptions::CircularPolarGrid;
        g.polarDataType = GeneralPlotOptions::RadiusAnglePolarData;
        g.polarReferenceAngle = 0;
    }
    void setRadii(double min, double max, int scaleType = AxisPosition::LinearScale)
    {
        work.extents.y.minimum = min;
        work.extents.y.maximum = max;
        settings.axes.yAxis.position.scaleType = qint16(scaleType);
    }
    void setPair(int row, double angle, double radius, int column = 1)
    {
        set(row, 0, angle);
        set(row, column, radius);
    }
    int buildPolar()
    {
        PlotBuildContext ctx(host, work);
        return PolarPlotBuilder(ctx).build();
    }
    DisplayListTrace trace() const { return DisplayListTrace::of(state.displayList); }
    // The moves and line-tos recorded, as "M x,y", "L23 x,y" or "L48 x,y".
    QStringList path() const
    {
        QStringList out;
        const QByteArray &b = state.displayList.bytes();
        DisplayCommandCursor c(b.constData(), state.displayList.writePosition());
        while (c.next()) {
            const int op = c.opcode();
            const QPointF p = DisplayBytes::pointAt(c.operands());
            const QString at = QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
            if (op == int(DisplayOp::MoveTo))
                out << QStringLiteral("M ") + at;
            else if (op == int(DisplayOp::ClippedLineTo) || op == int(DisplayOp::OvalClippedLineTo))
                out << QStringLiteral("L%1 ").arg(op) + at;
        }
        return out;
    }
    QVector<QVector<QPointF>> paintedPolygons() const
    {
        QVector<QVector<QPointF>> polygons;
        const QByteArray &b = state.displayList.bytes();
        DisplayCommandCursor c(b.constData(), state.displayList.writePosition());
        while (c.next())
            if (c.opcode() == int(DisplayOp::PaintPoly)) {
                QVector<QPointF> poly;
                for (int i = 0; i < c.pointCount(); ++i)
                    poly << DisplayBytes::pointAt(c.points() + i * DisplayPointBytes);
                polygons << poly;
            }
        return polygons;
    }
};

// One line of fixtures/polar_cases.py.
struct PythonPoint
{
    QString name;
    int direction, clip, form, offset, scale;
    double left, top, side, yMin, yMax, a, r;
    QPointF expected;
};

QVector<PythonPoint> pythonPoints()
{
    QFile f(fixturePath("plottypes", "polar_points.txt"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no polar_points.txt");
    QVector<PythonPoint> out;
    while (!f.atEnd()) {
        const QStringList parts = QString::fromUtf8(f.readLine()).trimmed().split('|');
        if (parts.size() != 5)
            continue;
        const auto numbers = [&](int i) {
            QVector<double> v;
            for (const QString &s : parts.at(i).split(' '))
                v << s.toDouble();
            return v;
        };
        const QVector<double> w = numbers(1), fr = numbers(2), pair = numbers(3), xy = numbers(4);
        out.append({parts.at(0), int(w[0]), int(w[1]), int(w[2]), int(w[3]), int(w[4]), fr[0], fr[1], fr[2], fr[3],
                    fr[4], pair[0], pair[1], QPointF(xy[0], xy[1])});
    }
    return out;
}

// Internal units to the pixel of a page painted at 72 dpi.
QPoint pixelOf(const PlotSettings &s, double x, double y)
{
    const QRectF internal = s.dimensions.internalRect();
    const QRectF page = s.dimensions.pageRect;
    return QPoint(int(std::floor((x - internal.left()) * page.width() / internal.width())),
                  int(std::floor((y - internal.top()) * page.height() / internal.height())));
}

// A real plot of one angle and one radius column, rebuilt through the
// program's recalculation.
struct RealPolarPlot
{
    RealPolarPlot(const QVector<double> &angles, const QVector<double> &radii)
        : data(2, angles.size()), plot(PlotSettings(), GeneralFitTable(), PlotType::Polar, nullptr)
    {
        shell.add(WindowKind::Data, data->windowId(), data.window);
        for (int r = 0; r < angles.size(); ++r) {
            data->worksheet()->setCellValue(r, 0, angles[r]);
            data->worksheet()->setCellValue(r, 1, radii[r]);
        }
        GeneralPlotOptions &g = plot.settings.generalOptions;
        g.polarDataType = GeneralPlotOptions::RadiusAnglePolarData;
        g.polarGridType = GeneralPlotOptions::CircularPolarGrid;
        PlotDataSelectionEntry e(data->windowId());
        e.appendColumn(0);
        e.appendColumn(1);
        e.lastRow = angles.size() - 1;
        plot.dataSelection.entries.append(e);
    }
    void rebuild(int mode)
    {
        installPlotRecalculation();
        emit plot.rebuildThePlot(mode);
        Plot::setRecalculator(nullptr);
    }

    FakeAppShell shell;
    DataWindowFixture data;
    Plot plot;
};

} // namespace

class PolarPlotTest : public QObject
{
    Q_OBJECT

private slots:
    void dataPointsMatchPython();
    void unusableRadiusAxisRecordsNothing_data();
    void unusableRadiusAxisRecordsNothing();
    void linesRunAndBreak_data();
    void linesRunAndBreak();
    void circularClipDropsCornerMarkers_data();
    void circularClipDropsCornerMarkers();
    void markerModesAsInTheXYPlot_data();
    void markerModesAsInTheXYPlot();
    void barMarkersReachTheBaseline_data();
    void barMarkersReachTheBaseline();
    void variablesStopAt98();
    void rasterOfTheWorkedExample();
    void damagedSettingsRebuildSafely_data();
    void damagedSettingsRebuildSafely();
};

// Every pair of the Python table lands on the point Python's math gives:
// both directions, offsets, data forms, linear and log radius axes, the
// negative and zero radii of a log axis, x = 0, damaged words.
void PolarPlotTest::dataPointsMatchPython()
{
    const QVector<PythonPoint> cases = pythonPoints();
    QVERIFY(cases.size() >= 30);
    for (const PythonPoint &c : cases) {
        PlotSettings s;
        s.plotType = PlotType::Polar;
        GeneralPlotOptions &g = s.generalOptions;
        g.polarDirection = qint16(c.direction);
        g.polarGridType = qint16(c.clip);
        g.polarDataType = qint16(c.form);
        g.polarReferenceAngle = qint16(c.offset);
        s.axes.yAxis.position.scaleType = qint16(c.scale);
        s.dimensions.frameLeft = c.left;
        s.dimensions.frameTop = c.top;
        s.dimensions.xAxisLength = c.side;
        s.dimensions.yAxisLength = c.side;
        ALimits y;
        y.minimum = c.yMin;
        y.maximum = c.yMax;
        PolarRadiusAxis axis;
        QVERIFY2(PolarRadiusAxis::of(s, y, axis), qPrintable(c.name));
        const QPointF p = polarDataPoint(s, c.a, c.r, axis);
        QVERIFY2(p == c.expected, qPrintable(QStringLiteral("%1: %2,%3 for %4,%5")
                                                 .arg(c.name)
                                                 .arg(p.x())
                                                 .arg(p.y())
                                                 .arg(c.expected.x())
                                                 .arg(c.expected.y())));
    }
}

void PolarPlotTest::unusableRadiusAxisRecordsNothing_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("scaleType");
    QTest::addColumn<int>("flag");
    QTest::newRow("linear, equal limits") << 5.0 << 5.0 << 0 << 1;
    QTest::newRow("log10, equal limits") << 10.0 << 10.0 << 1 << 1;
    QTest::newRow("log10, minimum 0") << 0.0 << 100.0 << 1 << 1;
    QTest::newRow("ln, minimum below 0") << -1.0 << 100.0 << 2 << 1;
    QTest::newRow("log2, both limits below 0") << -100.0 << -1.0 << 3 << 1;
    QTest::newRow("linear, NaN minimum") << NaN << 10.0 << 0 << 1;
    QTest::newRow("linear, span beyond the doubles") << -1.7e308 << 1.7e308 << 0 << 1;
    QTest::newRow("linear, falling limits draw") << 10.0 << 0.0 << 0 << 0;
    QTest::newRow("log10, usable") << 1.0 << 100.0 << 1 << 0;
    QTest::newRow("scale type 9 counts as linear") << 0.0 << 100.0 << 9 << 0;
}

// An unusable radius span stops the build with flag 1 before anything is
// recorded or marked.
void PolarPlotTest::unusableRadiusAxisRecordsNothing()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, scaleType);
    QFETCH(int, flag);
    PolarRig rig(3);
    for (int r = 0; r < 3; ++r)
        rig.setPair(r, 90 * r, 5 + r);
    rig.settings.variables[0].style.markerMode = VariableSettings::AllMarkers;
    rig.settings.variables[0].style.lineStyle = 0;
    rig.setRadii(min, max, scaleType);
    rig.select({1});
    const qint32 before = rig.state.displayList.writePosition();
    QCOMPARE(rig.buildPolar(), flag);
    if (flag) {
        QCOMPARE(rig.state.displayList.writePosition(), before);
        QVERIFY(rig.state.markPoints.isEmpty());
        QCOMPARE(rig.work.variableCounter, 0);
    } else {
        QCOMPARE(rig.work.variableCounter, 1);
        QCOMPARE(rig.trace().groupsOpened, 1);
    }
}

void PolarPlotTest::linesRunAndBreak_data()
{
    QTest::addColumn<int>("clipWord");
    QTest::addColumn<bool>("breaks");
    QTest::addColumn<int>("lineStyle");
    QTest::addColumn<QString>("path");
    // Radii 10, 20, -, 30, 40 at angles 0, 90, -, 180, 270.
    const QString a = "3400,3200", b = "3200,2800", c = "2600,3200", d = "3200,4000";
    QTest::newRow("circle clip, bridged") << 1 << false << 0 << QString("M %1 L48 %2 L48 %3 L48 %4").arg(a, b, c, d);
    QTest::newRow("circle clip, broken") << 1 << true << 3 << QString("M %1 L48 %2 M %3 L48 %4").arg(a, b, c, d);
    QTest::newRow("frame clip, bridged") << 0 << false << 0 << QString("M %1 L23 %2 L23 %3 L23 %4").arg(a, b, c, d);
    QTest::newRow("frame clip, broken") << 0 << true << 0 << QString("M %1 L23 %2 M %3 L23 %4").arg(a, b, c, d);
    QTest::newRow("clip word 5 clips to the frame") << 5 << false << 0
                                                    << QString("M %1 L23 %2 L23 %3 L23 %4").arg(a, b, c, d);
    QTest::newRow("clip word -1 clips to the frame") << -1 << true << 0
                                                     << QString("M %1 L23 %2 M %3 L23 %4").arg(a, b, c, d);
    QTest::newRow("no line") << 1 << false << 8 << QString();
}

// The curve: a move then line-tos, cut at the circle or the frame; a
// missing row lifts the pen only when missing data breaks lines.
void PolarPlotTest::linesRunAndBreak()
{
    QFETCH(int, clipWord);
    QFETCH(bool, breaks);
    QFETCH(int, lineStyle);
    QFETCH(QString, path);
    PolarRig rig(5);
    const double angles[] = {0, 90, 0, 180, 270}, radii[] = {10, 20, 0, 30, 40};
    for (int r = 0; r < 5; ++r)
        if (r != 2)
            rig.setPair(r, angles[r], radii[r]);
    rig.set(2, 0, 45);   // the radius cell stays empty
    rig.settings.generalOptions.polarGridType = qint16(clipWord);
    rig.settings.generalOptions.breakLinesAtMissingData = breaks;
    VariableSettings::Style &st = rig.settings.variables[0].style;
    st.lineStyle = qint16(lineStyle);
    st.lineColor = 5;
    rig.select({1});
    QCOMPARE(rig.buildPolar(), 0);
    QCOMPARE(rig.path().join(' '), path);

    const DisplayListTrace t = rig.trace();
    QCOMPARE(t.clipFrames, QVector<QRectF>{QRectF(1200, 1200, 4000, 4000)});
    QCOMPARE(t.groupsOpened, 1);
    QCOMPARE(t.groupsClosed, 1);
    for (const DisplayListTrace::Line &l : t.lines) {
        QCOMPARE(l.color, 5);
        QCOMPARE(l.linePattern, lineStyle);
    }
}

void PolarPlotTest::circularClipDropsCornerMarkers_data()
{
    QTest::addColumn<int>("clipWord");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<int>("lineOpcode");
    QTest::newRow("circle") << 1 << false << int(DisplayOp::OvalClippedLineTo);
    QTest::newRow("frame") << 0 << true << int(DisplayOp::ClippedLineTo);
    QTest::newRow("word 5: frame") << 5 << true << int(DisplayOp::ClippedLineTo);
    QTest::newRow("word -1: frame") << -1 << true << int(DisplayOp::ClippedLineTo);
}

// A marker at the frame's top-right corner lies outside the inscribed
// circle: with the circle clip it gets no mark point, while the one at the
// centre keeps its own; the segment out to the corner leaves the circle
// and is recorded circle-clipped.
void PolarPlotTest::circularClipDropsCornerMarkers()
{
    QFETCH(int, clipWord);
    QFETCH(bool, marked);
    QFETCH(int, lineOpcode);
    PolarRig rig(2);
    rig.setPair(0, 0, 0);
    // 2000 units right and up: radius 100 sqrt 2 at 45 degrees.
    rig.setPair(1, 45, 100 * std::sqrt(2.0));
    rig.settings.generalOptions.polarGridType = qint16(clipWord);
    VariableSettings::Style &st = rig.settings.variables[0].style;
    st.lineStyle = 0;
    st.markerMode = VariableSettings::AllMarkers;
    rig.select({1});
    QCOMPARE(rig.buildPolar(), 0);
    QVector<QPointF> marks;
    for (const PlotMarkPoint &p : rig.state.markPoints)
        marks << QPointF(p.x, p.y);
    QVector<QPointF> expected{{3200, 3200}};
    if (marked)
        expected << QPointF(5200, 1200);
    QCOMPARE(marks, expected);
    QCOMPARE(rig.path(), (QStringList{"M 3200,3200", QStringLiteral("L%1 5200,1200").arg(lineOpcode)}));
}

void PolarPlotTest::markerModesAsInTheXYPlot_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("rows");
    // Rows lying outside the frame (every third one), which neither plot
    // counts; -1 for none.
    QTest::addColumn<int>("outsideEvery");
    // The in-frame points marked (1-based), where the rule gives them.
    QTest::addColumn<QVector<int>>("inFrameMarks");
    QTest::addColumn<int>("markCount");
    QTest::newRow("mode 1, 3 of 10") << 1 << 3 << 10 << -1 << QVector<int>{2, 5, 9} << 3;
    QTest::newRow("mode 1, 4 of 30 with points outside") << 1 << 4 << 45 << 3 << QVector<int>() << 4;
    QTest::newRow("mode 3, 10 % of 200") << 3 << 1000 << 200 << -1 << QVector<int>() << 20;
    QTest::newRow("mode 3, 25 % of 40 with points outside") << 3 << 2500 << 60 << 3 << QVector<int>() << 10;
    QTest::newRow("mode 4, every 5th of 12") << 4 << 5 << 12 << -1 << QVector<int>{3, 8} << 2;
    QTest::newRow("mode 2, all with points outside") << 2 << 0 << 12 << 3 << QVector<int>() << 8;
    QTest::newRow("mode 0, none") << 0 << 0 << 12 << -1 << QVector<int>() << 0;
}

// The four marker modes pick the same rows as the XY plot given the same
// in-frame and out-of-frame points.
void PolarPlotTest::markerModesAsInTheXYPlot()
{
    QFETCH(int, mode);
    QFETCH(int, number);
    QFETCH(int, rows);
    QFETCH(int, outsideEvery);
    QFETCH(QVector<int>, inFrameMarks);
    QFETCH(int, markCount);
    const auto outside = [&](int r) { return outsideEvery > 0 && r % outsideEvery == outsideEvery - 1; };

    const auto style = [&](XYPlotRig &rig) {
        VariableSettings::Style &st = rig.settings.variables[0].style;
        st.markerMode = qint16(mode);
        st.markerNumber = qint16(number);
        rig.select({1});
    };
    // XY: row r at x = 100 r / rows, y 50 inside, 1000 far above the frame.
    // Each rig installs its own shell: one at a time.
    QVector<int> xyRows;
    {
        XYPlotRig xy(PlotType::Line, rows, 2);
        for (int r = 0; r < rows; ++r) {
            xy.set(r, 0, 100.0 * r / rows);
            xy.set(r, 1, outside(r) ? 1000 : 50);
        }
        style(xy);
        QCOMPARE(xy.build(), 0);
        for (const PlotMarkPoint &p : xy.state.markPoints)
            xyRows << qRound((p.x - 1200) / 40 * rows / 100);
    }
    // Polar: row r at the angle r, radius 50 inside, 1000 far outside.
    PolarRig polar(rows);
    for (int r = 0; r < rows; ++r)
        polar.setPair(r, r, outside(r) ? 1000 : 50);
    style(polar);
    QCOMPARE(polar.buildPolar(), 0);
    QVector<int> polarRows;
    for (const PlotMarkPoint &p : polar.state.markPoints) {
        const double angle = std::atan2(3200 - p.y, p.x - 3200) * 180 / M_PI;
        polarRows << qRound(angle < -0.5 ? angle + 360 : angle);
    }
    QCOMPARE(polarRows, xyRows);
    QCOMPARE(polarRows.size(), markCount);
    if (!inFrameMarks.isEmpty()) {
        QVector<int> expected;
        for (int k : inFrameMarks)
            expected << k - 1;
        QCOMPARE(polarRows, expected);
    }
    for (int r : polarRows)
        QVERIFY(!outside(r));
}

void PolarPlotTest::barMarkersReachTheBaseline_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("swapFlag");
    QTest::addColumn<double>("pointY");
    QTest::addColumn<double>("baseY");
    // The point straight above the centre: angle 90, or 0 turned by the
    // offset 90; the baseline is the pair (0, b) with b the radius 0 kept
    // inside the radius range.
    // -10..10: 100 units per radius; 0 lies 1000 units out at angle 0.
    QTest::newRow("0 inside the range") << 1 << 0 << -10.0 << 10.0 << 5.0 << false << 1700.0 << 3200.0;
    QTest::newRow("0 inside, offset 90") << 1 << 90 << -10.0 << 10.0 << 5.0 << false << 1700.0 << 2200.0;
    // 2..6: 500 units per radius; the baseline is the minimum, the centre.
    QTest::newRow("range above 0, offset 90") << 1 << 90 << 2.0 << 6.0 << 5.0 << false << 1700.0 << 3200.0;
    // -6..-2: the baseline is the maximum, 2000 units out.
    QTest::newRow("range below 0, offset 90") << 1 << 90 << -6.0 << -2.0 << -5.0 << false << 2700.0 << 1200.0;
    // Data form 0: (0, 2) lies at angle 90, radius 2, the centre.
    QTest::newRow("x and y, range above 0") << 0 << 0 << 2.0 << 6.0 << 5.0 << false << 1700.0 << 3200.0;
    // A swap flag left from another plot type does not turn the bars.
    QTest::newRow("stale swap flag") << 1 << 0 << -10.0 << 10.0 << 5.0 << true << 1700.0 << 3200.0;
}

// Marker type 21 records a bar from each marked point to the baseline
// and appends no mark points.
void PolarPlotTest::barMarkersReachTheBaseline()
{
    QFETCH(int, form);
    QFETCH(int, offset);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, radius);
    QFETCH(bool, swapFlag);
    QFETCH(double, pointY);
    QFETCH(double, baseY);
    PolarRig rig(1);
    rig.settings.generalOptions.polarDataType = qint16(form);
    rig.settings.generalOptions.polarReferenceAngle = qint16(offset);
    rig.settings.axes.axesSwapped = swapFlag;
    rig.setRadii(min, max);
    // Form 1 (angle, radius); form 0 (x 0, y radius) is angle 90 too.
    rig.setPair(0, form == 0 || offset != 0 ? 0 : 90, radius);
    VariableSettings::Style &st = rig.settings.variables[0].style;
    st.markerType = VariableSettings::BarMarker;
    st.markerMode = VariableSettings::AllMarkers;
    st.markerSize = 10;   // base 1000: half-width 30
    st.fillPattern = 9;
    rig.select({1});
    QCOMPARE(rig.buildPolar(), 0);
    QVERIFY(rig.state.markPoints.isEmpty());
    QCOMPARE(barMarkerHalfWidth(1000, 10), 30);
    const QVector<QVector<QPointF>> polygons = rig.paintedPolygons();
    QCOMPARE(polygons.size(), 1);
    QCOMPARE(polygons[0], (QVector<QPointF>{
                              {3170, pointY}, {3230, pointY}, {3230, baseY}, {3170, baseY}, {3170, pointY}}));
}

// 99 variables at most: the first entry (a window that is gone) is
// skipped without a number, the second gives variables 0..98 and the
// third none.
void PolarPlotTest::variablesStopAt98()
{
    PolarRig rig(2, 101);
    for (int c = 1; c <= 100; ++c) {
        rig.setPair(0, 10, 50, c);
        rig.setPair(1, 200, 50, c);
    }
    for (VariableSettings &v : rig.settings.variables) {
        v.style.lineStyle = 0;
        v.style.markerMode = VariableSettings::AllMarkers;
    }
    PlotDataSelectionEntry gone(rig.data->windowId() + 1000);
    gone.appendColumn(0);
    gone.appendColumn(1);
    rig.selection.entries.append(gone);
    QVector<int> ys;
    for (int c = 1; c < 100; ++c)
        ys << c;
    rig.select(ys);
    rig.select({100});
    QCOMPARE(rig.buildPolar(), 0);
    QCOMPARE(rig.work.variableCounter, 99);
    const DisplayListTrace t = rig.trace();
    QCOMPARE(t.groupsOpened, 99);
    QCOMPARE(t.lines.size(), 99);
    QCOMPARE(rig.state.markPoints.size(), 2 * 99);
    QCOMPARE(int(rig.state.markPoints.first().variable), 0);
    QCOMPARE(int(rig.state.markPoints.last().variable), 98);
}

// The worked example painted at 72 dpi: angles 0, 90, 180, 270 with radii
// 1 to 4 put marker ink right of, above, left of and below the centre at
// the radii the limits give, and none at the mirror images.
void PolarPlotTest::rasterOfTheWorkedExample()
{
    RealPolarPlot real({0, 90, 180, 270}, {1, 2, 3, 4});
    PlotSettings &s = real.plot.settings;
    for (Axis *a : {&s.axes.xAxis, &s.axes.yAxis}) {
        a->majorTics.grid = ATics::NoGrid;
        a->minorTics.grid = ATics::NoGrid;
    }
    const int green = 4;
    VariableSettings::Style &st = s.variables[0].style;
    st.lineStyle = 8;
    st.markerMode = VariableSettings::AllMarkers;
    st.markerType = 1;
    st.markerSize = 12;
    st.lineColor = qint16(green);
    st.fillColor = qint16(green);
    real.rebuild(1);
    QCOMPARE(real.plot.markPoints.size(), 4);

    const QRectF page(QPointF(0, 0), s.dimensions.pageRect.size());
    QImage image(page.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        real.plot.replayDisplayList(p, page, 72);
        real.plot.drawMarkPoints(p, page, 72);
    }
    const QRgb ink = real.plot.colorPalette.at(green).rgb();
    const auto inked = [&](const QPoint &c) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (image.rect().contains(c + QPoint(dx, dy)) && image.pixel(c + QPoint(dx, dy)) == ink)
                    return true;
        return false;
    };
    const PlotDimensions &d = s.dimensions;
    const ALimits &y = s.axes.yAxis.limits;
    const double L = d.yAxisLength;
    const double cx = d.frameLeft + L / 2, cy = d.frameTop + L / 2;
    const double dirs[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        const double R = (i + 1 - y.minimum) * L / (2 * (y.maximum - y.minimum));
        const double px = cx + dirs[i][0] * R, py = cy + dirs[i][1] * R;
        const QPoint at = pixelOf(s, px, py);
        const QPoint mirror = pixelOf(s, 2 * cx - px, 2 * cy - py);
        QVERIFY2(inked(at), qPrintable(QStringLiteral("no marker at %1,%2").arg(at.x()).arg(at.y())));
        QVERIFY2(!inked(mirror), qPrintable(QStringLiteral("ink at %1,%2").arg(mirror.x()).arg(mirror.y())));
    }
}

void PolarPlotTest::damagedSettingsRebuildSafely_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("clip");
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("scaleType");
    QTest::newRow("offset 32767") << 0 << 1 << 1 << 32767 << 0;
    QTest::newRow("offset -32767, clockwise") << 1 << 1 << 1 << -32767 << 0;
    QTest::newRow("direction 5, clip 5") << 5 << 5 << 1 << 0 << 0;
    QTest::newRow("direction -1, clip -1") << -1 << -1 << 1 << 15 << 0;
    QTest::newRow("data form 7, log10") << 0 << 1 << 7 << 0 << 1;
    QTest::newRow("x and y, direction 5, log2") << 5 << -1 << 0 << -32767 << 3;
}

// Polar words as a damaged document could bring them, through the real
// recalculation under the sanitizers: every point finite and clamped.
void PolarPlotTest::damagedSettingsRebuildSafely()
{
    QFETCH(int, direction);
    QFETCH(int, clip);
    QFETCH(int, form);
    QFETCH(int, offset);
    QFETCH(int, scaleType);
    RealPolarPlot real({0, 45, -30, 1e300, 720, NaN}, {1, -2, 0, 3, 1e300, 4});
    PlotSettings &s = real.plot.settings;
    GeneralPlotOptions &g = s.generalOptions;
    g.polarDirection = qint16(direction);
    g.polarGridType = qint16(clip);
    g.polarDataType = qint16(form);
    g.polarReferenceAngle = qint16(offset);
    s.axes.yAxis.position.scaleType = qint16(scaleType);
    s.variables[0].style.markerMode = VariableSettings::AllMarkers;
    s.variables[0].style.lineStyle = 0;
    real.rebuild(1);
    real.rebuild(0);
    QVERIFY(!real.plot.recalculating);
    const DisplayListTrace t = DisplayListTrace::of(real.plot.displayList);
    QVERIFY(!t.damaged);
    for (const DisplayListTrace::Line &l : t.lines)
        for (const QPointF &p : {l.from, l.to})
            QVERIFY(std::isfinite(p.x()) && std::isfinite(p.y()) && std::fabs(p.x()) <= 1e7 && std::fabs(p.y()) <= 1e7);
    for (const PlotMarkPoint &p : real.plot.markPoints) {
        QCOMPARE(int(p.variable), 0);
        QVERIFY(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

ZP_CORE_TEST_MAIN(PolarPlotTest)
#include "tst_PolarPlot.moc"
