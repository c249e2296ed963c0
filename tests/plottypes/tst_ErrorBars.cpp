/*
 * Checks error bars and value labels at three levels: the statistics and length functions called
 * directly, the drawing functions called on a rig whose recorded display list is decoded again,
 * and whole plots built or rebuilt from worksheet cells. The expected coordinates share one
 * geometry: the frame runs from 1200 to 5200 both ways with y growing downwards, an axis unit is
 * 40 internal units and a point is 10. The small helpers at the top turn recorded bytes and item
 * lists into values that compare exactly. Later tests change axes, settings or label styles first
 * and then build, because a build reads them.
 */
#include "core/ColorPalette.h"
#include "axes/GeneratedLabels.h"
#include "plot/DisplayListPlayer.h"
#include "plot/DisplayListPlotStyle.h"
#include "plot/Plot.h"
#include "plottypes/ErrorBars.h"
#include "plottypes/PlotWidgetRecalculation.h"
#include "plottypes/PointMapping.h"
#include "plottypes/ValueLabels.h"
#include "support/CoreTestMain.h"
#include "support/DisplayListTrace.h"
#include "support/Fixtures.h"
#include "support/XYPlotRig.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

using Rig = XYPlotRig;
using Segments = QVector<QLineF>;

// Serves as a damaged percentage and deviation factor in hostileSettingsStayFinite().
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The recorded arcs: bounding rectangle and start angle (every span is 90).
struct Arc
{
    QRectF rect;
    int start = 0;
    // QCOMPARE on a QVector<Arc> needs this. QRectF compares its coordinates with a small
    // tolerance, the start angle has to match exactly.
    bool operator==(const Arc &o) const { return rect == o.rect && start == o.start; }
};

// Walks the command bytes and keeps the arcs in recording order, so a comparison checks the
// drawing order as well.
QVector<Arc> arcsOf(const PlotDisplayList &list)
{
    QVector<Arc> out;
    const QByteArray bytes = list.commands();
    DisplayCommandCursor c(bytes.constData(), bytes.size());
    while (c.next()) {
        if (c.opcode() != int(DisplayOp::FrameArc))
            continue;
        const char *a = c.operands();
        // The operands are the rectangle, then the start angle, then two bytes further on the
        // span. An arc with another span is left out and so shows up as a missing arc in the
        // comparison.
        if (DisplayBytes::int16At(a + DisplayRectBytes + 2) == 90)
            out.append({DisplayBytes::rectAt(a), DisplayBytes::int16At(a + DisplayRectBytes)});
    }
    return out;
}

// Keeps the order in which the lines were recorded; the tests compare whole lists, so bar before
// cap and upper half before lower half are part of what they check.
Segments segmentsOf(const PlotDisplayList &list)
{
    Segments out;
    for (const DisplayListTrace::Line &l : DisplayListTrace::of(list).lines)
        out.append(QLineF(l.from, l.to));
    return out;
}

// A mapping of the rig's axes (factor 40 each) at a point.
PointMapping mappingAt(const PlotSettings &s, double x, double y)
{
    // The factors have to be in place before map() uses them. With them x = 50 gives 1200 + 50 *
    // 40 = 3200 and y = 50 gives 5200 - 50 * 40 = 3200. Callers run setFrameValues() on the
    // settings first.
    PointMapping m;
    m.xFactor = 40;
    m.yFactor = 40;
    m.map(s, x, y);
    return m;
}

// Cells as the fixture writes them: numbers, "NA" missing, "M:" masked,
// "T:" text (which makes the column a text column).
void fillColumn(Worksheet &sheet, int column, const QStringList &cells)
{
    // The column type is settled before any cell is written: a single text cell, masked or not,
    // turns the whole column into text.
    bool text = false;
    for (const QString &c : cells)
        text = text || c.startsWith("T:") || c.startsWith("M:T:");
    // QVERIFY returns from this helper only. On a failure the test is marked as failed, but its
    // body goes on with the column unfilled.
    if (text)
        QVERIFY(!sheet.changeColumnTypeRaw(column, AbstractDataColumn::TextType, false));
    for (int r = 0; r < cells.size(); ++r) {
        QString c = cells.at(r);
        // A missing cell is simply not written, so it keeps the state of a fresh worksheet.
        if (c == "NA")
            continue;
        // The mask prefix comes off first, so that "M:T:b" reaches the text branch as "T:b".
        const bool masked = c.startsWith("M:");
        if (masked)
            c = c.mid(2);
        if (c.startsWith("T:"))
            sheet.setCellText(r, column, c.mid(2));
        else
            sheet.setCellValue(r, column, c.toDouble());
        // A masked cell holds a real value under the mask. That keeps the case apart from a
        // missing cell: a reader that ignored masks would return the value.
        if (masked)
            sheet.column(column)->setMasked(r);
    }
}

// The label entries of a value-label sub-group.
QVector<int> labelEntries(const PlotItemList &items, int subtype)
{
    // Looks up two levels, the builder's label group below the root and then the sub-group of the
    // given subtype. If either is absent the result is empty, which lets callers check the size
    // without a separate test.
    QVector<int> out;
    const int values = GeneratedLabels::findGroup(items, PlotItemList::kRoot, GroupObject::BuilderLabels);
    const int group = values < 0 ? -1 : GeneratedLabels::findGroup(items, values, subtype);
    if (group < 0)
        return out;
    // Children come in list order, so position k in the result is the k-th label still present in
    // the group.
    for (int c : items.children(group))
        if (items.order.at(c).itemType == PListObject::LabelItem)
            out.append(c);
    return out;
}

// Goes from the order entry through itemIndex to the label itself. The reference points into
// items.labels, so fetch it again after anything that adds labels or rebuilds.
const PlotLabel &labelAt(const PlotItemList &items, int entry)
{
    return items.labels.at(items.order.at(entry).itemIndex);
}


// A label offset of 7 points becomes 70 units, the distance that recurs in the label tests.
double pointsToInternal(double points)
{
    return points * 10;
}

// The text height of value labels in points, as measured at 72 dpi.
QPair<double, double> ascentDescent(const QFont &font)
{
    // Font metrics follow the resolution of the paint device they are given. At 72 dots per inch,
    // set here as 2835 dots per metre, one pixel is one point, so the results are in points
    // whatever screen the test runs on.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(72 / 0.0254));
    device.setDotsPerMeterY(qRound(72 / 0.0254));
    const QFontMetricsF m(font, &device);
    return {m.ascent(), m.descent()};
}

} // namespace

// Lets a list of segments be a test data column. The macro has to stand at global scope, which is
// why it comes after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Segments)

class ErrorBarsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests. One ending in _data is not a test of its own: it
    // fills the table whose rows the slot of the same name then runs through, one call a row.
    void statisticsAgainstPython_data();
    void statisticsAgainstPython();
    void ruleLengths_data();
    void ruleLengths();
    void halfSegments_data();
    void halfSegments();
    void ruleFourStandsOnTheMean();
    void singleRowStandsOnItsPoint();
    void ellipseQuarters_data();
    void ellipseQuarters();
    void ellipseQuarterOffTheFrame();
    void ellipseKeepsTheClip();
    void textHalvesBecomeLabels();
    void hostileSettingsStayFinite();
    void rasterAgainstRsvg();

    void pointLabelSides_data();
    void pointLabelSides();
    void pointOffTheFrameGivesHiddenLabel();
    void labelStyleCarriesOver();
    void barLabelCentredAcrossTheBar();
    void rebuildKeepsUserFont();
    void fullLabelListStopsOnce();
};

void ErrorBarsTest::statisticsAgainstPython_data()
{
    QTest::addColumn<QStringList>("xs");
    QTest::addColumn<QStringList>("ys");
    QTest::addColumn<QVector<double>>("expected");
    QTest::addColumn<double>("tolerance");
    // Each case is one line of four fields split by '|': name, x cells, y cells and the expected
    // numbers. The cells are separated by commas and use the notation of fillColumn(), the numbers
    // are separated by spaces.
    QFile f(fixturePath("plottypes", "error_bar_statistics.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    while (!f.atEnd()) {
        const QStringList parts = QString::fromUtf8(f.readLine()).trimmed().split('|');
        // Lines without exactly four fields, such as blank ones, are passed over.
        if (parts.size() != 4)
            continue;
        QVector<double> expected;
        for (const QString &v : parts.at(3).split(' '))
            expected.append(v.toDouble());
        // The case with the large mean gets a wider tolerance, 1e-9 instead of 1e-13, because the
        // differences from the mean lose leading digits there. The name must match the fixture's
        // spelling for this to apply.
        const bool large = parts.at(0) == "large mean";
        QTest::newRow(qPrintable(parts.at(0))) << parts.at(1).split(',') << parts.at(2).split(',') << expected
                                               << (large ? 1e-9 : 1e-13);
    }
}

// Mean, standard deviation and standard error, and the rule 2 and rule 4
// lengths made of them, against Python's statistics module; with a mean
// of 1e9 the old one-pass sum of squares lost every digit.
void ErrorBarsTest::statisticsAgainstPython()
{
    QFETCH(QStringList, xs);
    QFETCH(QStringList, ys);
    QFETCH(QVector<double>, expected);
    QFETCH(double, tolerance);
    DataWindowFixture data(2, xs.size());
    Worksheet &sheet = *data->worksheet();
    fillColumn(sheet, 0, xs);
    fillColumn(sheet, 1, ys);
    const ErrorBarStatistics st = errorBarStatistics(*sheet.column(0), *sheet.column(1), 0, xs.size(), true, true);
    // The order must match the six numbers of a fixture line: mean, deviation and error of X, then
    // the same of Y.
    const double got[] = {st.xMean, st.xDeviation, st.xError, st.yMean, st.yDeviation, st.yError};
    for (int i = 0; i < 6; ++i) {
        // The tolerance is relative: for an expected 2.5 it allows 2.5e-13. The floor of 1e-300
        // keeps the scale above zero when 0 is expected, and then practically only 0 passes.
        const double scale = std::max(std::fabs(expected.at(i)), 1e-300);
        QVERIFY2(std::fabs(got[i] - expected.at(i)) <= tolerance * scale,
                 qPrintable(QStringLiteral("%1: %2 against %3").arg(i).arg(got[i], 0, 'g', 17)
                                .arg(expected.at(i), 0, 'g', 17)));
    }
    EBar::Bar bar;
    // The factor belongs to the standard deviation rule alone. The checks below expect the
    // standard error unscaled and the deviation doubled.
    bar.deviations = 2;
    double length = -1;
    QString text;
    QCOMPARE(errorBarLength(sheet, length, text, 0, bar, st.yError, st.yDeviation, EBar::StandardError, 0, 0),
             ErrorBarValue::Length);
    QCOMPARE(length, st.yError);
    QCOMPARE(errorBarLength(sheet, length, text, 0, bar, st.yError, st.yDeviation, EBar::StandardDeviation, 0, 0),
             ErrorBarValue::Length);
    QCOMPARE(length, 2 * st.yDeviation);
    // Asked for nothing, nothing is computed.
    const ErrorBarStatistics none = errorBarStatistics(*sheet.column(0), *sheet.column(1), 0, xs.size(), false, false);
    // The call passes false for both axes, so the means and deviations have to stay at their
    // initial 0 even though the columns hold data.
    QCOMPARE(none.xMean + none.xDeviation + none.yMean + none.yDeviation, 0.0);
}

void ErrorBarsTest::ruleLengths_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("result");
    QTest::addColumn<double>("length");
    QTest::addColumn<QString>("text");
    // NoValue means that there is nothing to draw for the half. It differs from a Length of 0,
    // which the rows for unknown rules expect.
    const int len = int(ErrorBarValue::Length), txt = int(ErrorBarValue::Text), none = int(ErrorBarValue::NoValue);
    // Bar: 10 %, fixed -3, factor 2; standard error 0.25, deviation 1.5.
    // Column 1 numbers (row 0 7.5, row 1 missing, row 2 masked), column 2
    // text ("a" in row 0).
    QTest::newRow("0: 10 % of -5 points to +x") << 0 << -5.0 << 0 << 0 << len << 0.5 << QString();
    // The percentage is taken of the magnitude: 10 % of 5 is 0.5. A value below zero therefore
    // does not turn the bar round.
    QTest::newRow("1: a negative fixed amount") << 1 << 4.0 << 0 << 0 << len << -3.0 << QString();
    // The sign of a fixed amount is kept. A negative length then makes drawErrorBarHalf() draw to
    // the opposite side, as the "negative length flips" row of halfSegments() shows.
    QTest::newRow("2: standard error") << 2 << 4.0 << 0 << 0 << len << 0.25 << QString();
    QTest::newRow("3: a number cell") << 3 << 4.0 << 1 << 0 << len << 7.5 << QString();
    QTest::newRow("3: a missing cell") << 3 << 4.0 << 1 << 1 << none << 0.0 << QString();
    QTest::newRow("3: a masked cell") << 3 << 4.0 << 1 << 2 << none << 0.0 << QString();
    QTest::newRow("3: a text cell") << 3 << 4.0 << 2 << 0 << txt << 0.0 << QString("a");
    QTest::newRow("3: a row past the column") << 3 << 4.0 << 1 << 99 << none << 0.0 << QString();
    // The sheet has columns 0 to 2, so 5000 is brought down to 2 and finds the text "a". A
    // negative column is not brought up to 0 but counts as no column.
    QTest::newRow("3: column 5000 reads the last") << 3 << 4.0 << 5000 << 0 << txt << 0.0 << QString("a");
    QTest::newRow("3: column -1 is none") << 3 << 4.0 << -1 << 0 << none << 0.0 << QString();
    QTest::newRow("4: twice the deviation") << 4 << 4.0 << 0 << 0 << len << 3.0 << QString();
    QTest::newRow("7: no length") << 7 << 4.0 << 0 << 0 << len << 0.0 << QString();
    // Rules outside the known range, on either side, give a length of 0 and not NoValue.
    QTest::newRow("-5: no length") << -5 << 4.0 << 0 << 0 << len << 0.0 << QString();
}

