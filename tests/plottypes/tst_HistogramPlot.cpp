#include "axes/GeneratedLabels.h"
#include "core/ColorPalette.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plottypes/HistogramBinning.h"
#include "plottypes/HistogramPlotBuilder.h"
#include "plottypes/PlotTypeExtents.h"
#include "plottypes/PlotWidgetRecalculation.h"
#include "plottypes/ValueLabels.h"
#include "support/CoreTestMain.h"
#include "support/DisplayListTrace.h"
#include "support/Fixtures.h"
#include "support/XYPlotRig.h"

#include <QFile>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Bin -> count pairs.
using Held = QVector<QPair<int, int>>;

struct CountCase
{
    QString name;
    int type = AbstractDataColumn::FloatType;
    double min = 0, max = 1;
    int bins = 1;
    QStringList cells;
    QVector<int> counts;
};

// The data sets and the counts R gave them (samples/histogram_counts.R).
QVector<CountCase> countCases()
{
    QFile f(sourcePath(QStringLiteral("tests/plottypes/samples/histogram_counts.txt")));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no histogram_counts.txt");
    QVector<CountCase> out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QList<QByteArray> parts = line.split('|');
        const QList<QByteArray> head = parts.at(0).trimmed().split('\t');
        CountCase c;
        c.name = QString::fromUtf8(head.at(0));
        const QByteArray type = head.at(1);
        c.type = type == "float" ? AbstractDataColumn::FloatType
            : type == "long"     ? AbstractDataColumn::LongType
                                 : AbstractDataColumn::DoubleType;
        c.min = head.at(2).toDouble();
        c.max = head.at(3).toDouble();
        c.bins = head.at(4).toInt();
        c.cells = QString::fromUtf8(parts.at(1)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QByteArray &k : parts.at(2).simplified().split(' '))
            c.counts.append(k.toInt());
        out.append(c);
    }
    return out;
}

// Columns of one data window as the variables of one entry.
struct BinRig
{
    BinRig(int columns, int rows) : data(columns, rows), settings(PlotType::Histogram)
    {
        shell.add(WindowKind::Data, data->windowId(), data.window);
        PlotDataSelectionEntry e(data->windowId());
        for (int c = 0; c < columns; ++c)
            e.appendColumn(c);
        e.lastRow = rows - 1;
        selection.entries.append(e);
        for (int c = 0; c < columns; ++c)
            work.rowCounts[0][c] = rows;
    }
    Worksheet &sheet() { return *data->worksheet(); }
    HistogramBinning::Result bin(double min, double max, int initial)
    {
        return HistogramBinning::bin(settings, selection, work.rowCounts, min, max, initial, work.binCounts);
    }
    QVector<int> counts(int variable, int n) const { return work.binCounts[variable].mid(0, n); }

    FakeAppShell shell;
    DataWindowFixture data;
    PlotSettings settings;
    PlotDataSelection selection;
    PlotRebuildWork work{1};
};

// The builder's rig: bins set by hand over the 4000 x 4000 frame at
// (1200, 1200); Y counts 0..10 unless a test says otherwise.
struct BarRig : XYPlotRig
{
    explicit BarRig(int bins, int variables) : XYPlotRig(PlotType::Histogram)
    {
        settings.generalOptions.binsInUse = qint16(bins);
        work.variableCounter = variables;
        work.extents.y.minimum = 0;
        work.extents.y.maximum = 10;
        // The frame values as the frame step leaves them.
        settings.setFrameValues(settings.axisFrameRect());
        selection.entries.append(PlotDataSelectionEntry(data->windowId()));
        for (int v = 0; v < variables; ++v) {
            selection.entries[0].appendColumn(v % 3);
            settings.variables[v].style.lineColor = qint16(10 + v);
        }
    }
    int buildBars()
    {
        PlotBuildContext ctx(host, work);
        return HistogramPlotBuilder(ctx).build();
    }
    QVector<DisplayListTrace::Shape> fills() const
    {
        QVector<DisplayListTrace::Shape> out;
        for (const DisplayListTrace::Shape &s : DisplayListTrace::of(state.displayList).shapes)
            if (s.opcode == int(DisplayOp::VariableFill))
                out.append(s);
        return out;
    }
    // The value labels in the order they were made: text and variable.
    QStringList labelTexts() const
    {
        QStringList out;
        for (int i = 0; i < items.labels.size(); ++i)
            if (items.isLabelSlotUsed(i) && items.labels[i].kind == ValueLabels::LabelKind)
                out << QStringLiteral("%1:%2").arg(items.labels[i].text.text()).arg(items.labels[i].variable);
        return out;
    }
};

} // namespace

