/*
 * Exercises PlotZoom's two entry points, zoomAtPoint and zoomToRect, on plots built in memory,
 * with no data window needed for most cases. Helper functions turn axis values into page positions
 * on a known frame, so a test can aim at a value and predict the range the zoom should leave. Each
 * zoom works on the plot's own settings, and the tests then read the limits and flags from there
 * while a signal spy counts the rebuilds. Both calls return false when they zoomed and true when
 * they left the plot alone. The last tests add a real worksheet for the text and date rules, and
 * mouse events that go through the installed zoom steps.
 */
#include "axes/LinearScale.h"
#include "axes/ScaleRules.h"
#include "plot/Plot.h"
#include "plotwindow/tools/PlotZoom.h"
#include "support/CoreTestMain.h"
#include "support/DataValuePlot.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

using Keys = PlotZoom::Keys;

// Flags of an axis whose two ends are both fixed, which is what a zoomed axis carries afterwards.
// An axis the zoom left automatic has flags 0, so the flags tell the two apart even where the
// range is the same.
constexpr qint16 kFixed = ALimits::MinFixed | ALimits::MaxFixed;

Keys control()
{
    Keys k;
    k.control = true;
    return k;
}

// A plot with data-selection entries (their windows need not exist).
std::unique_ptr<Plot> zoomPlot(int type, const QString &x = "0:0:10", const QString &y = "0:0:10")
{
    auto plot = DataValuePlot::make(type);
    AxisOptions &a = plot->settings.axes;
    // The text reads scale:minimum:maximum, so "1:1:100" is a log10 axis from 1 to 100 and
    // "0:0:10" a linear one from 0 to 10.
    DataValuePlot::setAxis(a.xAxis, x);
    DataValuePlot::setAxis(a.yAxis, y);
    // X2 and Y2 get ranges unlike those of X and Y, so a zoom of the wrong axis shows up in the
    // numbers.
    DataValuePlot::setAxis(a.x2Axis, "0:100:200");
    DataValuePlot::setAxis(a.y2Axis, "0:0:50");
    // pageX and pageY count on the frame standing at 120..520, so the frame values are taken from
    // the axis frame here, before a page point is mapped.
    plot->settings.setFrameValues(plot->settings.axisFrameRect());
    // One entry is enough for the plot to count as having data; with an empty selection the zoom
    // refuses, as the "no data" case checks.
    plot->dataSelection.appendEntry(1);
    return plot;
}

// The page x of a value on a linear X 0..10 over the frame (120..520).
double pageX(double v, double width = 400)
{
    // The value 7 gives 120 + 400 * 0.7 = 400, or 386 on the 380 wide frame of the Double Y plot.
    // Valid only while the axis runs 0..10.
    return 120 + width * v / 10;
}

double pageY(double v)
{
    // Page y grows downwards, so 0 lies at 520, 10 at 120 and 8 at 200.
    return 520 - 400 * v / 10;
}

struct Range
{
    double minimum;
    double maximum;
    qint16 flags;
};

Range rangeOf(const Axis &axis)
{
    return Range{axis.limits.minimum, axis.limits.maximum, axis.limits.flags};
}

bool near(double a, double b)
{
    // The tolerance is relative to the expected value but never below 1e-9, so that an expected
    // limit of 0 can still match after rounding.
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

bool sameRange(const Range &r, double lo, double hi, qint16 flags)
{
    return near(r.minimum, lo) && near(r.maximum, hi) && r.flags == flags;
}

QString describe(const Range &r)
{
    return QStringLiteral("%1..%2 flags %3").arg(r.minimum, 0, 'g', 12).arg(r.maximum, 0, 'g', 12).arg(r.flags);
}

} // namespace

