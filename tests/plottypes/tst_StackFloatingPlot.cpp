#include "axes/CategoryScaling.h"
#include "axes/GeneratedLabels.h"
#include "core/ColorPalette.h"
#include "plot/DisplayListPlayer.h"
#include "plot/DisplayListPlotStyle.h"
#include "plot/PlotTypes.h"
#include "plottypes/ColumnPlotBuilder.h"
#include "plottypes/FloatingPlotBuilder.h"
#include "plottypes/StackPlotBuilder.h"
#include "plottypes/ValueLabels.h"
#include "support/CoreTestMain.h"
#include "support/DisplayListTrace.h"
#include "support/Fixtures.h"
#include "support/XYPlotRig.h"

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Per category the values of the variables; NaN leaves the cell empty.
using Categories = QVector<QVector<double>>;

// A stack or floating plot as plain records on a 600 x 600 point page
// (internal scale 10): the axes frame runs from (500, 500) to (5500,
// 5500), both axes 5000 units long. Data column 0 names the categories;
// variable v is data column v + 1 and draws its lines in colour 10 + v.
// X runs over the categories, Y 0..100 until a test says otherwise.
struct CategoryRig : XYPlotRig
{
    CategoryRig(int type, const Categories &categories)
        : XYPlotRig(type, categories.size(), (categories.isEmpty() ? 0 : categories.first().size()) + 1)
    {
        settings.dimensions.plotUnitRect = QRectF(800, 800, 4800, 4800);
        settings.generalOptions.drawColumnFrame = false;
        settings.generalOptions.columnOffset = 0;
        Worksheet &w = *data->worksheet();
        (void)w.changeColumnTypeRaw(0, AbstractDataColumn::TextType, false);
        QVector<int> columns;
        for (int v = 1; v < w.columnCount(); ++v)
            columns << v;
        for (int r = 0; r < categories.size(); ++r) {
            w.setCellText(r, 0, QStringLiteral("c%1").arg(r));
            for (int v = 0; v < categories.at(r).size(); ++v)
                if (!std::isnan(categories.at(r).at(v)))
                    set(r, v + 1, categories.at(r).at(v));
        }
        work.extents.x.minimum = 0;
        work.extents.x.maximum = categories.size();
        for (int v = 0; v < settings.variables.size(); ++v)
            settings.variables[v].style.lineColor = qint16(10 + v % 50);
        select(columns);
        gathered = !CategoryScaling::gatherCategoryData(settings, selection, sheet().rowCount(), {});
    }
    bool stack() const
    {
        return settings.plotType == PlotType::StackColumn || settings.plotType == PlotType::StackBar;
    }
    int build()
    {
        PlotBuildContext ctx(host, work);
        return stack() ? StackPlotBuilder(ctx).buildStackPlot() : FloatingPlotBuilder(ctx).buildFloatingPlot();
    }
    DisplayListTrace trace() const { return DisplayListTrace::of(state.displayList); }
    // The fills in the order recorded, as "v<variable> (left,top)-(right,bottom)".
    QStringList pieces() const
    {
        QStringList out;
        for (const DisplayListTrace::Shape &s : trace().shapes)
            if (s.opcode == int(DisplayOp::VariableFill))
                out << piece(s.variable, s.rect);
        return out;
    }
    static QString piece(int variable, const QRectF &r)
    {
        return QStringLiteral("v%1 (%2,%3)-(%4,%5)")
            .arg(variable)
            .arg(r.left())
            .arg(r.top())
            .arg(r.right())
            .arg(r.bottom());
    }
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
    int labelCount() const
    {
        int n = 0;
        for (int i = 0; i < items.labels.size(); ++i)
            n += items.isLabelSlotUsed(i) && items.labels[i].kind == ValueLabels::LabelKind;
        return n;
    }
    // Takes every free label slot but the given number.
    void leaveLabelSlots(int free)
    {
        QVector<int> taken;
        for (int slot = items.allocateLabelSlot(); slot >= 0; slot = items.allocateLabelSlot())
            taken.append(slot);
        QVERIFY(taken.size() > free);
        for (int k = 0; k < free; ++k)
            items.labels[taken.takeLast()].clear();
    }