class HistogramPlotTest : public QObject
{
    Q_OBJECT
private slots:
    void countsMatchR();
    void binningRules_data();
    void binningRules();
    void valueJustBelowTheMaximumStaysInTheLastBar();
    void everySlotIsAVariableUpTo99();
    void stackedCountBecomesTheYMaximum();
    void barsStackFromTheLastVariable();
    void frameColourFollowsTheBlackOption_data();
    void frameColourFollowsTheBlackOption();
    void countLabelsSitOnTheBars();
    void fullLabelListStopsOnlyTheLabels();
    void unusableRangesDrawNoBars_data();
    void unusableRangesDrawNoBars();
    void noFillTurnsSolidAndIsKept();
    void damagedSettingsRebuildSafely_data();
    void damagedSettingsRebuildSafely();
};

void HistogramPlotTest::countsMatchR()
{
    const QVector<CountCase> cases = countCases();
    QCOMPARE(cases.size(), 6);
    for (const CountCase &c : cases) {
        BinRig rig(1, c.cells.size());
        QVERIFY(!rig.sheet().changeColumnTypeRaw(0, c.type, false));
        for (int r = 0; r < c.cells.size(); ++r) {
            QString cell = c.cells.at(r);
            if (cell == QLatin1String("-"))
                continue;
            const bool masked = cell.startsWith(QLatin1Char('m'));
            if (masked)
                cell.remove(0, 1);
            rig.sheet().setCellValue(r, 0, cell.toDouble());
            if (masked)
                rig.sheet().writeProgramMask(r, 0, true);
        }
        rig.settings.generalOptions.optionWord = GeneralPlotOptions::FixedBinCount;
        rig.settings.generalOptions.numberOfBins = qint16(c.bins);
        const HistogramBinning::Result r = rig.bin(c.min, c.max, 3);
        QCOMPARE(r.binsInUse, c.bins);
        QCOMPARE(r.variableCount, 1);
        QVERIFY2(rig.counts(0, c.bins) == c.counts, qPrintable(c.name));
        QCOMPARE(r.largestCount, *std::max_element(c.counts.cbegin(), c.counts.cend()));
    }
}

void HistogramPlotTest::binningRules_data()
{
    QTest::addColumn<qint32>("options");
    QTest::addColumn<int>("ownBins");
    QTest::addColumn<int>("type");
    // Values as i * step + offset for i in 0..count-1.
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("binsInUse");
    // Bin -> count for the bins that must hold values; the others are 0.
    QTest::addColumn<Held>("held");
    QTest::addColumn<int>("largest");

    const int f = AbstractDataColumn::FloatType;
    const int d = AbstractDataColumn::DoubleType;
    const qint32 fixed = GeneralPlotOptions::FixedBinCount | GeneralPlotOptions::BinsByNumber;
    const qint32 bySize = GeneralPlotOptions::BinsBySize;
    QTest::newRow("1000 values in a tenth: 10, 20, then 40 bins")
        << 0 << 0 << f << 1000 << 0.001 << 0.0 << 10.0 << 10 << 40
        << Held{{0, 250}, {1, 250}, {2, 250}, {3, 250}} << 250;
    QTest::newRow("a fixed count of 250 gives 200")
        << fixed << 250 << d << 2 << 199.0 << 0.5 << 200.0 << 10 << 200
        << Held{{0, 1}, {199, 1}} << 1;
    QTest::newRow("a fixed count never refines")
        << fixed << 10 << f << 1000 << 0.001 << 0.0 << 10.0 << 10 << 10 << Held{{0, 1000}}
        << 1000;
    QTest::newRow("by size never refines")
        << bySize << 5 << f << 1000 << 0.001 << 0.0 << 10.0 << 10 << 5 << Held{{0, 1000}}
        << 1000;
    QTest::newRow("an own count only counts when fixed or by size")
        << qint32(GeneralPlotOptions::BinsByNumber) << 7 << d << 4 << 2.5 << 0.0 << 10.0 << 4 << 4
        << Held{{0, 1}, {1, 1}, {2, 1}, {3, 1}} << 1;
    // 0.1 * k as a float lies a little off the edge k of 0.1 wide bins.
    QTest::newRow("float values on edges land in the upper bin")
        << fixed << 10 << f << 10 << 0.1 << 0.0 << 1.0 << 10 << 10
        << Held{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1},
                                    {9, 1}}
        << 1;
    QTest::newRow("float values 1e-6 bin widths below an edge go up")
        << fixed << 4 << f << 3 << 1.0 << -1e-6 << 4.0 << 4 << 4
        << Held{{1, 1}, {2, 1}} << 1;
    QTest::newRow("a double 1e-10 bin widths below an edge stays below")
        << fixed << 4 << d << 3 << 1.0 << -1e-10 << 4.0 << 4 << 4
        << Held{{0, 1}, {1, 1}} << 1;
    QTest::newRow("a bin count below 1 counts as one")
        << fixed << -5 << d << 4 << 2.5 << 0.0 << 10.0 << 4 << 1 << Held{{0, 4}} << 4;
}