// Qt Test runs the private slots as test functions and feeds each one its table from the slot of
// the same name ending in _data, so such a pair must be renamed together.
class PlotZoomTest : public QObject
{
    Q_OBJECT
private slots:
    void zoomAtPoint_data();
    void zoomAtPoint();
    void zoomAtPointDoesNothing();
    void zoomToRect_data();
    void zoomToRect();
    void unmappableCornersMakeAxesAutomatic();
    void doubleClickRestoresUserLimits();
    void dataColumnRules();
    void throughTheMouse();
};

void PlotZoomTest::zoomAtPoint_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("xSpec");
    QTest::addColumn<QString>("ySpec");
    QTest::addColumn<QPointF>("page");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<int>("axis");   // 0 X, 1 Y, 2 Y2, 3 X2
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<int>("flags");

    const QPointF at7(pageX(7), pageY(5));
    QTest::newRow("scatter x 7: 2..12") << 2 << "0:0:10" << "0:0:10" << at7 << false << 0 << 2.0 << 12.0 << int(kFixed);
    // The middle of the axis gives back 0..10; only the change of the flags from 0 to fixed shows
    // that Y was zoomed.
    QTest::newRow("scatter y 5: 0..10") << 2 << "0:0:10" << "0:0:10" << at7 << false << 1 << 0.0 << 10.0 << int(kFixed);
    // log10 1..100: 20 sits at log10(20) / 2 of the width; 20 - 49.5 < 0.
    const QPointF at20(120 + 400 * std::log10(20.0) / 2, pageY(5));
    // Half the span is (100 - 1) / 2 = 49.5, and a minimum of -29.5 is impossible on a log axis,
    // so the old range stays but becomes fixed.
    QTest::newRow("log x 20: 1..100") << 2 << "1:1:100" << "0:0:10" << at20 << false << 0 << 1.0 << 100.0 << int(kFixed);
    // Polar radius 0..10 (the display mode of radius and angle): the centre
    // at (320, 320), the rim 200 points out.
    QTest::newRow("polar rim +33 %") << 8 << "0:0:10" << "0:0:10" << QPointF(520, 320) << false << 1 << 0.0 << 13.3
                                     << int(kFixed);
    QTest::newRow("polar rim, X too") << 8 << "0:0:10" << "0:0:10" << QPointF(520, 320) << false << 0 << 0.0 << 13.3
                                      << int(kFixed);
    // A third of the way is taken as 0.33 of the maximum: 10 + 3.3 at the rim and 10 - 3.3 at the
    // centre, with the minimum kept at 0.
    QTest::newRow("polar centre -33 %") << 8 << "0:0:10" << "0:0:10" << QPointF(320, 320) << false << 1 << 0.0 << 6.7
                                        << int(kFixed);
    // Column: X stays as it was, automatic.
    QTest::newRow("column keeps x") << 10 << "0:0.5:3.5" << "0:0:10" << QPointF(200, pageY(8)) << false << 0 << 0.5
                                    << 3.5 << 0;
    QTest::newRow("column y 8: 3..13") << 10 << "0:0.5:3.5" << "0:0:10" << QPointF(200, pageY(8)) << false << 1
                                       << 3.0 << 13.0 << int(kFixed);
    // Double Y (frame 380 wide): X and Y, or with Control X and Y2.
    const QPointF dy(pageX(7, 380), pageY(8));
    QTest::newRow("double y: y") << 7 << "0:0:10" << "0:0:10" << dy << false << 1 << 3.0 << 13.0 << int(kFixed);
    QTest::newRow("double y: y2 untouched") << 7 << "0:0:10" << "0:0:10" << dy << false << 2 << 0.0 << 50.0 << 0;
    QTest::newRow("double y ctrl: x") << 7 << "0:0:10" << "0:0:10" << dy << true << 0 << 2.0 << 12.0 << int(kFixed);
    // Page y 200 is 8 tenths up the frame, which is 40 on Y2's 0..50; half the span on either side
    // gives 15..65.
    QTest::newRow("double y ctrl: y2 at 40") << 7 << "0:0:10" << "0:0:10" << dy << true << 2 << 15.0 << 65.0
                                            << int(kFixed);
    // Flags 0 prove that Y was really left out, not merely zoomed to the same numbers.
    QTest::newRow("double y ctrl: y untouched") << 7 << "0:0:10" << "0:0:10" << dy << true << 1 << 0.0 << 10.0 << 0;
    // Double X with Control: X2 and Y.
    QTest::newRow("double x ctrl: x2 at 170") << 18 << "0:0:10" << "0:0:10" << at7 << true << 3 << 120.0 << 220.0
                                             << int(kFixed);
    QTest::newRow("double x ctrl: x untouched") << 18 << "0:0:10" << "0:0:10" << at7 << true << 0 << 0.0 << 10.0 << 0;
    // Histogram: Y stays automatic.
    QTest::newRow("histogram y automatic") << 3 << "0:0:10" << "0:0:10" << at7 << false << 1 << 0.0 << 10.0 << 0;
    QTest::newRow("histogram x") << 3 << "0:0:10" << "0:0:10" << at7 << false << 0 << 2.0 << 12.0 << int(kFixed);
}

