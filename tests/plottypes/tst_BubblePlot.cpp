#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "plot/Axis.h"
#include "plot/BubbleSizes.h"
#include "plot/EBar.h"
#include "plot/PlotMarkerSource.h"
#include "plot/PlotTypes.h"
#include "plottypes/BubbleLegendValues.h"
#include "plottypes/BubblePlotBuilder.h"
#include "plottypes/PlotBuildContext.h"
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
constexpr double Inf = std::numeric_limits<double>::infinity();

// The rig: a value v lies at x = 1200 + 40 v and y = 5200 - 40 v; the size
// axis runs 0..100.
struct BubbleRig : XYPlotRig
{
    explicit BubbleRig(int rows = 3, int columns = 3) : XYPlotRig(PlotType::Bubble, rows, columns)
    {
        settings.generalOptions.bubbleMaximumSize = 40;
        settings.generalOptions.bubbleScale = 0;
    }
    int buildBubbles()
    {
        PlotBuildContext ctx(host, work);
        return BubblePlotBuilder(ctx).build();
    }
    // The bubbles as "x,y v<variable> d<diameter>", in data values.
    QStringList bubbles() const
    {
        QStringList out;
        for (const PlotPointEntry &p : state.points.entries)
            out << QStringLiteral("%1,%2 v%3 d%4")
                       .arg((p.position.x() - 1200) / 40)
                       .arg((5200 - p.position.y()) / 40)
                       .arg(p.variable)
                       .arg(p.size);
        return out;
    }
};

ALimits limits(double minimum, double maximum, double step = 1, double anchor = 0, int unit = 0)
{
    ALimits l;
    l.minimum = minimum;
    l.maximum = maximum;
    l.majorStep = step;
    l.anchor = anchor;
    l.stepUnit = qint16(unit);
    return l;
}

} // namespace

Q_DECLARE_METATYPE(ALimits)

class BubblePlotTest : public QObject
{
    Q_OBJECT
private slots:
    void roles();
    void entryWithoutSizeColumnEndsThePlot_data();
    void entryWithoutSizeColumnEndsThePlot();
    void diameters_data();
    void diameters();
    void rowsNeedAllThreeCells();
    void stopLeavesOutTheBubbles();
    void legendValues_data();
    void legendValues();
    void legendValuesOfDatesAgainstPython_data();
    void legendValuesOfDatesAgainstPython();
    void legendMarkerHalfSizes_data();
    void legendMarkerHalfSizes();
    void rasterProbe();
};

