#include "objects/GroupObject.h"
#include "objects/LegendBoxObject.h"
#include "plot/LegendArrangement.h"
#include "plot/PlotItemList.h"
#include "plot/PlotLegendItems.h"
#include "support/FakePlotItemHost.h"
#include "support/Fixtures.h"

#include <QFontDatabase>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

PlotLabel entryLabel(const QString &text, qint16 variable, int pointSize = 12)
{
    PlotLabel label;
    label.reset();
    label.text = ZPLabel(text, ZPStyleRun(QFont(QStringLiteral("DejaVu Sans"), pointSize), 7, 0));
    label.position = QPointF(1000, 1000);
    label.kind = PlotLabel::LegendEntry;
    label.variable = variable;
    return label;
}

// A plot's items with a main group holding one legend, boxed or not, of
// entries with these texts (variables 0, 1, ...).
struct LegendRig
{
    explicit LegendRig(const QStringList &texts, bool boxed = true, const QVector<int> &sizes = {})
    {
        main = items.addGroupItem(PlotItemList::kRoot, -1, GroupObject::MainGroup, -1);
        legend = items.addGroupItem(main, -1, GroupObject::Legend, -1);
        if (boxed)
            PlotLegendItems(items).addLegendBox(legend, ObjectAttributes());
        for (int i = 0; i < texts.size(); ++i)
            entries.append(items.addNewLabelItem(entryLabel(texts.at(i), qint16(i), sizes.value(i, 12)), legend,
                                                 -1, -1, false));
    }
    QRectF bounds(int entry, int mode = PlotLabel::HalfPixelMargin) const
    {
        return items.labelPageBounds(items.order.at(entry).itemIndex, mode);
    }
    QVector<QSizeF> sizes() const
    {
        QVector<QSizeF> s;
        for (int e : entries)
            s.append(bounds(e).size());
        return s;
    }
    QRectF boxOnPage() const { return items.mapPlotToPageRect(items.legendBoxRect(items.firstChildOf(legend))); }
    QVector<int> chainOf(int group) const
    {
        QVector<int> c;
        for (int i : items.children(group))
            c.append(i);
        return c;
    }

    FakePlotItemHost host;
    PlotItemList items{&host};
    int main = -1;
    int legend = -1;
    QVector<int> entries;
};

bool near(double a, double b, double tolerance = 1e-6)
{
    return std::abs(a - b) <= tolerance;
}

bool near(const QPointF &a, const QPointF &b, double tolerance = 1e-6)
{
    return near(a.x(), b.x(), tolerance) && near(a.y(), b.y(), tolerance);
}

bool near(const QRectF &a, const QRectF &b, double tolerance = 1e-6)
{
    return near(a.topLeft(), b.topLeft(), tolerance) && near(a.bottomRight(), b.bottomRight(), tolerance);
}

QVector<double> numbers(const QString &line)
{
    QVector<double> v;
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 1; i < words.size(); ++i)
        v.append(words.at(i).toDouble());
    return v;
}

// One case of the independently computed layouts.
struct LayoutCase
{
    QRectF area;
    QVector<QSizeF> sizes;
    int per = 0, columns = 0;
    double gap = 0;
    QVector<double> pitch;
    QVector<QPointF> spots;
    QRectF box;
    QPointF offset;
};

QMap<QString, LayoutCase> layoutCases()
{
    QMap<QString, LayoutCase> cases;
    const QStringList lines = QString::fromUtf8(fixtureBytes(QStringLiteral("plot"), QStringLiteral("legend_layout.txt")))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    LayoutCase *c = nullptr;
    for (const QString &line : lines) {
        const QVector<double> v = numbers(line);
        if (line.startsWith(QLatin1String("case "))) {
            c = &cases[line.mid(5)];
        } else if (!c) {
            continue;
        } else if (line.startsWith(QLatin1String("area "))) {
            c->area = QRectF(v.at(0), v.at(1), v.at(2), v.at(3));
        } else if (line.startsWith(QLatin1String("sizes "))) {
            for (int i = 0; i + 1 < v.size(); i += 2)
                c->sizes.append(QSizeF(v.at(i), v.at(i + 1)));
        } else if (line.startsWith(QLatin1String("per "))) {
            const QStringList w = line.split(QLatin1Char(' '));
            c->per = w.at(1).toInt();
            c->columns = w.at(3).toInt();
            c->gap = w.at(5).toDouble();
        } else if (line.startsWith(QLatin1String("pitch "))) {
            c->pitch = v;
        } else if (line.startsWith(QLatin1String("spots "))) {
            for (int i = 0; i + 1 < v.size(); i += 2)
                c->spots.append(QPointF(v.at(i), v.at(i + 1)));
        } else if (line.startsWith(QLatin1String("box "))) {
            c->box = QRectF(v.at(0), v.at(1), v.at(2), v.at(3));
        } else if (line.startsWith(QLatin1String("offset "))) {
            c->offset = QPointF(v.at(0), v.at(1));
        }
    }
    return cases;
}

} // namespace

class PlotLegendItemsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void arrangementMatchesTheIndependentLayout_data();
    void arrangementMatchesTheIndependentLayout();
    void entriesGoWhereTheLayoutPutsThem_data();
    void entriesGoWhereTheLayoutPutsThem();
    void arrangingAGroupWithoutEntriesDeletesIt();
    void entriesAreKeptInVariableOrder_data();
    void entriesAreKeptInVariableOrder();
    void boxIsFittedWithItsMargins();
    void widestEntryOfAChain();
    void noFreeSlotLeavesNothingHalfMade();
    void boxForOutputScalesItsMargins();
};

void PlotLegendItemsTest::initTestCase()
{
    QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) >= 0);
}

void PlotLegendItemsTest::arrangementMatchesTheIndependentLayout_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"one_row", "three_columns", "too_wide", "two_rows_tall", "mixed_heights", "many_rows"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void PlotLegendItemsTest::arrangementMatchesTheIndependentLayout()
{
    QFETCH(QString, name);
    const QMap<QString, LayoutCase> cases = layoutCases();
    QVERIFY(cases.contains(name));
    const LayoutCase &c = cases[name];
    const LegendArrangement a = LegendArrangement::arrange(c.area, c.sizes);
    QCOMPARE(a.perColumn, c.per);
    QCOMPARE(a.columns, c.columns);
    QVERIFY2(near(a.gap, c.gap, 1e-9), qPrintable(QString::number(a.gap)));
    QCOMPARE(a.pitch.size(), c.pitch.size());
    for (int r = 0; r < c.pitch.size(); ++r)
        QVERIFY2(near(a.pitch.at(r), c.pitch.at(r), 1e-9), qPrintable(QStringLiteral("row %1").arg(r)));
    QCOMPARE(a.topLefts.size(), c.spots.size());
    for (int i = 0; i < c.spots.size(); ++i)
        QVERIFY2(near(a.topLefts.at(i), c.spots.at(i), 1e-9), qPrintable(QStringLiteral("entry %1").arg(i)));
    QVERIFY(near(a.box, c.box, 1e-9));
    QVERIFY(near(a.groupOffset, c.offset, 1e-9));

    if (name == QLatin1String("one_row")) {
        // Each of the four gaps is 5 plus a quarter of the spare width.
        const double spare = (c.area.width() - 13) - (40 + 50 + 60 + 45 + 55 + 4 * 5);
        QVERIFY(near(a.gap, 5 + spare / 4, 1e-9));
    } else if (name == QLatin1String("two_rows_tall")) {
        // Each row's pitch is its height plus the spare height.
        const double spare = (c.area.height() - 8) - (14 + 16);
        QVERIFY(near(a.pitch.at(0), 14 + spare, 1e-9) && near(a.pitch.at(1), 16 + spare, 1e-9));
    }
}

void PlotLegendItemsTest::entriesGoWhereTheLayoutPutsThem_data()
{
    QTest::addColumn<int>("per");
    QTest::addColumn<bool>("boxed");
    // Five entries side by side, five in columns of two, one column spread
    // down a tall area, and a legend without a box.
    QTest::newRow("one row") << 1 << true;
    QTest::newRow("columns") << 2 << true;
    QTest::newRow("tall") << 5 << true;
    QTest::newRow("no box") << 2 << false;
}

void PlotLegendItemsTest::entriesGoWhereTheLayoutPutsThem()
{
    QFETCH(int, per);
    QFETCH(bool, boxed);
    LegendRig rig({QStringLiteral("Control"), QStringLiteral("Treated"), QStringLiteral("Dose 10 mg"),
                   QStringLiteral("Placebo"), QStringLiteral("Wash-out")},
                  boxed, {12, 12, 14, 12, 10});
    const QVector<QSizeF> sizes = rig.sizes();
    // An area just wide enough for that many entries to a column.
    double width = 0, widest = 0;
    for (int i = 0; i < sizes.size(); i += per) {
        double column = 0;
        for (int j = i; j < std::min(i + per, int(sizes.size())); ++j)
            column = std::max(column, sizes.at(j).width());
        width += column + (i > 0 ? 5 : 0);
        widest = std::max(widest, column);
    }
    const QRectF area(40, 100, (per == 5 ? widest : width) + 13 + 2, per == 5 ? 400 : 25.0 * per + 8);
    const LegendArrangement expected = LegendArrangement::arrange(area, sizes);
    QCOMPARE(expected.perColumn, per);

    PlotLegendItems(rig.items).arrangeLegendLabels(area, rig.legend);
    for (int i = 0; i < rig.entries.size(); ++i) {
        const QRectF b = rig.bounds(rig.entries.at(i));
        QVERIFY2(near(b.topLeft(), expected.topLefts.at(i) + expected.groupOffset, 1e-3),
                 qPrintable(QStringLiteral("entry %1 at %2, %3").arg(i).arg(b.left()).arg(b.top())));
        QVERIFY(near(b.width(), sizes.at(i).width()) && near(b.height(), sizes.at(i).height()));
    }
    // Boxed or not, the legend's margins come to the area's top-left.
    const QRectF margins = expected.box.translated(expected.groupOffset);
    QVERIFY(near(margins.topLeft(), area.topLeft(), 1e-9));
    if (boxed)
        QVERIFY(near(rig.boxOnPage(), margins, 1e-3));
    else
        QCOMPARE(rig.items.itemKind(rig.items.firstChildOf(rig.legend)), int(PlotItemList::LabelItemKind));
    QVERIFY(!rig.items.groupObjectOf(rig.legend)->rect.isEmpty());
}

