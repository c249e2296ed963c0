#include "axes/CategoryOptionsPrompt.h"
#include "axes/GeneratedLabels.h"
#include "core/ColorPalette.h"
#include "objects/PlotDataObject.h"
#include "plot/PieSliceEditing.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plottypes/PiePlotBuilder.h"
#include "plottypes/PlotWidgetRecalculation.h"
#include "plottypes/ValueLabels.h"
#include "support/CoreTestMain.h"
#include "support/Fixtures.h"
#include "support/XYPlotRig.h"

#include <QFontMetricsF>
#include <QtMath>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Value cells of the tests: a number, "NA" for a missing cell, "NaN" for a
// valid cell that holds not-a-number.
void fillValues(Worksheet &w, int column, const QStringList &cells)
{
    for (int r = 0; r < cells.size(); ++r) {
        const QString &c = cells.at(r);
        if (c == QLatin1String("NA"))
            continue;
        if (c == QLatin1String("NaN")) {
            w.column(column)->setValueRaw(r, kNaN);
            w.column(column)->setValidUnmasked(r);
        } else {
            w.setCellValue(r, column, c.toDouble());
        }
    }
}

void nameCategories(Worksheet &w, int rows, const QStringList &names = {})
{
    (void)w.changeColumnTypeRaw(0, AbstractDataColumn::TextType, false);
    for (int r = 0; r < rows; ++r)
        w.setCellText(r, 0, r < names.size() ? names.at(r) : QStringLiteral("c%1").arg(r));
}

// The data step and the builder on plain records: categories in column 0,
// the values in column 1.
struct PieRig : XYPlotRig
{
    explicit PieRig(const QStringList &cells, const QStringList &names = {})
        : XYPlotRig(PlotType::Pie, std::max(1, int(cells.size())), 2)
    {
        nameCategories(*data->worksheet(), int(cells.size()), names);
        fillValues(*data->worksheet(), 1, cells);
        select({1});
    }
    bool gather(int mode)
    {
        PlotBuildContext ctx(host, work);
        return PiePlot::gatherPieData(ctx, mode);
    }
    void build(int mode)
    {
        PlotBuildContext ctx(host, work);
        PiePlot::buildPiePlot(ctx, mode);
    }
    QVector<int> sweeps() const
    {
        QVector<int> out;
        for (int m = 0; m < work.variableCounter; ++m)
            out.append(int(work.variableStats.at(m)[1]));
        return out;
    }
};

// The labels of the pie's label group, in order.
QVector<const PlotLabel *> pieLabels(const PlotItemList &items)
{
    QVector<const PlotLabel *> out;
    const int values = GeneratedLabels::findGroup(items, PlotItemList::kRoot, GroupObject::BuilderLabels);
    const int group = values < 0 ? -1 : GeneratedLabels::findGroup(items, values, ValueLabels::PointGroupBase);
    if (group < 0)
        return out;
    for (int c : items.children(group))
        if (items.order.at(c).itemType == PListObject::LabelItem)
            out.append(&items.labels.at(items.order.at(c).itemIndex));
    return out;
}

QStringList texts(const QVector<const PlotLabel *> &labels)
{
    QStringList out;
    for (const PlotLabel *l : labels)
        out.append(l->text.text());
    return out;
}

// A Pie plot widget over a data window of named categories and values,
// rebuilt by the program's steps.
struct PieWindow
{
    explicit PieWindow(const QVector<double> &values, int rows = -1)
        : data(2, rows < 0 ? int(values.size()) : rows), plot(PlotSettings(), GeneralFitTable(), PlotType::Pie, nullptr)
    {
        shell.add(WindowKind::Data, data->windowId(), data.window);
        nameCategories(*data->worksheet(), data->worksheet()->rowCount());
        for (int r = 0; r < values.size(); ++r)
            data->worksheet()->setCellValue(r, 1, values.at(r));
        PlotDataSelectionEntry e(data->windowId());
        e.appendColumn(0);
        e.appendColumn(1);
        e.lastRow = int(values.size()) - 1;
        plot.dataSelection.entries.append(e);
        installPlotRecalculation();
    }
    ~PieWindow() { Plot::setRecalculator(nullptr); }
    // Plots the first n rows.
    void useRows(int n) { plot.dataSelection.entries[0].lastRow = n - 1; }
    int dataItem() const { return plot.items.findItemOfKind(PlotItemList::kRoot, AbstractPObject::PlotData, -1, 1); }
    // A slice's offset from the pie, plot units.
    QPointF offset(int slice) const
    {
        const PieInfo &pie = plot.settings.pie;
        return pie.sliceRects.at(slice).topLeft() - pie.pieRect.topLeft();
    }
    // A page offset in plot units.
    QPointF inPlotUnits(const QPointF &page) const
    {
        return plot.mapPageToPlotPoint(page) - plot.mapPageToPlotPoint(QPointF());
    }

