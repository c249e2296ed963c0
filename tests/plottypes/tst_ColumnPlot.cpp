#include "axes/CategoryScaling.h"
#include "axes/GeneratedLabels.h"
#include "core/ColorPalette.h"
#include "plot/DisplayListPlayer.h"
#include "plot/DisplayListPlotStyle.h"
#include "plot/Plot.h"
#include "plot/PlotTransforms.h"
#include "plot/PlotTypes.h"
#include "plottypes/BarErrorBars.h"
#include "plottypes/ColumnPlotBuilder.h"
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

using Rects = QVector<QRectF>;
using Segments = QVector<QLineF>;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A column plot as plain records on a 600 x 600 point page (internal scale
// 10): the axes frame runs from (500, 500) to (5500, 5500), so the X axis is
// 5000 units long. Data column 0 names the categories "c0", "c1", ...; the
// variables are further columns. X runs over the categories, Y 0..100 until
// a test says otherwise. Variable v draws its lines in colour 10 + v.
struct ColumnRig : XYPlotRig
{
    ColumnRig(int type, int categories, int columns) : XYPlotRig(type, categories, columns)
    {
        settings.dimensions.plotUnitRect = QRectF(800, 800, 4800, 4800);
        settings.generalOptions.drawColumnFrame = false;
        settings.generalOptions.columnOffset = 0;
        Worksheet &w = *data->worksheet();
        (void)w.changeColumnTypeRaw(0, AbstractDataColumn::TextType, false);
        for (int r = 0; r < categories; ++r)
            w.setCellText(r, 0, QStringLiteral("c%1").arg(r));
        work.extents.x.minimum = 0;
        work.extents.x.maximum = categories;
        for (int v = 0; v < settings.variables.size(); ++v)
            settings.variables[v].style.lineColor = qint16(10 + v % 50);
    }
    // The variables from these data columns, those in y2 against Y2; the
    // categories built as the scaling builds them.
    void useColumns(const QVector<int> &columns, const QVector<int> &y2 = {})
    {
        select(columns, y2);
        CategoryScaling::CategoryOptions options;
        if (plotTypeHasSecondY(settings.plotType))
            options |= CategoryScaling::CategoryOption::OnY2;
        QVERIFY(!CategoryScaling::gatherCategoryData(settings, selection, sheet().rowCount(), options));
    }
    void setAll(int column, double v)
    {
        for (int r = 0; r < sheet().rowCount(); ++r)
            set(r, column, v);
    }
    void valueAxis(double min, double max, int scaleType = AxisPosition::LinearScale, bool y2 = false)
    {
        ALimits &l = y2 ? work.extents.y2 : work.extents.y;
        l.minimum = min;
        l.maximum = max;
        (y2 ? settings.axes.y2Axis : settings.axes.yAxis).position.scaleType = qint16(scaleType);
    }
    int buildColumns()
    {
        PlotBuildContext ctx(host, work);
        return ColumnPlotBuilder(ctx).build();
    }
    DisplayListTrace trace() const { return DisplayListTrace::of(state.displayList); }
    Rects fills() const
    {
        Rects out;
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
    // The value labels of a variable's bar group in order.
    QVector<const PlotLabel *> barLabels(int variable) const
    {
        QVector<const PlotLabel *> out;
        const int values = GeneratedLabels::findGroup(items, PlotItemList::kRoot, GroupObject::BuilderLabels);
        const int group =
            values < 0 ? -1 : GeneratedLabels::findGroup(items, values, ValueLabels::BarGroupBase + variable);
        if (group < 0)
            return out;
        for (int c : items.children(group))
            if (items.order.at(c).itemType == PListObject::LabelItem)
                out.append(&items.labels.at(items.order.at(c).itemIndex));
        return out;
    }
    int labelCount(int kind) const
    {
        int n = 0;
        for (int i = 0; i < items.labels.size(); ++i)
            n += items.isLabelSlotUsed(i) && items.labels[i].kind == kind;
        return n;
    }
    QPointF toPlot(const QPointF &internal) const { return GeneratedLabels::internalToPlot(settings, internal); }
};

// The text height of value labels in points, as measured at 72 dpi.
QPair<double, double> ascentDescent(const QFont &font)
{
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(72 / 0.0254));
    device.setDotsPerMeterY(qRound(72 / 0.0254));
    const QFontMetricsF m(font, &device);
    return {m.ascent(), m.descent()};
}

struct StatisticsCase
{
    QString name;
    QStringList cells;
    double mean = 0, deviation = 0, error = 0;
};

// The cases of fixtures/column_plot_cases.py with Python's statistics.
QVector<StatisticsCase> statisticsCases()
{
    QVector<StatisticsCase> out;
    for (const QByteArray &line : fixtureBytes("plottypes", "column_error_statistics.txt").split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> parts = line.split('|');
        StatisticsCase c;
        c.name = QString::fromUtf8(parts.at(0));
        c.cells = QString::fromUtf8(parts.at(1)).split(QLatin1Char(','));
        const QList<QByteArray> numbers = parts.at(2).split(' ');
        c.mean = numbers.at(0).toDouble();
        c.deviation = numbers.at(1).toDouble();
        c.error = numbers.at(2).toDouble();
        out.append(c);
    }
    return out;
}

StatisticsCase statisticsCase(const QString &name)
{
    for (const StatisticsCase &c : statisticsCases())
        if (c.name == name)
            return c;
    qFatal("no statistics case %s", qPrintable(name));
    return {};
}

// A rig whose variable (data column 1) takes the cells of a case, one per
// category; "NA" leaves the category without a value.
void fillCells(ColumnRig &rig, const QStringList &cells)
{
    for (int r = 0; r < cells.size(); ++r)
        if (cells.at(r) != QLatin1String("NA"))
            rig.set(r, 1, cells.at(r).toDouble());
}

bool near(double a, double b, double relative)
{
    return std::fabs(a - b) <= relative * std::max(1.0, std::fabs(b));
}

// A real plot of a data window through the program's recalculation.
struct ColumnPlot
{
    // Without names, the categories' cells are left empty.
    ColumnPlot(int type, int categories, int variables, bool names = true)
        : data(variables + 1, categories), plot(PlotSettings(), GeneralFitTable(), type, nullptr)
    {
        shell.add(WindowKind::Data, data->windowId(), data.window);
        Worksheet &w = *data->worksheet();
        (void)w.changeColumnTypeRaw(0, AbstractDataColumn::TextType, false);
        for (int r = 0; r < categories; ++r) {
            if (names)
                w.setCellText(r, 0, QStringLiteral("n%1").arg(r));
            for (int c = 1; c <= variables; ++c)
                w.setCellValue(r, c, 10 * c + r);
        }
        PlotDataSelectionEntry entry(data->windowId());
        for (int c = 0; c <= variables; ++c)
            entry.appendColumn(c, plotTypeHasSecondY(type) && c == variables ? 1 : 0);
        entry.lastRow = categories - 1;
        plot.dataSelection.entries.append(entry);
        installPlotRecalculation();
    }
    ~ColumnPlot() { Plot::setRecalculator(nullptr); }
    QVector<const PlotLabel *> labels(int variable) const
    {
        QVector<const PlotLabel *> out;
        const PlotItemList &items = plot.items;
        const int values = GeneratedLabels::findGroup(items, PlotItemList::kRoot, GroupObject::BuilderLabels);
        const int group =
            values < 0 ? -1 : GeneratedLabels::findGroup(items, values, ValueLabels::BarGroupBase + variable);
        if (group < 0)
            return out;
        for (int c : items.children(group))
            if (items.order.at(c).itemType == PListObject::LabelItem)
                out.append(&items.labels.at(items.order.at(c).itemIndex));
        return out;
    }
    int fills() const
    {
        int n = 0;
        for (const DisplayListTrace::Shape &s : DisplayListTrace::of(plot.displayList).shapes)
            n += s.opcode == int(DisplayOp::VariableFill);
        return n;
    }

    FakeAppShell shell;
    DataWindowFixture data;
    Plot plot;
};

} // namespace

