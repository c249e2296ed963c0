#include "axes/PlotRebuildWork.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plot/VariableSettings.h"
#include "plottypes/FillPlotBuilder.h"
#include "plottypes/FillPlotData.h"
#include "plottypes/PlotWidgetRecalculation.h"
#include "support/CoreTestMain.h"
#include "support/DisplayListTrace.h"
#include "support/RecordingPromptService.h"
#include "support/XYPlotRig.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr int Solid = 9;
constexpr int FirstFillColor = 20;
constexpr int FirstLineColor = 40;

using Points = QVector<QPointF>;

// Cells of one column: a number, "m" and a number for a masked cell, "-"
// for an empty one, "nan" for a valid cell holding NaN, "t" and a text for
// a text cell (the column becomes a text column).
void fillColumn(Worksheet &w, int column, const QStringList &cells)
{
    if (!cells.isEmpty() && cells.first().startsWith(QLatin1Char('t')))
        QVERIFY(!w.changeColumnTypeRaw(column, AbstractDataColumn::TextType, false));
    for (int r = 0; r < cells.size(); ++r) {
        QString cell = cells.at(r);
        if (cell == QLatin1String("-"))
            continue;
        if (cell == QLatin1String("nan")) {
            w.column(column)->setValueRaw(r, NaN);
            w.column(column)->setValidUnmasked(r);
            continue;
        }
        if (cell.startsWith(QLatin1Char('t'))) {
            w.setCellText(r, column, cell.mid(1));
            continue;
        }
        const bool masked = cell.startsWith(QLatin1Char('m'));
        if (masked)
            cell.remove(0, 1);
        w.setCellValue(r, column, cell.toDouble());
        if (masked)
            w.writeProgramMask(r, column, true);
    }
}

// Values straight into a column, quicker than cell by cell for big
// columns.
void fillRaw(Worksheet &w, int column, int rows, const std::function<double(int)> &value)
{
    AbstractDataColumn &c = *w.column(column);
    for (int r = 0; r < rows; ++r) {
        c.setValueRaw(r, value(r));
        c.setValidUnmasked(r);
    }
}

// A Fill plot as plain records on the rig's 600 x 600 point page, its axes
// frame (1200, 1200, 4000, 4000). Variable v fills in colour 20 + v and
// draws its line in colour 40 + v.
struct FillRig : XYPlotRig
{
    explicit FillRig(int rows, int columns) : XYPlotRig(PlotType::Fill, rows, columns)
    {
        for (int v = 0; v < settings.variables.size(); ++v) {
            VariableSettings::Style &st = settings.variables[v].style;
            st.fillPattern = Solid;
            st.fillColor = qint16(FirstFillColor + v % 20);
            st.lineColor = qint16(FirstLineColor + v % 20);
            st.markerMode = VariableSettings::NoMarkers;
        }
    }
    // The X column 0 and the Y columns after it, each over all rows.
    void chooseAll()
    {
        QVector<int> ys;
        for (int c = 1; c < sheet().columnCount(); ++c)
            ys.append(c);
        select(ys);
    }
    bool extents() { return FillPlotData::fillPlotExtents(selection, work); }
    // Both axes from lo to hi in the data extents.
    void setAxes(double xlo, double xhi, double ylo, double yhi)
    {
        work.extents.x.minimum = xlo;
        work.extents.x.maximum = xhi;
        work.extents.y.minimum = ylo;
        work.extents.y.maximum = yhi;
    }
    int buildFill()
    {
        PlotBuildContext ctx(host, work);
        work.variableCounter = work.fill.count;
        return FillPlotBuilder(ctx).build();
    }
    DisplayListTrace trace() const { return DisplayListTrace::of(state.displayList); }
};

// Where a data point falls in a frame over the axis limits, as the
// frame values (the frame's edges and lengths in whole units) and rounding
// to whole units put it.
struct FramePlace
{
    QRectF frame;
    double xlo, xhi, ylo, yhi;
    static double round(double v) { return std::floor(v + 0.5); }
    QPointF at(double x, double y) const
    {
        const double width = round(frame.width()), height = round(frame.height());
        return {round(frame.left()) + round((x - xlo) * width / (xhi - xlo)),
                round(frame.top()) + height - round((y - ylo) * height / (yhi - ylo))};
    }
    QPointF at(const QPointF &p) const { return at(p.x(), p.y()); }
    Points at(const Points &data) const
    {
        Points out;
        for (const QPointF &p : data)
            out.append(at(p));
        return out;
    }
};

