#include "axes/GeneratedLabels.h"
#include "plot/Plot.h"
#include "plot/PlotQueries.h"
#include "plot/PlotTypes.h"
#include "plot/VariableSettings.h"
#include "plottypes/PlotTypeExtents.h"
#include "plottypes/PlotWidgetRecalculation.h"
#include "plottypes/SummaryColumnPlotBuilder.h"
#include "plottypes/SummaryStatistics.h"
#include "plottypes/ValueLabels.h"
#include "support/CoreTestMain.h"
#include "support/DisplayListTrace.h"
#include "support/Fixtures.h"
#include "support/XYPlotRig.h"

#include <QFile>
#include <QLineF>
#include <QtTest>

#include <cmath>

namespace {

using Segments = QVector<QLineF>;

// One pair of samples/summary_statistics.txt with what R computed: the 14
// statistic words of A, and of B over the rows both hold a number; NaN
// where R found the statistic cannot be computed.
struct RCase
{
    QString name;
    QStringList a;
    QStringList b;
    QVector<double> ofA;
    QVector<double> ofB;
};

QVector<double> statisticsOf(const QByteArray &text)
{
    QVector<double> v;
    for (const QByteArray &t : text.simplified().split(' '))
        v.append(t == "fail" ? std::nan("") : t.toDouble());
    return v;
}

QVector<RCase> rCases()
{
    QFile f(sourcePath(QStringLiteral("tests/plottypes/samples/summary_statistics.txt")));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no summary_statistics.txt");
    QVector<RCase> out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QList<QByteArray> parts = line.split('|');
        RCase c;
        c.name = QString::fromUtf8(parts.at(0).trimmed());
        c.a = QString::fromUtf8(parts.at(1)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        c.b = QString::fromUtf8(parts.at(2)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        c.ofA = statisticsOf(parts.at(3));
        c.ofB = statisticsOf(parts.at(4));
        out.append(c);
    }
    return out;
}

bool agrees(double got, double expected, int word)
{
    const double scale = std::max(std::fabs(got), std::fabs(expected));
    // Skewness and kurtosis have no unit: a zero may come out as a
    // rounding residue.
    const double floor = word >= 12 ? 1e-13 : 0.0;
    return std::fabs(got - expected) <= 1e-11 * scale + floor;
}

// A Summary Column plot as plain records on the rig's 600 x 600 page: the
// axes frame (1200, 1200, 4000, 4000); a value v on a Y axis from lo to hi
// lies at y = 5200 - round((v - lo) x 4000 / (hi - lo)).
struct SummaryRig : XYPlotRig
{
    explicit SummaryRig(int rows = 12, int columns = 3) : XYPlotRig(PlotType::SummaryColumn, rows, columns)
    {
        settings.generalOptions.columnOffset = 10;
        settings.generalOptions.drawColumnFrame = false;
        for (int v = 0; v < settings.variables.size(); ++v)
            settings.variables[v].style.lineColor = qint16(10 + v % 50);
    }
    // Cells: a number, "m" and a number for a masked cell, "-" for an
    // empty one.
    void fill(int column, const QStringList &cells)
    {
        Worksheet &w = *data->worksheet();
        for (int r = 0; r < cells.size(); ++r) {
            QString cell = cells.at(r);
            if (cell == QLatin1String("-"))
                continue;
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
        for (int r = 0; r < values.size(); ++r)
            set(r, column, values[r]);
    }
    // One entry of those columns, each over all the window's rows.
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
    bool statistics() { return PlotTypeExtents().computeSummaryStatistics(settings, selection, work); }
    void setY(double min, double max, int scaleType = AxisPosition::LinearScale)
    {
        work.extents.y.minimum = min;
        work.extents.y.maximum = max;
        settings.axes.yAxis.position.scaleType = qint16(scaleType);
    }
    int buildColumns()
    {
        PlotBuildContext ctx(host, work);
        return SummaryColumnPlotBuilder(ctx).buildSummaryColumnPlot();
    }
    // The summary value of variables, set as the scaling would.
    void summaries(const QVector<double> &values)
    {
        for (int i = 0; i < values.size(); ++i)
            work.variableStats[i][SummaryStatistics::Summary] = values[i];
        work.variableCounter = values.size();
    }
    DisplayListTrace trace() const { return DisplayListTrace::of(state.displayList); }
    QVector<QRectF> fills() const
    {
        QVector<QRectF> out;
        for (const DisplayListTrace::Shape &s : trace().shapes)
            if (s.opcode == int(DisplayOp::VariableFill))
                out.append(s.rect);
        return out;
    }
    Segments lines(int colour) const
    {
        Segments out;
        for (const DisplayListTrace::Line &l : trace().lines)
            if (l.color == colour)
                out.append(QLineF(l.from, l.to));
        return out;
    }
    int labelCount() const
    {
        int n = 0;
        for (int i = 0; i < items.labels.size(); ++i)
            n += items.isLabelSlotUsed(i) && items.labels[i].kind == ValueLabels::LabelKind;
        return n;
    }
};

} // namespace

class SummaryColumnPlotTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { RecordingPromptService::installed()->clear(); }
    void statisticsMatchR();
    void errorValuesByRule_data();
    void errorValuesByRule();
    void failuresAndTheExtent_data();
    void failuresAndTheExtent();
    void valuesNearTheTopOfTheRange_data();
    void valuesNearTheTopOfTheRange();
    void pointsLabelTheAxisWithNumbers();
    void risingAndFallingColumns();
    void oneColumnSpansTheAxis();
    void aValueAtTheBaseHasOnlyItsLabel();
    void linePatternShowsAMarker();
    void errorEndsOnALnAxis();
    void brokenAxisStartsThePartAfterFromItsBase();
    void noVariablesStopTheBuild();
    void damagedSettingsRebuildSafely_data();
    void damagedSettingsRebuildSafely();
};

// Every statistic word over every pair, against R: the summary value, a
// first half reading column B (the same statistic over the rows both
// hold a number) and a second half by the standard deviation, whose
// factor 3 is not applied.
void SummaryColumnPlotTest::statisticsMatchR()
{
    const QVector<RCase> cases = rCases();
    QVERIFY(cases.size() >= 15);
    for (const RCase &c : cases) {
        for (int word = 0; word < 14; ++word) {
            const QString what = QStringLiteral("%1, word %2").arg(c.name).arg(word);
            RecordingPromptService::installed()->clear();
            SummaryRig rig(std::max(c.a.size(), c.b.size()), 2);
            rig.fill(0, c.a);
            rig.fill(1, c.b);
            rig.choose({0});
            rig.settings.generalOptions.summaryDisplay = qint16(word);
            EBar &bar = rig.settings.errorBars[0];
            bar.secondOn = true;
            bar.second.upperType = EBar::DataColumn;
            bar.second.upperColumn = 1;
            bar.second.lowerType = EBar::StandardDeviation;
            bar.second.deviations = 3;
            const bool failed = rig.statistics();
            const double expected = c.ofA[word];
            QCOMPARE(rig.work.variableCounter, 1);
            if (std::isnan(expected)) {
                QVERIFY2(failed, qPrintable(what));
                QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>{84});
                continue;
            }
            QVERIFY2(!failed, qPrintable(what));
            const auto &st = rig.work.variableStats[0];
            QVERIFY2(agrees(st[0], expected, word),
                     qPrintable(QStringLiteral("%1: %2, R %3").arg(what).arg(st[0], 0, 'g', 17).arg(expected, 0, 'g', 17)));
            const double ofB = std::isnan(c.ofB[word]) ? 0.0 : c.ofB[word];
            QVERIFY2(agrees(st[1], ofB, word),
                     qPrintable(QStringLiteral("%1, B: %2, R %3").arg(what).arg(st[1], 0, 'g', 17).arg(ofB, 0, 'g', 17)));
            const double sd = std::isnan(c.ofA[9]) ? 0.0 : c.ofA[9];
            QVERIFY2(agrees(st[2], sd, 9), qPrintable(what));
            QCOMPARE(rig.work.extents.y.minimum, st[0]);
            QCOMPARE(rig.work.extents.y.maximum, st[0]);
            QVERIFY(RecordingPromptService::installed()->numbers().isEmpty());
        }
    }
}