    FakeAppShell shell;
    DataWindowFixture data;
    Plot plot;
};

// A pie plot whose page, inner frame and plot units coincide at a tenth:
// plot unit p is page point p / 10, so the pie's centre is (320, 320) and
// its radius 199 points. The slices are set by hand.
struct HandPie
{
    struct Slice
    {
        double start;
        double sweep;
        QPointF offset;   // plot units
    };
    explicit HandPie(const QVector<Slice> &slices) : plot(PlotSettings(), GeneralFitTable(), PlotType::Pie, nullptr)
    {
        PlotDimensions &d = plot.settings.dimensions;
        d.pageRect = d.innerRect = QRectF(0, 0, 600, 600);
        d.plotUnitRect = QRectF(0, 0, 6000, 6000);
        PieInfo &pie = plot.settings.pie;
        pie.pieRect = PiePlot::pieRect();
        pie.sliceCount = qint16(slices.size());
        for (int i = 0; i < slices.size(); ++i) {
            pie.startAngles[i] = slices.at(i).start;
            pie.spanAngles[i] = slices.at(i).sweep;
            pie.sliceRects[i] = pie.pieRect.translated(slices.at(i).offset);
            pie.sliceCentres[i] = pie.pieRect.center() + slices.at(i).offset;
        }
    }
    Plot plot;
};

bool near(const QPointF &a, const QPointF &b, double tolerance = 1e-9)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

QString show(const QPointF &p)
{
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
}

} // namespace

class PiePlotTest : public QObject
{
    Q_OBJECT
private slots:
    void sweepsMatchExactArithmetic_data();
    void sweepsMatchExactArithmetic();
    void triples_data();
    void triples();
    void categoriesAloneGiveNoPie();
    void duplicateNamesAreAskedAboutWhenTitling_data();
    void duplicateNamesAreAskedAboutWhenTitling();

    void layoutOfTheSlices();
    void offsetsAcrossModes_data();
    void offsetsAcrossModes();
    void sliceAddedByAnUpdateStaysInThePie();

    void drags_data();
    void drags();
    void hits_data();
    void hits();

    void labelTexts_data();
    void labelTexts();
    void labelsSitByFraction();
    void restyledLabelKeepsItsStyle();
    void fullLabelListSkipsLabelsKeepsSlices();

    void rasterProbe_data();
    void rasterProbe();
};

// The sweeps of the data sets of pie_cases.py against its exact rational
// arithmetic (update mode: negatives without a question).
void PiePlotTest::sweepsMatchExactArithmetic_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("expected");
    for (const QByteArray &line : fixtureBytes(QStringLiteral("plottypes"), QStringLiteral("pie_sweeps.txt")).split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QList<QByteArray> parts = line.split('|');
        QTest::newRow(parts.at(0).constData())
            << QString::fromUtf8(parts.at(1)).split(QLatin1Char(',')) << QString::fromUtf8(parts.at(2));
    }
}

void PiePlotTest::sweepsMatchExactArithmetic()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, expected);
    PieRig rig(cells);
    const bool failed = rig.gather(0);
    QCOMPARE(failed, expected == QLatin1String("fail"));
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
    if (failed)
        return;
    QStringList got;
    for (int s : rig.sweeps())
        got.append(QString::number(s));
    QCOMPARE(got.join(QLatin1Char(' ')), expected);
    // The triples chain from 0 with the slice numbers in order; the pie
    // record holds each value and its share.
    double start = 0;
    double shares = 0;
    const PieInfo &pie = rig.settings.pie;
    for (int m = 0; m < rig.work.variableCounter; ++m) {
        const auto &t = rig.work.variableStats.at(m);
        QCOMPARE(t[0], start);
        QCOMPARE(t[2], double(m));
        QVERIFY(pie.sliceValues.at(m) >= 0);
        shares += pie.sliceFractions.at(m);
        start += t[1];
    }
    QCOMPARE(start, 360.0);
    QVERIFY(std::abs(shares - 1) < 1e-12);
}