Q_DECLARE_METATYPE(Segments)

class ColumnPlotTest : public QObject
{
    Q_OBJECT
private slots:
    void barGeometry_data();
    void barGeometry();
    void doubleYDrawsEveryBarBeforeTheLines();
    void brokenValueAxisStartsItsUpperPartFromItsOwnBase();
    void zeroXSpanDrawsNoBars();
    void baseLineFramesAndBarsOutOfRange();
    void lineVariableMarkers_data();
    void lineVariableMarkers();
    void dropLinesAndMeanLines();
    void fittedCurvesRunFromTheXMinimum();

    void statisticsAgainstPython();
    void ruleLengths_data();
    void ruleLengths();
    void halfSegments_data();
    void halfSegments();
    void arcs_data();
    void arcs();
    void arcsOfBarsAndTheFrame();
    void textHalvesBecomeLabels();
    void dotColumnsStandOnTheirMean();

    void valueLabelPlaces_data();
    void valueLabelPlaces();
    void dateValuesShowAsDates();
    void recolouredLabelKeepsItsColour();
    void fullLabelListStopsOnlyTheLabels();
    void failedErrorLabelStopsErrorBarsAndLabels();

    void rasterAgainstRsvg();
    void damagedSettingsRebuildSafely_data();
    void damagedSettingsRebuildSafely();
};

void ColumnPlotTest::barGeometry_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QVector<double>>("values");   // one per variable, in every category
    QTest::addColumn<QVector<int>>("lineVariables");
    QTest::addColumn<int>("scale");
    QTest::addColumn<double>("yMin");
    QTest::addColumn<double>("yMax");
    QTest::addColumn<bool>("adjustLog");
    QTest::addColumn<Rects>("firstCategory");   // its bars in the order recorded

    const int lin = AxisPosition::LinearScale;
    const int log = AxisPosition::Log10Scale;
    const auto r = [](double l, double t, double rr, double b) { return QRectF(QPointF(l, t), QPointF(rr, b)); };
    // Slot 1000, bars 266.67 wide, half gap 100: the bars start at 100,
    // 367 and 633 from the frame's left (500), each ends at its start
    // plus its width, rounded; Y maps 50 units per unit.
    QTest::newRow("three variables, offset 20 %")
        << int(PlotType::Column) << 20 << QVector<double>{50, 80, 20} << QVector<int>{} << lin << 0.0 << 100.0
        << false << Rects{r(600, 3000, 867, 5500), r(867, 1500, 1134, 5500), r(1133, 4500, 1400, 5500)};
    QTest::newRow("a line variable takes no slot")
        << int(PlotType::Column) << 20 << QVector<double>{50, 80, 20} << QVector<int>{1} << lin << 0.0 << 100.0
        << false << Rects{r(600, 3000, 1000, 5500), r(1000, 4500, 1400, 5500)};
    // The base 0 lies at y 3000: one bar hangs down, one stands up, and a
    // value on the base has no rectangle.
    QTest::newRow("falling, rising and on the base")
        << int(PlotType::Column) << 20 << QVector<double>{-20, 30, 0} << QVector<int>{} << lin << -50.0 << 50.0
        << false << Rects{r(600, 3000, 867, 4000), r(867, 1500, 1134, 3000)};
    // log10 0.1..1000 is 1250 units a decade: 1 at 1250 above the bottom.
    QTest::newRow("log10 with adjust-log-baseline: from 1")
        << int(PlotType::Column) << 20 << QVector<double>{10, 0.5, 1000} << QVector<int>{} << log << 0.1 << 1000.0
        << true << Rects{r(600, 3000, 867, 4250), r(867, 4250, 1134, 4626), r(1133, 500, 1400, 4250)};
    QTest::newRow("log10 without it: from the minimum")
        << int(PlotType::Column) << 20 << QVector<double>{10, 0.5, 1000} << QVector<int>{} << log << 0.1 << 1000.0
        << false << Rects{r(600, 3000, 867, 5500), r(867, 4626, 1134, 5500), r(1133, 500, 1400, 5500)};
    // Turned: categories up from the bottom, values to the right.
    QTest::newRow("horizontal bar")
        << int(PlotType::HorizontalBar) << 20 << QVector<double>{50, 80, 20} << QVector<int>{} << lin << 0.0
        << 100.0 << false << Rects{r(500, 5133, 3000, 5400), r(500, 4866, 4500, 5133), r(500, 4600, 1500, 4867)};
}

void ColumnPlotTest::barGeometry()
{
    QFETCH(int, type);
    QFETCH(int, offset);
    QFETCH(QVector<double>, values);
    QFETCH(QVector<int>, lineVariables);
    QFETCH(int, scale);
    QFETCH(double, yMin);
    QFETCH(double, yMax);
    QFETCH(bool, adjustLog);
    QFETCH(Rects, firstCategory);

    const int n = values.size();
    ColumnRig rig(type, 5, n + 1);
    rig.settings.generalOptions.columnOffset = qint16(offset);
    rig.settings.generalOptions.adjustLogBaseline = adjustLog;
    rig.valueAxis(yMin, yMax, scale);
    QVector<int> columns;
    for (int v = 0; v < n; ++v) {
        rig.setAll(v + 1, values.at(v));
        columns << v + 1;
    }
    for (int v : lineVariables) {
        rig.settings.variables[v].style.fillPattern = ColumnPlotBuilder::LinePattern;
        rig.settings.variables[v].style.lineStyle = 0;
    }
    rig.useColumns(columns);
    QCOMPARE(rig.buildColumns(), 0);
    QCOMPARE(rig.work.variableCounter, n);

    const Rects fills = rig.fills();
    QCOMPARE(fills.size(), 5 * firstCategory.size());
    QCOMPARE(fills.mid(0, firstCategory.size()), firstCategory);
    // The next category repeats the first one slot further along X.
    const bool swapped = type == PlotType::HorizontalBar;
    for (int k = 0; k < firstCategory.size(); ++k)
        QCOMPARE(fills.at(firstCategory.size() + k),
                 firstCategory.at(k).translated(swapped ? QPointF(0, -1000) : QPointF(1000, 0)));
    // A line variable runs through the category centres, 500 + 1000 i.
    for (int v : lineVariables) {
        const Segments line = rig.lines(10 + v);
        QCOMPARE(line.size(), 4);
        const double y = 5500 - 50 * values.at(v);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(line.at(i), QLineF(1000 + 1000 * i, y, 2000 + 1000 * i, y));
    }
    const DisplayListTrace t = rig.trace();
    QCOMPARE(t.groupsOpened, t.groupsClosed);
    QVERIFY(!t.damaged);
}