void PlotZoomTest::zoomAtPoint()
{
    QFETCH(int, type);
    QFETCH(QString, xSpec);
    QFETCH(QString, ySpec);
    QFETCH(QPointF, page);
    QFETCH(bool, ctrl);
    QFETCH(int, axis);
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(int, flags);
    auto plot = zoomPlot(type, xSpec, ySpec);
    // The polar rows expect the page point to be read as radius and angle, so the mode must be set
    // before the zoom.
    if (type == 8)
        plot->settings.generalOptions.polarDataType = GeneralPlotOptions::RadiusAnglePolarData;
    QSignalSpy rebuilt(plot.get(), &Plot::rebuildThePlot);
    QVERIFY(!PlotZoom::zoomAtPoint(*plot, page, ctrl ? control() : Keys()));
    // X and Y may both change in one zoom, yet the plot is rebuilt once, not once per axis.
    QCOMPARE(rebuilt.count(), 1);
    const AxisOptions &a = plot->settings.axes;
    // The order must match the numbers in the table's axis column: 0 X, 1 Y, 2 Y2, 3 X2.
    const Axis *axes[] = {&a.xAxis, &a.yAxis, &a.y2Axis, &a.x2Axis};
    const Range r = rangeOf(*axes[axis]);
    QVERIFY2(sameRange(r, lo, hi, qint16(flags)), qPrintable(describe(r)));
}

// No data, an axis break, a point that maps to nothing, and a polar radius
// range that does not reach above 0: nothing changes, nothing is rebuilt.
void PlotZoomTest::zoomAtPointDoesNothing()
{
    struct Case
    {
        const char *name;
        std::function<void(Plot &)> prepare;
        // Set where zoomToRect must refuse as well. The log axis from 0 leaves it false because
        // there a rectangle does act: it makes the axes automatic.
        bool rectToo;
    };
    const Case cases[] = {
        {"no data", [](Plot &p) { p.dataSelection.reset(); }, true},
        {"axis break", [](Plot &p) { p.settings.axes.xAxis.breakInfo.breakOn = true; }, true},
        {"log x from 0", [](Plot &p) { DataValuePlot::setAxis(p.settings.axes.xAxis, "1:0:100"); }, false},
        {"polar radius to 0",
         [](Plot &p) {
             // The type changes after the frame was set for a scatter plot; the radius axis then
             // ends at 0, leaving no positive radius to scale.
             p.settings.plotType = 8;
             DataValuePlot::setAxis(p.settings.axes.yAxis, "0:-10:0");
         },
         false},
    };
    for (const Case &c : cases) {
        auto plot = zoomPlot(2);
        c.prepare(*plot);
        // Copied after prepare has run, so that only changes made by the zoom itself can break the
        // comparison.
        const PlotSettings before = plot->settings;
        QSignalSpy rebuilt(plot.get(), &Plot::rebuildThePlot);
        QVERIFY2(PlotZoom::zoomAtPoint(*plot, QPointF(400, 300), Keys()), c.name);
        QVERIFY2(plot->settings == before, c.name);
        QCOMPARE(rebuilt.count(), 0);
        if (c.rectToo) {
            QVERIFY2(PlotZoom::zoomToRect(*plot, QRectF(200, 200, 100, 100), Keys()), c.name);
            QVERIFY2(plot->settings == before, c.name);
            QCOMPARE(rebuilt.count(), 0);
        }
    }
}