void ErrorBarsTest::ruleLengths()
{
    QFETCH(int, rule);
    QFETCH(double, value);
    QFETCH(int, column);
    QFETCH(int, row);
    DataWindowFixture data(3, 3);
    Worksheet &sheet = *data->worksheet();
    fillColumn(sheet, 1, {"7.5", "NA", "M:2"});
    fillColumn(sheet, 2, {"T:a", "T:b", "T:c"});
    EBar::Bar bar;
    bar.percent = 10;
    bar.fixedValue = -3;
    bar.deviations = 2;
    // Values that no row expects. A row passes only if errorBarLength() writes both outputs, also
    // when it returns NoValue or a text.
    double length = -99;
    QString text = "old";
    const ErrorBarValue result = errorBarLength(sheet, length, text, value, bar, 0.25, 1.5, rule, column, row);
    QTEST(int(result), "result");
    QTEST(length, "length");
    QTEST(text, "text");

    // A sheet without columns has no cell to read.
    DataWindowFixture empty(0, 3);
    QCOMPARE(errorBarLength(*empty->worksheet(), length, text, value, bar, 0, 0, EBar::DataColumn, 0, 0),
             ErrorBarValue::NoValue);
}

void ErrorBarsTest::halfSegments_data()
{
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<bool>("reverseX");
    QTest::addColumn<bool>("reverseY");
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("capPoints");
    QTest::addColumn<bool>("capsOnly");
    QTest::addColumn<Segments>("segments");
    // The point (50, 50) lies at (3200, 3200); a cap point is 10 units.
    const QPointF p(3200, 3200);
    // Ten axis units are 400 internal units, so the bar ends at 3600. The cap of 4 points reaches
    // 40 units to each side of that end, from 3160 to 3240.
    QTest::newRow("X bar, caps on") << false << false << false << 10.0 << 0 << 4 << false
                                    << Segments{{p, {3600, 3200}}, {{3600, 3160}, {3600, 3240}}};
    QTest::newRow("X bar, cap size 0") << false << false << false << 10.0 << 0 << 0 << false
                                       << Segments{{p, {3600, 3200}}};
    QTest::newRow("X bar, caps only") << false << false << false << 10.0 << 0 << 4 << true
                                      << Segments{{{3600, 3160}, {3600, 3240}}};
    QTest::newRow("caps only, cap size 0") << false << false << false << 10.0 << 0 << 0 << true << Segments{};
    // The cap moves with the bar: -10 units lead to 3200 - 400 = 2800, and the cap stands there.
    QTest::newRow("negative length flips") << false << false << false << -10.0 << 0 << 4 << false
                                           << Segments{{p, {2800, 3200}}, {{2800, 3160}, {2800, 3240}}};
    // Direction 0 is +x, 1 is +y and 3 is -y. Down the page means a larger coordinate: 3200 + 20 *
    // 40 = 4000. The cap of 2 points spans 20 units each way.
    QTest::newRow("Y bar down") << false << false << false << 20.0 << 3 << 2 << false
                                << Segments{{p, {3200, 4000}}, {{3180, 4000}, {3220, 4000}}};
    // With swapped axes +y points to the right, so 20 units lead from 3200 to x = 4000, and the
    // cap turns with the bar.
    QTest::newRow("swapped: Y bar horizontal, caps vertical")
        << true << false << false << 20.0 << 1 << 4 << false
        << Segments{{p, {4000, 3200}}, {{4000, 3160}, {4000, 3240}}};
    QTest::newRow("swapped: X bar vertical, caps horizontal")
        << true << false << false << 10.0 << 0 << 4 << false
        << Segments{{p, {3200, 2800}}, {{3160, 2800}, {3240, 2800}}};
    QTest::newRow("reversed X") << false << true << false << 10.0 << 0 << 4 << false
                                << Segments{{p, {2800, 3200}}, {{2800, 3160}, {2800, 3240}}};
    // Direction 1 is still +y, but on a reversed axis +y runs down the page, to 3200 + 800 = 4000.
    QTest::newRow("reversed Y") << false << false << true << 20.0 << 1 << 4 << false
                                << Segments{{p, {3200, 4000}}, {{3160, 4000}, {3240, 4000}}};
}

// One half as recorded, read back from the display-list bytes.
void ErrorBarsTest::halfSegments()
{
    QFETCH(bool, swapped);
    QFETCH(bool, reverseX);
    QFETCH(bool, reverseY);
    QFETCH(double, length);
    QFETCH(int, direction);
    QFETCH(int, capPoints);
    QFETCH(bool, capsOnly);
    Rig rig(PlotType::Scatter, 1, 2);
    PlotSettings &s = rig.settings;
    s.axes.axesSwapped = swapped;
    s.axes.xAxis.position.reverseDirection = reverseX;
    s.axes.yAxis.position.reverseDirection = reverseY;
    // The frame values are taken after the swap and reverse flags are set, and the mapping below
    // is made after both.
    s.setFrameValues(s.axisFrameRect());
    const PointMapping m = mappingAt(s, 50, 50);
    // The point is the middle of both axes, so no swap or reversal moves it. Each row can start
    // from the same place and differ only in where its half leads.
    QCOMPARE(m.point(), QPointF(3200, 3200));
    const double capX = s.dimensions.internalLength(capPoints, false);
    const double capY = s.dimensions.internalLength(capPoints, true);
    // The cap lengths go in with the Y one first, the reverse of the order in which they are
    // computed above.
    drawErrorBarHalf(rig.state.displayList, s, length, m, capY, capX, direction, capsOnly);
    QTEST(segmentsOf(rig.state.displayList), "segments");
}

// Rule 4 with factor 2: a line across the frame at the mean of X, and each
// point's bar centred on the mean at its own height, two standard
// deviations each way.
void ErrorBarsTest::ruleFourStandsOnTheMean()
{
    Rig rig(PlotType::Scatter, 5, 2);
    // X runs 10, 20, ... 50 and Y takes the same values, so the mean of X is 30.
    for (int r = 0; r < 5; ++r) {
        rig.set(r, 0, 10 * (r + 1));
        rig.set(r, 1, 10 + 10 * r);
    }
    // A cap length of 0 suppresses the caps, which leaves one line a half in the list.
    rig.settings.generalOptions.errorBarLength = 0;
    EBar &e = rig.settings.errorBars[0];
    e.firstOn = true;
    e.first.upperType = EBar::StandardDeviation;
    e.first.lowerType = EBar::StandardDeviation;
    e.first.deviations = 2;
    e.first.color = 4;
    rig.select({1});
    QCOMPARE(rig.build(), 0);
    const Segments got = segmentsOf(rig.state.displayList);
    // Mean 30 at x 2400; 2 sd = 2 sqrt(250) = 31.62..., 1264.9 units.
    Segments expected{{{2400, 5200}, {2400, 1200}}};
    // The squared differences from 30 add up to 1000, and divided by n - 1 = 4 they give a
    // variance of 250. The ends 2400 + 1264.9 and 2400 - 1264.9 are recorded as the whole units
    // 3665 and 1135. The upper half of each point comes before its lower half.
    for (int r = 0; r < 5; ++r) {
        const double y = 5200 - 40 * (10 + 10 * r);
        expected.append({{2400, y}, {3665, y}});
        expected.append({{2400, y}, {1135, y}});
    }
    QCOMPARE(got, expected);
    // The line at the mean takes the bar's colour too, so no line in the list may have another
    // one.
    for (const DisplayListTrace::Line &l : DisplayListTrace::of(rig.state.displayList).lines)
        QCOMPARE(l.color, 4);
}