void HistogramPlotTest::binningRules()
{
    QFETCH(qint32, options);
    QFETCH(int, ownBins);
    QFETCH(int, type);
    QFETCH(int, count);
    QFETCH(double, step);
    QFETCH(double, offset);
    QFETCH(double, max);
    QFETCH(int, initial);
    QFETCH(int, binsInUse);
    QFETCH(Held, held);
    QFETCH(int, largest);
    BinRig rig(1, count);
    QVERIFY(!rig.sheet().changeColumnTypeRaw(0, type, false));
    for (int i = 0; i < count; ++i)
        rig.sheet().setCellValue(i, 0, i * step + offset);
    rig.settings.generalOptions.optionWord = options;
    // By size, the scaling has put the count the size gives into the bins
    // in use; the typed count is then stale.
    const bool bySize = options & GeneralPlotOptions::BinsBySize;
    rig.settings.generalOptions.numberOfBins = qint16(bySize ? 77 : ownBins);
    rig.settings.generalOptions.binsInUse = qint16(bySize ? ownBins : 0);
    const HistogramBinning::Result r = rig.bin(0, max, initial);
    QCOMPARE(r.binsInUse, binsInUse);
    QVector<int> expected(binsInUse, 0);
    for (const QPair<int, int> &h : held)
        expected[h.first] = h.second;
    QCOMPARE(rig.counts(0, binsInUse), expected);
    QCOMPARE(r.largestCount, largest);
}

// The lift toward the upper bin must not carry a value inside the range
// past the last drawn bin.
void HistogramPlotTest::valueJustBelowTheMaximumStaysInTheLastBar()
{
    BinRig rig(1, 2);
    rig.sheet().setCellValue(0, 0, std::nextafter(10.0f, 0.0f));
    rig.sheet().setCellValue(1, 0, 10);
    rig.settings.generalOptions.optionWord = GeneralPlotOptions::FixedBinCount;
    rig.settings.generalOptions.numberOfBins = 5;
    const HistogramBinning::Result r = rig.bin(0, 10, 5);
    QCOMPARE(rig.counts(0, 6), QVector<int>({0, 0, 0, 0, 1, 0}));
    QCOMPARE(r.largestCount, 1);
}

void HistogramPlotTest::everySlotIsAVariableUpTo99()
{
    BinRig rig(100, 2);
    for (int c = 0; c < 100; ++c) {
        rig.sheet().setCellValue(0, c, 0.5);
        rig.sheet().setCellValue(1, c, 1.5);
    }
    rig.settings.generalOptions.optionWord = GeneralPlotOptions::FixedBinCount;
    rig.settings.generalOptions.numberOfBins = 2;
    const HistogramBinning::Result r = rig.bin(0, 2, 2);
    QCOMPARE(r.variableCount, 99);
    QCOMPARE(r.largestCount, 99);
    QCOMPARE(rig.counts(0, 2), QVector<int>({1, 1}));
    QCOMPARE(rig.counts(98, 2), QVector<int>({1, 1}));
    QCOMPARE(rig.counts(99, 2), QVector<int>({0, 0}));

    // A closed data window gives no variables.
    PlotDataSelection gone = rig.selection;
    gone.entries[0].setWindow(rig.data->windowId() + 1000);
    const HistogramBinning::Result none =
        HistogramBinning::bin(rig.settings, gone, rig.work.rowCounts, 0, 2, 2, rig.work.binCounts);
    QCOMPARE(none.variableCount, 0);
    QCOMPARE(none.largestCount, 0);
}

