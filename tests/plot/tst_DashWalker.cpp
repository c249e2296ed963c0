/*
 * Checks how a line is cut into dashes and how the pattern runs on from one line to the next.
 * LineDashState holds the dash lengths, the unit and the phase, which is the distance already
 * walked into the current period; appendDashedLine reads and advances that phase and moves the
 * current point to the line's end. The caller must therefore pass the same state and point along a
 * path. An optional device rectangle limits the walk to what can show, without changing the final
 * phase.
 */
#include "core/DashWalker.h"
#include "core/LineDashState.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Style and resolution have to be set before buildDashLengths, which derives the unit and the dash
// lengths from them.
LineDashState dashed(int style, double dpi)
{
    LineDashState state;
    state.lineStyle = style;
    state.resolution = dpi;
    state.buildDashLengths();
    return state;
}

// The drawn parts of a horizontal walk as [from, to] x ranges.
QVector<QPair<double, double>> spans(const QVector<QLineF> &lines)
{
    QVector<QPair<double, double>> out;
    for (const QLineF &l : lines)
        out.append({l.x1(), l.x2()});
    return out;
}

using Spans = QVector<QPair<double, double>>;

} // namespace

class DashWalkerTest : public QObject
{
    Q_OBJECT
private slots:
    void phaseRunsOnAcrossLines();
    void degenerateSolidAndHidden();
    void unitFollowsResolution_data();
    void unitFollowsResolution();
    void slopedLinesFollowTheirLine();
    void unitSetters();
    void farLinesWalkOnlyWhatShows();
    void hostileEnds();
    void drawsWithThePaintersPen();
};

// The pattern is 5 drawn, 3 skipped, 17 drawn, 7 skipped, a period of 32. The first 40 units end 8
// into the second period, just where the dash of 17 begins, so the next line starts with 40 to 57.
// That line stops after 8 of another 17, and the walk back therefore first draws the remaining 9,
// from 80 to 71.
void DashWalkerTest::phaseRunsOnAcrossLines()
{
    // Lengths 5, 3, 17, 7 at one device unit per dash unit.
    LineDashState state = dashed(1, 72);
    QCOMPARE(state.dashLengths, (QVector<double>{5, 3, 17, 7}));
    QCOMPARE(state.unit, 1.0);

    QVector<QLineF> lines;
    QPointF current(0, 0);
    appendDashedLine(state, current, QPointF(40, 0), lines);
    QCOMPARE(spans(lines), (Spans{{0, 5}, {8, 25}, {32, 37}}));
    QCOMPARE(state.phase, 8.0);
    QCOMPARE(current, QPointF(40, 0));

    lines.clear();
    appendDashedLine(state, current, QPointF(80, 0), lines);
    QCOMPARE(spans(lines), (Spans{{40, 57}, {64, 69}, {72, 80}}));
    QCOMPARE(state.phase, 16.0);

    // back the other way: the pattern runs on along the new direction
    lines.clear();
    appendDashedLine(state, current, QPointF(60, 0), lines);
    QCOMPARE(spans(lines), (Spans{{80, 71}, {64, 60}}));
    QCOMPARE(state.phase, 4.0);
}

// A line of practically no length draws nothing and leaves the phase alone. Style 0 gives one
// whole line and style 8 gives none, but both still move the current point, and neither uses up
// any of the pattern.
void DashWalkerTest::degenerateSolidAndHidden()
{
    LineDashState state = dashed(1, 72);
    state.phase = 3;
    QVector<QLineF> lines;
    QPointF current(7, 7);
    appendDashedLine(state, current, QPointF(7, 7 + 1e-13), lines);
    QVERIFY(lines.isEmpty());
    QCOMPARE(state.phase, 3.0);

    state.lineStyle = 0;
    appendDashedLine(state, current, QPointF(9, 30), lines);
    QCOMPARE(lines, (QVector<QLineF>{QLineF(7, 7, 9, 30)}));
    state.lineStyle = 8;
    appendDashedLine(state, current, QPointF(1, 1), lines);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(current, QPointF(1, 1));
    QCOMPARE(state.phase, 3.0);
}