// The rig's axes over 0..10 both ways: v maps to 1200 + 400 v across and
// 5200 - 400 v up.
const FramePlace RigPlace{QRectF(1200, 1200, 4000, 4000), 0, 10, 0, 10};

Points lineVertices(const QVector<DisplayListTrace::Line> &lines)
{
    Points out;
    for (const DisplayListTrace::Line &l : lines) {
        if (out.isEmpty() || out.last() != l.from)
            out.append(l.from);
        out.append(l.to);
    }
    return out;
}

// The pixel of an internal point in a paint of the whole page at 72 dpi.
QPoint pixelOf(const PlotSettings &s, const QPointF &p)
{
    const QRectF internal = s.dimensions.internalRect();
    const QRectF page = s.dimensions.pageRect;
    return QPoint(int(std::floor((p.x() - internal.left()) * page.width() / internal.width())),
                  int(std::floor((p.y() - internal.top()) * page.height() / internal.height())));
}

QImage paintAt72Dpi(Plot &plot)
{
    const QRectF page(QPointF(0, 0), plot.settings.dimensions.pageRect.size());
    QImage image(page.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    plot.replayDisplayList(p, page, 72);
    plot.drawMarkPoints(p, page, 72);
    return image;
}

// A real Fill plot of the columns of a data window, every variable solid
// in its own fill colour, without lines, grids or markers.
struct RealFillPlot
{
    explicit RealFillPlot(int columns, int rows) : data(columns, rows)
    {
        shell.add(WindowKind::Data, data->windowId(), data.window);
        PlotSettings &s = plot.settings;
        s.generalOptions.interiorColor = 4;
        for (Axis *a : {&s.axes.xAxis, &s.axes.yAxis}) {
            a->majorTics.grid = ATics::NoGrid;
            a->minorTics.grid = ATics::NoGrid;
        }
        for (int v = 0; v < s.variables.size(); ++v) {
            VariableSettings &vs = s.variables[v];
            vs.style.fillPattern = Solid;
            vs.style.fillColor = qint16(FirstFillColor + v % 20);
            vs.style.lineStyle = 8;
            vs.style.markerMode = VariableSettings::NoMarkers;
            vs.xDropStyle = 8;
            vs.yDropStyle = 8;
        }
    }
    void chooseAll()
    {
        PlotDataSelectionEntry e(data->windowId());
        for (int c = 0; c < data->worksheet()->columnCount(); ++c)
            e.appendColumn(c);
        e.lastRow = data->worksheet()->rowCount() - 1;
        plot.dataSelection.entries.append(e);
    }
    void rebuild(int mode = 1)
    {
        installPlotRecalculation();
        emit plot.rebuildThePlot(mode);
        Plot::setRecalculator(nullptr);
    }
    FramePlace place() const
    {
        const PlotSettings &s = plot.settings;
        const ALimits &x = s.axes.xAxis.limits, &y = s.axes.yAxis.limits;
        return {s.axisFrameRect(), x.minimum, x.maximum, y.minimum, y.maximum};
    }
    QRgb fillColor(int v) const { return plot.colorPalette.at(FirstFillColor + v).rgb(); }

    FakeAppShell shell;
    DataWindowFixture data;
    Plot plot{PlotSettings(), GeneralFitTable(), PlotType::Fill, nullptr};
};

struct AreaCase
{
    QStringList x;
    QVector<QStringList> ys;
    QVector<int> patterns;
    QVector<double> extents;   // X min, X max, Y min, Y max
    QVector<Points> areas;     // data units, the axes over 0..10
    QVector<Points> lines;
};

} // namespace

Q_DECLARE_METATYPE(AreaCase)

class FillPlotTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void areas_data();
    void areas();
    void nothingUsableShowsMessage128_data();
    void nothingUsableShowsMessage128();
    void equalXAreSummedRowByRow();
    void brokenAxesDrawEachPiece_data();
    void brokenAxesDrawEachPiece();
    void dropLines();
    void markerModes_data();
    void markerModes();
    void percentageOfAMillionStackedPoints();
    void rasterOfTheWorkedExample();
    void areaOf600000RowsKeepsItsReturnPath();
    void damagedSettingsRebuildSafely_data();
    void damagedSettingsRebuildSafely();
};

void FillPlotTest::init()
{
    RecordingPromptService::installed()->clear();
}