void SummaryColumnPlotTest::errorValuesByRule_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("column");
    QTest::addColumn<double>("value");
    // The variable: -2, 4, 10 (mean 4, sd 6, se 2 sqrt 3); column 1 holds
    // text, column 2 holds 1, -, 5.
    QTest::newRow("0: 25 % of the mean") << 0 << 0 << 0 << 1.0;
    QTest::newRow("0: 25 % of a negative minimum, as a length") << 4 << 0 << 0 << 0.5;
    QTest::newRow("1: the fixed amount") << 0 << 1 << 0 << 1.5;
    QTest::newRow("2: the standard error") << 5 << 2 << 0 << 2 * std::sqrt(3.0);
    QTest::newRow("4: the standard deviation, whatever the factor") << 0 << 4 << 0 << 6.0;
    QTest::newRow("3: the chosen statistic of the rows both hold") << 6 << 3 << 2 << 6.0;
    QTest::newRow("3: a column past the last reads the last") << 0 << 3 << 40 << 7.0;
    QTest::newRow("3: a text column gives 0") << 0 << 3 << 1 << 0.0;
    QTest::newRow("3: a spread of one row gives 0") << 9 << 3 << 3 << 0.0;
    QTest::newRow("an unknown rule gives 0") << 0 << 7 << 0 << 0.0;
}