    bool gathered = false;
};

QString pieceText(int variable, double l, double t, double r, double b)
{
    return CategoryRig::piece(variable, QRectF(QPointF(l, t), QPointF(r, b)));
}

// An expected value label: its variable, text, where its anchor lies along
// the value axis on the page (y unturned, x turned) and its alignment.
struct LabelCase
{
    int variable;
    QString text;
    double along;
    int alignment;
};

} // namespace

Q_DECLARE_METATYPE(Categories)
Q_DECLARE_METATYPE(LabelCase)
Q_DECLARE_METATYPE(QVector<LabelCase>)

class StackFloatingPlotTest : public QObject
{
    Q_OBJECT
private slots:
    void columnGeometry_data();
    void columnGeometry();
    void linePatternBecomesTheFirstPattern_data();
    void linePatternBecomesTheFirstPattern();
    void framesTakeTheLineColourUnlessBlack_data();
    void framesTakeTheLineColourUnlessBlack();
    void floatingOrder_data();
    void floatingOrder();

    void valueLabels_data();
    void valueLabels();
    void fullLabelListStopsOnlyTheLabels_data();
    void fullLabelListStopsOnlyTheLabels();

    void rasterAgainstRsvg_data();
    void rasterAgainstRsvg();
    void damagedSettingsBuildSafely_data();
    void damagedSettingsBuildSafely();
};