// Two variables on Y, one on Y2 and a line variable: three bars a
// category, the third against Y2 (0..10), and every bar of every variable
// recorded before the line.
void ColumnPlotTest::doubleYDrawsEveryBarBeforeTheLines()
{
    ColumnRig rig(PlotType::DoubleYColumn, 5, 5);
    rig.valueAxis(0, 10, AxisPosition::LinearScale, true);
    rig.setAll(1, 40);
    rig.setAll(2, 60);
    rig.setAll(3, 5);
    rig.setAll(4, 50);
    rig.settings.variables[3].style.fillPattern = ColumnPlotBuilder::LinePattern;
    rig.settings.variables[3].style.lineStyle = 0;
    rig.useColumns({1, 2, 3, 4}, {3});
    QVERIFY(CategoryScaling::isCategoryVariableOnY2(rig.settings, 2));
    rig.buildColumns();
    const Rects fills = rig.fills();
    QCOMPARE(fills.size(), 15);
    // No offset: 333.33 wide bars from the slot's start; the Y bars of all
    // categories, then the Y2 bars.
    QCOMPARE(fills.mid(0, 2),
             (Rects{QRectF(QPointF(500, 3500), QPointF(833, 5500)), QRectF(QPointF(833, 2500), QPointF(1166, 5500))}));
    QCOMPARE(fills.at(10), QRectF(QPointF(1167, 3000), QPointF(1500, 5500)));
    const DisplayListTrace t = rig.trace();
    const int lastFill = t.opcodes.lastIndexOf(int(DisplayOp::VariableFill));
    const int firstLine = t.opcodes.indexOf(int(DisplayOp::ClippedLineTo));
    QVERIFY(lastFill >= 0 && firstLine > lastFill);
    QCOMPARE(rig.lines(13).size(), 4);
    QCOMPARE(rig.lines(13).first(), QLineF(1000, 3000, 2000, 3000));
    // Two bars runs and two line runs, each with its frame.
    QCOMPARE(t.clipFrames.size(), 4);
}

// Y 0..100 broken from 40 to 60, the part after the break log10: there
// the bars start at a tenth of the break's end, 6, below that part.
void ColumnPlotTest::brokenValueAxisStartsItsUpperPartFromItsOwnBase()
{
    ColumnRig rig(PlotType::Column, 5, 3);
    ABreakInfo &b = rig.settings.axes.yAxis.breakInfo;
    b.breakOn = true;
    b.omitFrom = 40;
    b.omitTo = 60;
    b.postBreakScaleType = AxisPosition::Log10Scale;
    rig.setAll(1, 80);
    rig.setAll(2, 20);
    rig.useColumns({1, 2});
    rig.buildColumns();
    const DisplayListTrace t = rig.trace();
    QCOMPARE(t.clipFrames.size(), 2);
    const QRectF upper = t.clipFrames.at(1);
    QVERIFY(upper.bottom() < t.clipFrames.at(0).top() + 1);
    // Below the break both bars; above it only the 80, the 20 lying
    // wholly below the part's minimum of 60.
    const Rects fills = rig.fills();
    QCOMPARE(fills.size(), 15);
    const QRectF bar = fills.at(10);
    const double top = std::floor(upper.top() + 0.5), height = std::floor(upper.height() + 0.5);
    const double factor = height / std::log10(100.0 / 60);
    QCOMPARE(bar.bottom(), top + height + std::floor(factor + 0.5));
    QCOMPARE(bar.top(), top + height - std::floor(std::log10(80.0 / 60) * factor + 0.5));
    // The frame values describe the whole frame again.
    QCOMPARE(rig.settings.dimensions.yAxisLength, 5000.0);
}

// A zero X span (a damaged plot, or no categories) gives no slot: no bar,
// no line and no coordinate beyond the range.
void ColumnPlotTest::zeroXSpanDrawsNoBars()
{
    ColumnRig rig(PlotType::Column, 5, 3);
    rig.settings.showValues = true;
    rig.setAll(1, 50);
    rig.setAll(2, 60);
    rig.settings.variables[1].style.fillPattern = ColumnPlotBuilder::LinePattern;
    rig.settings.variables[1].style.lineStyle = 0;
    rig.useColumns({1, 2});
    rig.work.extents.x.minimum = 3;
    rig.work.extents.x.maximum = 3;
    QCOMPARE(rig.buildColumns(), 0);
    QVERIFY(rig.fills().isEmpty());
    QVERIFY(rig.trace().lines.isEmpty());
    QCOMPARE(rig.labelCount(ValueLabels::LabelKind), 0);
    QCOMPARE(rig.work.variableCounter, 2);
}

// The base line where the base lies inside the value range, frames in the
// line colour around the fills, and bars that reach no further than the
// axis minimum: no fill, but their error bars.
void ColumnPlotTest::baseLineFramesAndBarsOutOfRange()
{
    ColumnRig rig(PlotType::Column, 2, 2);
    rig.valueAxis(-50, 50);
    rig.settings.generalOptions.drawColumnFrame = true;
    rig.settings.generalOptions.blackColumnFrame = false;
    rig.set(0, 1, 20);
    rig.set(1, 1, -20);
    rig.useColumns({1});
    rig.buildColumns();
    // The first line of all: the base at 0, across the frame in black.
    const DisplayListTrace t = rig.trace();
    QVERIFY(!t.lines.isEmpty());
    QCOMPARE(QLineF(t.lines[0].from, t.lines[0].to), QLineF(500, 3000, 5500, 3000));
    QCOMPARE(t.lines[0].color, 7);
    const Rects fills = rig.fills();
    QCOMPARE(fills, (Rects{QRectF(QPointF(500, 2000), QPointF(3000, 3000)),
                           QRectF(QPointF(3000, 3000), QPointF(5500, 4000))}));
    const Segments frames = rig.lines(10);
    QCOMPARE(frames.size(), 8);
    for (int k = 0; k < 2; ++k) {
        const QRectF &r = fills[k];
        QCOMPARE(frames.mid(4 * k, 4), (Segments{QLineF(r.bottomLeft(), r.topLeft()), QLineF(r.topLeft(), r.topRight()),
                                                  QLineF(r.topRight(), r.bottomRight()),
                                                  QLineF(r.bottomRight(), r.bottomLeft())}));
    }

    // Y 10..100 with the base 0 below it: a 5 reaches no further than the
    // minimum and has no fill; its error bar is still drawn. No base line.
    ColumnRig low(PlotType::Column, 2, 2);
    low.valueAxis(10, 100);
    low.set(0, 1, 5);
    low.set(1, 1, 50);
    EBar &e = low.settings.errorBars[0];
    e.secondOn = true;
    e.second.upperType = e.second.lowerType = EBar::FixedValue;
    e.second.fixedValue = 10;
    e.second.color = 30;
    low.settings.generalOptions.errorBarLength = 0;
    low.useColumns({1});
    low.buildColumns();
    QCOMPARE(low.fills().size(), 1);
    QCOMPARE(low.lines(30).size(), 4);
    QVERIFY(low.lines(7).isEmpty());
}