void SummaryColumnPlotTest::errorValuesByRule()
{
    QFETCH(int, word);
    QFETCH(int, rule);
    QFETCH(int, column);
    QFETCH(double, value);
    SummaryRig rig(3, 4);
    rig.fill(0, {-2, 4, 10});
    QVERIFY(!rig.data->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TextType, false));
    rig.data->worksheet()->setCellText(0, 1, QStringLiteral("n"));
    rig.fill(2, QStringList{QStringLiteral("1"), QStringLiteral("-"), QStringLiteral("5")});
    rig.fill(3, QStringList{QStringLiteral("-"), QStringLiteral("7"), QStringLiteral("m1")});
    rig.choose({0});
    rig.settings.generalOptions.summaryDisplay = qint16(word);
    EBar &bar = rig.settings.errorBars[0];
    bar.secondOn = true;
    bar.second.percent = 25;
    bar.second.fixedValue = 1.5;
    bar.second.deviations = 2;
    // The same rule in both halves, one of them off.
    bar.second.upperType = qint16(rule);
    bar.second.upperColumn = qint16(column);
    bar.second.lowerType = EBar::NoType;
    QVERIFY(!rig.statistics());
    QCOMPARE(rig.work.variableStats[0][1], value);
    QCOMPARE(rig.work.variableStats[0][2], 0.0);
    bar.second.lowerType = qint16(rule);
    bar.second.lowerColumn = qint16(column);
    bar.second.upperType = EBar::NoType;
    QVERIFY(!rig.statistics());
    QCOMPARE(rig.work.variableStats[0][1], 0.0);
    QCOMPARE(rig.work.variableStats[0][2], value);
    // Off, the bar has no error values.
    bar.secondOn = false;
    QVERIFY(!rig.statistics());
    QCOMPARE(rig.work.variableStats[0][2], 0.0);
}

void SummaryColumnPlotTest::failuresAndTheExtent_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<bool>("dateColumn");
    QTest::addColumn<bool>("shownAsTime");
    QTest::addColumn<int>("message");
    QTest::addColumn<QVector<double>>("summaries");
    // Entry 0: columns 0 (1, 2, 3), 1 (5), 2 (-4, 0); entry 1: column 3
    // (8, 10).
    QTest::newRow("means: the extent over all") << 0 << false << false << -1
                                                << QVector<double>{2, 5, -2, 9};
    QTest::newRow("standard deviation of one value: the rest of its entry skipped")
        << 9 << false << false << 84 << QVector<double>{1, 0, 0, std::sqrt(2.0)};
    QTest::newRow("a date column") << 0 << true << false << 116 << QVector<double>{2, 0, 0, 0};
    QTest::newRow("a date column shown as time") << 0 << true << true << -1 << QVector<double>{2, 5, -2, 9};
}