void StackFloatingPlotTest::columnGeometry_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Categories>("categories");
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<double>("yMin");
    QTest::addColumn<double>("yMax");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QStringList>("pieces");   // in the order recorded
    QTest::addColumn<QLineF>("zeroLine");      // null: none

    const auto p = pieceText;
    const int stack = PlotType::StackColumn;
    const int floating = PlotType::FloatingColumn;
    // Y -2..6: 625 units a unit, 0 at y 4250. From the last variable:
    // 3 from 0 to 3, -1 from 0 to -1, then 2 from 3 to 5.
    QTest::newRow("stack: the worked example")
        << stack << Categories{{2, -1, 3}} << 0.0 << 1.0 << -2.0 << 6.0 << 0
        << QStringList{p(2, 500, 2375, 5500, 4250), p(1, 500, 4250, 5500, 4875), p(0, 500, 1125, 5500, 2375)}
        << QLineF(500, 4250, 5500, 4250);
    // X 1..3 over four categories: slots of 2500, category 1 from the
    // frame's left; 0 lies below X min, 3 on X max.
    QTest::newRow("stack: X min drawn, X max not")
        << stack << Categories{{10}, {20}, {30}, {40}} << 1.0 << 3.0 << 0.0 << 100.0 << 0
        << QStringList{p(0, 500, 4500, 3000, 5500), p(0, 3000, 4000, 5500, 5500)} << QLineF();
    // Half gaps of 250 in slots of 2500: the middle 2000.
    QTest::newRow("stack: offset 20 %")
        << stack << Categories{{50}, {50}} << 0.0 << 2.0 << 0.0 << 100.0 << 20
        << QStringList{p(0, 750, 3000, 2750, 5500), p(0, 3250, 3000, 5250, 5500)} << QLineF();
    QTest::newRow("stack: Y 0..10, no zero line")
        << stack << Categories{{5}} << 0.0 << 1.0 << 0.0 << 10.0 << 0 << QStringList{p(0, 500, 3000, 5500, 5500)}
        << QLineF();
    QTest::newRow("stack: Y -5..5, the zero line across the X axis")
        << stack << Categories{{3, -2}} << 0.0 << 1.0 << -5.0 << 5.0 << 0
        << QStringList{p(1, 500, 3000, 5500, 4000), p(0, 500, 1500, 5500, 3000)} << QLineF(500, 3000, 5500, 3000);
    // 12 reaches beyond Y max (clipped by the frame); 4 on top of it starts
    // beyond Y max and is not filled.
    QTest::newRow("stack: a segment beyond Y max")
        << stack << Categories{{4, 12}} << 0.0 << 1.0 << 0.0 << 10.0 << 0 << QStringList{p(1, 500, -500, 5500, 5500)}
        << QLineF();
    QTest::newRow("stack: a negative segment below Y min")
        << stack << Categories{{-4, -12}} << 0.0 << 1.0 << -10.0 << 10.0 << 0
        << QStringList{p(1, 500, 3000, 5500, 6000)} << QLineF(500, 3000, 5500, 3000);
    QTest::newRow("stack: positive values with Y max at 0")
        << stack << Categories{{4, -2}} << 0.0 << 1.0 << -10.0 << 0.0 << 0
        << QStringList{p(1, 500, 500, 5500, 1500)} << QLineF();
    // Turned: category 0 from the frame's bottom, values to the right of
    // the zero line at x 1500.
    QTest::newRow("stack bar: turned")
        << int(PlotType::StackBar) << Categories{{30}, {-10}} << 0.0 << 2.0 << -20.0 << 80.0 << 0
        << QStringList{p(0, 1500, 3000, 3000, 5500), p(0, 1000, 500, 1500, 3000)} << QLineF(1500, 5500, 1500, 500);

    // Y 0..10: 500 units a unit. Sorted 2, 5, 8: [2, 5] as the variable
    // valued 2, [5, 8] as the one valued 5.
    QTest::newRow("floating: the worked example")
        << floating << Categories{{5, 2, 8}} << 0.0 << 1.0 << 0.0 << 10.0 << 0
        << QStringList{p(1, 500, 3000, 5500, 4500), p(0, 500, 1500, 5500, 3000)} << QLineF();
    QTest::newRow("floating: equal values")
        << floating << Categories{{3, 3}, {3, 4}} << 0.0 << 2.0 << 0.0 << 10.0 << 0
        << QStringList{p(0, 3000, 3500, 5500, 4000)} << QLineF();
    // 1 + 1e-13 and 1 are one run in variable order: the piece from 1 to
    // 2 is the second variable's.
    QTest::newRow("floating: near values keep the variable order")
        << floating << Categories{{1 + 1e-13, 1, 2}} << 0.0 << 1.0 << 0.0 << 10.0 << 0
        << QStringList{p(0, 500, 5000, 5500, 5000), p(1, 500, 4500, 5500, 5000)} << QLineF();
    QTest::newRow("floating: a missing value counts as 0")
        << floating << Categories{{5, NaN, 8}} << 0.0 << 1.0 << 0.0 << 10.0 << 0
        << QStringList{p(1, 500, 3000, 5500, 5500), p(0, 500, 1500, 5500, 3000)} << QLineF();
    QTest::newRow("floating: Y -10..10, the zero line first")
        << floating << Categories{{-5, 5}} << 0.0 << 1.0 << -10.0 << 10.0 << 0
        << QStringList{p(0, 500, 1750, 5500, 4250)} << QLineF(500, 3000, 5500, 3000);
    // Half gaps of 500 in a slot of 5000: 10 % free on either side.
    QTest::newRow("floating: offset 20")
        << floating << Categories{{2, 6}} << 0.0 << 1.0 << 0.0 << 10.0 << 20
        << QStringList{p(0, 1000, 2500, 5000, 4500)} << QLineF();
    QTest::newRow("floating: X min drawn, X max not")
        << floating << Categories{{1, 2}, {3, 4}, {5, 6}} << 1.0 << 2.0 << 0.0 << 10.0 << 0
        << QStringList{p(0, 500, 3500, 5500, 4000)} << QLineF();
    QTest::newRow("floating: wholly below Y min, wholly above Y max")
        << floating << Categories{{-5, -2}, {12, 15}, {-2, 12}} << 0.0 << 3.0 << 0.0 << 10.0 << 0
        << QStringList{p(0, 3833, -500, 5500, 6500)} << QLineF();
    QTest::newRow("floating bar: turned")
        << int(PlotType::FloatingBar) << Categories{{2, 6}} << 0.0 << 1.0 << 0.0 << 10.0 << 0
        << QStringList{p(0, 1500, 500, 3500, 5500)} << QLineF();
}