void PlotZoomTest::zoomToRect_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("prob");
    QTest::addColumn<QRectF>("page");
    QTest::addColumn<int>("axis");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<int>("flags");

    // 0.5..9.5 both ways: the linear scaling's own example gives 0..10.
    const QRectF band(QPointF(pageX(0.5), pageY(9.5)), QPointF(pageX(9.5), pageY(0.5)));
    QTest::newRow("linear x 0.5..9.5: 0..10") << 2 << 0 << band << 0 << 0.0 << 10.0 << int(kFixed);
    QTest::newRow("linear y 0.5..9.5: 0..10") << 2 << 0 << band << 1 << 0.0 << 10.0 << int(kFixed);
    QTest::newRow("histogram y automatic") << 3 << 0 << band << 1 << 0.0 << 10.0 << 0;
    // The band is the same 0.5..9.5, but the X axis of this type is expected to take its whole
    // 0..100 instead of a rounded range.
    QTest::newRow("xy probability x: 0..100") << 13 << 0 << band << 0 << 0.0 << 100.0 << int(kFixed);
    QTest::newRow("column keeps x") << 10 << 0 << band << 0 << 0.0 << 10.0 << 0;
    QTest::newRow("column y") << 10 << 0 << band << 1 << 0.0 << 10.0 << int(kFixed);
}

void PlotZoomTest::zoomToRect()
{
    QFETCH(int, type);
    QFETCH(int, prob);
    QFETCH(QRectF, page);
    QFETCH(int, axis);
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(int, flags);
    auto plot = zoomPlot(type);
    plot->settings.generalOptions.probabilityScale = qint16(prob);
    QSignalSpy rebuilt(plot.get(), &Plot::rebuildThePlot);
    QVERIFY(!PlotZoom::zoomToRect(*plot, page, Keys()));
    QCOMPARE(rebuilt.count(), 1);
    const AxisOptions &a = plot->settings.axes;
    const Axis *axes[] = {&a.xAxis, &a.yAxis, &a.y2Axis, &a.x2Axis};
    const Range r = rangeOf(*axes[axis]);
    QVERIFY2(sameRange(r, lo, hi, qint16(flags)), qPrintable(describe(r)));

    // The scaling's own answer for the same range, as the rounding asks it.
    if (type == 2) {
        ALimits work;
        work.minimum = 0.5;
        work.maximum = 9.5;
        // Neither end is marked as fixed, so the scaling may move both: 0.5 down to 0 and 9.5 up
        // to 10.
        work.flags = 0;
        QVERIFY(!autoScaleLinear(work, 0, ScaleRules::Automatic, true));
        QCOMPARE(work.minimum, 0.0);
        QCOMPARE(work.maximum, 10.0);
    }
}

// A corner that maps to nothing (outside a log axis from 0) makes every
// axis automatic again.
void PlotZoomTest::unmappableCornersMakeAxesAutomatic()
{
    auto plot = zoomPlot(2, "1:0:100");
    // The axes start out automatic, so they are fixed first; otherwise flags of 0 at the end would
    // prove nothing.
    for (Axis *axis : {&plot->settings.axes.xAxis, &plot->settings.axes.yAxis, &plot->settings.axes.x2Axis,
                       &plot->settings.axes.y2Axis})
        axis->limits.flags = kFixed;
    QSignalSpy rebuilt(plot.get(), &Plot::rebuildThePlot);
    // Unlike zoomAtPoint, which refuses a point it can't map, the rectangle zoom counts this as
    // done and rebuilds.
    QVERIFY(!PlotZoom::zoomToRect(*plot, QRectF(200, 200, 100, 100), Keys()));
    QCOMPARE(rebuilt.count(), 1);
    const AxisOptions &a = plot->settings.axes;
    for (const Axis *axis : {&a.xAxis, &a.yAxis, &a.x2Axis, &a.y2Axis})
        QCOMPARE(axis->limits.flags, qint16(0));
}