void FillPlotTest::areas_data()
{
    QTest::addColumn<AreaCase>("c");
    const QStringList x123{"1", "2", "3"};
    const Points worked0{{1, 1}, {2, 2}, {3, 3}, {3, 0}, {1, 0}, {1, 1}};
    const Points worked1{{1, 2}, {2, 3}, {3, 4}, {3, 3}, {2, 2}, {1, 1}, {1, 2}};
    const Points line0{{1, 1}, {2, 2}, {3, 3}};
    const Points line1{{1, 2}, {2, 3}, {3, 4}};
    QTest::newRow("worked example") << AreaCase{x123,
                                                {{"1", "2", "3"}, {"1", "1", "1"}},
                                                {Solid, Solid},
                                                {1, 3, 1, 4},
                                                {worked0, worked1},
                                                {line0, line1}};
    QTest::newRow("pattern 22: the outline only")
        << AreaCase{x123, {{"1", "2", "3"}, {"1", "1", "1"}}, {22, Solid}, {1, 3, 1, 4}, {worked0, worked1},
                    {line0, line1}};
    QTest::newRow("pattern 23: the outline only")
        << AreaCase{x123, {{"1", "2", "3"}, {"1", "1", "1"}}, {Solid, 23}, {1, 3, 1, 4}, {worked0, worked1},
                    {line0, line1}};
    QTest::newRow("X 3, 1, 2 is sorted")
        << AreaCase{{"3", "1", "2"}, {{"3", "1", "2"}, {"1", "1", "1"}}, {Solid, Solid}, {1, 3, 1, 4},
                    {worked0, worked1}, {line0, line1}};
    // The missing value falls to the Y minimum (0 here) and the second
    // curve stacks on it.
    QTest::newRow("missing value in the first curve")
        << AreaCase{x123,
                    {{"1", "-", "3"}, {"1", "1", "1"}},
                    {Solid, Solid},
                    {1, 3, 1, 4},
                    {{{1, 1}, {2, 0}, {3, 3}, {3, 0}, {1, 0}, {1, 1}},
                     {{1, 2}, {2, 1}, {3, 4}, {3, 3}, {2, 0}, {1, 1}, {1, 2}}},
                    {{{1, 1}, {2, 0}, {3, 3}}, {{1, 2}, {2, 1}, {3, 4}}}};
    QTest::newRow("masked value in a later curve: its line follows the stack")
        << AreaCase{x123,
                    {{"1", "2", "3"}, {"1", "m5", "1"}},
                    {Solid, Solid},
                    {1, 3, 1, 4},
                    {worked0, {{1, 2}, {2, 2}, {3, 4}, {3, 3}, {2, 2}, {1, 1}, {1, 2}}},
                    {line0, {{1, 2}, {2, 2}, {3, 4}}}};
    QTest::newRow("negative value of a later curve stacks as 0")
        << AreaCase{x123,
                    {{"1", "2", "3"}, {"1", "-2", "1"}},
                    {Solid, Solid},
                    {1, 3, -2, 4},
                    {worked0, {{1, 2}, {2, 2}, {3, 4}, {3, 3}, {2, 2}, {1, 1}, {1, 2}}},
                    {line0, {{1, 2}, {2, 2}, {3, 4}}}};
    QTest::newRow("negative first curve")
        << AreaCase{x123,
                    {{"-1", "-3", "-2"}},
                    {Solid},
                    {1, 3, -3, -1},
                    {{{1, -1}, {2, -3}, {3, -2}, {3, 0}, {1, 0}, {1, -1}}},
                    {{{1, -1}, {2, -3}, {3, -2}}}};
    // Rows without a valid X are left out; a text X counts by row number.
    QTest::newRow("text X by row number, a row without X left out")
        << AreaCase{{"ta", "-", "tc", "td"},
                    {{"2", "9", "2", "5"}},
                    {Solid},
                    {1, 4, 2, 5},
                    {{{1, 2}, {3, 2}, {4, 5}, {4, 0}, {1, 0}, {1, 2}}},
                    {{{1, 2}, {3, 2}, {4, 5}}}};
    QTest::newRow("NaN X left out, NaN Y missing")
        << AreaCase{{"1", "nan", "3", "4"},
                    {{"1", "7", "nan", "2"}},
                    {Solid},
                    {1, 4, 1, 2},
                    {{{1, 1}, {3, 0}, {4, 2}, {4, 0}, {1, 0}, {1, 1}}},
                    {{{1, 1}, {3, 0}, {4, 2}}}};
}