void DashWalkerTest::unitFollowsResolution_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("unit");
    QTest::addColumn<double>("firstDash");
    QTest::newRow("style 5 at 72") << 5 << 72.0 << 1.0 << 21.0;
    QTest::newRow("style 5 at 300") << 5 << 300.0 << 300.0 / 72 << 21 * 300.0 / 72;
    // Plain dashes use dpi / 72 as it is, but dotted styles round it to a whole number: 300 / 72
    // is about 4.17 and becomes 4. At 36 dpi the quotient of 0.5 is raised to 1.
    QTest::newRow("dotted at 300: whole units") << -1 << 300.0 << 4.0 << 4.0;
    QTest::newRow("dotted at 36: at least one") << -2 << 36.0 << 1.0 << 1.0;
    QTest::newRow("unknown style: one unit dots") << 12 << 144.0 << 2.0 << 2.0;
}

void DashWalkerTest::unitFollowsResolution()
{
    QFETCH(int, style);
    QFETCH(double, dpi);
    QFETCH(double, unit);
    QFETCH(double, firstDash);
    LineDashState state = dashed(style, dpi);
    QCOMPARE(state.unit, unit);
    QCOMPARE(state.dashLengths.first(), firstDash);

    // Along a long line every period starts 32 units after the last, and
    // every drawn dash has its table length within the rounding of its ends.
    QVector<QLineF> lines;
    QPointF current(0, 0);
    const double period = 32 * unit;
    appendDashedLine(state, current, QPointF(10 * period, 0), lines);
    QVERIFY(!lines.isEmpty());
    for (const QLineF &l : lines) {
        QCOMPARE(l.y1(), 0.0);
        const double start = std::fmod(l.x1(), period);
        // Rounding can put a dash start on either side of the period boundary. With a period of
        // 133.33, a start at 133 leaves a remainder of 133, close to the period, while one at 267
        // leaves 0.33, so both ends of the range have to be accepted.
        if (start < 0.5 || period - start < 0.5)   // the first dash of a period
            QVERIFY2(std::fabs(l.length() - firstDash) <= 1.0, qPrintable(QString::number(l.length())));
    }
}

void DashWalkerTest::slopedLinesFollowTheirLine()
{
    // Dash ends stay within the rounding of a period end and of a dash end
    // (one unit) of the true line, however long the line;
    // the drawn share of the major axis is that of the pattern (18 of 32).
    LineDashState state = dashed(2, 72);
    QVector<QLineF> lines;
    QPointF current(3, 5);
    const QPointF end(3 + 3000, 5 + 1333);
    appendDashedLine(state, current, end, lines);
    double drawn = 0;
    for (const QLineF &l : lines) {
        for (const QPointF &p : {l.p1(), l.p2()}) {
            const double onLine = 5 + (p.x() - 3) * 1333.0 / 3000.0;
            QVERIFY2(std::fabs(p.y() - onLine) <= 1.0, qPrintable(QString("%1 %2").arg(p.x()).arg(p.y())));
        }
        drawn += std::fabs(l.dx());
    }
    // The pattern draws 18 of every 32 units, so about 1687.5 of the 3000 are expected, with an
    // allowance of two units of rounding per dash.
    QVERIFY2(std::fabs(drawn - 3000.0 * 18 / 32) <= 2 * lines.size(), qPrintable(QString::number(drawn)));
    // 3000 = 93 periods and 24 units: the walk ends 24 into a period
    QCOMPARE(state.phase, 24.0);
}

void DashWalkerTest::unitSetters()
{
    LineDashState state;
    state.resolution = 300;
    state.setUnitForScale(2);
    QCOMPARE(state.unit, 300.0 / 72 / 2);
    state.setUnitForScale(1e-13);   // counts as 1
    QCOMPARE(state.unit, 300.0 / 72);
    state.resolution = 0;
    state.setUnitForScale(1);       // a unit of 0 becomes 1
    QCOMPARE(state.unit, 1.0);
    // An explicit unit below 1 is kept; only a value next to zero, like the one that follows, is
    // replaced by 1.
    state.setUnit(0.5);
    QCOMPARE(state.unit, 0.5);
    state.setUnit(-1e-14);
    QCOMPARE(state.unit, 1.0);
}