// Fewer than two rows give no spread: the bar has no length. One row is
// its own mean, so the caps stand on the point, not at 0.
void ErrorBarsTest::singleRowStandsOnItsPoint()
{
    Rig rig(PlotType::Scatter, 1, 2);
    rig.set(0, 0, 10);
    rig.set(0, 1, 50);
    EBar &e = rig.settings.errorBars[0];
    e.firstOn = true;
    e.first.upperType = EBar::StandardDeviation;
    // The two halves use different rules, so that both the deviation and the standard error are
    // tried with a single row.
    e.first.lowerType = EBar::StandardError;
    e.first.deviations = 2;
    rig.settings.generalOptions.errorBarLength = 4;
    rig.select({1});
    rig.build();
    const Segments got = segmentsOf(rig.state.displayList);
    // x = 10 lies at 1200 + 10 * 40 = 1600. A mean wrongly left at 0 would put this line on the
    // frame's left edge at 1200.
    QCOMPARE(got.value(0), QLineF(QPointF(1600, 5200), QPointF(1600, 1200)));
    for (const QLineF &l : got)
        QVERIFY2(l.x1() == 1600 && l.x2() == 1600, qPrintable(QStringLiteral("%1").arg(l.x1())));
    // The line at the mean, then for each half a bar of zero length and its cap. Halves of length
    // 0 are still drawn.
    QCOMPARE(got.size(), 1 + 2 * 2);
}

void ErrorBarsTest::ellipseQuarters_data()
{
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<bool>("reverseX");
    QTest::addColumn<bool>("reverseY");
    // Start angles run clockwise from the top of the page: 0 is the upper right quarter, 90 the
    // lower right, 180 the lower left and 270 the upper left. Reversing X trades 0 with 270 and 90
    // with 180; swapping the axes leaves 0 and 180 and trades 90 with 270.
    QTest::addColumn<QVector<int>>("starts");
    // Quadrants 0..3 in order; halves 1 (+x) and 2 (-x) of an X bar.
    QTest::newRow("plain") << false << false << false << QVector<int>{0, 90, 180, 270};
    QTest::newRow("reversed X") << false << true << false << QVector<int>{270, 180, 90, 0};
    QTest::newRow("reversed Y") << false << false << true << QVector<int>{90, 0, 270, 180};
    QTest::newRow("swapped") << true << false << false << QVector<int>{0, 270, 180, 90};
}

// An X bar drawn as an ellipse with halves 1 and 2: quarter circles of
// radius 1 on the +x side and of radius 2 on the -x side.
void ErrorBarsTest::ellipseQuarters()
{
    QFETCH(bool, swapped);
    QFETCH(bool, reverseX);
    QFETCH(bool, reverseY);
    QFETCH(QVector<int>, starts);
    // Columns 2 and 3 hold the two lengths, 1 for the upper half and 2 for the lower. Unequal
    // radii reveal a half that is drawn on the wrong side.
    Rig rig(PlotType::Scatter, 1, 4);
    rig.set(0, 0, 50);
    rig.set(0, 1, 50);
    rig.set(0, 2, 1);
    rig.set(0, 3, 2);
    PlotSettings &s = rig.settings;
    s.axes.axesSwapped = swapped;
    s.axes.xAxis.position.reverseDirection = reverseX;
    s.axes.yAxis.position.reverseDirection = reverseY;
    EBar &e = s.errorBars[0];
    e.firstOn = true;
    e.first.upperType = EBar::DataColumn;
    e.first.upperColumn = 2;
    e.first.lowerType = EBar::DataColumn;
    e.first.lowerColumn = 3;
    e.first.options = EBar::ErrorArc;
    rig.select({1});
    rig.build();
    // Radius 1 is 40 units round 3200 and radius 2 is 80. Each arc carries the box of its full
    // circle, which the flips leave alone, so only the start angles differ between the rows.
    const QRectF one(QPointF(3160, 3160), QPointF(3240, 3240)), two(QPointF(3120, 3120), QPointF(3280, 3280));
    const QVector<Arc> expected{{one, starts[0]}, {one, starts[1]}, {two, starts[2]}, {two, starts[3]}};
    QCOMPARE(arcsOf(rig.state.displayList), expected);
    // Ellipse halves draw no bar line.
    QVERIFY(segmentsOf(rig.state.displayList).isEmpty());
}

// A quarter whose box lies outside the frame is not recorded; one that
// touches the frame's edge is.
void ErrorBarsTest::ellipseQuarterOffTheFrame()
{
    Rig rig(PlotType::Scatter, 1, 2);
    PlotSettings &s = rig.settings;
    s.setFrameValues(s.axisFrameRect());
    const PointMapping centre = mappingAt(s, 102, 50);
    // x = 102 is two units past the axis end: 1200 + 102 * 40 = 5280, which is 80 units beyond the
    // frame's edge at 5200.
    QCOMPARE(centre.px, 5280.0);
    PlotDisplayList &list = rig.state.displayList;
    // With an x radius of 1 the right quarter covers 5280 to 5320 and the left one 5240 to 5280.
    // Both stay beyond 5200, so neither is recorded.
    drawErrorEllipseQuarter(list, s, 1, 1, 0, centre, s.axisFrameRect());
    drawErrorEllipseQuarter(list, s, 1, 1, 2, centre, s.axisFrameRect());
    QVERIFY(arcsOf(list).isEmpty());
    // An x radius of 2 brings the upper left quarter exactly to 5200, the frame's edge. The
    // recorded box is again that of the whole ellipse, 5200 to 5360.
    drawErrorEllipseQuarter(list, s, 2, 1, 3, centre, s.axisFrameRect());
    QCOMPARE(arcsOf(list), (QVector<Arc>{{QRectF(QPointF(5200, 3160), QPointF(5360, 3240)), 270}}));
    // Mirrors.
    QCOMPARE(mirrorQuadrant(1, 1, 2), 2);
    // The two signs are the directions of X and Y. Quadrants count clockwise from the upper right,
    // so a flip in X turns 1, the lower right, into 2, and a flip in both axes leads to the
    // opposite quadrant.
    QCOMPARE(mirrorQuadrant(-1, 1, 1), 2);
    QCOMPARE(mirrorQuadrant(1, -1, 2), 3);
    QCOMPARE(mirrorQuadrant(-1, -1, 0), 2);
}