// A failure fails the scaling with its message once; the extent runs over
// the summary values of every variable counted, those not computed as 0.
void SummaryColumnPlotTest::failuresAndTheExtent()
{
    QFETCH(int, word);
    QFETCH(bool, dateColumn);
    QFETCH(bool, shownAsTime);
    QFETCH(int, message);
    QFETCH(QVector<double>, summaries);
    SummaryRig rig(3, 4);
    rig.fill(0, {1, 2, 3});
    rig.fill(1, {5});
    rig.fill(2, {-4, 0});
    rig.fill(3, {8, 10});
    if (dateColumn) {
        Worksheet &w = *rig.data->worksheet();
        QVERIFY(!w.changeColumnTypeRaw(1, AbstractDataColumn::TimeType, false));
        w.setCellValue(0, 1, 5);
        if (shownAsTime)
            w.column(1)->info.flags |= NumberFormat::UseTimeFormat;
    }
    rig.choose({0, 1, 2});
    rig.choose({3});
    rig.settings.generalOptions.summaryDisplay = qint16(word);
    QCOMPARE(rig.statistics(), message != -1);
    QCOMPARE(RecordingPromptService::installed()->numbers(), message == -1 ? QVector<int>{} : QVector<int>{message});
    for (int i = 0; i < summaries.size(); ++i)
        QCOMPARE(rig.work.variableStats[i][0], summaries[i]);
    if (message == 116)
        return;
    QCOMPARE(rig.work.variableCounter, 4);
    QCOMPARE(rig.work.extents.y.minimum, *std::min_element(summaries.begin(), summaries.end()));
    QCOMPARE(rig.work.extents.y.maximum, *std::max_element(summaries.begin(), summaries.end()));
}

// Values whose sums overflow: the spread of 1e308, 1e308, 1, 2 came out
// 0 and its variance 0, with no failure. The exact values over the stored
// doubles (Python fractions): standard deviation 5.773502691896257e307,
// standard error 2.8867513459481287e307; the variance, 3.3e615, is beyond
// any double and fails the scaling as a statistic that cannot be computed.
void SummaryColumnPlotTest::valuesNearTheTopOfTheRange_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<double>("summary");
    QTest::addColumn<int>("message");
    QTest::newRow("mean") << 0 << 5e307 << -1;
    QTest::newRow("standard deviation") << 9 << 5.773502691896257e307 << -1;
    QTest::newRow("variance") << 10 << 0.0 << 84;
    QTest::newRow("standard error") << 11 << 2.8867513459481287e307 << -1;
}

void SummaryColumnPlotTest::valuesNearTheTopOfTheRange()
{
    QFETCH(int, word);
    QFETCH(double, summary);
    QFETCH(int, message);
    SummaryRig rig(4, 2);
    rig.fill(0, {1e308, 1e308, 1, 2});
    rig.fill(1, {1, 2, 3, 4});
    rig.choose({0});
    rig.choose({1});
    // Error bars of the standard error and deviation of the same values.
    rig.settings.errorBars[0].secondOn = true;
    EBar::Bar &bar = rig.settings.errorBars[0].second;
    bar.upperType = qint16(EBar::StandardError);
    bar.lowerType = qint16(EBar::StandardDeviation);
    rig.settings.generalOptions.summaryDisplay = qint16(word);
    QCOMPARE(rig.statistics(), message != -1);
    QCOMPARE(RecordingPromptService::installed()->numbers(), message == -1 ? QVector<int>{} : QVector<int>{message});
    const double got = rig.work.variableStats[0][0];
    QVERIFY2(std::fabs(got - summary) <= 1e-15 * std::fabs(summary), qPrintable(QString::number(got, 'g', 17)));
    if (message != -1)
        return;
    QVERIFY(std::fabs(rig.work.variableStats[0][1] / 2.8867513459481287e307 - 1) <= 1e-15);
    QVERIFY(std::fabs(rig.work.variableStats[0][2] / 5.773502691896257e307 - 1) <= 1e-15);
    // The next entry is computed as before.
    QVERIFY(rig.work.variableStats[1][0] > 0 && rig.work.variableStats[1][0] < 5);
}