// The areas as recorded: in order, each a filled polygon unless its pattern
// is 22 or 23, then its outline in the fill colour, inside a saved clip of
// the frame grown by one unit; then each curve's line through the stack.
void FillPlotTest::areas()
{
    QFETCH(AreaCase, c);
    const int curves = c.ys.size();
    FillRig rig(c.x.size(), curves + 1);
    fillColumn(*rig.data->worksheet(), 0, c.x);
    for (int k = 0; k < curves; ++k) {
        fillColumn(*rig.data->worksheet(), k + 1, c.ys[k]);
        rig.settings.variables[k].style.fillPattern = qint16(c.patterns[k]);
        rig.settings.variables[k].style.lineStyle = 0;
    }
    rig.chooseAll();
    QVERIFY(!rig.extents());
    const ALimits &x = rig.work.extents.x, &y = rig.work.extents.y;
    QCOMPARE((QVector<double>{x.minimum, x.maximum, y.minimum, y.maximum}), c.extents);
    QCOMPARE(rig.work.fill.count, curves);

    rig.setAxes(0, 10, 0, 10);
    const int before = rig.trace().opcodes.size();
    QCOMPARE(rig.buildFill(), 0);
    QCOMPARE(rig.work.variableCounter, curves);
    const DisplayListTrace t = rig.trace();
    QVERIFY(!t.damaged);

    const QRectF grown(1199, 1199, 4002, 4002);
    QVector<int> opcodes{int(DisplayOp::ClipFrame)};
    QVector<DisplayListTrace::Polygon> expected;
    for (int k = 0; k < curves; ++k) {
        const int pattern = c.patterns[k];
        const bool filled = pattern != 22 && pattern != 23;
        using O = DisplayOp;
        for (O op : {O::PenPattern, O::PenSize, O::PenPattern, O::BeginGroup, O::SaveClip, O::ClipRect})
            opcodes << int(op);
        if (filled)
            opcodes << int(O::ForeColorOnWhite) << int(O::PaintPoly);
        opcodes << int(O::ForeColorOnWhite) << int(O::FramePoly) << int(O::RestoreClip) << int(O::EndGroup);
        const Points vertices = RigPlace.at(c.areas[k]);
        if (filled)
            expected.append({int(O::PaintPoly), vertices, FirstFillColor + k, pattern, grown});
        expected.append({int(O::FramePoly), vertices, FirstFillColor + k, pattern, grown});
    }
    QCOMPARE(t.opcodes.mid(before, opcodes.size()), opcodes);
    QCOMPARE(t.polygons.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const DisplayListTrace::Polygon &p = t.polygons[i], &e = expected[i];
        QCOMPARE(p.opcode, e.opcode);
        QCOMPARE(p.points, e.points);
        QCOMPARE(p.color, e.color);
        QCOMPARE(p.penPattern, e.penPattern);
        QCOMPARE(p.clip, e.clip);
    }
    for (int k = 0; k < curves; ++k)
        QCOMPARE(lineVertices(t.linesOfColor(FirstLineColor + k)), RigPlace.at(c.lines[k]));
    QVERIFY(rig.state.markPoints.isEmpty());
}

void FillPlotTest::nothingUsableShowsMessage128_data()
{
    QTest::addColumn<QStringList>("x");
    QTest::addColumn<QVector<QStringList>>("ys");
    QTest::newRow("one Y column, no valid Y") << QStringList{"1", "2", "3"} << QVector<QStringList>{{"-", "m2", "-"}};
    QTest::newRow("two Y columns, no valid Y")
        << QStringList{"1", "2", "3"} << QVector<QStringList>{{"-", "-", "-"}, {"m1", "-", "nan"}};
    QTest::newRow("valid Y only where X is not")
        << QStringList{"-", "2", "-"} << QVector<QStringList>{{"4", "-", "5"}};
}

// Through the real recalculation: message 128 once, and the plot records
// nothing of its own.
void FillPlotTest::nothingUsableShowsMessage128()
{
    QFETCH(QStringList, x);
    QFETCH(QVector<QStringList>, ys);
    RealFillPlot p(ys.size() + 1, x.size());
    fillColumn(*p.data->worksheet(), 0, x);
    for (int k = 0; k < ys.size(); ++k)
        fillColumn(*p.data->worksheet(), k + 1, ys[k]);
    p.chooseAll();
    p.rebuild();
    QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>{FillPlotData::NoDataMessage});
    const DisplayListTrace t = DisplayListTrace::of(p.plot.displayList);
    QVERIFY(t.polygons.isEmpty());
    QVERIFY(t.lines.isEmpty());
    QVERIFY(!p.plot.recalculating);
}