void ColumnPlotTest::lineVariableMarkers_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<int>>("marked");   // categories
    const int symbol = 1;
    QTest::newRow("none") << int(VariableSettings::NoMarkers) << 1 << symbol << QVector<int>{};
    QTest::newRow("every point") << int(VariableSettings::AllMarkers) << 1 << symbol
                                 << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // About three, half a spacing before the first: the 2nd, 5th, 9th.
    QTest::newRow("a fixed number") << int(VariableSettings::FixedNumber) << 3 << symbol << QVector<int>{1, 4, 8};
    // 50 %: every other point from the first.
    QTest::newRow("a percentage") << int(VariableSettings::Percentage) << 5000 << symbol
                                  << QVector<int>{0, 2, 4, 6, 8};
    // Every third, counting from (3 + 1) / 2: the 2nd, 5th, 8th.
    QTest::newRow("every n-th") << int(VariableSettings::EveryNth) << 3 << symbol << QVector<int>{1, 4, 7};
    QTest::newRow("the bar marker draws none") << int(VariableSettings::AllMarkers) << 1
                                               << int(VariableSettings::BarMarker) << QVector<int>{};
}

void ColumnPlotTest::lineVariableMarkers()
{
    QFETCH(int, mode);
    QFETCH(int, number);
    QFETCH(int, type);
    QFETCH(QVector<int>, marked);
    ColumnRig rig(PlotType::Column, 10, 3);
    rig.setAll(1, 30);
    rig.setAll(2, 60);
    VariableSettings::Style &st = rig.settings.variables[1].style;
    st.fillPattern = ColumnPlotBuilder::LinePattern;
    st.markerMode = qint16(mode);
    st.markerNumber = qint16(number);
    st.markerType = qint16(type);
    rig.useColumns({1, 2});
    rig.buildColumns();
    // Slots of 500: category i's centre at 500 + 500 i + 250.
    QVector<int> got;
    for (const PlotMarkPoint &p : rig.state.markPoints) {
        QCOMPARE(p.variable, qint16(1));
        QCOMPARE(p.y, 2500.0);
        got.append(qRound((p.x - 750) / 500));
    }
    QCOMPARE(got, marked);
}

// Y drop lines run from the bar's end to the Y axis (to Y2 for Y2 bars);
// rule 4 error bars draw the mean across the frame.
void ColumnPlotTest::dropLinesAndMeanLines()
{
    ColumnRig rig(PlotType::DoubleYColumn, 2, 3);
    rig.valueAxis(0, 10, AxisPosition::LinearScale, true);
    rig.set(0, 1, 40);
    rig.set(1, 1, 60);
    rig.setAll(2, 5);
    for (int v = 0; v < 2; ++v) {
        VariableSettings &vs = rig.settings.variables[v];
        vs.yDropStyle = 0;
        vs.yDropColor = qint16(40 + v);
    }
    EBar &e = rig.settings.errorBars[0];
    e.secondOn = true;
    e.second.upperType = EBar::StandardDeviation;
    e.second.lowerType = EBar::NoType;
    e.second.deviations = 0;
    e.second.color = 30;
    rig.settings.generalOptions.errorBarLength = 0;
    rig.useColumns({1, 2}, {2});
    rig.buildColumns();
    // Slot 2500, two bars of 1250: centres 625 and 1875 in the first.
    QCOMPARE(rig.lines(40), (Segments{QLineF(1125, 3500, 500, 3500), QLineF(3625, 2500, 500, 2500)}));
    QCOMPARE(rig.lines(41), (Segments{QLineF(2375, 3000, 5500, 3000), QLineF(4875, 3000, 5500, 3000)}));
    // The mean of 40 and 60 across the frame, beside the two halves of
    // length 0.
    const Segments bars = rig.lines(30);
    QCOMPARE(bars.size(), 3);
    QCOMPARE(bars.last(), QLineF(500, 3000, 5500, 3000));
}

// Fits of the source columns, in category numbers from 1, lie beside the
// variable's bars, also in the part after an X break.
void ColumnPlotTest::fittedCurvesRunFromTheXMinimum()
{
    ColumnRig rig(PlotType::Column, 5, 3);
    rig.setAll(1, 10);
    rig.setAll(2, 20);
    rig.settings.variables[1].fitStyle.lineColor = 33;
    rig.useColumns({1, 2});
    ColumnCurveFit fit;
    fit.resultX = {1, 5};
    fit.resultY = {20, 60};
    QVector<ColumnCurveFit> *fits = rig.sheet().columnFitResults(2);
    QVERIFY(fits);
    fits->append(fit);
    QVERIFY(rig.sheet().columnHasFitResults(2));
    rig.buildColumns();
    // The second of two bars is centred at 750 of each 1000-unit slot.
    QCOMPARE(rig.lines(33), (Segments{QLineF(1250, 4500, 5250, 2500)}));

    // X broken after category 2: in the part from 3 on, category 3's bars
    // stand at the part's start and the fit beside them.
    ColumnRig broken(PlotType::Column, 5, 3);
    broken.setAll(1, 10);
    broken.setAll(2, 20);
    broken.settings.variables[1].fitStyle.lineColor = 33;
    ABreakInfo &b = broken.settings.axes.xAxis.breakInfo;
    b.breakOn = true;
    b.omitFrom = 2;
    b.omitTo = 3;
    b.postBreakScaleType = AxisPosition::LinearScale;
    broken.useColumns({1, 2});
    broken.sheet().columnFitResults(2)->append(fit);
    broken.buildColumns();
    const DisplayListTrace t = broken.trace();
    QCOMPARE(t.clipFrames.size(), 2);
    const QRectF after = t.clipFrames.at(1);
    const Rects fills = broken.fills();
    QCOMPARE(fills.size(), 4 + 4);
    const double left = std::floor(after.left() + 0.5);
    const double slot = std::floor(after.width() + 0.5) / 2;
    QCOMPARE(fills.at(4).left(), left);
    const Segments curve = broken.lines(33);
    QCOMPARE(curve.size(), 2);
    const double position = std::floor(0.75 * slot + 0.5);
    QCOMPARE(curve.at(1).x1(), left + std::floor(-3 * slot + position + 0.5));
    QCOMPARE(curve.at(1).x2(), left + std::floor(slot + position + 0.5));
}

void ColumnPlotTest::statisticsAgainstPython()
{
    const QVector<StatisticsCase> cases = statisticsCases();
    QCOMPARE(cases.size(), 5);
    for (const StatisticsCase &c : cases) {
        ColumnRig rig(PlotType::Column, c.cells.size(), 2);
        fillCells(rig, c.cells);
        rig.useColumns({1});
        const BarErrorStatistics st = categoryErrorStatistics(rig.settings, 0);
        QVERIFY2(near(st.mean, c.mean, 1e-15), qPrintable(c.name));
        QVERIFY2(std::fabs(st.deviation - c.deviation) <= 1e-9 * c.deviation,
                 qPrintable(QStringLiteral("%1: %2 %3").arg(c.name).arg(st.deviation, 0, 'g', 17).arg(c.deviation)));
        QVERIFY2(std::fabs(st.standardError - c.error) <= 1e-9 * c.error, qPrintable(c.name));
    }
}