// Counting the values of a column shown as times gives plain numbers:
// the Y axis takes no date format then.
void SummaryColumnPlotTest::pointsLabelTheAxisWithNumbers()
{
    SummaryRig rig(3, 1);
    Worksheet &w = *rig.data->worksheet();
    QVERIFY(!w.changeColumnTypeRaw(0, AbstractDataColumn::TimeType, false));
    w.column(0)->info.flags |= NumberFormat::UseTimeFormat;
    rig.choose({0});
    short code = 0;
    bool times = false;
    QVERIFY(PlotQueries::dateColumnFormatForAxis(rig.settings, rig.selection, 1, code, times));
    QVERIFY(times);
    rig.settings.generalOptions.summaryDisplay = SummaryStatistics::PointsWord;
    QVERIFY(!PlotQueries::dateColumnFormatForAxis(rig.settings, rig.selection, 1, code, times));
    rig.settings.generalOptions.summaryDisplay = 9;
    QVERIFY(PlotQueries::dateColumnFormatForAxis(rig.settings, rig.selection, 1, code, times));
}

// Means 2, 4 and -1 on a Y axis from -2 to 5 with a column offset of 10 %:
// slots of 4000 / 3, half gaps of 66.7, so every column is 1200 wide; the
// base 0 lies at 5200 - 1143 and its line runs across the frame.
void SummaryColumnPlotTest::risingAndFallingColumns()
{
    SummaryRig rig(1, 1);
    rig.summaries({2, 4, -1});
    rig.setY(-2, 5);
    QCOMPARE(rig.buildColumns(), 0);
    const double base = 5200 - 1143;
    QCOMPARE(rig.fills(), (QVector<QRectF>{QRectF(QPointF(1267, 5200 - 2286), QPointF(2467, base)),
                                            QRectF(QPointF(2600, 5200 - 3429), QPointF(3800, base)),
                                            QRectF(QPointF(3933, base), QPointF(5133, 5200 - 571))}));
    const DisplayListTrace t = rig.trace();
    QCOMPARE(t.lines.size(), 1);
    QCOMPARE(QLineF(t.lines[0].from, t.lines[0].to), QLineF(1200, base, 5200, base));
    QVERIFY(t.lines[0].clipped);
    QCOMPARE(t.groupsOpened, 3);
    QCOMPARE(t.groupsClosed, 3);

    // Framed in each variable's colour, or in black.
    rig.state.displayList.beginRecording(QRectF(0, 0, 6000, 6000));
    rig.settings.generalOptions.drawColumnFrame = true;
    rig.settings.generalOptions.blackColumnFrame = false;
    QCOMPARE(rig.buildColumns(), 0);
    const double low = 5200 - 571;
    QCOMPARE(rig.lines(12), (Segments{{3933, low, 3933, base}, {3933, base, 5133, base}, {5133, base, 5133, low},
                                      {5133, low, 3933, low}}));
}

void SummaryColumnPlotTest::oneColumnSpansTheAxis()
{
    SummaryRig rig(1, 1);
    rig.summaries({50});
    rig.setY(0, 100);
    QCOMPARE(rig.buildColumns(), 0);
    // Half gaps of 10 % x 4000 / 200; the base at the axis minimum draws no
    // line.
    QCOMPARE(rig.fills(), QVector<QRectF>{QRectF(QPointF(1400, 3200), QPointF(5000, 5200))});
    QVERIFY(rig.trace().lines.isEmpty());
}

// A value equal to the base draws no column but gets its label.
void SummaryColumnPlotTest::aValueAtTheBaseHasOnlyItsLabel()
{
    SummaryRig rig(1, 1);
    rig.settings.showValues = true;
    rig.summaries({0, 30});
    rig.setY(-10, 100);
    QCOMPARE(rig.buildColumns(), 0);
    QCOMPARE(rig.fills().size(), 1);
    QCOMPARE(rig.labelCount(), 2);
}