// Ellipses are clipped to the segment frame, and the clip goes back after
// them; both bars of an ellipse on Y and X take the Y bar's colour.
void ErrorBarsTest::ellipseKeepsTheClip()
{
    Rig rig(PlotType::Scatter, 1, 2);
    rig.set(0, 0, 50);
    rig.set(0, 1, 50);
    EBar &e = rig.settings.errorBars[0];
    // Only the Y bar asks for an ellipse, the X bar stays an ordinary line.
    e.firstOn = e.secondOn = true;
    e.first.upperType = e.first.lowerType = EBar::FixedValue;
    e.first.fixedValue = 10;
    e.first.color = 3;
    e.second.upperType = e.second.lowerType = EBar::FixedValue;
    e.second.fixedValue = 20;
    e.second.options = EBar::ErrorArc;
    e.second.color = 5;
    rig.select({1});
    rig.build();
    const DisplayListTrace t = DisplayListTrace::of(rig.state.displayList);
    // indexOf() gives the first occurrence of each operation or -1. The check of save >= 0
    // together with the chain of comparisons also fails when the arc or the restore is absent.
    const int save = t.opcodes.indexOf(int(DisplayOp::SaveClip));
    const int arc = t.opcodes.indexOf(int(DisplayOp::FrameArc));
    const int restore = t.opcodes.indexOf(int(DisplayOp::RestoreClip));
    QVERIFY(save >= 0 && save < arc && arc < restore);
    // The clip rectangle has to follow the save directly. Set before it, the narrower clip would
    // be what the restore brings back.
    QCOMPARE(t.opcodes.at(save + 1), int(DisplayOp::ClipRect));
    QCOMPARE(t.opcodes.count(int(DisplayOp::FrameArc)), 4);
    // The X bar is a line with caps; the four quarters make one ellipse.
    QCOMPARE(t.linesOfColor(3).size(), 4);
    // The X bar's 10 units give a half width of 400 and the Y bar's 20 units a half height of 800,
    // so the X amount shapes the ellipse although its own bar is drawn as a line.
    const QRectF box(QPointF(2800, 2400), QPointF(3600, 4000));
    for (const Arc &a : arcsOf(rig.state.displayList))
        QCOMPARE(a.rect, box);
}

// A text cell becomes a label 7 points beside the point, on the side its
// half points to, in the bar's colour while labels follow their variable.
void ErrorBarsTest::textHalvesBecomeLabels()
{
    for (const bool reversed : {false, true}) {
        for (const bool link : {true, false}) {
            Rig rig(PlotType::Scatter, 1, 3);
            rig.set(0, 0, 50);
            rig.set(0, 1, 50);
            fillColumn(*rig.data->worksheet(), 2, {"T:n = 4"});
            PlotSettings &s = rig.settings;
            s.axes.xAxis.position.reverseDirection = reversed;
            s.labelOptions.linkTextColor = link;
            EBar &e = s.errorBars[0];
            e.firstOn = true;
            e.first.upperType = EBar::DataColumn;
            e.first.upperColumn = 2;
            // The lower half is switched off, so exactly one label may appear.
            e.first.lowerType = EBar::NoType;
            e.first.color = 6;
            rig.select({1});
            QCOMPARE(rig.build(), 0);
            const QVector<int> entries = labelEntries(rig.items, ValueLabels::PointGroupBase);
            QCOMPARE(entries.size(), 1);
            const PlotLabel &l = labelAt(rig.items, entries[0]);
            QCOMPARE(l.text.text(), QString("n = 4"));
            QCOMPARE(l.kind, qint16(9));
            // Point labels carry 50 plus the index of the variable, here 0. pointLabelSides() uses
            // variable 3 and expects 53.
            QCOMPARE(l.variable, qint16(50));
            // The upper half points to +x: 3200 + 70 normally, 3200 - 70 on a reversed axis. The
            // alignment changes along with it, so that the text runs away from the point in both
            // cases.
            QCOMPARE(l.position.x(), reversed ? 3130.0 : 3270.0);
            QCOMPARE(l.alignment, qint16(reversed ? 1 : 0));
            // Compares two truths: with the link on the colour has to be 6, with it off it has to
            // be something else.
            QCOMPARE(l.attributes().color == 6, link);
            QVERIFY(rig.items.order.at(entries[0]).isVisible());
            // A half that became a text draws neither bar nor cap.
            QVERIFY(segmentsOf(rig.state.displayList).isEmpty());
        }
    }
}

// Damaged error-bar records: columns -1 and 5000, amounts not finite or
// huge, unknown rules. Every recorded coordinate stays finite and within
// the coordinate limit.
void ErrorBarsTest::hostileSettingsStayFinite()
{
    Rig rig(PlotType::Scatter, 4, 3);
    for (int r = 0; r < 4; ++r) {
        // X stays on the axis while Y reaches -2e6 and the third column 3e300, so the data strain
        // the mapping in addition to the settings.
        rig.set(r, 0, 20 * r + 5);
        rig.set(r, 1, 1e6 * (r - 2));
        rig.set(r, 2, r * 1e300);
    }
    for (int v = 0; v < 4; ++v) {
        EBar &e = rig.settings.errorBars[v];
        e.firstOn = e.secondOn = true;
        for (EBar::Bar *b : {&e.first, &e.second}) {
            b->percent = v % 2 ? NaN : 1e308;
            b->fixedValue = v % 2 ? 1e308 : -std::numeric_limits<double>::infinity();
            b->deviations = v % 2 ? std::numeric_limits<double>::infinity() : NaN;
            // An options value of -1 sets every bit at once, the ellipse option included.
            b->options = qint16(v == 2 ? EBar::ErrorArc : v == 3 ? -1 : 0);
            b->color = qint16(v == 1 ? 5000 : -7);
            b->lineWidth = qint16(v == 1 ? -3 : 30000);
        }
        // One row for each variable, in the order first upper, first lower, second upper, second
        // lower. Together they try the rules 0 to 4 and the unknown values 7 and -5.
        const qint16 rules[4][4] = {{3, 3, 7, -5}, {0, 1, 2, 4}, {4, 0, 1, 3}, {2, 4, 3, 0}};
        e.first.upperType = rules[v][0];
        e.first.lowerType = rules[v][1];
        e.second.upperType = rules[v][2];
        e.second.lowerType = rules[v][3];
        // Of the four columns only the third is a real one. The others lie outside the sheet and
        // matter where the table above gives rule 3.
        e.first.upperColumn = -1;
        e.first.lowerColumn = 5000;
        e.second.upperColumn = 2;
        e.second.lowerColumn = -32768;
    }
    rig.settings.generalOptions.errorBarLength = -32768;
    rig.select({1, 1, 2, 1});
    QCOMPARE(rig.build(), 0);

    const QByteArray bytes = rig.state.displayList.commands();
    DisplayCommandCursor c(bytes.constData(), bytes.size());
    int points = 0;
    // Mapped values are clamped to 1e7 before they are placed on the page.
    const auto check = [](double v) { return std::isfinite(v) && std::fabs(v) <= 1e7 + 6000; };
    while (c.next()) {
        const int op = c.opcode();
        if (op == int(DisplayOp::MoveTo) || op == int(DisplayOp::ClippedLineTo)) {
            const QPointF p = DisplayBytes::pointAt(c.operands());
            QVERIFY2(check(p.x()) && check(p.y()), qPrintable(QStringLiteral("%1 %2").arg(p.x()).arg(p.y())));
            ++points;
        } else if (op == int(DisplayOp::FrameArc) || op == int(DisplayOp::ClipRect)) {
            const QRectF r = DisplayBytes::rectAt(c.operands());
            QVERIFY(check(r.left()) && check(r.top()) && check(r.right()) && check(r.bottom()));
        }
    }
    // The loop also ends when the cursor meets bytes it cannot read. Without this check a broken
    // list would pass on its first few commands.
    QVERIFY(!c.damaged());
    // Makes sure that enough was drawn for the coordinate checks to mean something; an empty list
    // would satisfy them all.
    QVERIFY(points > 20);
}