void StackFloatingPlotTest::columnGeometry()
{
    QFETCH(int, type);
    QFETCH(Categories, categories);
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    QFETCH(double, yMin);
    QFETCH(double, yMax);
    QFETCH(int, offset);
    QFETCH(QStringList, pieces);
    QFETCH(QLineF, zeroLine);

    CategoryRig rig(type, categories);
    QVERIFY(rig.gathered);
    QCOMPARE(rig.settings.axisFrameRect(), QRectF(500, 500, 5000, 5000));
    rig.settings.generalOptions.columnOffset = qint16(offset);
    rig.work.extents.x.minimum = xMin;
    rig.work.extents.x.maximum = xMax;
    rig.work.extents.y.minimum = yMin;
    rig.work.extents.y.maximum = yMax;
    QCOMPARE(rig.build(), 0);
    QCOMPARE(rig.work.variableCounter, categories.first().size());
    QCOMPARE(rig.pieces(), pieces);

    const DisplayListTrace t = rig.trace();
    QVector<QLineF> unclipped;
    for (const DisplayListTrace::Line &l : t.lines)
        if (!l.clipped)
            unclipped << QLineF(l.from, l.to);
    QCOMPARE(unclipped, zeroLine.isNull() ? QVector<QLineF>{} : QVector<QLineF>{zeroLine});
    if (!zeroLine.isNull() && !pieces.isEmpty())
        QVERIFY(t.opcodes.indexOf(int(DisplayOp::LineTo)) < t.opcodes.indexOf(int(DisplayOp::VariableFill)));
    // The run draws inside its segment's clip frame.
    QCOMPARE(t.clipFrames, QVector<QRectF>{QRectF(500, 500, 5000, 5000)});
    QCOMPARE(t.groupsOpened, t.groupsClosed);
    QVERIFY(!t.damaged);
}

void StackFloatingPlotTest::linePatternBecomesTheFirstPattern_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("stack") << int(PlotType::StackColumn);
    QTest::newRow("floating") << int(PlotType::FloatingBar);
}

// The column plots' Line pattern means nothing here: the variable is
// drawn as a fill, and the plot keeps pattern 0.
void StackFloatingPlotTest::linePatternBecomesTheFirstPattern()
{
    QFETCH(int, type);
    CategoryRig rig(type, {{2, 4, 6}});
    rig.settings.variables[1].style.fillPattern = ColumnPlotBuilder::LinePattern;
    rig.settings.variables[2].style.fillPattern = 5;
    rig.work.extents.y.maximum = 10;
    rig.build();
    QCOMPARE(rig.settings.variables[1].style.fillPattern, qint16(0));
    QCOMPARE(rig.settings.variables[2].style.fillPattern, qint16(5));
    QCOMPARE(rig.pieces().size(), type == PlotType::StackColumn ? 3 : 2);
    QVERIFY(rig.pieces().join(' ').contains(QLatin1String("v1 ")));
}

void StackFloatingPlotTest::framesTakeTheLineColourUnlessBlack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("black");
    QTest::newRow("stack, coloured") << int(PlotType::StackColumn) << false;
    QTest::newRow("stack, black") << int(PlotType::StackColumn) << true;
    QTest::newRow("floating, coloured") << int(PlotType::FloatingColumn) << false;
    QTest::newRow("floating, black") << int(PlotType::FloatingColumn) << true;
}