// X 2, 1, 2, 1, ... over 200 rows: every point of the second curve is
// summed with the first curve's value of its own row, and rows of equal X
// keep their order. Sorting the curves apart, or unstably, pairs values of
// different rows and shuffles the missing mark away from its row.
void FillPlotTest::equalXAreSummedRowByRow()
{
    const int rows = 200;
    FillRig rig(rows, 3);
    Worksheet &w = *rig.data->worksheet();
    for (int r = 0; r < rows; ++r) {
        w.setCellValue(r, 0, 2 - r % 2);
        w.setCellValue(r, 1, r);
        if (r % 7 != 3)
            w.setCellValue(r, 2, 1000 + r);
    }
    rig.settings.variables[1].style.lineStyle = 0;
    rig.chooseAll();
    QVERIFY(!rig.extents());
    const PlotFillData &f = rig.work.fill;
    QCOMPARE(f.pointCount(), rows);
    QVector<int> expectedRows;
    for (int r = 1; r < rows; r += 2)
        expectedRows.append(r);
    for (int r = 0; r < rows; r += 2)
        expectedRows.append(r);
    for (int i = 0; i < rows; ++i) {
        const int r = expectedRows[i];
        QCOMPARE(f.x[i], double(2 - r % 2));
        QCOMPARE(f.curves[0].y[i], double(r));
        QCOMPARE(bool(f.curves[1].missing[i]), r % 7 == 3);
        QCOMPARE(f.curves[1].y[i], r % 7 == 3 ? 0.0 : 1000.0 + r);
    }
    // Row 198 stacks highest: row 199's second value is missing.
    QCOMPARE(rig.work.extents.y.maximum, 198.0 + 1198);

    // The second curve's line runs through the row-by-row sums.
    rig.setAxes(0, 3, 0, 1500);
    rig.buildFill();
    const FramePlace place{QRectF(1200, 1200, 4000, 4000), 0, 3, 0, 1500};
    Points sums;
    for (int r : expectedRows)
        sums.append(place.at(2 - r % 2, r % 7 == 3 ? r : 1000.0 + 2 * r));
    QCOMPARE(lineVertices(rig.trace().linesOfColor(FirstLineColor + 1)), sums);
}

void FillPlotTest::brokenAxesDrawEachPiece_data()
{
    QTest::addColumn<bool>("breakX");
    QTest::addColumn<bool>("breakY");
    QTest::newRow("X broken") << true << false;
    QTest::newRow("Y broken") << false << true;
    QTest::newRow("both broken") << true << true;
}

// X 0..10 broken from 4 to 6, Y 0..10 broken from 3 to 5: every piece
// draws every area inside its own clip, mapped by the piece's limits, and
// the variable counter stays the curve count.
void FillPlotTest::brokenAxesDrawEachPiece()
{
    QFETCH(bool, breakX);
    QFETCH(bool, breakY);
    FillRig rig(5, 3);
    Worksheet &w = *rig.data->worksheet();
    for (int r = 0; r < 5; ++r) {
        w.setCellValue(r, 0, 1 + 2 * r);
        w.setCellValue(r, 1, 1 + r);
        w.setCellValue(r, 2, 2);
    }
    rig.chooseAll();
    QVERIFY(!rig.extents());
    rig.setAxes(0, 10, 0, 10);
    const auto breakAxis = [](Axis &a, double from, double to) {
        a.limits.minimum = 0;
        a.limits.maximum = 10;
        a.breakInfo.breakOn = true;
        a.breakInfo.omitFrom = from;
        a.breakInfo.omitTo = to;
    };
    if (breakX)
        breakAxis(rig.settings.axes.xAxis, 4, 6);
    if (breakY)
        breakAxis(rig.settings.axes.yAxis, 3, 5);
    QCOMPARE(rig.buildFill(), 0);
    QCOMPARE(rig.work.variableCounter, 2);

    const DisplayListTrace t = rig.trace();
    const int pieces = (breakX ? 2 : 1) * (breakY ? 2 : 1);
    QCOMPARE(t.clipFrames.size(), pieces);
    QCOMPARE(t.polygons.size(), pieces * 4);
    // The pieces' X and Y parts in the runner's order.
    QVector<QPair<double, double>> xParts{{0, 10}}, yParts{{0, 10}};
    if (breakX)
        xParts = {{0, 4}, {6, 10}};
    if (breakY)
        yParts = {{0, 3}, {5, 10}};
    for (int i = 0; i < pieces; ++i) {
        const QRectF frame = t.clipFrames[i];
        const auto xp = xParts[breakY ? i / 2 : i], yp = yParts[breakY ? i % 2 : 0];
        const FramePlace place{frame, xp.first, xp.second, yp.first, yp.second};
        for (int k = 0; k < 4; ++k) {
            const DisplayListTrace::Polygon &p = t.polygons[4 * i + k];
            QCOMPARE(p.clip, frame.adjusted(-1, -1, 1, 1));
            // The first curve starts at (1, 1), the second at (1, 3), both
            // on the stack's Y minimum of the piece.
            QCOMPARE(p.points.first(), place.at(1, k < 2 ? 1 : 3));
            if (k < 2)
                QCOMPARE(p.points.at(p.points.size() - 2), place.at(1, yp.first));
        }
    }
    const QRectF whole = rig.settings.axisFrameRect();
    QCOMPARE(rig.settings.dimensions.frameLeft, whole.left());
    QCOMPARE(rig.settings.dimensions.xAxisLength, whole.width());
}