// A point with an X bar and caps and a Y bar drawn as an ellipse, played
// into a picture, against the same geometry drawn by librsvg.
void ErrorBarsTest::rasterAgainstRsvg()
{
    Rig rig(PlotType::Scatter, 1, 2);
    rig.set(0, 0, 50);
    rig.set(0, 1, 50);
    rig.settings.generalOptions.errorBarLength = 4;
    EBar &e = rig.settings.errorBars[0];
    e.firstOn = e.secondOn = true;
    e.first.upperType = e.first.lowerType = EBar::FixedValue;
    e.first.fixedValue = 10;
    e.second.upperType = e.second.lowerType = EBar::FixedValue;
    e.second.fixedValue = 20;
    e.second.options = EBar::ErrorArc;
    // Both bars get the same colour and width, so the comparison is about geometry alone.
    for (EBar::Bar *b : {&e.first, &e.second}) {
        b->color = 7;   // black
        b->lineWidth = 4;
    }
    rig.select({1});
    rig.build();
    rig.state.displayList.endRecording();

    QImage ours(600, 600, QImage::Format_RGB32);
    ours.fill(Qt::white);
    {
        QPainter painter(&ours);
        DisplayListPlotStyle style;
        initColorPalette(style.palette);
        // At 72 dots per inch a point is one pixel, and the 600 pixel square is the size the
        // reference picture must have.
        playDisplayList(painter, rig.state.displayList, style, QRectF(0, 0, 600, 600), 72);
    }
    const QImage reference
        = QImage(fixturePath("plottypes", "error_bar_probe.png")).convertToFormat(QImage::Format_RGB32);
    // A picture that could not be loaded has size 0 by 0 and fails here, before any of its pixels
    // is read.
    QCOMPARE(reference.size(), ours.size());
    // Antialiased edges are cut at half grey, so each pixel counts either as ink or as paper.
    const auto inked = [](const QImage &im, int x, int y) { return qGray(im.pixel(x, y)) < 128; };
    // Two measures work together: the share of common ink finds shapes that are shifted or of the
    // wrong width, and the strays find details that only one picture has.
    int both = 0, either = 0, strays = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 600; ++x) {
            const bool a = inked(ours, x, y), b = inked(reference, x, y);
            both += a && b;
            either += a || b;
            if (a != b) {
                // A pixel of one picture with no pixel of the other beside it.
                const QImage &other = a ? reference : ours;
                // Looks in the picture without ink at this place, over the 3 by 3 pixels around
                // it. qBound keeps the search inside the image at its borders, and the loops stop
                // at the first hit.
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = inked(other, qBound(0, x + dx, 599), qBound(0, y + dy, 599));
                strays += !near;
            }
        }
    }
    // Two blank pictures would agree completely. This has to come before the division below, which
    // would otherwise divide by 0.
    QVERIFY(either > 800);
    // With 1000 pixels inked in either picture, more than 700 have to be inked in both. The rest
    // is left to differences in antialiasing, as long as none of it is a stray.
    QVERIFY2(double(both) / either > 0.7, qPrintable(QString::number(double(both) / either)));
    QCOMPARE(strays, 0);
}

void ErrorBarsTest::pointLabelSides_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("flags");
    QTest::addColumn<double>("dx");   // from the point, along the side
    QTest::addColumn<double>("dy");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("alignment");
    // TurnSide exchanges right with above and left with below. NoOffset drops the 7 points and
    // centres the text on the point.
    const int turn = ValueLabels::TurnSide, centre = ValueLabels::NoOffset;
    // Alignment 0 starts the text at the label's position, 1 ends it there and 2 centres it.
    // Rotation 1 stands for text running up the page, used above and below the point.
    QTest::newRow("right") << 0 << 0 << 70.0 << 0.0 << 0 << 0;
    QTest::newRow("above") << 1 << 0 << 0.0 << -70.0 << 1 << 0;
    QTest::newRow("left") << 2 << 0 << -70.0 << 0.0 << 0 << 1;
    QTest::newRow("below") << 3 << 0 << 0.0 << 70.0 << 1 << 1;
    QTest::newRow("right turned is above") << 0 << turn << 0.0 << -70.0 << 1 << 0;
    QTest::newRow("above turned is right") << 1 << turn << 70.0 << 0.0 << 0 << 0;
    QTest::newRow("left turned is below") << 2 << turn << 0.0 << 70.0 << 1 << 1;
    QTest::newRow("below turned is left") << 3 << turn << -70.0 << 0.0 << 0 << 1;
    QTest::newRow("on the point") << 0 << centre << 0.0 << 0.0 << 0 << 2;
}

// The side, the offset of 7 points, the rotation and the alignment; the
// text is centred on the point across the side by half its height.
void ErrorBarsTest::pointLabelSides()
{
    QFETCH(int, side);
    QFETCH(int, flags);
    Rig rig(PlotType::Scatter, 1, 2);
    const QRectF frame = rig.settings.axisFrameRect();
    // The return value tells the build to stop, so false is the good outcome.
    QVERIFY(!ValueLabels::addPointValueLabel(rig.host, "t", 3, 3200, 3200, side, 7,
                                             ValueLabels::PointLabelFlags(flags), frame, 4));
    const QVector<int> entries = labelEntries(rig.items, ValueLabels::PointGroupBase + 3);
    QCOMPARE(entries.size(), 1);
    const PlotLabel &l = labelAt(rig.items, entries[0]);
    QTEST(int(l.rotation), "rotation");
    QTEST(int(l.alignment), "alignment");
    QCOMPARE(l.variable, qint16(53));
    QCOMPARE(l.attributes().color, qint16(4));
    const auto [ascent, descent] = ascentDescent(l.text.styleRunAt(0).font);
    // Text reaches from the ascent above its baseline to the descent below it, so its middle lies
    // half the difference above the baseline. With 9 and 3 points the baseline moves 3 points, 30
    // units, to centre the text on the point.
    const double half = pointsToInternal(ascent - descent) / 2;
    QFETCH(double, dx);
    QFETCH(double, dy);
    // The centring shift goes across the text: down the page for level text and to the right for
    // text that runs up.
    const bool vertical = l.rotation == 1;
    const QPointF expected = vertical ? QPointF(3200 + half, 3200 + dy) : QPointF(3200 + dx, 3200 + half);
    QVERIFY2(std::fabs(l.position.x() - expected.x()) < 1e-6 && std::fabs(l.position.y() - expected.y()) < 1e-6,
             qPrintable(QStringLiteral("%1,%2").arg(l.position.x()).arg(l.position.y())));
}