// Each filled piece is framed by four clipped lines round its rectangle,
// in its variable's line colour and back to black after, or with black
// frames in whatever pen the plot holds: the builder sets no colour.
void StackFloatingPlotTest::framesTakeTheLineColourUnlessBlack()
{
    QFETCH(int, type);
    QFETCH(bool, black);
    CategoryRig rig(type, {{2, 4, 7}, {1, 3, 5}});
    rig.settings.generalOptions.drawColumnFrame = true;
    rig.settings.generalOptions.blackColumnFrame = black;
    rig.work.extents.y.maximum = 20;
    rig.build();
    const DisplayListTrace t = rig.trace();
    QVector<const DisplayListTrace::Shape *> fills;
    for (const DisplayListTrace::Shape &s : t.shapes)
        if (s.opcode == int(DisplayOp::VariableFill))
            fills << &s;
    QCOMPARE(fills.size(), type == PlotType::StackColumn ? 6 : 4);
    QCOMPARE(t.lines.size(), 4 * fills.size());
    for (int k = 0; k < fills.size(); ++k) {
        const QRectF r = fills[k]->rect;
        const QVector<QPointF> corners{r.bottomLeft(), r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
        for (int e = 0; e < 4; ++e) {
            const DisplayListTrace::Line &l = t.lines.at(4 * k + e);
            QVERIFY(l.clipped);
            QCOMPARE(QLineF(l.from, l.to), QLineF(corners[e], corners[e + 1]));
            QCOMPARE(l.color, black ? -1 : 10 + fills[k]->variable);
        }
    }
    const int colours = t.opcodes.count(int(DisplayOp::ForeColorOnWhite));
    QCOMPARE(colours, black ? 0 : 2 * fills.size());
}

void StackFloatingPlotTest::floatingOrder_data()
{
    QTest::addColumn<QVector<double>>("values");   // by variable
    QTest::addColumn<QVector<int>>("order");       // of the variables
    QTest::newRow("by value") << QVector<double>{5, 2, 8} << QVector<int>{1, 0, 2};
    QTest::newRow("equal values in variable order") << QVector<double>{3, 1, 3, 1} << QVector<int>{1, 3, 0, 2};
    QTest::newRow("1 + 1e-13 beside 1") << QVector<double>{1 + 1e-13, 1, 2} << QVector<int>{0, 1, 2};
    QTest::newRow("zeros of both signs") << QVector<double>{0.0, -0.0, -1} << QVector<int>{2, 0, 1};
    // Each near its neighbour, the ends not near each other: one run.
    QTest::newRow("a chain of near values")
        << QVector<double>{1 + 1.8e-12, 1 + 0.9e-12, 1, 0.5} << QVector<int>{3, 0, 1, 2};
    QTest::newRow("near values apart from others")
        << QVector<double>{7, 2, 7 - 1e-12 * 7 / 2, -4, 2 + 1e-15} << QVector<int>{3, 1, 4, 0, 2};
}

// The order the pieces of a floating column follow.
void StackFloatingPlotTest::floatingOrder()
{
    QFETCH(QVector<double>, values);
    QFETCH(QVector<int>, order);
    QVector<FloatingPlotBuilder::Entry> entries;
    for (int v = 0; v < values.size(); ++v)
        entries.append({v, values.at(v)});
    FloatingPlotBuilder::sortEntries(entries);
    QVector<int> got;
    for (const FloatingPlotBuilder::Entry &e : entries)
        got << e.variable;
    QCOMPARE(got, order);
}

void StackFloatingPlotTest::valueLabels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Categories>("categories");
    QTest::addColumn<double>("yMin");
    QTest::addColumn<double>("yMax");
    QTest::addColumn<int>("fills");
    QTest::addColumn<QVector<LabelCase>>("labels");   // by variable, in order

    // A stack's labels lie 7 points (70 units) inside each segment from its
    // far end: below the top of a rising one (the text runs down, towards
    // the base), above the bottom of a falling one.
    QTest::newRow("stack: the worked example")
        << int(PlotType::StackColumn) << Categories{{2, -1, 3}} << -2.0 << 6.0 << 3
        << QVector<LabelCase>{{0, "2", 1125 + 70, 1}, {1, "-1", 4875 - 70, 0}, {2, "3", 2375 + 70, 1}};
    // 12 from 0 runs out of the frame and has no label; 4 on it starts
    // beyond Y max.
    QTest::newRow("stack: far ends outside the frame")
        << int(PlotType::StackColumn) << Categories{{4, 12}} << 0.0 << 10.0 << 1 << QVector<LabelCase>{};
    // Just below Y min the segment has no fill, but its far end rounds to
    // the frame's edge, which takes the label.
    QTest::newRow("stack: an unfilled segment on the frame's edge")
        << int(PlotType::StackColumn) << Categories{{0.25}} << 0.25 + 1e-15 << 10.0 << 0
        << QVector<LabelCase>{{0, "0.25", 5500 + 70, 1}};
    QTest::newRow("stack bar: inside, to the left of a rising end")
        << int(PlotType::StackBar) << Categories{{2, -1, 3}} << -2.0 << 6.0 << 3
        << QVector<LabelCase>{{0, "2", 500 + 4375 - 70, 1}, {1, "-1", 500 + 625 + 70, 0}, {2, "3", 500 + 3125 - 70, 1}};
    // A floating column labels each piece's upper value beyond its top
    // and, with its first piece, the lowest value below its bottom.
    QTest::newRow("floating: the worked example")
        << int(PlotType::FloatingColumn) << Categories{{5, 2, 8}} << 0.0 << 10.0 << 2
        << QVector<LabelCase>{{0, "5", 3000 - 70, 0}, {1, "2", 4500 + 70, 1}, {2, "8", 1500 - 70, 0}};
    QTest::newRow("floating: equal values have none")
        << int(PlotType::FloatingColumn) << Categories{{3, 3}} << 0.0 << 10.0 << 0 << QVector<LabelCase>{};
    // 12 lies beyond the frame: the piece is drawn, its upper label not.
    QTest::newRow("floating: an upper value outside the frame")
        << int(PlotType::FloatingColumn) << Categories{{4, 12}} << 0.0 << 10.0 << 1
        << QVector<LabelCase>{{0, "4", 3500 + 70, 1}};
    QTest::newRow("floating bar: right of the top, left of the bottom")
        << int(PlotType::FloatingBar) << Categories{{5, 2, 8}} << 0.0 << 10.0 << 2
        << QVector<LabelCase>{{0, "5", 3000 + 70, 0}, {1, "2", 1500 - 70, 1}, {2, "8", 4500 + 70, 0}};
}