// Drop lines from each curve's stacked points, not from the missing ones:
// X drop lines to the Y minimum, Y drop lines to the X minimum, in their
// own colours and styles, flat-capped.
void FillPlotTest::dropLines()
{
    FillRig rig(3, 3);
    fillColumn(*rig.data->worksheet(), 0, {"1", "2", "3"});
    fillColumn(*rig.data->worksheet(), 1, {"1", "2", "3"});
    fillColumn(*rig.data->worksheet(), 2, {"1", "-", "1"});
    VariableSettings &second = rig.settings.variables[1];
    second.xDropStyle = 2;
    second.xDropColor = 60;
    second.yDropStyle = 0;
    second.yDropColor = 61;
    rig.chooseAll();
    QVERIFY(!rig.extents());
    rig.setAxes(0, 10, 0, 10);
    rig.buildFill();
    const DisplayListTrace t = rig.trace();
    QVector<QPair<QPointF, QPointF>> xDrops, yDrops;
    for (const DisplayListTrace::Line &l : t.linesOfColor(60)) {
        QCOMPARE(l.linePattern, 2);
        xDrops.append({l.from, l.to});
    }
    for (const DisplayListTrace::Line &l : t.linesOfColor(61))
        yDrops.append({l.from, l.to});
    const FramePlace &p = RigPlace;
    QCOMPARE(xDrops, (QVector<QPair<QPointF, QPointF>>{{p.at(1, 2), p.at(1, 0)}, {p.at(3, 4), p.at(3, 0)}}));
    QCOMPARE(yDrops, (QVector<QPair<QPointF, QPointF>>{{p.at(1, 2), p.at(0, 2)}, {p.at(3, 4), p.at(0, 4)}}));
    // Nothing else: the first curve has no drop lines, no curve a line.
    QCOMPARE(t.lines.size(), 4);
}

void FillPlotTest::markerModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("markerType");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QVector<int>>("missing");
    QTest::addColumn<QVector<int>>("marked");
    // Rows 0-based; an in-frame count skips the missing rows.
    QTest::newRow("mode 2: every point but the missing one")
        << 2 << 1 << 0 << 6 << QVector<int>{2} << QVector<int>{0, 1, 3, 4, 5};
    QTest::newRow("mode 4, n = 5: the 3rd and 8th of 12") << 4 << 5 << 0 << 12 << QVector<int>{}
                                                          << QVector<int>{2, 7};
    QTest::newRow("mode 4, n = 5, row 1 missing") << 4 << 5 << 0 << 12 << QVector<int>{1} << QVector<int>{3, 8};
    QTest::newRow("mode 1, N = 3: the 2nd, 5th and 9th of 10")
        << 1 << 3 << 0 << 10 << QVector<int>{} << QVector<int>{1, 4, 8};
    QTest::newRow("mode 3, 10 %: 20 of 200") << 3 << 1000 << 0 << 200 << QVector<int>{}
                                             << QVector<int>{4, 14, 24, 34, 44, 54, 64, 74, 84, 94, 104, 114,
                                                             124, 134, 144, 154, 164, 174, 184, 194};
    QTest::newRow("marker type 21 draws nothing") << 2 << 1 << 21 << 6 << QVector<int>{} << QVector<int>{};
    QTest::newRow("mode 0: none") << 0 << 1 << 0 << 6 << QVector<int>{} << QVector<int>{};
}