// Negative values, the questions they raise by mode, and the sums that
// leave no pie.
void PiePlotTest::triples_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("answer");   // 0 none scripted, 1 OK, 2 Cancel
    QTest::addColumn<int>("questions");
    QTest::addColumn<QVector<int>>("sweeps");   // empty: the gathering fails

    const QStringList negative = {"-1", "2"};
    QTest::newRow("negative, mode 0: silent") << negative << 0 << 0 << 0 << QVector<int>{120, 240};
    QTest::newRow("negative, mode 2: silent") << negative << 2 << 0 << 0 << QVector<int>{120, 240};
    QTest::newRow("negative, mode 1, OK") << negative << 1 << 1 << 1 << QVector<int>{120, 240};
    QTest::newRow("negative, mode 1, Cancel") << negative << 1 << 2 << 1 << QVector<int>();
    QTest::newRow("negative, mode 3, OK") << negative << 3 << 1 << 1 << QVector<int>{120, 240};
    QTest::newRow("two negatives, asked once") << QStringList{"-1", "-1", "-2"} << 1 << 1 << 1
                                               << QVector<int>{90, 90, 180};
    QTest::newRow("zero sum") << QStringList{"0", "0"} << 1 << 0 << 0 << QVector<int>();
    QTest::newRow("cancelling negatives") << QStringList{"-2", "2"} << 0 << 0 << 0 << QVector<int>{180, 180};
    QTest::newRow("sum past the largest double") << QStringList{"1e308", "1e308"} << 0 << 0 << 0 << QVector<int>();
    QTest::newRow("NaN in a valid cell") << QStringList{"1", "NaN", "2"} << 0 << 0 << 0 << QVector<int>();
    // Finite, though 360 times the running sum is not.
    QTest::newRow("huge but finite") << QStringList{"1e306", "1e306", "1e306"} << 0 << 0 << 0
                                     << QVector<int>{120, 120, 120};
}

void PiePlotTest::triples()
{
    QFETCH(QStringList, cells);
    QFETCH(int, mode);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(QVector<int>, sweeps);
    RecordingPromptService *prompts = RecordingPromptService::installed();
    prompts->clear();
    if (answer != 0)
        prompts->answerWith(answer == 1 ? QMessageBox::Ok : QMessageBox::Cancel);
    PieRig rig(cells);
    rig.settings.axes.xAxis.position.scaleType = AxisPosition::Log10Scale;
    rig.settings.axes.yAxis.position.scaleType = AxisPosition::Log10Scale;
    QCOMPARE(rig.gather(mode), sweeps.isEmpty());
    QCOMPARE(prompts->count(), questions);
    for (const RecordingPromptService::Prompt &p : prompts->prompts()) {
        QCOMPARE(p.kind, RecordingPromptService::Kind::OkCancel);
        QCOMPARE(p.text, QStringLiteral("Negative values are not allowed in Pie Plots. Do you want to plot the "
                                        "absolute value of the data?"));
    }
    QCOMPARE(int(rig.settings.axes.xAxis.position.scaleType), int(AxisPosition::LinearScale));
    QCOMPARE(int(rig.settings.axes.yAxis.position.scaleType), int(AxisPosition::LinearScale));
    if (sweeps.isEmpty())
        return;
    QCOMPARE(rig.sweeps(), sweeps);
    for (int m = 0; m < cells.size(); ++m)
        QCOMPARE(rig.settings.pie.sliceValues.at(m), std::abs(cells.at(m).toDouble()));
}

// Without a value column the categories' own numbers are not taken for
// values.
void PiePlotTest::categoriesAloneGiveNoPie()
{
    PieRig rig({"1", "2"});
    (void)rig.data->worksheet()->changeColumnTypeRaw(0, AbstractDataColumn::DoubleType, false);
    for (int r = 0; r < 2; ++r)
        rig.set(r, 0, r + 5);
    rig.selection.entries[0].columnCount = 1;
    QCOMPARE(rig.selection.entries[0].usedColumns(), 1);
    QVERIFY(rig.gather(1));
}