void ErrorBarsTest::pointOffTheFrameGivesHiddenLabel()
{
    Rig rig(PlotType::Scatter, 1, 2);
    const QRectF frame = rig.settings.axisFrameRect();
    // The first point lies outside the frame, the second exactly on its lower left corner, which
    // still counts as inside.
    QVERIFY(!ValueLabels::addPointValueLabel(rig.host, "far", 0, 100, 100, 0, 7, {}, frame, 4));
    QVERIFY(!ValueLabels::addPointValueLabel(rig.host, "near", 0, 1200, 5200, 0, 7, {}, frame, 4));
    const QVector<int> entries = labelEntries(rig.items, ValueLabels::PointGroupBase);
    QCOMPARE(entries.size(), 2);
    // A point off the frame gets an entry as well, hidden and without text, so the entries stay in
    // step with the points.
    QVERIFY(!rig.items.order.at(entries[0]).isVisible());
    QVERIFY(labelAt(rig.items, entries[0]).text.text().isEmpty());
    QVERIFY(rig.items.order.at(entries[1]).isVisible());
    QCOMPARE(labelAt(rig.items, entries[1]).text.text(), QString("near"));

    // Without a main group there is nowhere to put a label: the build stops.
    Rig bare(PlotType::Scatter, 1, 2);
    bare.items.deleteOrderListItem(bare.mainGroup);
    QVERIFY(ValueLabels::addPointValueLabel(bare.host, "x", 0, 3200, 3200, 0, 7, {}, frame, 4));
    // A bar label reports the same failure as -1, since its result is otherwise the order entry of
    // the new label.
    QCOMPARE(ValueLabels::addBarValueLabel(bare.host, 1, 100, 100, 4, 0), -1);
}

// A new label takes the style of its group's first stale label, which
// goes; without a stale one it takes its first sibling's, which stays.
void ErrorBarsTest::labelStyleCarriesOver()
{
    Rig rig(PlotType::Scatter, 1, 2);
    const QRectF frame = rig.settings.axisFrameRect();
    QVERIFY(!ValueLabels::addPointValueLabel(rig.host, "a", 0, 3200, 3200, 0, 7, {}, frame, 4));
    const int first = labelEntries(rig.items, ValueLabels::PointGroupBase).value(0);
    // The changed size makes the origin of a style visible: label "b" can have 31 only by taking
    // it from "a".
    rig.items.labels[rig.items.order.at(first).itemIndex].setPointSize(31);
    QVERIFY(!ValueLabels::addPointValueLabel(rig.host, "b", 0, 3300, 3200, 0, 7, {}, frame, 4));
    QVector<int> entries = labelEntries(rig.items, ValueLabels::PointGroupBase);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(labelAt(rig.items, entries[1]).attributes().pointSize, qint16(31));

    // Marks the labels below the group as stale, the state in which the next label replaces an old
    // one instead of joining it.
    rig.items.markGroupLabels(GeneratedLabels::findGroup(rig.items, PlotItemList::kRoot, GroupObject::BuilderLabels));
    // Gives "a" a size of its own, so that 9 on the new label proves that the style came from the
    // first stale label and not from "b", which has 31.
    rig.items.labels[rig.items.order.at(entries[0]).itemIndex].setPointSize(9);
    QVERIFY(!ValueLabels::addPointValueLabel(rig.host, "c", 0, 3400, 3200, 0, 7, {}, frame, 4));
    entries = labelEntries(rig.items, ValueLabels::PointGroupBase);
    QCOMPARE(entries.size(), 2);   // stale "a" gave its style and went, stale "b" waits
    QCOMPARE(labelAt(rig.items, entries[0]).text.text(), QString("b"));
    QCOMPARE(labelAt(rig.items, entries[1]).text.text(), QString("c"));
    QCOMPARE(labelAt(rig.items, entries[1]).attributes().pointSize, qint16(9));
    // The style is carried over but the stale mark is not; a new label that kept it would be taken
    // for an old one by the next addition.
    QVERIFY(!(labelAt(rig.items, entries[1]).flags & PlotLabel::RebuildMark));

    // Bar labels carry colour and rotation over, and from a stale label the
    // alignment too.
    const int bar = ValueLabels::addBarValueLabel(rig.host, 2, 1000, 1000, 4, 1);
    QVERIFY(bar >= 0);
    // Both values differ from what a new bar label gets by itself, rotation 1 and alignment 1, so
    // they can only have been carried over.
    rig.items.labels[rig.items.order.at(bar).itemIndex].rotation = 3;
    rig.items.labels[rig.items.order.at(bar).itemIndex].alignment = 2;
    rig.items.markGroupLabels(GeneratedLabels::findGroup(rig.items, PlotItemList::kRoot, GroupObject::BuilderLabels));
    const int again = ValueLabels::addBarValueLabel(rig.host, 2, 1000, 1000, 4, 1);
    // The sub-group holds nothing but the new label, which shows that the stale one has gone.
    QCOMPARE(labelEntries(rig.items, ValueLabels::BarGroupBase + 1), QVector<int>{again});
    QCOMPARE(labelAt(rig.items, again).rotation, qint16(3));
    QCOMPARE(labelAt(rig.items, again).alignment, qint16(2));
    const int sibling = ValueLabels::addBarValueLabel(rig.host, 3, 1200, 1000, 4, 1);
    QCOMPARE(labelAt(rig.items, sibling).rotation, qint16(3));
    // No stale label is left, so this one follows its sibling: the rotation is copied, but the
    // alignment is its own, 1.
    QCOMPARE(labelAt(rig.items, sibling).alignment, qint16(1));
}