// Walks each line twice from the same state, once in full and once with the device rectangle. The
// first line spans 7.1 million units, over two hundred thousand periods, of which about 25 fit
// across the device, so the limits on time and count fail if the walk does not skip ahead.
void DashWalkerTest::farLinesWalkOnlyWhatShows()
{
    // A line thousands of periods long draws, inside the device, the dashes
    // a full walk draws there, and ends with the same phase.
    const QRectF device(0, 0, 800, 600);
    const QLineF cases[] = {
        QLineF(-3.0e6, 300, 4.1e6, 300),    // through the device
        QLineF(-2.0e6, -1.0e6, 2.0e6, 1.0e6 + 77),
        QLineF(5.0e6, 300, -7.0e5, 300),    // leftwards
        QLineF(-3.0e6, 5000, 4.1e6, 5000),  // never shows
    };
    for (const QLineF &line : cases) {
        LineDashState full = dashed(1, 72);
        full.phase = 11;
        LineDashState quick = full;
        QVector<QLineF> all;
        QVector<QLineF> shown;
        QPointF a = line.p1();
        QPointF b = line.p1();
        appendDashedLine(full, a, line.p2(), all);
        QElapsedTimer timer;
        timer.start();
        appendDashedLine(quick, b, line.p2(), shown, &device);
        QVERIFY(timer.elapsed() < 200);
        QVERIFY(shown.size() < 2000);
        QCOMPARE(quick.phase, full.phase);
        QCOMPARE(b, a);

        // The limited walk may still add dashes just outside the device, so both results are
        // reduced to dashes with an end inside it before they are compared.
        auto visible = [&](const QVector<QLineF> &lines) {
            QVector<QLineF> out;
            for (const QLineF &l : lines)
                if (device.contains(l.p1()) || device.contains(l.p2()))
                    out.append(l);
            return out;
        };
        const QVector<QLineF> expected = visible(all);
        const QVector<QLineF> got = visible(shown);
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            // Skipping ahead may round a dash end differently than stepping there does, hence one
            // unit of tolerance in each coordinate.
            QVERIFY(std::fabs(got[i].x1() - expected[i].x1()) <= 1 && std::fabs(got[i].y1() - expected[i].y1()) <= 1);
            QVERIFY(std::fabs(got[i].x2() - expected[i].x2()) <= 1 && std::fabs(got[i].y2() - expected[i].y2()) <= 1);
        }
    }
}

// Ends that are not finite or are absurdly far away must neither stall the walk nor put such
// coordinates into the output. Stepping to 1e17 one period at a time would take some 3e15 steps.
void DashWalkerTest::hostileEnds()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QRectF device(0, 0, 100, 100);
    const QPointF ends[] = {QPointF(nan, 0), QPointF(inf, 5), QPointF(1e300, -1e300), QPointF(1e17, 3)};
    for (const QPointF &end : ends) {
        LineDashState state = dashed(3, 72);
        QVector<QLineF> lines;
        QPointF current(10, 10);
        QElapsedTimer timer;
        timer.start();
        appendDashedLine(state, current, end, lines, &device);
        QVERIFY(timer.elapsed() < 200);
        for (const QLineF &l : lines)
            QVERIFY(std::isfinite(l.x1()) && std::isfinite(l.y2()));
    }
    // far from the origin a period no longer moves the walk: it stops
    LineDashState state = dashed(3, 72);
    QVector<QLineF> lines;
    // Near 1e20 neighbouring doubles are 16384 apart, so adding a period of 32 changes nothing and
    // a loop waiting to reach the end would never finish. The current point must still arrive
    // there.
    QPointF current(1e20, 0);
    appendDashedLine(state, current, QPointF(1e20 + 1e6, 0), lines);
    QCOMPARE(current, QPointF(1e20 + 1e6, 0));
}

void DashWalkerTest::drawsWithThePaintersPen()
{
    QImage image(100, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The pen is solid because the walker makes the gaps itself. The flat cap matters for the
    // count: a cap reaching past the dash ends would colour pixels in the gaps.
    painter.setPen(QPen(Qt::blue, 1, Qt::SolidLine, Qt::FlatCap));
    LineDashState state = dashed(5, 72);   // 21 drawn, 11 skipped
    QPointF current(0, 5);
    drawDashedLine(painter, state, current, QPointF(64, 5));
    painter.end();
    int blue = 0;
    for (int x = 0; x < 100; ++x)
        blue += image.pixel(x, 5) == qRgb(0, 0, 255);
    // 64 units are two periods with 21 drawn pixels each. Pixel 25 lies in the first gap, 21 to
    // 32, and pixel 40 in the second dash, 32 to 53.
    QCOMPARE(blue, 42);
    QCOMPARE(image.pixel(25, 5), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(40, 5), qRgb(0, 0, 255));
}

QTEST_GUILESS_MAIN(DashWalkerTest)
#include "tst_DashWalker.moc"