// Repeated category names: the question of how to combine them is put when
// a plot is made or retitled, not on an update.
void PiePlotTest::duplicateNamesAreAskedAboutWhenTitling_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("asked");
    QTest::newRow("update") << 0 << false;
    QTest::newRow("new plot") << 1 << true;
    QTest::newRow("update with legend") << 2 << false;
    QTest::newRow("retitle") << 3 << true;
}

void PiePlotTest::duplicateNamesAreAskedAboutWhenTitling()
{
    QFETCH(int, mode);
    QFETCH(bool, asked);
    int questions = 0;
    const CategoryOptionsPrompt::Chooser saved = CategoryOptionsPrompt::setChooser([&](int &choice) {
        ++questions;
        choice = CategoryData::Sum;
        return true;
    });
    PieRig rig({"1", "2", "3"}, {"a", "a", "b"});
    QVERIFY(!rig.gather(mode));
    CategoryOptionsPrompt::setChooser(saved);
    QCOMPARE(questions, asked ? 1 : 0);
    // Summed, a and b are equal halves.
    QCOMPARE(rig.sweeps(), asked ? QVector<int>({180, 180}) : QVector<int>({60, 120, 180}));
}

// A built pie: the fixed square, slices meeting at whole degrees, edge
// points on the rim, nothing recorded, and a "no fill" style turned solid.
void PiePlotTest::layoutOfTheSlices()
{
    PieRig rig({"1", "1", "2"});
    for (int v = 0; v < 4; ++v)
        rig.settings.variables[v].style.fillPattern = 23;
    QVERIFY(!rig.gather(1));
    const int written = rig.state.displayList.writePosition();
    rig.build(1);
    QCOMPARE(rig.state.displayList.writePosition(), written);
    const PieInfo &pie = rig.settings.pie;
    QCOMPARE(pie.pieRect, QRectF(QPointF(1210, 1210), QPointF(5190, 5190)));
    QCOMPARE(pie.sliceCount, qint16(3));
    const QPointF top(3200, 1210), right(5190, 3200), bottom(3200, 5190);
    const QPointF edges[3][2] = {{top, right}, {right, bottom}, {bottom, top}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(pie.sliceRects.at(i), pie.pieRect);
        QCOMPARE(pie.sliceCentres.at(i), QPointF(3200, 3200));
        QCOMPARE(pie.startEdgePoints.at(i), edges[i][0]);
        QCOMPARE(pie.endEdgePoints.at(i), edges[i][1]);
        QCOMPARE(pie.roundedShares.at(i), qint16(i));
        QCOMPARE(rig.settings.variables.at(i).style.fillPattern, qint16(0));
    }
    QCOMPARE(pie.startAngles.mid(0, 3), QVector<double>({0, 90, 180}));
    QCOMPARE(pie.spanAngles.mid(0, 3), QVector<double>({90, 90, 180}));
    QCOMPARE(pie.sliceFractions.mid(0, 3), QVector<double>({0.25, 0.25, 0.5}));
    // Not a slice: its style stays.
    QCOMPARE(rig.settings.variables.at(3).style.fillPattern, qint16(23));
}

// A slice pulled out of the pie stays out through updates (modes 0 and 2)
// and goes back in when the plot is made again or retitled.
void PiePlotTest::offsetsAcrossModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("kept");
    QTest::newRow("update") << 0 << true;
    QTest::newRow("update with legend") << 2 << true;
    QTest::newRow("new plot") << 1 << false;
    QTest::newRow("retitle") << 3 << false;
    QTest::newRow("new plot, page kept") << 4 << false;
}