// Through the scaling's routine: the bins in use go into the settings, the
// fullest bin of the stacked variables becomes the Y maximum.
void HistogramPlotTest::stackedCountBecomesTheYMaximum()
{
    BinRig rig(2, 6);
    for (int r = 0; r < 3; ++r)
        rig.sheet().setCellValue(r, 0, 2.5);
    for (int r = 0; r < 5; ++r)
        rig.sheet().setCellValue(r, 1, 3.0);
    rig.sheet().setCellValue(5, 1, 7.5);
    // A fixed count, so that the crowded bin is not refined.
    rig.settings.generalOptions.optionWord = GeneralPlotOptions::FixedBinCount;
    rig.settings.generalOptions.numberOfBins = 4;
    rig.settings.generalOptions.binsInUse = 0;
    rig.work.extents.x.minimum = 0;
    rig.work.extents.x.maximum = 10;
    rig.work.extents.x.intervalCount = 10;
    rig.work.extents.y.maximum = 7.5;
    PlotTypeExtents().binHistogramData(rig.settings, rig.selection, rig.work);
    QCOMPARE(int(rig.settings.generalOptions.binsInUse), 4);
    QCOMPARE(rig.work.variableCounter, 2);
    QCOMPARE(rig.work.extents.y.maximum, 8.0);
    QCOMPARE(rig.counts(0, 4), QVector<int>({0, 3, 0, 0}));
    QCOMPARE(rig.counts(1, 4), QVector<int>({0, 5, 0, 1}));
}

void HistogramPlotTest::barsStackFromTheLastVariable()
{
    BarRig rig(4, 2);
    rig.settings.generalOptions.drawColumnFrame = false;
    // A Y minimum above 0 changes nothing: heights are count / maximum.
    rig.work.extents.y.minimum = 2;
    rig.work.binCounts[0][1] = 3;
    rig.work.binCounts[1][1] = 5;
    rig.work.binCounts[1][3] = 10;
    QCOMPARE(rig.buildBars(), 0);
    const QVector<DisplayListTrace::Shape> fills = rig.fills();
    QCOMPARE(fills.size(), 3);
    // Bin 1 runs from 2200 to 3200; the second variable's 5 at the bottom
    // (5200 up to 3200), the first's 3 on top of it (3200 up to 2000).
    QCOMPARE(fills[0].variable, 1);
    QCOMPARE(fills[0].rect, QRectF(QPointF(2200, 3200), QPointF(3200, 5200)));
    QCOMPARE(fills[1].variable, 0);
    QCOMPARE(fills[1].rect, QRectF(QPointF(2200, 2000), QPointF(3200, 3200)));
    QCOMPARE(fills[2].variable, 1);
    QCOMPARE(fills[2].rect, QRectF(QPointF(4200, 1200), QPointF(5200, 5200)));
    const DisplayListTrace t = DisplayListTrace::of(rig.state.displayList);
    QCOMPARE(t.groupsOpened, 3);
    QCOMPARE(t.groupsClosed, 3);
    QCOMPARE(t.clipFrames, QVector<QRectF>{rig.settings.axisFrameRect()});
    QVERIFY(t.lines.isEmpty());

    // Three bins over 4000 units: edges rounded half up.
    BarRig odd(3, 1);
    for (int m = 0; m < 3; ++m)
        odd.work.binCounts[0][m] = 1;
    odd.buildBars();
    const QVector<DisplayListTrace::Shape> thirds = odd.fills();
    QCOMPARE(thirds.size(), 3);
    QCOMPARE(thirds[0].rect.left(), 1200.0);
    QCOMPARE(thirds[0].rect.right(), 1200.0 + 1333);
    QCOMPARE(thirds[1].rect.right(), 1200.0 + 2667);
    QCOMPARE(thirds[2].rect.right(), 5200.0);
}

void HistogramPlotTest::frameColourFollowsTheBlackOption_data()
{
    QTest::addColumn<bool>("black");
    QTest::newRow("line colour") << false;
    QTest::newRow("black") << true;
}