// The zoom keeps the limits the user had set, and the zoom tool's
// double-click puts them back.
void PlotZoomTest::doubleClickRestoresUserLimits()
{
    auto plot = zoomPlot(2);
    // A reference into the plot's settings, so the checks below see each zoom and the restoring
    // without reading it again.
    ALimits &x = plot->settings.axes.xAxis.limits;
    x.flags = kFixed;
    const Limits userLimits = plot->settings.axes.copyLimits();
    QVERIFY(!plot->settings.zoomed);
    QVERIFY(!PlotZoom::zoomAtPoint(*plot, QPointF(pageX(7), pageY(5)), Keys()));
    QVERIFY(plot->settings.zoomed);
    // A second zoom in a row must not replace the saved limits with those of the first, 2..12; the
    // double-click has to go back past both.
    QVERIFY(!PlotZoom::zoomAtPoint(*plot, QPointF(pageX(9), pageY(5)), Keys()));
    QVERIFY(x.minimum > 2);
    plot->receiveZoomDblClick();
    QVERIFY(plot->settings.axes.copyLimits() == userLimits);
    QCOMPARE(x.minimum, 0.0);
    QCOMPARE(x.maximum, 10.0);
    QCOMPARE(x.flags, kFixed);
}

// A text X column re-centres on whole numbers and rounds to them; a date
// X column rounds to calendar days.
void PlotZoomTest::dataColumnRules()
{
    FakeAppShell shell;
    DataWindowFixture w(2, 10);
    // The plot's entry names its window only by id, so the window must be registered with the
    // shell before the column's type can be looked up.
    shell.add(WindowKind::Data, w->windowId(), w.window);
    // This axis starts at 0.5, so pageX doesn't fit it: 3.3 lies at 120 + 400 * 2.8 / 10 = 232.
    auto plot = zoomPlot(2, "0:0.5:10.5");
    // Drops the entry made by zoomPlot, whose window doesn't exist. The new one takes column 0 as
    // X, column 1 as Y and rows 0 to 9, the last row included.
    plot->dataSelection.reset();
    PlotDataSelectionEntry e(w->windowId());
    e.appendColumn(0);
    e.appendColumn(1);
    e.lastRow = 9;
    plot->dataSelection.entries.append(e);

    w.unrecorded([](DataWindow *d) {
        QVERIFY(!d->worksheet()->changeColumnTypeRaw(0, AbstractDataColumn::TextType, false));
    });
    // Makes sure the plot sees a text X column; without that the zoom below would follow the plain
    // numeric rule.
    QVERIFY(plot->dataSelection.hasTextXColumn(0));
    // x = 3.3: 3.3 - 5 floors to -2, and the span of 10 follows.
    QVERIFY(!PlotZoom::zoomAtPoint(*plot, QPointF(120 + 400 * (3.3 - 0.5) / 10, pageY(5)), Keys()));
    QVERIFY2(sameRange(rangeOf(plot->settings.axes.xAxis), -2, 8, kFixed),
             qPrintable(describe(rangeOf(plot->settings.axes.xAxis))));
    // A band over 2.2..6.6 takes whole positions around it.
    DataValuePlot::setAxis(plot->settings.axes.xAxis, "0:0:10");
    QVERIFY(!PlotZoom::zoomToRect(*plot, QRectF(QPointF(pageX(2.2), pageY(9)), QPointF(pageX(6.6), pageY(1))), Keys()));
    const Range text = rangeOf(plot->settings.axes.xAxis);
    // The tightest whole range around 2.2..6.6 is 2..7. A wider one passes too, as long as both
    // ends are whole numbers.
    QVERIFY2(text.minimum <= 2 && text.maximum >= 7 && text.minimum == std::floor(text.minimum)
                 && text.maximum == std::floor(text.maximum),
             qPrintable(describe(text)));

    // Dates (seconds since 1904): about 3.3 days from a whole day.
    w.unrecorded([](DataWindow *d) {
        QVERIFY(!d->worksheet()->changeColumnTypeRaw(0, AbstractDataColumn::TimeType, false));
        d->worksheet()->column(0)->info.dateFormat = 1;
    });
    const double day = 86400;
    // Takes off the part of a day: 3.0e9 leaves 19200 seconds over, so start is 2999980800, an
    // exact multiple of 86400.
    const double start = 3.0e9 - std::fmod(3.0e9, day);
    AxisOptions &a = plot->settings.axes;
    a.xAxis.limits.minimum = start;
    a.xAxis.limits.maximum = start + 10 * day;
    // The axis now spans ten days, so one unit of pageX is one day and the band runs from 1.3 to
    // 4.6 days after start.
    QVERIFY(!PlotZoom::zoomToRect(*plot, QRectF(QPointF(pageX(1.3), pageY(9)), QPointF(pageX(4.6), pageY(1))), Keys()));
    const Range dates = rangeOf(a.xAxis);
    QVERIFY2(dates.minimum <= start + 1.3 * day && dates.maximum >= start + 4.6 * day, qPrintable(describe(dates)));
    // Whole seconds of this size are exact in a double, so the remainder can be compared with 0
    // directly.
    QCOMPARE(std::fmod(dates.minimum, day), 0.0);
    QCOMPARE(std::fmod(dates.maximum, day), 0.0);
}