void PiePlotTest::offsetsAcrossModes()
{
    QFETCH(int, mode);
    QFETCH(bool, kept);
    PieWindow w({1, 1, 2});
    emit w.plot.rebuildThePlot(1);
    QCOMPARE(w.plot.settings.pie.sliceCount, qint16(3));
    const QPointF page(12, 12);
    w.plot.movePieSlice(w.dataItem(), 1, page, false, true);
    const QPointF d = w.inPlotUnits(page);
    QVERIFY2(near(w.offset(1), d, 1e-6), qPrintable(show(w.offset(1))));

    emit w.plot.rebuildThePlot(mode);
    const PieInfo &pie = w.plot.settings.pie;
    QCOMPARE(pie.sliceCount, qint16(3));
    QCOMPARE(pie.pieRect, PiePlot::pieRect());
    const QPointF expected = kept ? d : QPointF();
    QVERIFY2(near(w.offset(1), expected, 1e-6), qPrintable(show(w.offset(1))));
    QVERIFY(near(pie.sliceCentres.at(1), QPointF(3200, 3200) + expected, 1e-6));
    // The moved slice's edge points move with it, to whole units.
    QCOMPARE(pie.startEdgePoints.at(1), QPointF(qRound(5190 + expected.x()), qRound(3200 + expected.y())));
    QCOMPARE(pie.endEdgePoints.at(1), QPointF(qRound(3200 + expected.x()), qRound(5190 + expected.y())));
    for (int i : {0, 2})
        QCOMPARE(w.offset(i), QPointF());
}

// A slice that the last build did not have starts in the pie: the new
// last row, and a row that was plotted two builds ago.
void PiePlotTest::sliceAddedByAnUpdateStaysInThePie()
{
    PieWindow w({1, 1, 2, 4}, 5);
    w.useRows(3);
    emit w.plot.rebuildThePlot(1);
    QCOMPARE(w.plot.settings.pie.sliceCount, qint16(3));
    w.plot.movePieSlice(w.dataItem(), 0, QPointF(5, -5), false, false);
    const QPointF d = w.offset(0);
    QVERIFY(!d.isNull());

    w.useRows(4);
    emit w.plot.rebuildThePlot(0);
    QCOMPARE(w.plot.settings.pie.sliceCount, qint16(4));
    QCOMPARE(w.plot.settings.pie.sliceRects.at(3), PiePlot::pieRect());
    QVERIFY(near(w.offset(0), d, 1e-6));
    // Out of the pie, then left out and brought back.
    w.plot.movePieSlice(w.dataItem(), 3, QPointF(-8, 0), false, false);
    w.useRows(3);
    emit w.plot.rebuildThePlot(0);
    QCOMPARE(w.plot.settings.pie.sliceCount, qint16(3));
    w.data->worksheet()->setCellValue(4, 1, 8);
    w.useRows(5);
    emit w.plot.rebuildThePlot(2);
    const PieInfo &pie = w.plot.settings.pie;
    QCOMPARE(pie.sliceCount, qint16(5));
    QCOMPARE(pie.sliceRects.at(3), PiePlot::pieRect());
    QCOMPARE(pie.sliceRects.at(4), PiePlot::pieRect());
    QCOMPARE(pie.sliceCentres.at(4), QPointF(3200, 3200));
    QVERIFY(near(w.offset(0), d, 1e-6));
}

// Drags along the bisector, on the hand-made pie (centre (320, 320)).
void PiePlotTest::drags_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("sweep");
    QTest::addColumn<QPointF>("explode");   // plot units
    QTest::addColumn<int>("slice");
    QTest::addColumn<QPointF>("mouse");     // the mouse's move, page
    QTest::addColumn<QPointF>("allowed");
    QTest::addColumn<bool>("onCentre");     // the move ends on the pie's centre line

    // Bisector at 3 o'clock, the slice 20 points out.
    QTest::newRow("3 o'clock, left, stops at the centre")
        << 45.0 << 90.0 << QPointF(200, 0) << 0 << QPointF(-100, 7) << QPointF(-20, 0) << true;
    QTest::newRow("3 o'clock, left, short of the centre")
        << 45.0 << 90.0 << QPointF(200, 0) << 0 << QPointF(-15, 30) << QPointF(-15, 0) << false;
    QTest::newRow("3 o'clock, right") << 45.0 << 90.0 << QPointF() << 0 << QPointF(50, -9) << QPointF(50, 0) << false;
    QTest::newRow("9 o'clock, right, stops at the centre")
        << 225.0 << 90.0 << QPointF(-300, 0) << 0 << QPointF(100, 0) << QPointF(30, 0) << true;
    QTest::newRow("9 o'clock, left") << 225.0 << 90.0 << QPointF() << 0 << QPointF(-40, 0) << QPointF(-40, 0) << false;
    QTest::newRow("6 o'clock, down") << 135.0 << 90.0 << QPointF() << 0 << QPointF(25, 40) << QPointF(0, 40) << false;
    QTest::newRow("6 o'clock, up, stops at the centre")
        << 135.0 << 90.0 << QPointF(0, 100) << 0 << QPointF(0, -50) << QPointF(0, -10) << true;
    QTest::newRow("12 o'clock, up") << 300.0 << 120.0 << QPointF() << 0 << QPointF(3, -30) << QPointF(0, -30) << false;
    QTest::newRow("12 o'clock, down, stops at the centre")
        << 300.0 << 120.0 << QPointF(0, -150) << 0 << QPointF(0, 60) << QPointF(0, 15) << true;
    // 120 degrees: right and down, tan 30 as steep.
    QTest::newRow("slanted, right") << 90.0 << 60.0 << QPointF() << 0 << QPointF(100, 0)
                                    << QPointF(100, 100 / std::sqrt(3.0)) << false;
    QTest::newRow("slice past the last") << 45.0 << 90.0 << QPointF() << 1 << QPointF(50, 50) << QPointF() << false;
    QTest::newRow("negative slice") << 45.0 << 90.0 << QPointF() << -1 << QPointF(50, 50) << QPointF() << false;
}