// A bar label: the value by the value-label format, rotated along the bar,
// 7 points in from the bar's end and centred across the bar; a reversed X
// axis takes the shift the other way in frame terms, which keeps it on the
// same side of the bar on the page.
void ErrorBarsTest::barLabelCentredAcrossTheBar()
{
    for (const bool reversed : {false, true}) {
        for (const bool swapped : {false, true}) {
            Rig rig(PlotType::Histogram, 1, 2);
            PlotSettings &s = rig.settings;
            s.axes.axesSwapped = swapped;
            s.axes.xAxis.position.reverseDirection = reversed;
            s.setFrameValues(s.axisFrameRect());
            const int entry = ValueLabels::addBarValueLabel(rig.host, 12.5, 1000, 2000, 4, 2);
            QVERIFY(entry >= 0);
            QCOMPARE(labelEntries(rig.items, ValueLabels::BarGroupBase + 2), QVector<int>{entry});
            const PlotLabel &l = labelAt(rig.items, entry);
            QCOMPARE(l.text.text(), QString("12.5"));
            QCOMPARE(l.variable, qint16(2));
            // Bars stand upright normally and the text runs up along them; with swapped axes they
            // lie flat and the text is level.
            QCOMPARE(l.rotation, qint16(swapped ? 0 : 1));
            QCOMPARE(l.alignment, qint16(1));
            const auto [ascent, descent] = ascentDescent(l.text.styleRunAt(0).font);
            // The same middle of the text as in pointLabelSides(), but rounded to a whole unit.
            // With an ascent of 9 and a descent of 3 points it is 60 - 30 = 30.
            const double c = std::floor(10 * (ascent + descent) / 2 - 10 * descent + 0.5);
            // With a shift of 0 the position check below could not tell one side of the bar from
            // the other.
            QVERIFY(c > 0);
            // The point on the bar's axis 7 points in from its end, on the
            // page; the label lies c further across the bar.
            double px = 1000, py = 2000 - 70;
            // Moves px and py from frame terms to the page, with the swap and the reversal
            // applied. The shift c is added only afterwards, because it has the same direction on
            // the page for either direction of the axis.
            PlotTransforms::placeInFrame(s, px, py);
            QCOMPARE(l.position, swapped ? QPointF(px, py + c) : QPointF(px + c, py));
        }
    }
}

namespace {

// A Scatter plot of ten rows whose X bar's first half reads a text column.
struct TextBarPlot
{
    explicit TextBarPlot(int rows)
        : data(3, rows), plot(PlotSettings(), GeneralFitTable(), PlotType::Scatter, nullptr)
    {
        // The selection entry made below names the data window by its id alone, so the shell has
        // to know the window under that id before a rebuild.
        shell.add(WindowKind::Data, data->windowId(), data.window);
        Worksheet &w = *data->worksheet();
        (void)w.changeColumnTypeRaw(2, AbstractDataColumn::TextType, false);
        for (int r = 0; r < rows; ++r) {
            w.setCellValue(r, 0, r + 1);
            // Each text carries its row number, so a label that ends up at the wrong row can be
            // recognised.
            w.setCellValue(r, 1, 2 * r + 1);
            w.setCellText(r, 2, QStringLiteral("n%1").arg(r));
        }
        EBar &e = plot.settings.errorBars[0];
        e.firstOn = true;
        e.first.upperType = EBar::DataColumn;
        e.first.upperColumn = 2;
        e.first.lowerType = EBar::NoType;
        PlotDataSelectionEntry entry(data->windowId());
        entry.appendColumn(0);
        entry.appendColumn(1);
        // lastRow is the index of the last row and is itself included, hence rows - 1.
        entry.lastRow = rows - 1;
        plot.dataSelection.entries.append(entry);
        // Installs the function that answers rebuildThePlot. Without it the signal would leave the
        // plot as it is.
        installPlotRecalculation();
    }
    // The recalculator is set for the Plot class and not for this one plot, so it would outlive
    // the test unless it is taken out again.
    ~TextBarPlot() { Plot::setRecalculator(nullptr); }
    QVector<int> labels() const { return labelEntries(plot.items, ValueLabels::PointGroupBase); }

    // The order of the members matters: they are destroyed from the bottom up, so the plot goes
    // before the data it reads and the shell goes last.
    FakeAppShell shell;
    DataWindowFixture data;
    Plot plot;
};

} // namespace

// The user enlarges one value label; rebuilds keep that font on that
// label and never add labels beside the old ones.
void ErrorBarsTest::rebuildKeepsUserFont()
{
    TextBarPlot t(10);
    emit t.plot.rebuildThePlot(0);
    QVector<int> labels = t.labels();
    QCOMPARE(labels.size(), 10);
    // This reference serves only up to the next rebuild. The loop below looks the labels up afresh
    // each time.
    PlotLabel &chosen = t.plot.items.labels[t.plot.items.order.at(labels[4]).itemIndex];
    QCOMPARE(chosen.text.text(), QString("n4"));
    const int size = chosen.attributes().pointSize;
    chosen.setPointSize(size + 14);
    // Several rounds, because a style that slips by one label or a label left behind may only
    // become visible as rebuilds add up.
    for (int i = 0; i < 5; ++i) {
        emit t.plot.rebuildThePlot(0);
        labels = t.labels();
        QCOMPARE(labels.size(), 10);
        int enlarged = 0;
        for (int k = 0; k < labels.size(); ++k) {
            const PlotLabel &l = labelAt(t.plot.items, labels[k]);
            QCOMPARE(l.text.text(), QStringLiteral("n%1").arg(k));
            enlarged += l.attributes().pointSize == size + 14;
        }
        // Exactly one enlarged label, and the next check wants it at row 4. The font has neither
        // spread to the neighbours nor moved on.
        QCOMPARE(enlarged, 1);
        QCOMPARE(labelAt(t.plot.items, labels[4]).attributes().pointSize, qint16(size + 14));
    }
    // Deleted labels can stay in the list as free slots, so its length says little. Counting the
    // slots in use before and after one more rebuild shows whether old labels pile up.
    int used = 0;
    for (const PlotLabel &l : t.plot.items.labels)
        used += !(l.flags & PlotLabel::FreeSlot);
    emit t.plot.rebuildThePlot(0);
    int after = 0;
    for (const PlotLabel &l : t.plot.items.labels)
        after += !(l.flags & PlotLabel::FreeSlot);
    QCOMPARE(after, used);
}

// More text cells than the plot has labels: the build stops where the
// list is full, the variable's markers with it, and the plot warns once.
void ErrorBarsTest::fullLabelListStopsOnce()
{
    RecordingPromptService *prompts = RecordingPromptService::installed();
    QVERIFY(prompts);
    // The service is shared with the other tests, so warnings recorded earlier must not enter the
    // counts below.
    prompts->clear();
    TextBarPlot t(600);
    emit t.plot.rebuildThePlot(0);
    const int labels = t.labels().size();
    // The 600 rows ask for more labels than the list can take. The number that fits is checked as
    // a range and then has to repeat exactly on the second build.
    QVERIFY(labels > 400 && labels < 500);
    QVERIFY(t.plot.markPoints.isEmpty());
    // One warning for each build, not one for each label refused: the count is 1 after the first
    // build and 2 after the second.
    QCOMPARE(prompts->numbers().count(134), 1);
    emit t.plot.rebuildThePlot(0);
    // The second build gets just as far as the first, so it has reused the slots of the old labels
    // and has not found the list already full.
    QCOMPARE(t.labels().size(), labels);
    QCOMPARE(prompts->numbers().count(134), 2);
}

// The class is declared in a .cpp file, so the meta-object code that moc makes from it has to be
// included below, after the class definition.
ZP_CORE_TEST_MAIN(ErrorBarsTest)
#include "tst_ErrorBars.moc"