void StackFloatingPlotTest::valueLabels()
{
    QFETCH(int, type);
    QFETCH(Categories, categories);
    QFETCH(double, yMin);
    QFETCH(double, yMax);
    QFETCH(int, fills);
    QFETCH(QVector<LabelCase>, labels);
    CategoryRig rig(type, categories);
    rig.settings.showValues = true;
    rig.work.extents.y.minimum = yMin;
    rig.work.extents.y.maximum = yMax;
    QCOMPARE(rig.build(), 0);
    QCOMPARE(rig.pieces().size(), fills);
    QCOMPARE(rig.labelCount(), labels.size());
    const bool turned = plotAxesSwapped(rig.settings);
    for (const LabelCase &c : labels) {
        const QVector<const PlotLabel *> got = rig.barLabels(c.variable);
        QCOMPARE(got.size(), 1);
        const PlotLabel &l = *got.first();
        QCOMPARE(l.text.text(), c.text);
        QCOMPARE(l.alignment, qint16(c.alignment));
        QCOMPARE(l.rotation, qint16(turned ? 0 : 1));
        QCOMPARE(l.attributes().color, qint16(10 + c.variable));
        const QPointF expected =
            GeneratedLabels::internalToPlot(rig.settings, turned ? QPointF(c.along, 0) : QPointF(0, c.along));
        QCOMPARE(turned ? l.position.x() : l.position.y(), turned ? expected.x() : expected.y());
    }
}

void StackFloatingPlotTest::fullLabelListStopsOnlyTheLabels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("result");
    QTest::newRow("stack") << int(PlotType::StackColumn) << 0;
    // A floating plot reports the failure, which ends its segments.
    QTest::newRow("floating") << int(PlotType::FloatingColumn) << 1;
}