// Fill pattern "Line": a marker at the value, no column, and the error bar
// all the same, from the marker.
void SummaryColumnPlotTest::linePatternShowsAMarker()
{
    SummaryRig rig(1, 1);
    rig.settings.variables[1].style.fillPattern = SummaryColumnPlotBuilder::LinePattern;
    rig.summaries({20, 40});
    rig.work.variableStats[1][1] = 10;
    rig.work.variableStats[1][2] = 5;
    rig.settings.generalOptions.errorBarLength = 0;
    EBar &bar = rig.settings.errorBars[1];
    bar.secondOn = true;
    bar.second.color = 30;
    bar.second.upperType = EBar::FixedValue;
    bar.second.lowerType = EBar::FixedValue;
    rig.setY(0, 100);
    QCOMPARE(rig.buildColumns(), 0);
    QCOMPARE(rig.fills().size(), 1);
    // Slot 2000, half gaps 100: column 1 from 2100 to 3900, centre 3000.
    QCOMPARE(rig.state.markPoints, QVector<PlotMarkPoint>({{1200 + 3000, 5200 - 1600, 1}}));
    QCOMPARE(rig.lines(30), (Segments{{4200, 3600, 4200, 3200}, {4200, 3600, 4200, 3800}}));
}

// On a ln Y axis from 1 to e^4 (1000 units a unit of ln), the value e with
// a first half of e^2 - e and a second of e - 1: the halves end at e^2
// and 1, mapped by the natural logarithm; an arc spans the column width.
void SummaryColumnPlotTest::errorEndsOnALnAxis()
{
    SummaryRig rig(1, 1);
    const double e = std::exp(1.0);
    rig.summaries({e});
    rig.work.variableStats[0][1] = e * e - e;
    rig.work.variableStats[0][2] = e - 1;
    rig.settings.generalOptions.errorBarLength = 0;
    EBar &bar = rig.settings.errorBars[0];
    bar.secondOn = true;
    bar.second.color = 30;
    bar.second.upperType = EBar::FixedValue;
    bar.second.lowerType = EBar::FixedValue;
    rig.setY(1, std::exp(4.0), AxisPosition::NaturalLogScale);
    QCOMPARE(rig.buildColumns(), 0);
    // The base is the axis minimum: the column rises from the frame's foot.
    QCOMPARE(rig.fills(), QVector<QRectF>{QRectF(QPointF(1400, 4200), QPointF(5000, 5200))});
    QCOMPARE(rig.lines(30), (Segments{{3200, 4200, 3200, 3200}, {3200, 4200, 3200, 5200}}));

    rig.state.displayList.beginRecording(QRectF(0, 0, 6000, 6000));
    bar.second.options = EBar::ErrorArc;
    QCOMPARE(rig.buildColumns(), 0);
    QVector<DisplayListTrace::Shape> arcs;
    for (const DisplayListTrace::Shape &s : rig.trace().shapes)
        if (s.opcode == int(DisplayOp::FrameArc))
            arcs.append(s);
    QCOMPARE(arcs.size(), 2);
    // The upper half first, 1000 units up from the value; the lower down to
    // the frame's foot; both as wide as the column.
    QCOMPARE(arcs[0].rect, QRectF(QPointF(1400, 3200), QPointF(5000, 5200)));
    QCOMPARE(arcs[0].start, 270);
    QCOMPARE(arcs[1].start, 90);
}