void HistogramPlotTest::frameColourFollowsTheBlackOption()
{
    QFETCH(bool, black);
    BarRig rig(2, 2);
    rig.settings.generalOptions.drawColumnFrame = true;
    rig.settings.generalOptions.blackColumnFrame = black;
    rig.work.binCounts[0][0] = 4;
    rig.work.binCounts[1][0] = 2;
    rig.buildBars();
    const DisplayListTrace t = DisplayListTrace::of(rig.state.displayList);
    QCOMPARE(t.lines.size(), 8);
    // The second variable's bar first, framed around its fill.
    const QRectF bar = rig.fills().at(0).rect;
    QCOMPARE(t.lines[0].from, bar.bottomLeft());
    QCOMPARE(t.lines[0].to, bar.topLeft());
    QCOMPARE(t.lines[1].to, bar.topRight());
    QCOMPARE(t.lines[2].to, bar.bottomRight());
    QCOMPARE(t.lines[3].to, bar.bottomLeft());
    for (int i = 0; i < 8; ++i) {
        QVERIFY(t.lines[i].clipped);
        // Black frames are drawn in the black the steps leave behind.
        QCOMPARE(t.lines[i].color, black ? -1 : (i < 4 ? 11 : 10));
    }
    // Each coloured frame sets its colour and puts black back.
    QCOMPARE(int(t.opcodes.count(int(DisplayOp::ForeColorOnWhite))), black ? 0 : 4);
}

void HistogramPlotTest::countLabelsSitOnTheBars()
{
    BarRig rig(4, 2);
    rig.settings.showValues = true;
    rig.work.binCounts[0][0] = 3;
    rig.work.binCounts[1][0] = 5;
    rig.work.binCounts[1][2] = 12;   // above the Y maximum: its top is outside
    rig.buildBars();
    QCOMPARE(rig.fills().size(), 3);
    QCOMPARE(rig.labelTexts(), QStringList({QStringLiteral("5:1"), QStringLiteral("3:0")}));
    // Each label stands across the middle of its bar, its anchor 7 points
    // in from the bar's top.
    const PlotSettings &s = rig.settings;
    const QVector<DisplayListTrace::Shape> fills = rig.fills();
    int seen = 0;
    for (int i = 0; i < rig.items.labels.size(); ++i) {
        if (!rig.items.isLabelSlotUsed(i) || rig.items.labels[i].kind != ValueLabels::LabelKind)
            continue;
        const PlotLabel &label = rig.items.labels[i];
        const QRectF bar = fills.at(label.variable == 1 ? 0 : 1).rect;
        const QPointF top = GeneratedLabels::internalToPlot(s, QPointF(bar.center().x(), bar.top()));
        const QPointF left = GeneratedLabels::internalToPlot(s, bar.topLeft());
        const QPointF right = GeneratedLabels::internalToPlot(s, bar.topRight());
        QVERIFY(label.position.x() > left.x() && label.position.x() < right.x());
        QVERIFY2(std::fabs(label.position.y() - (top.y() + 70)) <= 1,
                 qPrintable(QStringLiteral("%1 %2").arg(label.position.y()).arg(top.y())));
        ++seen;
    }
    QCOMPARE(seen, 2);
}

void HistogramPlotTest::fullLabelListStopsOnlyTheLabels()
{
    BarRig rig(4, 1);
    rig.settings.showValues = true;
    for (int m = 0; m < 4; ++m)
        rig.work.binCounts[0][m] = m + 1;
    // Room for two labels only.
    QVector<int> taken;
    for (int slot = rig.items.allocateLabelSlot(); slot >= 0; slot = rig.items.allocateLabelSlot())
        taken.append(slot);
    QVERIFY(taken.size() > 2);
    rig.items.labels[taken.takeLast()].clear();
    rig.items.labels[taken.takeLast()].clear();
    rig.buildBars();
    QCOMPARE(rig.fills().size(), 4);
    QCOMPARE(rig.labelTexts(), QStringList({QStringLiteral("1:0"), QStringLiteral("2:0")}));
}

void HistogramPlotTest::unusableRangesDrawNoBars_data()
{
    QTest::addColumn<double>("xLength");
    QTest::addColumn<double>("yMax");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("Y maximum 0") << 4000.0 << 0.0;
    QTest::newRow("negative Y maximum") << 4000.0 << -3.0;
    QTest::newRow("NaN Y maximum") << 4000.0 << nan;
    QTest::newRow("infinite Y maximum") << 4000.0 << inf;
    QTest::newRow("no X length") << 0.0 << 10.0;
    QTest::newRow("NaN X length") << nan << 10.0;
}