void ColumnPlotTest::ruleLengths_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("category");
    // The "mixed" case: category 0 holds 3 (a rising bar), category 3 -2
    // (a falling one).
    for (int category : {0, 3}) {
        const char *bar = category == 0 ? "rising" : "falling";
        for (int rule = 0; rule <= 4; ++rule)
            QTest::addRow("rule %d, %s", rule, bar) << rule << category;
    }
}

void ColumnPlotTest::ruleLengths()
{
    QFETCH(int, rule);
    QFETCH(int, category);
    const StatisticsCase c = statisticsCase(QStringLiteral("mixed"));
    ColumnRig rig(PlotType::Column, c.cells.size(), 3);
    fillCells(rig, c.cells);
    for (int r = 0; r < c.cells.size(); ++r)
        rig.set(r, 2, 0.25 * (r + 1));
    rig.valueAxis(-20, 20);
    rig.settings.generalOptions.errorBarLength = 0;
    EBar &e = rig.settings.errorBars[0];
    e.secondOn = true;
    e.second.upperType = e.second.lowerType = qint16(rule);
    e.second.percent = 50;
    e.second.fixedValue = 1.5;
    e.second.deviations = 2;
    e.second.upperColumn = e.second.lowerColumn = 2;
    e.second.color = 30;
    rig.useColumns({1});
    rig.buildColumns();

    const double value = c.cells.at(category).toDouble();
    double length = 0;
    switch (rule) {
    case 0: length = std::fabs(value) / 2; break;
    case 1: length = 1.5; break;
    case 2: length = c.error; break;
    case 3: length = 0.25 * (category + 1); break;
    default: length = 2 * c.deviation; break;
    }
    const double anchor = rule == 4 ? c.mean : value;
    const double away = value >= 0 ? 1 : -1;
    // Y -20..20 over 5000 units from y 5500.
    const auto valueAt = [](double y) { return (5500 - y) / 125 - 20; };
    // The bars of categories with a value in order, two halves each.
    int k = 0;
    for (int i = 0; i < category; ++i)
        k += c.cells.at(i) != QLatin1String("NA");
    const Segments halves = rig.lines(30);
    QCOMPARE(halves.size(), 2 * 5 + (rule == 4 ? 1 : 0));
    const QLineF first = halves.at(2 * k), second = halves.at(2 * k + 1);
    for (const QLineF &h : {first, second}) {
        QCOMPARE(h.x1(), h.x2());
        QVERIFY2(std::fabs(valueAt(h.y1()) - anchor) * 125 <= 0.5, qPrintable(QString::number(valueAt(h.y1()))));
    }
    QVERIFY2(std::fabs(valueAt(first.y2()) - (anchor + away * length)) * 125 <= 1,
             qPrintable(QStringLiteral("%1 %2").arg(valueAt(first.y2())).arg(anchor + away * length)));
    QVERIFY(std::fabs(valueAt(second.y2()) - (anchor - away * length)) * 125 <= 1);
    if (rule == 4)
        QVERIFY(std::fabs(valueAt(halves.last().y1()) - c.mean) * 125 <= 0.5);
}

void ColumnPlotTest::halfSegments_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("direction");
    QTest::addColumn<double>("cap");
    QTest::addColumn<bool>("capsOnly");
    QTest::addColumn<bool>("swap");
    QTest::addColumn<Segments>("expected");
    // The end of a bar of 40 at 1000 along X: (1500, 3500), or turned
    // (2500, 4500); Y maps 50 units per unit.
    QTest::newRow("up with caps") << 10.0 << int(BarTowardsLarger) << 20.0 << false << false
                                  << Segments{{1500, 3500, 1500, 3000}, {1480, 3000, 1520, 3000}};
    QTest::newRow("a negative length the other way")
        << -3.0 << int(BarTowardsLarger) << 20.0 << false << false
        << Segments{{1500, 3500, 1500, 3650}, {1480, 3650, 1520, 3650}};
    QTest::newRow("down") << 10.0 << int(BarTowardsSmaller) << 20.0 << false << false
                          << Segments{{1500, 3500, 1500, 4000}, {1480, 4000, 1520, 4000}};
    QTest::newRow("cap size 0") << 10.0 << int(BarTowardsLarger) << 0.0 << false << false
                                << Segments{{1500, 3500, 1500, 3000}};
    QTest::newRow("caps only") << 10.0 << int(BarTowardsLarger) << 20.0 << true << false
                               << Segments{{1480, 3000, 1520, 3000}};
    QTest::newRow("caps only without caps") << 10.0 << int(BarTowardsLarger) << 0.0 << true << false << Segments{};
    QTest::newRow("turned: down is to the left")
        << 10.0 << int(BarTowardsSmaller) << 20.0 << false << true
        << Segments{{2500, 4500, 2000, 4500}, {2000, 4480, 2000, 4520}};
}

void ColumnPlotTest::halfSegments()
{
    QFETCH(double, length);
    QFETCH(int, direction);
    QFETCH(double, cap);
    QFETCH(bool, capsOnly);
    QFETCH(bool, swap);
    QFETCH(Segments, expected);
    ColumnRig rig(PlotType::Column, 5, 2);
    rig.settings.setFrameValues(rig.settings.axisFrameRect());
    BarAxes axes;
    axes.swap = swap;
    PointMapping m;
    m.yFactor = 50;
    m.x = 1000;
    m.y = 40;
    const QPointF end = axes.place(rig.settings, m, m.x, m.y);
    QCOMPARE(end, swap ? QPointF(2500, 4500) : QPointF(1500, 3500));
    m.px = end.x();
    m.py = end.y();
    // Caps run across the half: a vertical one for a half across the page.
    drawBarErrorHalf(rig.state.displayList, rig.settings, length, m, swap ? cap : 0, swap ? 0 : cap, direction, axes,
                     capsOnly);
    Segments got;
    for (const DisplayListTrace::Line &l : rig.trace().lines)
        got.append(QLineF(l.from, l.to));
    QCOMPARE(got, expected);
}

void ColumnPlotTest::arcs_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("swap");
    QTest::addColumn<double>("length");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<int>("start");
    // A bar 200 wide ending at 40, 10 high: an ellipse 200 x 1000 about
    // (1500, 3500), or 1000 x 200 about (2500, 4500) turned.
    const QRectF upright(QPointF(1400, 3000), QPointF(1600, 4000));
    const QRectF turned(QPointF(2000, 4400), QPointF(3000, 4600));
    QTest::newRow("upper half") << int(BarArcUpper) << false << false << 10.0 << upright << 270;
    QTest::newRow("lower half") << int(BarArcLower) << false << false << 10.0 << upright << 90;
    QTest::newRow("a negative length keeps its size") << int(BarArcUpper) << false << false << -10.0 << upright << 270;
    QTest::newRow("reversed: upper becomes lower") << int(BarArcUpper) << true << false << 10.0
                                                   << QRectF(QPointF(1400, 2000), QPointF(1600, 3000)) << 90;
    QTest::newRow("turned: upper is the right half") << int(BarArcUpper) << false << true << 10.0 << turned << 0;
    QTest::newRow("turned: lower is the left half") << int(BarArcLower) << false << true << 10.0 << turned << 180;
}