// A Y axis from 0 to 1000, broken from 10 to 100 and log10 after: the
// first part's columns rise from 0, the second part's from 100 / 10.
void SummaryColumnPlotTest::brokenAxisStartsThePartAfterFromItsBase()
{
    SummaryRig rig(1, 1);
    rig.summaries({5, 500});
    rig.setY(0, 1000);
    Axis &y = rig.settings.axes.yAxis;
    y.limits.minimum = 0;
    y.limits.maximum = 1000;
    y.breakInfo.breakOn = true;
    y.breakInfo.omitFrom = 10;
    y.breakInfo.omitTo = 100;
    y.breakInfo.postBreakScaleType = AxisPosition::Log10Scale;
    QCOMPARE(rig.buildColumns(), 0);
    const DisplayListTrace t = rig.trace();
    QCOMPARE(t.clipFrames.size(), 2);
    const QRectF first = t.clipFrames[0];
    const QRectF second = t.clipFrames[1];
    const QVector<QRectF> fills = rig.fills();
    // Part 1: column 0 from 0 to 5, column 1 from 0 beyond the part's top.
    // Part 2: column 0 falls from 10 below the part, column 1 rises from
    // 10 (one unit of log10 below the part's foot) to 500.
    QCOMPARE(fills.size(), 3);
    const auto round = [](double v) { return std::floor(v + 0.5); };
    QCOMPARE(fills[0].bottom(), first.bottom());
    QCOMPARE(fills[0].top(), first.bottom() - round(5 * first.height() / 10));
    QCOMPARE(fills[2].bottom(), second.bottom() - round(-second.height()));
    QCOMPARE(fills[2].top(), second.bottom() - round(std::log10(5.0) * second.height()));
    QCOMPARE(rig.settings.dimensions.yAxisLength, rig.settings.axisFrameRect().height());
    QCOMPARE(int(y.position.scaleType), int(AxisPosition::LinearScale));
}

void SummaryColumnPlotTest::noVariablesStopTheBuild()
{
    SummaryRig rig(1, 1);
    rig.summaries({});
    QCOMPARE(rig.buildColumns(), 1);
    const QVector<int> setUp{int(DisplayOp::ClipFrame), int(DisplayOp::PenNormal), int(DisplayOp::ForeColorOnWhite),
                             int(DisplayOp::LineWidth), int(DisplayOp::LineStyle)};
    QCOMPARE(rig.trace().opcodes.mid(rig.trace().opcodes.size() - setUp.size()), setUp);
}

void SummaryColumnPlotTest::damagedSettingsRebuildSafely_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("drawn");
    QTest::newRow("statistic word 99: the mean") << 99 << 10 << 3 << 3;
    QTest::newRow("statistic word -3: the mean") << -3 << 10 << 3 << 3;
    QTest::newRow("column offset -500") << 0 << -500 << 3 << 3;
    QTest::newRow("column offset 32767") << 0 << 32767 << 3 << 3;
    QTest::newRow("120 columns") << 0 << 10 << 120 << 99;
}

// Settings as a damaged document could bring them, through the real
// recalculation, built under the sanitizers.
void SummaryColumnPlotTest::damagedSettingsRebuildSafely()
{
    QFETCH(int, word);
    QFETCH(int, offset);
    QFETCH(int, columns);
    QFETCH(int, drawn);
    FakeAppShell shell;
    DataWindowFixture data(columns, 20);
    shell.add(WindowKind::Data, data->windowId(), data.window);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < 20; ++r)
            data->worksheet()->setCellValue(r, c, (r * 7 + c) % 20 + 1);
    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::SummaryColumn, nullptr);
    plot.settings.generalOptions.summaryDisplay = qint16(word);
    plot.settings.generalOptions.columnOffset = qint16(offset);
    plot.settings.boxShowsPoints = true;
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
    const DisplayListTrace t = DisplayListTrace::of(plot.displayList);
    QVERIFY(!t.damaged);
    int fills = 0;
    for (const DisplayListTrace::Shape &f : t.shapes)
        fills += f.opcode == int(DisplayOp::VariableFill);
    QCOMPARE(fills, drawn);
    QCOMPARE(int(plot.settings.axes.xAxis.limits.maximum), drawn);
    // The dots over the columns: every value of every column drawn.
    QVERIFY(!plot.markPoints.isEmpty());
    for (const PlotMarkPoint &p : plot.markPoints)
        QVERIFY(p.variable >= 0 && p.variable < drawn);
}

ZP_CORE_TEST_MAIN(SummaryColumnPlotTest)
#include "tst_SummaryColumnPlot.moc"