void PlotLegendItemsTest::arrangingAGroupWithoutEntriesDeletesIt()
{
    LegendRig rig({});
    PlotLegendItems(rig.items).arrangeLegendLabels(QRectF(0, 0, 100, 50), rig.legend);
    QVERIFY(!rig.items.isOrderSlotUsed(rig.legend));
    QVERIFY(rig.items.isOrderSlotUsed(rig.main));
}

void PlotLegendItemsTest::entriesAreKeptInVariableOrder_data()
{
    QTest::addColumn<QVector<int>>("variables");
    QTest::addColumn<QVector<int>>("sortedPositions");   // entry positions in their new order
    QTest::newRow("2 0 1") << QVector<int>{2, 0, 1} << QVector<int>{1, 2, 0};
    QTest::newRow("in order") << QVector<int>{0, 1, 2} << QVector<int>{0, 1, 2};
    // A fill sample's word v - 99 sorts as v.
    QTest::newRow("negative words") << QVector<int>{5, -98, 3} << QVector<int>{1, 2, 0};
    QTest::newRow("equal keys") << QVector<int>{-97, 2, 1} << QVector<int>{2, 0, 1};
}

void PlotLegendItemsTest::entriesAreKeptInVariableOrder()
{
    QFETCH(QVector<int>, variables);
    QFETCH(QVector<int>, sortedPositions);
    LegendRig rig({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    for (int i = 0; i < variables.size(); ++i)
        rig.items.labels[rig.items.order.at(rig.entries.at(i)).itemIndex].variable = qint16(variables.at(i));
    const QVector<PListObject> before = rig.items.order;
    const int box = rig.items.firstChildOf(rig.legend);

    PlotLegendItems(rig.items).sortLegendLabels(rig.legend);
    QVector<int> expected{box};
    for (int p : sortedPositions)
        expected.append(rig.entries.at(p));
    const QVector<int> chain = rig.chainOf(rig.legend);
    if (variables == QVector<int>{-97, 2, 1}) {
        // Keys 2, 2, 1: the 1 first; the order of equal keys is open.
        QCOMPARE(chain.at(1), rig.entries.at(2));
        QCOMPARE(chain.size(), 4);
    } else {
        QCOMPARE(chain, expected);
    }
    if (sortedPositions == QVector<int>{0, 1, 2})
        QCOMPARE(rig.items.order, before);   // nothing relinked
}

void PlotLegendItemsTest::boxIsFittedWithItsMargins()
{
    LegendRig rig({QStringLiteral("Control"), QStringLiteral("Treated")});
    PlotLegendItems legend(rig.items);
    rig.items.labels[rig.items.order.at(rig.entries.at(1)).itemIndex].position = QPointF(1500, 2000);
    QCOMPARE(legend.fitLegendBox(GroupObject::Legend, false), 0);
    const QRectF united = rig.bounds(rig.entries.at(0), PlotLabel::NoMargin)
                              .united(rig.bounds(rig.entries.at(1), PlotLabel::NoMargin));
    QVERIFY(near(rig.boxOnPage(), united.adjusted(-8, -5, 5, 3), 1e-6));

    // No second legend, no main group: negative, nothing touched.
    QVERIFY(legend.fitLegendBox(GroupObject::SecondLegend, false) < 0);
    {
        FakePlotItemHost host;
        PlotItemList bare(&host);
        QVERIFY(PlotLegendItems(bare).fitLegendBox(GroupObject::Legend, true) < 0);
    }

    // Every entry deleted: the group stays unless asked to go.
    for (int e : rig.entries)
        rig.items.deleteOrderListItem(e);
    legend.fitLegendBoxOfGroup(rig.legend, false);
    QVERIFY(rig.items.isOrderSlotUsed(rig.legend));
    legend.fitLegendBoxOfGroup(rig.legend, true);
    QVERIFY(!rig.items.isOrderSlotUsed(rig.legend));
    QCOMPARE(rig.chainOf(rig.main), QVector<int>());
}

void PlotLegendItemsTest::widestEntryOfAChain()
{
    LegendRig rig({QStringLiteral("x"), QStringLiteral("a much longer entry"), QStringLiteral("mid entry")});
    PlotLegendItems legend(rig.items);
    const double longest = rig.bounds(rig.entries.at(1)).width();
    QVERIFY(longest > rig.bounds(rig.entries.at(2)).width());
    QCOMPARE(legend.widestLabelFrom(rig.items.firstChildOf(rig.legend)), longest);
    // From the last entry on, only it counts.
    QCOMPARE(legend.widestLabelFrom(rig.entries.at(2)), rig.bounds(rig.entries.at(2)).width());
    rig.items.deleteOrderListItem(rig.entries.at(0));
    QCOMPARE(legend.widestLabelFrom(rig.entries.at(0)), 0.0);
}

void PlotLegendItemsTest::noFreeSlotLeavesNothingHalfMade()
{
    LegendRig rig({QStringLiteral("entry")}, false);
    PlotLegendItems legend(rig.items);
    const auto objectsInUse = [&] {
        int n = 0;
        for (int i = 0; i < rig.items.objects.size(); ++i)
            n += rig.items.isObjectSlotUsed(i);
        return n;
    };

    // Every order entry taken: the object slot goes back.
    {
        LegendRig full({QStringLiteral("entry")}, false);
        while (!full.items.growOrderList(PlotItemList::kOrderStep)) {
        }
        for (PListObject &e : full.items.order)
            if (e.isFree())
                e.flags = 0;
        const QVector<PListObject> order = full.items.order;
        int used = 0;
        for (int i = 0; i < full.items.objects.size(); ++i)
            used += full.items.isObjectSlotUsed(i);
        QVERIFY(PlotLegendItems(full.items).addLegendBox(full.legend, ObjectAttributes()));
        int after = 0;
        for (int i = 0; i < full.items.objects.size(); ++i)
            after += full.items.isObjectSlotUsed(i);
        QCOMPARE(after, used);
        QCOMPARE(full.items.order, order);
    }

    // Every object slot taken: nothing is added, the lists say they are full.
    while (rig.items.allocateObjectSlot() >= 0) {
    }
    QVERIFY(rig.items.objectsFull);
    const QVector<PListObject> order = rig.items.order;
    const int used = objectsInUse();
    QVERIFY(legend.addLegendBox(rig.legend, ObjectAttributes()));
    QCOMPARE(rig.items.order, order);
    QCOMPARE(objectsInUse(), used);

    // With room, the box heads the group.
    LegendRig roomy({QStringLiteral("entry")}, false);
    QVERIFY(!PlotLegendItems(roomy.items).addLegendBox(roomy.legend, ObjectAttributes()));
    QVERIFY(PlotLegendItems(roomy.items).legendBoxOf(roomy.items.firstChildOf(roomy.legend)));
    QCOMPARE(roomy.chainOf(roomy.legend).size(), 2);
}

void PlotLegendItemsTest::boxForOutputScalesItsMargins()
{
    LegendRig rig({QStringLiteral("Control"), QStringLiteral("Treated")});
    PlotLegendItems legend(rig.items);
    legend.arrangeLegendLabels(QRectF(100, 100, 300, 60), rig.legend);
    const int box = rig.items.firstChildOf(rig.legend);
    const QRectF stored = rig.items.legendBoxRect(box);
    const QRectF target(0, 0, 2500, 2500);   // the page at 300 dpi
    QCOMPARE(legend.legendBoxRectForOutput(box, 300, 1, target), stored);

    // At 300 dpi with text scaled alike, the margins are 8, 5, 5 and 3
    // points of the page around the entries measured there.
    const double k = 300.0 / 72;
    const QRectF output = legend.legendBoxRectForOutput(box, 300, k, target);
    QRectF united;
    for (int e : rig.entries) {
        const PlotLabel &l = rig.items.labels.at(rig.items.order.at(e).itemIndex);
        united = united.united(l.bounds(rig.host, 300, k, target, PlotLabel::NoMargin));
    }
    const QRectF onPage = rig.items.mapPlotToPageRect(output);
    const QRectF entriesOnPage(united.topLeft() / k, united.size() / k);
    QVERIFY(near(onPage, entriesOnPage.adjusted(-8, -5, 5, 3), 1e-6));
    // And they measure about as on screen.
    QVERIFY(near(onPage, rig.items.mapPlotToPageRect(stored), 1.5));
}

QTEST_MAIN(PlotLegendItemsTest)
#include "tst_PlotLegendItems.moc"