void ColumnPlotTest::arcs()
{
    QFETCH(int, code);
    QFETCH(bool, reverse);
    QFETCH(bool, swap);
    QFETCH(double, length);
    QFETCH(QRectF, rect);
    QFETCH(int, start);
    ColumnRig rig(PlotType::Column, 5, 2);
    rig.settings.setFrameValues(rig.settings.axisFrameRect());
    BarAxes axes;
    axes.swap = swap;
    axes.reverseValue = reverse;
    PointMapping m;
    m.yFactor = 50;
    m.x = 1000;
    m.y = 40;
    const QPointF end = axes.place(rig.settings, m, m.x, m.y);
    m.px = end.x();
    m.py = end.y();
    drawBarErrorArc(rig.state.displayList, rig.settings, length, code, m, axes, 200, rig.settings.axisFrameRect());
    const QVector<DisplayListTrace::Shape> shapes = rig.trace().shapes;
    QCOMPARE(shapes.size(), 1);
    QCOMPARE(shapes[0].opcode, int(DisplayOp::FrameArc));
    QCOMPARE(shapes[0].rect, rect);
    QCOMPARE(shapes[0].start, start);
    QCOMPARE(shapes[0].span, 180);

    // Off the clip rectangle nothing is recorded.
    ColumnRig off(PlotType::Column, 5, 2);
    off.settings.setFrameValues(off.settings.axisFrameRect());
    drawBarErrorArc(off.state.displayList, off.settings, length, code, m, axes, 200, QRectF(0, 0, 100, 100));
    QVERIFY(off.trace().shapes.isEmpty());
}

// Arcs over the bars' ends inside the saved and restored frame clip; the
// arcs of a bar above the frame are not recorded.
void ColumnPlotTest::arcsOfBarsAndTheFrame()
{
    ColumnRig rig(PlotType::Column, 2, 2);
    rig.set(0, 1, 50);
    rig.set(1, 1, 150);
    EBar &e = rig.settings.errorBars[0];
    e.secondOn = true;
    e.second.upperType = e.second.lowerType = EBar::FixedValue;
    e.second.fixedValue = 10;
    e.second.options = EBar::ErrorArc;
    rig.useColumns({1});
    rig.buildColumns();
    const DisplayListTrace t = rig.trace();
    QVector<DisplayListTrace::Shape> arcs;
    for (const DisplayListTrace::Shape &s : t.shapes)
        if (s.opcode == int(DisplayOp::FrameArc))
            arcs.append(s);
    // The bar of 50 in the first 2500-unit slot: the upper half, then the
    // lower, each as wide as the bar.
    QCOMPARE(arcs.size(), 2);
    const QRectF ellipse(QPointF(500, 2500), QPointF(3000, 3500));
    QCOMPARE(arcs[0].rect, ellipse);
    QCOMPARE(arcs[0].start, 270);
    QCOMPARE(arcs[1].rect, ellipse);
    QCOMPARE(arcs[1].start, 90);
    QCOMPARE(t.opcodes.count(int(DisplayOp::SaveClip)), 4);
    QCOMPARE(t.opcodes.count(int(DisplayOp::RestoreClip)), 4);
}

// A rule-3 half whose cell holds text: the text 7 points beyond the bar's
// end in the bar's colour, or on the end with option bit 0.
void ColumnPlotTest::textHalvesBecomeLabels()
{
    for (const bool centred : {false, true}) {
        ColumnRig rig(PlotType::Column, 2, 3);
        (void)rig.data->worksheet()->changeColumnTypeRaw(2, AbstractDataColumn::TextType, false);
        rig.set(0, 1, 40);
        rig.set(1, 1, -40);
        rig.valueAxis(-50, 50);
        rig.data->worksheet()->setCellText(0, 2, QStringLiteral("up"));
        rig.data->worksheet()->setCellText(1, 2, QStringLiteral("down"));
        EBar &e = rig.settings.errorBars[0];
        e.secondOn = true;
        e.second.upperType = EBar::DataColumn;
        e.second.upperColumn = 2;
        e.second.lowerType = EBar::NoType;
        e.second.color = 30;
        e.second.options = centred ? EBar::CentreText : 0;
        rig.useColumns({1});
        rig.buildColumns();
        QVector<const PlotLabel *> labels;
        for (int i = 0; i < rig.items.labels.size(); ++i)
            if (rig.items.isLabelSlotUsed(i) && rig.items.labels[i].kind == ValueLabels::LabelKind)
                labels.append(&rig.items.labels[i]);
        QCOMPARE(labels.size(), 2);
        const auto [ascent, descent] = ascentDescent(labels[0]->text.styleRunAt(0).font);
        const double a = 10 * (ascent - descent) / 2;
        // The bar ends: 40 at (1750, 1000), -40 at (4250, 5000); a rising
        // bar's first half lies above, a falling one's below.
        const double d = centred ? 0 : 70;
        QCOMPARE(labels[0]->text.text(), QStringLiteral("up"));
        QCOMPARE(labels[0]->position, rig.toPlot(QPointF(1750 + a, 1000 - d)));
        QCOMPARE(labels[1]->text.text(), QStringLiteral("down"));
        QCOMPARE(labels[1]->position, rig.toPlot(QPointF(4250 + a, 5000 + d)));
        QCOMPARE(labels[0]->alignment, qint16(centred ? 2 : 0));
        QCOMPARE(labels[1]->alignment, qint16(centred ? 2 : 1));
        QCOMPARE(labels[0]->attributes().color, qint16(30));
    }
}

// A dot column's error bar stands on the column's mean: its first half
// towards larger values, a rule-3 half read at the given row; turned
// across the page when the axes are swapped; arcs as wide as the column.
void ColumnPlotTest::dotColumnsStandOnTheirMean()
{
    for (const bool swapped : {false, true}) {
        ColumnRig rig(PlotType::Dot, 5, 3);
        PlotSettings &s = rig.settings;
        s.axes.axesSwapped = swapped;
        s.setFrameValues(s.axisFrameRect());
        s.generalOptions.errorBarLength = 0;
        rig.set(2, 2, 3);
        EBar &e = s.errorBars[1];
        e.secondOn = true;
        e.second.upperType = EBar::FixedValue;
        e.second.fixedValue = 5;
        e.second.lowerType = EBar::DataColumn;
        e.second.lowerColumn = 2;
        e.second.color = 30;
        PointMapping m;
        m.yFactor = 50;
        m.x = 1000;
        m.y = 99;   // not the mean: the statistics hold it
        BarErrorStatistics st;
        st.mean = 40;
        PlotBuildContext ctx(rig.host, rig.work);
        QCOMPARE(drawDotErrorBars(ctx, rig.sheet(), 1, 2, m, st, 200, AxisPosition::LinearScale,
                                  s.axisFrameRect()),
                 0);
        // The mean 40 at 1000 along X: (1500, 3500), turned (2500, 4500).
        const Segments expected = swapped
            ? Segments{QLineF(2500, 4500, 2750, 4500), QLineF(2500, 4500, 2350, 4500)}
            : Segments{QLineF(1500, 3500, 1500, 3250), QLineF(1500, 3500, 1500, 3650)};
        QCOMPARE(rig.lines(30), expected);
    }

    ColumnRig arcs(PlotType::Dot, 5, 3);
    PlotSettings &s = arcs.settings;
    s.setFrameValues(s.axisFrameRect());
    EBar &e = s.errorBars[0];
    e.secondOn = true;
    e.second.upperType = e.second.lowerType = EBar::FixedValue;
    e.second.fixedValue = 10;
    e.second.options = EBar::ErrorArc;
    PointMapping m;
    m.yFactor = 50;
    m.x = 1000;
    BarErrorStatistics st;
    st.mean = 40;
    PlotBuildContext ctx(arcs.host, arcs.work);
    drawDotErrorBars(ctx, arcs.sheet(), 0, 0, m, st, 300, AxisPosition::LinearScale, s.axisFrameRect());
    QVector<int> starts;
    for (const DisplayListTrace::Shape &sh : arcs.trace().shapes) {
        QCOMPARE(sh.rect, QRectF(QPointF(1350, 3000), QPointF(1650, 4000)));
        starts << sh.start;
    }
    QCOMPARE(starts, (QVector<int>{270, 90}));
}