// Room for two labels: they go to the first values labelled, every piece
// of every category is still drawn.
void StackFloatingPlotTest::fullLabelListStopsOnlyTheLabels()
{
    QFETCH(int, type);
    QFETCH(int, result);
    CategoryRig rig(type, {{10, 20, 30}, {15, 25, 35}, {5, 10, 20}});
    rig.settings.showValues = true;
    rig.leaveLabelSlots(2);
    QCOMPARE(rig.build(), result);
    QCOMPARE(rig.pieces().size(), type == PlotType::StackColumn ? 9 : 6);
    QCOMPARE(rig.labelCount(), 2);
}

void StackFloatingPlotTest::rasterAgainstRsvg_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<double>("yMin");
    QTest::addColumn<double>("yMax");
    QTest::addColumn<Categories>("categories");
    QTest::addColumn<int>("colours");

    // The values of fixtures/stack_floating_cases.py.
    Categories stack, floating;
    for (int i = 0; i < 5; ++i) {
        stack.append({10.0 + 3 * i, -(4.0 + 2 * i), 15.0 + 4 * i});
        floating.append({10.0 + 5 * i, 30.0 + 8 * i, 50.0 + 9 * i});
    }
    QTest::newRow("stack column") << int(PlotType::StackColumn) << "stack_probe.png" << -20.0 << 80.0 << stack << 3;
    QTest::newRow("floating column")
        << int(PlotType::FloatingColumn) << "floating_probe.png" << 0.0 << 100.0 << floating << 2;
}

// The probe plots played at 72 dpi against the same columns drawn by
// librsvg from geometry the fixture script works out: every pixel away
// from an edge of the reference has its colour.
void StackFloatingPlotTest::rasterAgainstRsvg()
{
    QFETCH(int, type);
    QFETCH(QString, fixture);
    QFETCH(double, yMin);
    QFETCH(double, yMax);
    QFETCH(Categories, categories);
    QFETCH(int, colours);
    CategoryRig rig(type, categories);
    rig.settings.generalOptions.columnOffset = 20;
    rig.work.extents.y.minimum = yMin;
    rig.work.extents.y.maximum = yMax;
    rig.build();
    rig.state.displayList.endRecording();

    DisplayListPlotStyle style;
    initColorPalette(style.palette);
    const QRgb rgb[] = {qRgb(0xff, 0, 0), qRgb(0, 0xa0, 0), qRgb(0, 0, 0xff)};
    for (int v = 0; v < 3; ++v) {
        style.palette[20 + v] = QColor(rgb[v]);
        style.fillPatterns.append(9);   // solid in the fore colour
        style.fillColors.append(qint16(20 + v));
    }
    QImage ours(600, 600, QImage::Format_RGB32);
    ours.fill(Qt::white);
    {
        QPainter painter(&ours);
        playDisplayList(painter, rig.state.displayList, style, QRectF(0, 0, 600, 600), 72);
    }
    const QImage reference = QImage(fixturePath("plottypes", fixture)).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(reference.size(), ours.size());
    int checked = 0, wrong = 0;
    QVector<int> seen(3, 0);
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
            wrong += ours.pixel(x, y) != c;
            for (int v = 0; v < 3; ++v)
                seen[v] += ours.pixel(x, y) == rgb[v];
        }
    }
    QVERIFY(checked > 300000);
    QCOMPARE(wrong, 0);
    for (int v = 0; v < 3; ++v)
        QVERIFY2((seen[v] > 5000) == (v < colours), qPrintable(QString::number(seen[v])));
}