// The mouse reaches the installed steps: Alt-click re-centres, and a
// plot the zoom does not apply to is left alone.
void PlotZoomTest::throughTheMouse()
{
    PlotZoom::install();
    auto plot = zoomPlot(2);
    plot->resize(plot->sizeHint());
    plot->currentTool = 9;
    // Taken after the resize, since the widget position of a page point depends on the size of the
    // widget.
    const QPointF widget = plot->mapPageToWidgetPoint(QPointF(pageX(7), pageY(5)));
    // Captures plot by reference, so after the swap below the same lambda sends its events to the
    // other plot.
    auto press = [&](Qt::KeyboardModifiers mods) {
        QMouseEvent down(QEvent::MouseButtonPress, widget, plot->mapToGlobal(widget.toPoint()), Qt::LeftButton,
                         Qt::LeftButton, mods);
        QApplication::sendEvent(plot.get(), &down);
        // On release the button that caused the event no longer counts among those held, hence
        // NoButton here and LeftButton on the press.
        QMouseEvent up(QEvent::MouseButtonRelease, widget, plot->mapToGlobal(widget.toPoint()), Qt::LeftButton,
                       Qt::NoButton, mods);
        QApplication::sendEvent(plot.get(), &up);
    };
    press(Qt::AltModifier);
    // The same 2..12 as from a direct call. The events carry the local position unrounded, so no
    // fraction of a pixel shifts the centre.
    QVERIFY(sameRange(rangeOf(plot->settings.axes.xAxis), 2, 12, kFixed));

    auto stack = zoomPlot(9);
    // Both plots use the same tool, so the plot type is what makes the difference.
    stack->currentTool = 9;
    std::swap(plot, stack);
    const PlotSettings before = plot->settings;
    press(Qt::AltModifier);
    QVERIFY(plot->settings == before);
    // The steps are static in Plot and would outlive this test, so empty ones are put back.
    Plot::setZoomSteps(Plot::ZoomSteps());
}

// The moc file included after this holds the meta-object code of the test class, needed because
// its Q_OBJECT stands in a source file and not in a header.
ZP_CORE_TEST_MAIN(PlotZoomTest)
#include "tst_PlotZoom.moc"