void HistogramPlotTest::unusableRangesDrawNoBars()
{
    QFETCH(double, xLength);
    QFETCH(double, yMax);
    BarRig rig(2, 1);
    rig.settings.showValues = true;
    rig.settings.dimensions.xAxisLength = xLength;
    rig.work.extents.y.maximum = yMax;
    rig.work.binCounts[0][0] = 3;
    QCOMPARE(rig.buildBars(), 0);
    QVERIFY(rig.fills().isEmpty());
    QVERIFY(rig.labelTexts().isEmpty());
    QVERIFY(!DisplayListTrace::of(rig.state.displayList).damaged);
}

void HistogramPlotTest::noFillTurnsSolidAndIsKept()
{
    BarRig rig(1, 3);
    for (int v = 0; v < 4; ++v)
        rig.settings.variables[v].style.fillPattern = HistogramPlotBuilder::NoFillPattern;
    rig.buildBars();
    // The first entry holds three columns: its variables change, no more.
    for (int v = 0; v < 3; ++v)
        QCOMPARE(int(rig.settings.variables[v].style.fillPattern), 0);
    QCOMPARE(int(rig.settings.variables[3].style.fillPattern), HistogramPlotBuilder::NoFillPattern);

    // An entry of 100 columns stops at the 99 variable styles.
    BarRig wide(1, 1);
    for (int c = 1; c < 100; ++c)
        wide.selection.entries[0].appendColumn(0);
    QCOMPARE(wide.selection.entries[0].usedColumns(), 100);
    for (VariableSettings &v : wide.settings.variables)
        v.style.fillPattern = HistogramPlotBuilder::NoFillPattern;
    wide.buildBars();
    QCOMPARE(int(wide.settings.variables.last().style.fillPattern), 0);
}

void HistogramPlotTest::damagedSettingsRebuildSafely_data()
{
    QTest::addColumn<int>("bins");
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("binsInUse");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("0 bins") << 0 << 0.0 << 10.0 << 1 << 1;
    QTest::newRow("-5 bins") << -5 << 0.0 << 10.0 << 1 << 1;
    QTest::newRow("32767 bins") << 32767 << 0.0 << 10.0 << 1 << 200;
    QTest::newRow("equal X limits") << 10 << 5.0 << 5.0 << 1 << -1;
    QTest::newRow("NaN X limits") << 10 << nan << nan << 1 << -1;
    QTest::newRow("100 columns") << 10 << 0.0 << 10.0 << 100 << 10;
}

void HistogramPlotTest::damagedSettingsRebuildSafely()
{
    QFETCH(int, bins);
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    QFETCH(int, columns);
    QFETCH(int, binsInUse);
    FakeAppShell shell;
    DataWindowFixture data(columns, 50);
    shell.add(WindowKind::Data, data->windowId(), data.window);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < 50; ++r)
            data->worksheet()->setCellValue(r, c, r % 10 + 0.5);
    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Histogram, nullptr);
    PlotSettings &s = plot.settings;
    s.showValues = true;
    s.generalOptions.optionWord = GeneralPlotOptions::FixedBinCount | GeneralPlotOptions::BinsByNumber;
    s.generalOptions.numberOfBins = qint16(bins);
    Axis &x = s.axes.xAxis;
    x.limits.minimum = xMin;
    x.limits.maximum = xMax;
    x.limits.setMinMaxFixed();
    PlotDataSelectionEntry e(data->windowId());
    for (int c = 0; c < columns; ++c)
        e.appendColumn(c);
    e.lastRow = 49;
    plot.dataSelection.entries.append(e);
    installPlotRecalculation();
    emit plot.rebuildThePlot(1);
    emit plot.rebuildThePlot(0);
    QVERIFY(!plot.recalculating);
    QVERIFY(!DisplayListTrace::of(plot.displayList).damaged);
    if (binsInUse > 0) {
        QCOMPARE(int(s.generalOptions.binsInUse), binsInUse);
        // Every value lies inside 0..10 and is counted once.
        int bars = 0;
        for (const DisplayListTrace::Shape &f : DisplayListTrace::of(plot.displayList).shapes)
            bars += f.opcode == int(DisplayOp::VariableFill);
        QVERIFY(bars >= std::min(columns, 99));
    }
    Plot::setRecalculator(nullptr);
}

ZP_CORE_TEST_MAIN(HistogramPlotTest)
#include "tst_HistogramPlot.moc"