// X, Y1, S (flagged), Y2: two variables sized by S, numbered one after
// the other; the flagged column takes no number.
void BubblePlotTest::roles()
{
    BubbleRig rig(2, 4);
    const double rows[2][4] = {{10, 20, 25, 30}, {60, 70, 100, 80}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            rig.set(r, c, rows[r][c]);
    rig.settings.variables[0].style.markerType = VariableSettings::BarMarker;
    rig.settings.variables[1].style.fillPattern = VariableSettings::LineOnlyPattern;
    rig.select({1, 2, 3}, {2});
    QCOMPARE(rig.buildBubbles(), 0);
    QCOMPARE(rig.work.variableCounter, 2);
    QCOMPARE(rig.bubbles(), (QStringList{"10,20 v0 d10", "60,70 v0 d40", "10,30 v1 d10", "60,80 v1 d40"}));
    QVERIFY(rig.state.markPoints.isEmpty());
    // Bubbles are markers: the settings keep them so.
    QCOMPARE(int(rig.settings.variables[0].style.markerType), 0);
    QCOMPARE(int(rig.settings.variables[1].style.fillPattern), 0);
}

void BubblePlotTest::entryWithoutSizeColumnEndsThePlot_data()
{
    QTest::addColumn<QVector<int>>("flagged");   // of the middle entry's columns X=0, Y=1
    QTest::newRow("only slot 0 flagged") << QVector<int>{0};
    QTest::newRow("none flagged") << QVector<int>{};
}

// The first entry draws; the middle one has no size column, so neither it
// nor the last one, which has, is drawn.
void BubblePlotTest::entryWithoutSizeColumnEndsThePlot()
{
    QFETCH(QVector<int>, flagged);
    BubbleRig rig(1, 3);
    rig.set(0, 0, 50);
    rig.set(0, 1, 50);
    rig.set(0, 2, 50);
    rig.select({1, 2}, {2});
    PlotDataSelectionEntry middle(rig.data->windowId());
    middle.appendColumn(0, flagged.contains(0) ? 1 : 0);
    middle.appendColumn(1, flagged.contains(1) ? 1 : 0);
    rig.selection.entries.append(middle);
    rig.work.rowCounts[1][0] = 1;
    rig.select({1, 2}, {2});
    QCOMPARE(rig.buildBubbles(), 0);
    QCOMPARE(rig.bubbles(), QStringList{"50,50 v0 d20"});
    QCOMPARE(rig.work.variableCounter, 1);
}

void BubblePlotTest::diameters_data()
{
    QTest::addColumn<int>("maximumSize");
    QTest::addColumn<int>("scale");
    QTest::addColumn<double>("sizeMinimum");
    QTest::addColumn<double>("sizeMaximum");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("outside");
    QTest::addColumn<int>("diameter");

    QTest::newRow("by area") << 40 << 1 << 0.0 << 100.0 << 25.0 << false << 20;
    QTest::newRow("by diameter") << 40 << 0 << 0.0 << 100.0 << 25.0 << false << 10;
    QTest::newRow("other scale words go by diameter") << 40 << 7 << 0.0 << 100.0 << 25.0 << false << 10;
    QTest::newRow("at the maximum, by area") << 40 << 1 << 0.0 << 100.0 << 100.0 << false << 40;
    QTest::newRow("truncated") << 40 << 1 << 0.0 << 100.0 << 50.0 << false << 28;   // 28.28
    QTest::newRow("zero") << 40 << 1 << 0.0 << 100.0 << 0.0 << false << 0;
    QTest::newRow("above the limits") << 40 << 0 << 0.0 << 100.0 << 100.5 << true << 0;
    QTest::newRow("below the limits") << 40 << 0 << 10.0 << 100.0 << 5.0 << true << 0;
    QTest::newRow("not a number") << 40 << 0 << 0.0 << 100.0 << NaN << true << 0;
    QTest::newRow("size maximum 0") << 40 << 1 << -10.0 << 0.0 << -5.0 << false << 0;
    QTest::newRow("size maximum below 0") << 40 << 0 << -10.0 << -2.0 << -5.0 << false << 0;
    QTest::newRow("damaged maximum size") << -40 << 0 << 0.0 << 100.0 << 50.0 << false << 0;
    QTest::newRow("huge range") << 300 << 1 << 0.0 << 1e300 << 1e300 << false << 300;
}

void BubblePlotTest::diameters()
{
    QFETCH(int, maximumSize);
    QFETCH(int, scale);
    QFETCH(double, sizeMinimum);
    QFETCH(double, sizeMaximum);
    QFETCH(double, value);
    PlotSettings s;
    s.generalOptions.bubbleMaximumSize = qint16(maximumSize);
    s.generalOptions.bubbleScale = qint16(scale);
    qint16 diameter = -1;
    QTEST(bubbleDiameter(s, limits(sizeMinimum, sizeMaximum), value, diameter), "outside");
    QTEST(int(diameter), "diameter");
}

// A masked size cell leaves the row out altogether; a size outside the
// size axis gives no bubble, but the row's error bars and drop lines.
void BubblePlotTest::rowsNeedAllThreeCells()
{
    BubbleRig rig(3, 3);
    const double rows[3][3] = {{10, 20, 50}, {40, 50, 50}, {70, 80, 150}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rig.set(r, c, rows[r][c]);
    rig.data->worksheet()->column(2)->setMasked(1);
    EBar &b = rig.settings.errorBars[0];
    b.secondOn = true;
    b.second.upperType = EBar::FixedValue;
    b.second.lowerType = EBar::NoType;
    b.second.fixedValue = 5;
    b.second.color = 40;
    rig.settings.generalOptions.errorBarLength = 0;
    VariableSettings &v = rig.settings.variables[0];
    v.xDropStyle = 0;
    v.xDropColor = 41;
    v.yDropStyle = 0;
    v.yDropColor = 42;
    rig.select({1, 2}, {2});
    QCOMPARE(rig.buildBubbles(), 0);
    QCOMPARE(rig.bubbles(), QStringList{"10,20 v0 d20"});
    const DisplayListTrace t = DisplayListTrace::of(rig.state.displayList);
    const auto ends = [](const QVector<DisplayListTrace::Line> &lines) {
        QStringList out;
        for (const DisplayListTrace::Line &l : lines)
            out << QStringLiteral("%1,%2 %3,%4").arg(l.from.x()).arg(l.from.y()).arg(l.to.x()).arg(l.to.y());
        return out;
    };
    QCOMPARE(ends(t.linesOfColor(40)), (QStringList{"1600,4400 1600,4200", "4000,2000 4000,1800"}));
    QCOMPARE(ends(t.linesOfColor(41)), (QStringList{"1600,4400 1600,5200", "4000,2000 4000,5200"}));
    QCOMPARE(ends(t.linesOfColor(42)), (QStringList{"1600,4400 1200,4400", "4000,2000 1200,2000"}));
}

// A value label that cannot be made stops the error bars: that
// variable's bubbles and every later variable are left out.
void BubblePlotTest::stopLeavesOutTheBubbles()
{
    BubbleRig rig(2, 4);
    for (int r = 0; r < 2; ++r) {
        rig.set(r, 0, 10 + 50 * r);
        rig.set(r, 1, 10 + 50 * r);
        rig.set(r, 2, 50);
    }
    QVERIFY(!rig.data->worksheet()->changeColumnTypeRaw(3, AbstractDataColumn::TextType, false));
    rig.data->worksheet()->setCellText(0, 3, QStringLiteral("n/a"));
    EBar &b = rig.settings.errorBars[0];
    b.secondOn = true;
    b.second.upperType = EBar::DataColumn;
    b.second.upperColumn = 3;
    b.second.lowerType = EBar::NoType;
    rig.select({1, 2, 1}, {2});
    // No host: no label can be made.
    PlotBuildContext ctx(rig.settings, rig.selection, rig.state, rig.work);
    QCOMPARE(BubblePlotBuilder(ctx).build(), 1);
    QVERIFY(rig.state.points.entries.isEmpty());
    QCOMPARE(rig.work.variableCounter, 1);
}

void BubblePlotTest::legendValues_data()
{
    QTest::addColumn<ALimits>("limits");
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<int>("beeps");

    QTest::newRow("origin 0") << limits(0, 100, 20, 0) << QVector<double>{0, 20, 40, 60, 80, 100} << 0;
    QTest::newRow("origin 5") << limits(0, 100, 20, 5) << QVector<double>{5, 25, 45, 65, 85} << 0;
    QTest::newRow("origin above the range") << limits(0, 100, 20, 250) << QVector<double>{10, 30, 50, 70, 90} << 0;
    QTest::newRow("origin far below") << limits(0, 100, 20, -1e6 + 5) << QVector<double>{5, 25, 45, 65, 85} << 0;
    QTest::newRow("tenths") << limits(0.3, 0.7, 0.1, 0) << QVector<double>{0.3, 0.4, 0.5, 0.6, 0.7} << 0;
    QTest::newRow("seconds are numbers") << limits(0, 10, 5, 0, 0) << QVector<double>{0, 5, 10} << 0;
    QTest::newRow("step 0 beeps") << limits(0, 100, 0, 0) << QVector<double>{} << 1;
    QTest::newRow("negative step") << limits(0, 100, -1, 0) << QVector<double>{} << 0;
    QTest::newRow("step not a number") << limits(0, 100, NaN, 0) << QVector<double>{} << 0;
    QTest::newRow("infinite step") << limits(0, 100, Inf, 0) << QVector<double>{} << 0;
    QTest::newRow("step too small to move 100") << limits(0, 100, 1e-300, 0) << QVector<double>{} << 0;
    QTest::newRow("minimum not a number") << limits(NaN, 100, 20, 0) << QVector<double>{} << 0;
    QTest::newRow("empty range") << limits(50, 40, 5, 0) << QVector<double>{} << 0;
    QVector<double> first2000;
    for (int i = 0; i < BubbleLegendValues::MaxValues; ++i)
        first2000.append(i * 1e-3);
    QTest::newRow("a tiny step keeps the first 2000") << limits(0, 100, 1e-3, 0) << first2000 << 0;
}

// The size legend's values: the ticks of the size axis in its range.
void BubblePlotTest::legendValues()
{
    QFETCH(ALimits, limits);
    QFETCH(QVector<double>, values);
    int beeps = 0;
    setAppBeepHook([&beeps] { ++beeps; });
    Axis axis;
    axis.limits = limits;
    QVector<double> got{1, 2, 3};
    BubbleLegendValues::compute(axis, got);
    setAppBeepHook(nullptr);
    QCOMPARE(got.size(), values.size());
    for (int i = 0; i < got.size(); ++i)
        QVERIFY2(std::fabs(got[i] - values[i]) <= 1e-12 * std::max(1.0, std::fabs(values[i])),
                 qPrintable(QStringLiteral("%1: %2 for %3").arg(i).arg(got[i], 0, 'g', 17).arg(values[i])));
    QTEST(beeps, "beeps");
}

void BubblePlotTest::legendValuesOfDatesAgainstPython_data()
{
    QTest::addColumn<ALimits>("limits");
    QTest::addColumn<QVector<double>>("values");
    QFile f(fixturePath("plottypes", "bubble_legend_dates.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    while (!f.atEnd()) {
        const QStringList p = QString::fromUtf8(f.readLine()).trimmed().split('|');
        if (p.size() != 7)
            continue;
        QVector<double> values;
        for (const QString &v : p.at(6).split(','))
            values.append(v.toDouble());
        QTest::newRow(qPrintable(p.at(0))) << limits(p.at(4).toDouble(), p.at(5).toDouble(), p.at(2).toDouble(),
                                                     p.at(3).toDouble(), p.at(1).toInt())
                                           << values;
    }
}

// Week, month and year steps over a date size axis, the calendar's as
// Python's datetime keeps it (month ends, leap days).
void BubblePlotTest::legendValuesOfDatesAgainstPython()
{
    QFETCH(ALimits, limits);
    Axis axis;
    axis.limits = limits;
    QVector<double> got;
    BubbleLegendValues::compute(axis, got);
    QTEST(got, "values");
}

void BubblePlotTest::legendMarkerHalfSizes_data()
{
    QTest::addColumn<int>("markerType");
    QTest::addColumn<int>("variable");
    QTest::addColumn<int>("sizeCode");
    QTest::addColumn<double>("half");

    QTest::newRow("circle") << 16 << 0 << 30 << 10.0;
    QTest::newRow("single pixel") << 11 << 0 << 30 << 1.0;
    QTest::newRow("wide triangle") << 50 << 0 << 30 << 2 * (40.5 / 5);
    QTest::newRow("last wide triangle") << 55 << 0 << 30 << 2 * (40.5 / 5);
    QTest::newRow("hexagon") << 57 << 0 << 30 << 20.0;
    QTest::newRow("last plain type") << 47 << 0 << 20 << 20 / 3.0;
    QTest::newRow("variable - 99") << 57 << -99 << 30 << 20.0;
    QTest::newRow("no such variable") << 57 << 120 << 30 << 10.0;
}

void BubblePlotTest::legendMarkerHalfSizes()
{
    QFETCH(int, markerType);
    QFETCH(int, variable);
    QFETCH(int, sizeCode);
    PlotSettings s;
    s.variables[0].style.markerType = qint16(markerType);
    QTEST(legendMarkerHalfSize(s, variable, sizeCode), "half");
}

// Bubbles of size codes 40 and 20 painted at 72 dpi: each circle's ink
// spans the width its size code gives, the width the size legend makes
// room for.
void BubblePlotTest::rasterProbe()
{
    BubbleRig rig(2, 3);
    const double rows[2][3] = {{30, 50, 100}, {75, 50, 50}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            rig.set(r, c, rows[r][c]);
    VariableSettings::Style &st = rig.settings.variables[0].style;
    st.markerType = 16;
    st.lineColor = 7;   // black
    rig.select({1, 2}, {2});
    rig.buildBubbles();
    QCOMPARE(rig.bubbles(), (QStringList{"30,50 v0 d40", "75,50 v0 d20"}));

    QImage image(600, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QVector<QColor> palette;
    initColorPalette(palette);
    {
        QPainter p(&image);
        QCOMPARE(drawPlotPoints(p, PlotMarkerSource(rig.settings, palette, {}, rig.state.points.entries),
                                QRectF(0, 0, 600, 600), 72),
                 2);
    }
    // Internal units / 10 on this 600-point page.
    const int y = qRound((5200 - 40 * 50) / 10.0);
    for (const PlotPointEntry &e : rig.state.points.entries) {
        const int cx = qRound(e.position.x() / 10);
        int left = cx, right = cx;
        for (int x = cx - 40; x <= cx + 40; ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        const int ink = right - left + 1;
        const double wanted = 2 * legendMarkerHalfSize(rig.settings, 0, int(e.size));
        QVERIFY2(std::fabs(ink - wanted) <= 1.5,
                 qPrintable(QStringLiteral("size %1: %2 pixels of ink, %3 wanted").arg(e.size).arg(ink).arg(wanted)));
        // The interior is white: a ring, not a disc.
        QCOMPARE(image.pixel(cx, y), qRgb(255, 255, 255));
    }
}

ZP_CORE_TEST_MAIN(BubblePlotTest)
#include "tst_BubblePlot.moc"