// The second curve's markers over the stacked points (1 + r on r): in the
// mode's spacing, counting only points that are present.
void FillPlotTest::markerModes()
{
    QFETCH(int, mode);
    QFETCH(int, number);
    QFETCH(int, markerType);
    QFETCH(int, rows);
    QFETCH(QVector<int>, missing);
    QFETCH(QVector<int>, marked);
    FillRig rig(rows, 3);
    Worksheet &w = *rig.data->worksheet();
    for (int r = 0; r < rows; ++r) {
        w.setCellValue(r, 0, r);
        w.setCellValue(r, 1, 1);
        if (!missing.contains(r))
            w.setCellValue(r, 2, r);
    }
    VariableSettings::Style &st = rig.settings.variables[1].style;
    st.markerMode = qint16(mode);
    st.markerNumber = qint16(number);
    st.markerType = qint16(markerType);
    rig.chooseAll();
    QVERIFY(!rig.extents());
    rig.setAxes(0, rows, 0, rows + 1);
    rig.buildFill();
    const FramePlace place{QRectF(1200, 1200, 4000, 4000), 0, double(rows), 0, double(rows + 1)};
    QVector<QPointF> expected;
    for (int r : marked)
        expected.append(place.at(r, 1 + r));
    QVector<QPointF> got;
    for (const PlotMarkPoint &p : rig.state.markPoints) {
        QCOMPARE(int(p.variable), 1);
        got.append({p.x, p.y});
    }
    QCOMPARE(got, expected);
}

// Mode 3 at 0.05 % over a million stacked points: 500 markers, one every
// 2000 points from the 1000th; the second area holds 2,000,001 points.
void FillPlotTest::percentageOfAMillionStackedPoints()
{
    const int rows = 1000000;
    FillRig rig(rows, 3);
    Worksheet &w = *rig.data->worksheet();
    fillRaw(w, 0, rows, [](int r) { return r; });
    fillRaw(w, 1, rows, [](int) { return 1; });
    fillRaw(w, 2, rows, [](int r) { return r % 2; });
    VariableSettings::Style &st = rig.settings.variables[1].style;
    st.markerMode = VariableSettings::Percentage;
    st.markerNumber = 5;
    rig.chooseAll();
    QVERIFY(!rig.extents());
    QCOMPARE(rig.work.extents.y.maximum, 2.0);
    rig.setAxes(0, rows, 0, 10);
    rig.buildFill();

    const QVector<PlotMarkPoint> &marks = rig.state.markPoints;
    QCOMPARE(marks.size(), 500);
    const FramePlace place{QRectF(1200, 1200, 4000, 4000), 0, double(rows), 0, 10};
    for (int j = 0; j < marks.size(); j += 99) {
        const int r = 999 + 2000 * j;
        QCOMPARE(QPointF(marks[j].x, marks[j].y), place.at(r, 1 + r % 2));
    }
    // The polygon counts straight from the commands: no copy of 3 million
    // points.
    QVector<int> counts;
    const QByteArray bytes = rig.state.displayList.commands();
    DisplayCommandCursor c(bytes.constData(), bytes.size());
    while (c.next())
        if (c.opcode() == int(DisplayOp::FramePoly))
            counts.append(c.pointCount());
    QCOMPARE(counts, (QVector<int>{rows + 3, 2 * rows + 1}));
}

// The worked example through the real recalculation, painted at 72 dpi:
// the second variable's fill colour at (2, 2.5), the first's at (2, 1.5).
void FillPlotTest::rasterOfTheWorkedExample()
{
    RealFillPlot p(3, 3);
    fillColumn(*p.data->worksheet(), 0, {"1", "2", "3"});
    fillColumn(*p.data->worksheet(), 1, {"1", "2", "3"});
    fillColumn(*p.data->worksheet(), 2, {"1", "1", "1"});
    p.chooseAll();
    p.rebuild();
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
    QVERIFY(p.plot.settings.axes.yAxis.limits.maximum >= 4);
    const QImage image = paintAt72Dpi(p.plot);
    const FramePlace place = p.place();
    const PlotSettings &s = p.plot.settings;
    QCOMPARE(image.pixel(pixelOf(s, place.at(2, 2.5))), p.fillColor(1));
    QCOMPARE(image.pixel(pixelOf(s, place.at(2, 1.5))), p.fillColor(0));
    QCOMPARE(image.pixel(pixelOf(s, place.at(2.5, 3.9))), p.plot.colorPalette.at(4).rgb());
}