void ColumnPlotTest::valueLabelPlaces_data()
{
    QTest::addColumn<bool>("swap");
    QTest::addColumn<bool>("rising");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QPointF>("along");   // page offset from the bar's end, c across
    QTest::addColumn<int>("alignment");
    // Beyond the bar's end on the page: up for a rising column, down for a
    // falling one, the other way on a reversed axis; right and left when
    // turned. The text runs away from the bar.
    QTest::newRow("rising") << false << true << false << QPointF(0, -70) << 0;
    QTest::newRow("falling") << false << false << false << QPointF(0, 70) << 1;
    QTest::newRow("rising, reversed Y") << false << true << true << QPointF(0, 70) << 1;
    QTest::newRow("falling, reversed Y") << false << false << true << QPointF(0, -70) << 0;
    QTest::newRow("rising, turned") << true << true << false << QPointF(70, 0) << 0;
    QTest::newRow("falling, turned") << true << false << false << QPointF(-70, 0) << 1;
}

void ColumnPlotTest::valueLabelPlaces()
{
    QFETCH(bool, swap);
    QFETCH(bool, rising);
    QFETCH(bool, reverse);
    QFETCH(QPointF, along);
    QFETCH(int, alignment);
    ColumnRig rig(swap ? PlotType::HorizontalBar : PlotType::Column, 5, 2);
    PlotSettings &s = rig.settings;
    s.axes.yAxis.position.reverseDirection = reverse;
    s.setFrameValues(s.axisFrameRect());
    const int entry = ValueLabels::addColumnValueLabel(rig.host, 12.5, 1000, 2000, swap, rising, reverse, 4, 2);
    QVERIFY(entry >= 0);
    const QVector<const PlotLabel *> labels = rig.barLabels(2);
    QCOMPARE(labels.size(), 1);
    const PlotLabel &l = *labels[0];
    QCOMPARE(l.text.text(), QStringLiteral("12.5"));
    QCOMPARE(l.variable, qint16(2));
    QCOMPARE(l.kind, qint16(ValueLabels::LabelKind));
    QCOMPARE(l.rotation, qint16(swap ? 0 : 1));
    QCOMPARE(l.alignment, qint16(alignment));
    const auto [ascent, descent] = ascentDescent(l.text.styleRunAt(0).font);
    // Centred across the bar by half the text's height above its baseline.
    const double c = std::floor(10 * (ascent - descent) / 2 + 0.5);
    QVERIFY(c > 0);
    double x = 1000, y = 2000;
    PlotTransforms::placeInFrameWithFlags(s, x, y, swap, false, reverse);
    const QPointF across = swap ? QPointF(0, c) : QPointF(c, 0);
    QCOMPARE(l.position, rig.toPlot(QPointF(x, y) + along + across));
}

// A variable from a date column: its labels show dates.
void ColumnPlotTest::dateValuesShowAsDates()
{
    ColumnRig rig(PlotType::Column, 2, 2);
    rig.settings.showValues = true;
    QVERIFY(!rig.data->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TimeType, false));
    const QDate epoch(1904, 1, 1);
    const double day = 86400;
    rig.set(0, 1, epoch.daysTo(QDate(2021, 3, 15)) * day);
    rig.set(1, 1, epoch.daysTo(QDate(1999, 12, 31)) * day);
    rig.valueAxis(0, epoch.daysTo(QDate(2030, 1, 1)) * day);
    rig.useColumns({1});
    rig.buildColumns();
    const QVector<const PlotLabel *> labels = rig.barLabels(0);
    QCOMPARE(labels.size(), 2);
    // In the value-label format's date code, month and day.
    QCOMPARE(labels[0]->text.text(), QStringLiteral("Mar/15"));
    QCOMPARE(labels[1]->text.text(), QStringLiteral("Dec/31"));
}

// The user recolours one value label; rebuilds keep the colour on the
// label of that bar and never add labels beside the old ones.
void ColumnPlotTest::recolouredLabelKeepsItsColour()
{
    ColumnPlot p(PlotType::Column, 4, 2);
    // Linked to the variable's colour, a label would take that again.
    p.plot.settings.labelOptions.linkTextColor = false;
    emit p.plot.rebuildThePlot(1);
    p.plot.settings.showValues = true;
    emit p.plot.rebuildThePlot(0);
    QVector<const PlotLabel *> labels = p.labels(1);
    QCOMPARE(labels.size(), 4);
    QCOMPARE(labels[2]->text.text(), QStringLiteral("22"));
    const int colour = labels[0]->attributes().color;
    const_cast<PlotLabel *>(labels[2])->setTextColor(55);
    for (int k = 0; k < 3; ++k) {
        emit p.plot.rebuildThePlot(0);
        labels = p.labels(1);
        QCOMPARE(labels.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(labels[i]->text.text(), QString::number(20 + i));
            QCOMPARE(labels[i]->attributes().color, qint16(i == 2 ? 55 : colour));
        }
    }
    QCOMPARE(p.labels(0).size(), 4);
}

// Room for two labels only: the labels stop, the bars, their frames and
// their error bars are all recorded.
void ColumnPlotTest::fullLabelListStopsOnlyTheLabels()
{
    ColumnRig rig(PlotType::Column, 5, 4);
    rig.settings.showValues = true;
    rig.settings.generalOptions.drawColumnFrame = true;
    rig.settings.generalOptions.blackColumnFrame = false;
    rig.settings.generalOptions.errorBarLength = 0;
    for (int v = 0; v < 3; ++v) {
        rig.setAll(v + 1, 20 + 10 * v);
        EBar &e = rig.settings.errorBars[v];
        e.secondOn = true;
        e.second.upperType = e.second.lowerType = EBar::FixedValue;
        e.second.fixedValue = 5;
        e.second.color = 30;
    }
    rig.useColumns({1, 2, 3});
    QVector<int> taken;
    for (int slot = rig.items.allocateLabelSlot(); slot >= 0; slot = rig.items.allocateLabelSlot())
        taken.append(slot);
    QVERIFY(taken.size() > 2);
    rig.items.labels[taken.takeLast()].clear();
    rig.items.labels[taken.takeLast()].clear();
    QCOMPARE(rig.buildColumns(), 0);
    QCOMPARE(rig.fills().size(), 15);
    QCOMPARE(rig.lines(30).size(), 30);
    for (int v = 0; v < 3; ++v)
        QCOMPARE(rig.lines(10 + v).size(), 5 * 4);
    QCOMPARE(rig.labelCount(ValueLabels::LabelKind), 2);
    QCOMPARE(rig.barLabels(0).size(), 1);
    QCOMPARE(rig.barLabels(1).size(), 1);
}