void StackFloatingPlotTest::damagedSettingsBuildSafely_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("variables");
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<double>("yMin");
    QTest::addColumn<double>("yMax");
    const int stack = PlotType::StackColumn, floating = PlotType::FloatingColumn;
    const int stackBar = PlotType::StackBar, floatingBar = PlotType::FloatingBar;
    QTest::newRow("stack, offset -500") << stack << -500 << 3 << 0.0 << 6.0 << -50.0 << 100.0;
    QTest::newRow("floating, offset -500") << floating << -500 << 3 << 0.0 << 6.0 << -50.0 << 100.0;
    QTest::newRow("stack bar, offset 500") << stackBar << 500 << 3 << 0.0 << 6.0 << -50.0 << 100.0;
    QTest::newRow("floating bar, offset 500") << floatingBar << 500 << 3 << 0.0 << 6.0 << -50.0 << 100.0;
    QTest::newRow("stack, offset -32768") << stack << -32768 << 3 << 0.0 << 6.0 << -50.0 << 100.0;
    QTest::newRow("stack, 99 variables") << stack << 0 << 99 << 0.0 << 6.0 << 0.0 << 100.0;
    QTest::newRow("floating, 99 variables") << floating << 20 << 99 << 0.0 << 6.0 << 0.0 << 100.0;
    QTest::newRow("stack, equal Y limits") << stack << 0 << 3 << 0.0 << 6.0 << 5.0 << 5.0;
    QTest::newRow("floating, equal Y limits") << floating << 0 << 3 << 0.0 << 6.0 << 5.0 << 5.0;
    QTest::newRow("stack, equal X limits") << stack << 0 << 3 << 2.0 << 2.0 << 0.0 << 100.0;
    QTest::newRow("floating, X max infinite") << floating << 0 << 3 << 0.0 << Inf << 0.0 << 100.0;
    QTest::newRow("stack, X min -infinite") << stack << 0 << 3 << -Inf << 6.0 << 0.0 << 100.0;
    QTest::newRow("stack, NaN limits") << stack << 0 << 3 << NaN << NaN << NaN << NaN;
    QTest::newRow("floating, NaN limits") << floating << 0 << 3 << NaN << NaN << NaN << NaN;
    QTest::newRow("floating bar, Y limits reversed") << floatingBar << 0 << 3 << 0.0 << 6.0 << 100.0 << 0.0;
}

// What a damaged document can hold: every position stays inside the
// coordinate range and the build ends with its groups closed.
void StackFloatingPlotTest::damagedSettingsBuildSafely()
{
    QFETCH(int, type);
    QFETCH(int, offset);
    QFETCH(int, variables);
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    QFETCH(double, yMin);
    QFETCH(double, yMax);
    Categories categories;
    for (int i = 0; i < 6; ++i) {
        categories.append(QVector<double>());
        for (int v = 0; v < variables; ++v)
            categories.last().append((v % 3 == 1 ? -1 : 1) * (10.0 * v + i));
    }
    CategoryRig rig(type, categories);
    QVERIFY(rig.gathered);
    PlotSettings &s = rig.settings;
    s.generalOptions.columnOffset = qint16(offset);
    s.generalOptions.drawColumnFrame = true;
    s.generalOptions.blackColumnFrame = false;
    s.showValues = true;
    rig.work.extents.x.minimum = xMin;
    rig.work.extents.x.maximum = xMax;
    rig.work.extents.y.minimum = yMin;
    rig.work.extents.y.maximum = yMax;
    rig.build();
    QCOMPARE(rig.work.variableCounter, variables);
    const DisplayListTrace t = rig.trace();
    QVERIFY(!t.damaged);
    QCOMPARE(t.groupsOpened, t.groupsClosed);
    const auto inRange = [](const QPointF &p) {
        return std::fabs(p.x()) <= 1.01e7 && std::fabs(p.y()) <= 1.01e7;
    };
    for (const DisplayListTrace::Line &l : t.lines)
        QVERIFY(inRange(l.from) && inRange(l.to));
    for (const DisplayListTrace::Shape &sh : t.shapes)
        QVERIFY(inRange(sh.rect.topLeft()) && inRange(sh.rect.bottomRight()));
    for (int i = 0; i < rig.items.labels.size(); ++i)
        if (rig.items.isLabelSlotUsed(i))
            QVERIFY(std::isfinite(rig.items.labels[i].position.x()) && std::isfinite(rig.items.labels[i].position.y()));
}

ZP_CORE_TEST_MAIN(StackFloatingPlotTest)
#include "tst_StackFloatingPlot.moc"