// 600,000 rows of 2 and 1 over X = 0, 1, ...: the second area runs out
// along 3 and back along 2 in 1,200,001 points. Cut at a million, its way
// back would stop a third of the way from the left and close along a
// diagonal up to the first point, leaving the band between 2 and 3 empty
// near the left edge.
void FillPlotTest::areaOf600000RowsKeepsItsReturnPath()
{
    const int rows = 600000;
    RealFillPlot p(3, rows);
    Worksheet &w = *p.data->worksheet();
    fillRaw(w, 0, rows, [](int r) { return r; });
    fillRaw(w, 1, rows, [](int) { return 2; });
    fillRaw(w, 2, rows, [](int) { return 1; });
    p.chooseAll();
    p.rebuild();
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
    QVector<int> counts;
    const QByteArray bytes = p.plot.displayList.commands();
    DisplayCommandCursor c(bytes.constData(), bytes.size());
    while (c.next())
        if (c.opcode() == int(DisplayOp::PaintPoly))
            counts.append(c.pointCount());
    QCOMPARE(counts, (QVector<int>{rows + 3, 2 * rows + 1}));

    const QImage image = paintAt72Dpi(p.plot);
    const FramePlace place = p.place();
    const PlotSettings &s = p.plot.settings;
    QCOMPARE(image.pixel(pixelOf(s, place.at(rows / 12.0, 2.25))), p.fillColor(1));
    QCOMPARE(image.pixel(pixelOf(s, place.at(rows / 2.0, 2.5))), p.fillColor(1));
    QCOMPARE(image.pixel(pixelOf(s, place.at(rows / 12.0, 1.5))), p.fillColor(0));
}

void FillPlotTest::damagedSettingsRebuildSafely_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("markerMode");
    QTest::addColumn<int>("markerNumber");
    QTest::addColumn<QVector<int>>("patterns");
    QTest::addColumn<int>("areas");
    const QVector<int> solid{Solid};
    QTest::newRow("99 Y columns") << 100 << 2 << 1 << solid << 99;
    QTest::newRow("marker number 0, mode 1") << 3 << 1 << 0 << solid << 2;
    QTest::newRow("marker number -5, mode 3") << 3 << 3 << -5 << solid << 2;
    QTest::newRow("marker number -5, mode 4") << 3 << 4 << -5 << solid << 2;
    QTest::newRow("marker number 32767, mode 3") << 3 << 3 << 32767 << solid << 2;
    QTest::newRow("marker modes outside 0..4") << 3 << 7 << 1 << solid << 2;
    QTest::newRow("patterns outside 0..23")
        << 8 << -1 << 1 << QVector<int>{-32768, -7, -6, -5, -1, 24, 99, 32767} << 7;
}

// Settings as a damaged document could bring them, through the real
// recalculation and a paint, built under the sanitizers.
void FillPlotTest::damagedSettingsRebuildSafely()
{
    QFETCH(int, columns);
    QFETCH(int, markerMode);
    QFETCH(int, markerNumber);
    QFETCH(QVector<int>, patterns);
    QFETCH(int, areas);
    const int rows = 20;
    RealFillPlot p(columns, rows);
    Worksheet &w = *p.data->worksheet();
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            if (c == 0 || (r + c) % 9 != 0)
                w.setCellValue(r, c, c == 0 ? (r * 7) % rows : (r * 3 + c) % 11 - 3);
    PlotSettings &s = p.plot.settings;
    for (int v = 0; v < s.variables.size(); ++v) {
        VariableSettings::Style &st = s.variables[v].style;
        st.fillPattern = qint16(patterns[v % patterns.size()]);
        st.markerMode = qint16(markerMode);
        st.markerNumber = qint16(markerNumber);
        st.lineStyle = 0;
        s.variables[v].xDropStyle = 1;
    }
    p.chooseAll();
    p.rebuild(1);
    p.rebuild(0);
    QVERIFY(!p.plot.recalculating);
    const DisplayListTrace t = DisplayListTrace::of(p.plot.displayList);
    QVERIFY(!t.damaged);
    int outlines = 0;
    for (const DisplayListTrace::Polygon &poly : t.polygons)
        outlines += poly.opcode == int(DisplayOp::FramePoly);
    QCOMPARE(outlines, areas);
    for (const PlotMarkPoint &m : p.plot.markPoints)
        QVERIFY(m.variable >= 0 && m.variable < areas);
    const QImage image = paintAt72Dpi(p.plot);
    QVERIFY(!image.isNull());
}

ZP_CORE_TEST_MAIN(FillPlotTest)
#include "tst_FillPlot.moc"