void PiePlotTest::drags()
{
    QFETCH(double, start);
    QFETCH(double, sweep);
    QFETCH(QPointF, explode);
    QFETCH(int, slice);
    QFETCH(QPointF, mouse);
    QFETCH(QPointF, allowed);
    QFETCH(bool, onCentre);
    HandPie hand({{start, sweep, explode}});
    Plot &plot = hand.plot;
    const QPointF from(400, 400);
    const QPointF move = pieSliceDragOffset(plot, slice, from + mouse, from);
    QVERIFY2(near(move, allowed), qPrintable(show(move)));

    const PieInfo before = plot.settings.pie;
    plot.movePieSlice(-1, slice, slice == 0 ? move : QPointF(30, 30), false, false);
    if (slice != 0) {
        QVERIFY(plot.settings.pie == before);
        return;
    }
    const QPointF centre = plot.pieSliceRectOnPage(0).center();
    QVERIFY(near(centre, before.sliceRects.at(0).center() / 10 + move, 1e-9));
    if (onCentre)
        QVERIFY2(allowed.x() != 0 ? std::abs(centre.x() - 320) < 1e-9 : std::abs(centre.y() - 320) < 1e-9,
                 qPrintable(show(centre)));
}

// The slice under a point: slices 0-90, 90-180 and 180-360 degrees, the
// second pulled out by 50 plot units.
void PiePlotTest::hits_data()
{
    QTest::addColumn<bool>("sliced");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("slice");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<double>("ratio");

    QTest::newRow("inside slice 0") << true << QPointF(380, 250) << 0 << false << -1.0;
    QTest::newRow("3 o'clock boundary: the earlier slice") << true << QPointF(420, 320) << 0 << false << -1.0;
    QTest::newRow("6 o'clock boundary: the earlier slice") << true << QPointF(320, 420) << 1 << false << 1.0;
    QTest::newRow("inside slice 1") << true << QPointF(370, 370) << 1 << false << 1.0;
    QTest::newRow("inside slice 2") << true << QPointF(220, 320) << 2 << true << 0.0;
    QTest::newRow("12 o'clock") << true << QPointF(320, 100) << 0 << false << -1.0;
    QTest::newRow("the pie centre") << true << QPointF(320, 320) << 0 << false << -1.0;
    QTest::newRow("far beyond the rim") << true << QPointF(900, 320) << 0 << false << -1.0;
    QTest::newRow("no slices") << false << QPointF(380, 250) << -1 << false << 0.0;
}

void PiePlotTest::hits()
{
    QFETCH(bool, sliced);
    QFETCH(QPointF, point);
    QFETCH(int, slice);
    QFETCH(bool, horizontal);
    QFETCH(double, ratio);
    HandPie hand(sliced ? QVector<HandPie::Slice>{{0, 90, {}}, {90, 90, {50, 50}}, {180, 180, {}}}
                        : QVector<HandPie::Slice>());
    const PieSliceHit hit = pieSliceAtPoint(hand.plot, point);
    QCOMPARE(hit.slice, slice);
    if (slice < 0)
        return;
    // The pie's own centre, not that of the pulled-out slice.
    QCOMPARE(hit.pieCentre, QPointF(320, 320));
    QCOMPARE(hit.bisector.horizontal, horizontal);
    QVERIFY2(std::abs(hit.bisector.ratio - ratio) < 1e-12, qPrintable(QString::number(hit.bisector.ratio)));
}