// Room for one label: the first bar's value label takes it, its text half
// finds none, and from then on the run draws neither error bars nor value
// labels; the bars themselves all stand.
void ColumnPlotTest::failedErrorLabelStopsErrorBarsAndLabels()
{
    ColumnRig rig(PlotType::Column, 3, 3);
    rig.settings.showValues = true;
    rig.settings.generalOptions.errorBarLength = 0;
    (void)rig.data->worksheet()->changeColumnTypeRaw(2, AbstractDataColumn::TextType, false);
    for (int r = 0; r < 3; ++r) {
        rig.set(r, 1, 20 + r);
        rig.data->worksheet()->setCellText(r, 2, QStringLiteral("t%1").arg(r));
    }
    EBar &e = rig.settings.errorBars[0];
    e.secondOn = true;
    e.second.upperType = EBar::FixedValue;
    e.second.fixedValue = 5;
    e.second.lowerType = EBar::DataColumn;
    e.second.lowerColumn = 2;
    e.second.color = 30;
    rig.useColumns({1});
    QVector<int> taken;
    for (int slot = rig.items.allocateLabelSlot(); slot >= 0; slot = rig.items.allocateLabelSlot())
        taken.append(slot);
    rig.items.labels[taken.takeLast()].clear();
    QCOMPARE(rig.buildColumns(), 0);
    QCOMPARE(rig.fills().size(), 3);
    QCOMPARE(rig.lines(30).size(), 1);
    QCOMPARE(rig.barLabels(0).size(), 1);
    QCOMPARE(rig.labelCount(ValueLabels::LabelKind), 1);
}

// The bars of the probe plot played at 72 dpi against the same bars drawn
// by librsvg from geometry worked out by the fixture script: every pixel
// away from an edge of the reference has its colour.
void ColumnPlotTest::rasterAgainstRsvg()
{
    ColumnRig rig(PlotType::Column, 5, 4);
    rig.settings.generalOptions.columnOffset = 20;
    for (int i = 0; i < 5; ++i)
        for (int v = 0; v < 3; ++v)
            rig.set(i, v + 1, 10 + 15 * v + 12 * i);
    rig.useColumns({1, 2, 3});
    rig.buildColumns();
    rig.state.displayList.endRecording();

    DisplayListPlotStyle style;
    initColorPalette(style.palette);
    const QColor colours[] = {QColor(0xff, 0, 0), QColor(0, 0xa0, 0), QColor(0, 0, 0xff)};
    for (int v = 0; v < 3; ++v) {
        style.palette[20 + v] = colours[v];
        style.fillPatterns.append(9);   // solid in the fore colour
        style.fillColors.append(qint16(20 + v));
    }
    QImage ours(600, 600, QImage::Format_RGB32);
    ours.fill(Qt::white);
    {
        QPainter painter(&ours);
        playDisplayList(painter, rig.state.displayList, style, QRectF(0, 0, 600, 600), 72);
    }
    const QImage reference =
        QImage(fixturePath("plottypes", "column_probe.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(reference.size(), ours.size());
    int checked = 0, coloured = 0, wrong = 0;
    for (int y = 1; y < 599; ++y) {
        for (int x = 1; x < 599; ++x) {
            const QRgb c = reference.pixel(x, y);
            bool inside = true;
            for (int dy = -1; dy <= 1 && inside; ++dy)
                for (int dx = -1; dx <= 1 && inside; ++dx)
                    inside = reference.pixel(x + dx, y + dy) == c;
            if (!inside)
                continue;
            ++checked;
            coloured += c != qRgb(255, 255, 255);
            wrong += ours.pixel(x, y) != c;
        }
    }
    QVERIFY(coloured > 20000);
    QVERIFY(checked > 300000);
    QCOMPARE(wrong, 0);
    // The probe's own checks: the first bar's middle is red, the gap
    // before the next category white.
    QCOMPARE(ours.pixel(70, 530), qRgb(255, 0, 0));
    QCOMPARE(ours.pixel(150, 540), qRgb(255, 255, 255));
}

void ColumnPlotTest::damagedSettingsRebuildSafely_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("variables");
    QTest::addColumn<bool>("allLines");
    QTest::addColumn<bool>("noCategories");
    QTest::newRow("offset -500") << int(PlotType::Column) << -500 << 3 << false << false;
    QTest::newRow("offset 500") << int(PlotType::HorizontalBar) << 500 << 3 << false << false;
    QTest::newRow("offset 32767") << int(PlotType::DoubleYColumn) << 32767 << 3 << false << false;
    QTest::newRow("99 variables") << int(PlotType::DoubleYBar) << 20 << 99 << false << false;
    QTest::newRow("every variable a line") << int(PlotType::Column) << 0 << 5 << true << false;
    QTest::newRow("no category: a zero X span") << int(PlotType::Column) << 0 << 3 << false << true;
}

void ColumnPlotTest::damagedSettingsRebuildSafely()
{
    QFETCH(int, type);
    QFETCH(int, offset);
    QFETCH(int, variables);
    QFETCH(bool, allLines);
    QFETCH(bool, noCategories);
    ColumnPlot p(type, 6, variables, !noCategories);
    PlotSettings &s = p.plot.settings;
    s.generalOptions.columnOffset = qint16(offset);
    s.generalOptions.drawColumnFrame = true;
    s.showValues = true;
    for (int v = 0; v < std::min(variables, 99); ++v) {
        EBar &e = s.errorBars[v];
        e.secondOn = true;
        e.second.upperType = EBar::StandardDeviation;
        e.second.lowerType = 99;   // no rule of ours
        e.second.deviations = 1;
        e.second.options = EBar::ErrorArc;
        s.variables[v].yDropStyle = 0;
        s.variables[v].style.markerMode = VariableSettings::AllMarkers;
        if (allLines)
            s.variables[v].style.fillPattern = ColumnPlotBuilder::LinePattern;
    }
    emit p.plot.rebuildThePlot(1);
    s.showValues = true;
    emit p.plot.rebuildThePlot(0);
    QVERIFY(!p.plot.recalculating);
    const DisplayListTrace t = DisplayListTrace::of(p.plot.displayList);
    QVERIFY(!t.damaged);
    for (const DisplayListTrace::Line &l : t.lines)
        QVERIFY(std::fabs(l.to.x()) <= 1e7 && std::fabs(l.to.y()) <= 1e7);
    for (const DisplayListTrace::Shape &sh : t.shapes)
        QVERIFY(std::isfinite(sh.rect.width()) && std::fabs(sh.rect.left()) <= 1e7);
    if (noCategories || allLines)
        QCOMPARE(p.fills(), 0);
    else
        QVERIFY(p.fills() > 0);
}

ZP_CORE_TEST_MAIN(ColumnPlotTest)
#include "tst_ColumnPlot.moc"