// Slice labels: percentages or values by the values switch, in the
// value-label format without its suffix.
void PiePlotTest::labelTexts_data()
{
    QTest::addColumn<bool>("values");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("percentages") << false << false << QStringList{"25%", "75%"};
    QTest::newRow("values") << true << false << QStringList{"1", "3"};
    QTest::newRow("percentages, fixed with prefix") << false << true << QStringList{"~25.0%", "~75.0%"};
    QTest::newRow("values, fixed with prefix") << true << true << QStringList{"~1.0", "~3.0"};
}

void PiePlotTest::labelTexts()
{
    QFETCH(bool, values);
    QFETCH(bool, fixed);
    QFETCH(QStringList, expected);
    PieRig rig({"1", "3"});
    rig.settings.showValues = true;
    rig.settings.generalOptions.showPieValues = values;
    if (fixed) {
        LabelFormat &f = rig.settings.valueLabelFormat;
        f.notation = 1;
        f.digits = 1;
        f.setShowTrailingZeros(true);
        f.prefix = QStringLiteral("~");
        f.setShowPrefix(true);
        f.suffix = QStringLiteral(" units");
        f.setShowSuffix(true);
    }
    QVERIFY(!rig.gather(1));
    rig.build(1);
    const QVector<const PlotLabel *> labels = pieLabels(rig.items);
    QCOMPARE(texts(labels), expected);
    for (const PlotLabel *l : labels) {
        QCOMPARE(l->kind, qint16(9));
        QCOMPARE(l->alignment, qint16(LAttributes::AlignCentre));
        QCOMPARE(l->variable, qint16(0));
    }
    // Without Add Values no label is made.
    PieRig plain({"1", "3"});
    QVERIFY(!plain.gather(1));
    plain.build(1);
    QVERIFY(pieLabels(plain.items).isEmpty());
}

// 149 of 1000 and 15 of 100 both give a slice of 54 degrees (bisector at
// 27): the first is labelled outside the rim, the second inside. The text
// is centred on its point: the baseline lies half the text's ascent less
// descent below it.
void PiePlotTest::labelsSitByFraction()
{
    struct Case
    {
        QStringList cells;
        double radius;
    };
    for (const Case &c : {Case{{"149", "851"}, 2388}, Case{{"15", "85"}, 3980.0 / 3}}) {
        PieRig rig(c.cells);
        rig.settings.showValues = true;
        QVERIFY(!rig.gather(1));
        rig.build(1);
        QCOMPARE(rig.settings.pie.spanAngles.at(0), 54.0);
        const QVector<const PlotLabel *> labels = pieLabels(rig.items);
        QCOMPARE(labels.size(), 2);
        const double mid = qDegreesToRadians(27.0);
        const PlotLabel &l = *labels.at(0);
        QCOMPARE(l.position.x(), 3200 + c.radius * std::sin(mid));

        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(qRound(72 / 0.0254));
        device.setDotsPerMeterY(qRound(72 / 0.0254));
        const QFontMetricsF metrics(l.text.styleRunAt(0).font, &device);
        // The page is 600 points, the internal rectangle 6000 units.
        const double drop = (metrics.ascent() - metrics.descent()) / 2 * 10;
        const double y = 3200 - c.radius * std::cos(mid);
        QVERIFY2(std::abs(l.position.y() - y - drop) < 1e-9, qPrintable(QString::number(l.position.y() - y)));
    }
}

// A slice label the user made bold and larger keeps that through rebuilds,
// and the labels do not multiply.
void PiePlotTest::restyledLabelKeepsItsStyle()
{
    PieWindow w({1, 2, 3});
    w.plot.settings.showValues = true;
    emit w.plot.rebuildThePlot(1);
    w.plot.settings.showValues = true;
    emit w.plot.rebuildThePlot(0);
    QVector<const PlotLabel *> labels = pieLabels(w.plot.items);
    QCOMPARE(labels.size(), 3);
    PlotLabel &chosen = const_cast<PlotLabel &>(*labels.at(1));
    const int size = chosen.attributes().pointSize;
    chosen.setPointSize(size + 9);
    chosen.setStyleFlags(LAttributes::Bold);
    for (int mode : {0, 2, 0}) {
        emit w.plot.rebuildThePlot(mode);
        labels = pieLabels(w.plot.items);
        QCOMPARE(labels.size(), 3);
        QCOMPARE(labels.at(1)->attributes().pointSize, qint16(size + 9));
        QCOMPARE(labels.at(1)->attributes().styleFlags, qint16(LAttributes::Bold));
        QCOMPARE(labels.at(0)->attributes().pointSize, qint16(size));
        QCOMPARE(labels.at(2)->attributes().pointSize, qint16(size));
    }
}

// With room for one more label, only the first slice is labelled; every
// slice is laid out.
void PiePlotTest::fullLabelListSkipsLabelsKeepsSlices()
{
    PieRig rig({"1", "2", "3", "4"});
    rig.settings.showValues = true;
    QVERIFY(!rig.gather(1));
    // The groups first, then every label slot taken but one.
    QVERIFY(ValueLabels::variableGroup(rig.host, ValueLabels::PointGroupBase) >= 0);
    QVector<int> taken;
    for (int slot; (slot = rig.items.allocateLabelSlot()) >= 0;)
        taken.append(slot);
    QVERIFY(rig.items.labelsFull);
    rig.items.labels[taken.last()].clear();
    rig.build(1);
    QCOMPARE(rig.settings.pie.sliceCount, qint16(4));
    QCOMPARE(rig.settings.pie.spanAngles.mid(0, 4), QVector<double>({36, 72, 108, 144}));
    QCOMPARE(texts(pieLabels(rig.items)), QStringList({"10%"}));
}

// Painted at 72 dpi: each slice's bisector at half the radius shows the
// fill colour of its style; the rim at the bisector is drawn in the slice's
// (black) line colour only with the outline switch on. The rim is smoothed,
// so it is told by a pixel much darker than the light fill.
void PiePlotTest::rasterProbe_data()
{
    QTest::addColumn<bool>("outline");
    QTest::newRow("outline") << true;
    QTest::newRow("no outline") << false;
}

void PiePlotTest::rasterProbe()
{
    QFETCH(bool, outline);
    PieWindow w({1, 1, 2, 4});
    PlotSettings &s = w.plot.settings;
    s.generalOptions.drawPieFrame = outline;
    s.generalOptions.interiorColor = 0;
    const qint16 fills[] = {9, 10, 11, 17};
    for (int i = 0; i < 4; ++i) {
        s.variables[i].style.fillPattern = 9;
        s.variables[i].style.fillColor = fills[i];
        s.variables[i].style.lineColor = BlackColorIndex;
    }
    emit w.plot.rebuildThePlot(1);
    QCOMPARE(s.pie.sliceCount, qint16(4));
    QCOMPARE(w.plot.resolution(), 72.0);
    w.plot.resize(w.plot.sizeHint());
    const QImage image = w.plot.grab().toImage();
    const auto pixel = [&](double radius, double degrees) {
        const double a = qDegreesToRadians(degrees);
        const QPointF plotPoint(3200 + radius * std::sin(a), 3200 - radius * std::cos(a));
        const QPoint p = w.plot.mapPageToWidgetPoint(w.plot.mapPlotToPagePoint(plotPoint)).toPoint();
        return QColor(image.pixel(p));
    };
    for (int i = 0; i < 4; ++i) {
        const double mid = s.pie.startAngles.at(i) + s.pie.spanAngles.at(i) / 2;
        const QColor fill = w.plot.colorPalette.at(fills[i]);
        QCOMPARE(pixel(995, mid).rgb(), fill.rgb());
        // From inside the rim to outside it along the bisector.
        int darkest = 255;
        for (double r = 1900; r <= 2080; r += 4)
            darkest = std::min(darkest, qGray(pixel(r, mid).rgb()));
        QVERIFY2((darkest < qGray(fill.rgb()) - 40) == outline, qPrintable(QString::number(darkest)));
    }
}

ZP_CORE_TEST_MAIN(PiePlotTest)
#include "tst_PiePlot.moc"
