#include "core/AppServices.h"
#include "objects/BoxObject.h"
#include "objects/GroupObject.h"
#include "objects/LayoutObject.h"
#include "objects/LineObject.h"
#include "objects/PlotDataObject.h"
#include "plot/Plot.h"
#include "plot/PlotArrangment.h"
#include "plot/PlotTypes.h"
#include "support/CoreTestMain.h"

#include <QtTest>

#include <cmath>

namespace {

constexpr int kRoot = PlotItemList::kRoot;

int addBox(Plot &plot, const QRectF &pageRect, int group = kRoot)
{
    return plot.items.addObjectItem(PlotObject(new BoxObject(plot.mapPageToPlotRect(pageRect), ObjectAttributes())),
                                    group, -1, -1, false);
}

int addLabel(Plot &plot, int kind, int group = kRoot)
{
    PlotLabel l;
    l.reset();
    l.setText(QStringLiteral("text"));
    l.kind = qint16(kind);
    l.position = QPointF(100, 100);
    return plot.items.addNewLabelItem(l, group, -1, -1, false);
}

// Place 0 of the plot-window list holds a Pie plot while this lives.
struct PieWindowAtZero
{
    Plot pie{PlotSettings(), GeneralFitTable(), PlotType::Pie, nullptr};
    PieWindowAtZero()
    {
        pie.settings.dimensions.pageRect = QRectF(0, 0, 300, 200);
        LayoutPlotWindow::setLookup([this](int n) -> LayoutPlotWindow * { return n == 0 ? &pie : nullptr; });
    }
    ~PieWindowAtZero() { LayoutPlotWindow::setLookup(nullptr); }
};

// A layout item whose page is placed on pageRect; one that keeps its
// proportions shows the Pie plot of place 0.
int addLayoutItem(Plot &plot, const QRectF &pageRect, bool showsPie = false)
{
    auto *o = new LayoutObject;
    if (showsPie)
        o->setPlotWindowId(0);
    o->geometry.anchorIsPage = true;
    o->setGeometry(plot.items, pageRect);
    return plot.items.addObjectItem(PlotObject(o), kRoot, -1, -1, false);
}

bool isSelected(const Plot &plot, int item)
{
    return plot.items.order.at(item).flags & PListObject::Selected;
}

bool fuzzyRect(const QRectF &a, const QRectF &b)
{
    return std::abs(a.left() - b.left()) < 1e-6 && std::abs(a.top() - b.top()) < 1e-6
        && std::abs(a.width() - b.width()) < 1e-6 && std::abs(a.height() - b.height()) < 1e-6;
}

bool finiteRect(const QRectF &r)
{
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

struct Tree
{
    int main, data, mainLabel, group, a, b, c, hidden;
};

// Root: the main group (plot data, a label), a user group (a, b), c, and a
// hidden box.
Tree makeTree(Plot &plot)
{
    Tree t;
    t.main = plot.items.addGroupItem(kRoot, -1, GroupObject::MainGroup, -1);
    t.data = plot.items.addObjectItem(PlotObject(new PlotDataObject), t.main, -1, -1, false);
    t.mainLabel = addLabel(plot, PlotLabel::XTickLabel, t.main);
    t.group = plot.items.addGroupItem(kRoot, -1, GroupObject::UserGroup, -1);
    t.a = addBox(plot, QRectF(10, 10, 20, 20), t.group);
    t.b = addBox(plot, QRectF(50, 10, 20, 20), t.group);
    t.c = addBox(plot, QRectF(100, 100, 40, 40));
    t.hidden = addBox(plot, QRectF(200, 200, 10, 10));
    plot.items.order[t.hidden].setVisible(false);
    plot.items.recalcGroupFrame(t.group);
    return t;
}

} // namespace

class PlotItemEditingTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { RecordingPromptService::installed()->clear(); }

    void selectionCases()
    {
        Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
        const Tree t = makeTree(plot);

        // The main group selects its members, never itself.
        QCOMPARE(plot.selectItemTree(t.main, false), 2);
        QVERIFY(!isSelected(plot, t.main));
        QVERIFY(isSelected(plot, t.data) && isSelected(plot, t.mainLabel));
        QCOMPARE(plot.countSelectedItems(kRoot, -1), 2);
        QCOMPARE(plot.countSelectedItems(kRoot, 1), 1);
        QCOMPARE(plot.firstSelectedItem(kRoot), t.data);
        QCOMPARE(plot.findSelectedItemOfKind(kRoot, AbstractPObject::PlotData, -1), t.data);
        QCOMPARE(plot.findSelectedItemOfKind(kRoot, AbstractPObject::Box, -1), -1);
        QCOMPARE(plot.deselectAllItems(kRoot, false), 2);

        // Hidden items are not selected; a user group is selected itself.
        QCOMPARE(plot.selectItemTree(t.hidden, false), 0);
        QCOMPARE(plot.selectItems(kRoot, -1, false), 4);   // data, label, group, c
        QVERIFY(isSelected(plot, t.group) && !isSelected(plot, t.a));
        QCOMPARE(plot.selectedItemIndices(kRoot), (QVector<int>{t.data, t.mainLabel, t.group, t.c}));
        // A selected group yields the first item of the kind inside it.
        plot.deselectItem(t.c, false);
        QCOMPARE(plot.findSelectedItemOfKind(kRoot, AbstractPObject::Box, -1), t.a);
        plot.deselectAllItems(kRoot, false);

        // Clicks: mode 1 on a selected item changes nothing, mode 2 deselects
        // it and its members, mode 0 on an unselected one does nothing.
        plot.selectItem(t.group, false);
        plot.selectItem(t.a, false);
        plot.applySelectionClick(t.group, 1, false, false);
        QVERIFY(isSelected(plot, t.group) && isSelected(plot, t.a));
        plot.applySelectionClick(t.group, 2, false, false);
        QVERIFY(!isSelected(plot, t.group) && !isSelected(plot, t.a));
        plot.applySelectionClick(t.c, 0, false, false);
        QVERIFY(!isSelected(plot, t.c));
        plot.applySelectionClick(t.c, 2, false, false);
        QVERIFY(isSelected(plot, t.c));

        // Part-only deselection keeps the item selected.
        PListObject &e = plot.items.order[t.c];
        e.setPartSelected(true);
        e.setPointEditing(true);
        QCOMPARE(plot.deselectItemTree(t.c, true, false), 1);
        QCOMPARE(int(e.flags & (PListObject::Selected | PListObject::PartSelected | PListObject::PointEditing)),
                 int(PListObject::Selected));

        // Other kinds: labels (kind 0) kept.
        plot.selectItem(t.mainLabel, false);
        QCOMPARE(plot.deselectItemsOfOtherKinds(kRoot, 0, false), 1);
        QVERIFY(isSelected(plot, t.mainLabel) && !isSelected(plot, t.c));
    }

    void boundsAndMoves()
    {
        Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
        const Tree t = makeTree(plot);
        QVERIFY(fuzzyRect(plot.itemBounds(t.c, 4, false), QRectF(100, 100, 40, 40)));
        QRectF united;
        QCOMPARE(plot.groupContentBounds(t.group, united, 4), 2);
        QVERIFY(fuzzyRect(united, QRectF(10, 10, 60, 20)));
        plot.selectItem(t.a, false);
        plot.selectItem(t.c, false);
        QRectF sel;
        QCOMPARE(plot.selectedItemsBounds(kRoot, sel, 4), 2);   // the group counts once for a
        QVERIFY(fuzzyRect(sel, QRectF(10, 10, 130, 130)));

        plot.moveSelectedItems(kRoot, QPointF(5, -5), false);
        QVERIFY(fuzzyRect(plot.itemBounds(t.a, 4, false), QRectF(15, 5, 20, 20)));
        QVERIFY(fuzzyRect(plot.itemBounds(t.b, 4, false), QRectF(50, 10, 20, 20)));
        QVERIFY(fuzzyRect(plot.itemBounds(t.c, 4, false), QRectF(105, 95, 40, 40)));

        plot.moveItem(t.c, QPointF(0, 0), false, false, false);
        QVERIFY(fuzzyRect(plot.itemBounds(t.c, 4, false), QRectF(0, 0, 40, 40)));
        plot.setItemBounds(t.c, QRectF(1, 2, 3, 4), false, false);
        QVERIFY(fuzzyRect(plot.itemBounds(t.c, 4, false), QRectF(1, 2, 3, 4)));
    }

    void alignModeFourChangesOnlyY_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPointF>("firstTopLeft");
        QTest::addColumn<QPointF>("secondTopLeft");
        // Boxes (10, 10, 20, 20) and (100, 50, 40, 40); union (10, 10, 130, 80).
        QTest::newRow("left") << 0 << QPointF(10, 10) << QPointF(10, 50);
        QTest::newRow("right") << 1 << QPointF(120, 10) << QPointF(100, 50);
        QTest::newRow("top") << 2 << QPointF(10, 10) << QPointF(100, 10);
        QTest::newRow("bottom") << 3 << QPointF(10, 70) << QPointF(100, 50);
        QTest::newRow("vertical centres") << 4 << QPointF(10, 40) << QPointF(100, 30);
        QTest::newRow("horizontal centres") << 5 << QPointF(65, 10) << QPointF(55, 50);
        QTest::newRow("both centres") << 6 << QPointF(65, 40) << QPointF(55, 30);
        QTest::newRow("other") << 9 << QPointF(10, 10) << QPointF(100, 50);
    }

    void alignModeFourChangesOnlyY()
    {
        QFETCH(int, mode);
        QFETCH(QPointF, firstTopLeft);
        QFETCH(QPointF, secondTopLeft);
        Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
        const int a = addBox(plot, QRectF(10, 10, 20, 20));
        const int b = addBox(plot, QRectF(100, 50, 40, 40));
        plot.selectItem(a, false);
        plot.alignSelection(mode);   // one item: nothing
        QVERIFY(fuzzyRect(plot.itemBounds(a, 4, false), QRectF(10, 10, 20, 20)));
        plot.selectItem(b, false);
        plot.alignSelection(mode);
        QVERIFY(fuzzyRect(plot.itemBounds(a, 4, false), QRectF(firstTopLeft, QSizeF(20, 20))));
        QVERIFY(fuzzyRect(plot.itemBounds(b, 4, false), QRectF(secondTopLeft, QSizeF(40, 40))));
    }

    void nudgeTimesTen()
    {
        Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
        const int a = addBox(plot, QRectF(10, 10, 20, 20));
        plot.nudgeSelection(1, 0, true);   // nothing selected
        QVERIFY(fuzzyRect(plot.itemBounds(a, 4, false), QRectF(10, 10, 20, 20)));
        plot.selectItem(a, false);
        plot.items.order[a].setPointEditing(true);
        plot.nudgeSelection(1, -1, true);
        QVERIFY(fuzzyRect(plot.itemBounds(a, 4, false), QRectF(20, 0, 20, 20)));
        QVERIFY(!(plot.items.order.at(a).flags & PListObject::PointEditing));
        plot.nudgeSelection(0, 1, false);
        QVERIFY(fuzzyRect(plot.itemBounds(a, 4, false), QRectF(20, 1, 20, 20)));
    }

    // Five layout items on 2 x 2 of a 600 x 800 page, margins 0.25 inch
    // (18 points): cells 300 x 400, targets 264 x 364; the second item shows
    // a Pie plot and so keeps its 2:1 proportions (264 x 132, centred in its
    // cell); the fifth stays.
    void arrangeFiveLayoutItemsOnTwoByTwo()
    {
        const PieWindowAtZero pieWindow;
        Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
        plot.settings.dimensions.pageRect = QRectF(0, 0, 600, 800);
        QVector<int> layouts;
        for (int i = 0; i < 5; ++i)
            layouts.append(addLayoutItem(plot, QRectF(5 * i, 5 * i, 100, 50), i == 1));
        plot.arrangeLayout(PlotArrangment(2, 2, 25, 25, false));
        const QVector<QRectF> expected{QRectF(18, 18, 264, 364), QRectF(318, 134, 264, 132),
                                       QRectF(18, 418, 264, 364), QRectF(318, 418, 264, 364),
                                       QRectF(20, 20, 100, 50)};
        for (int i = 0; i < 5; ++i)
            QVERIFY2(fuzzyRect(plot.itemBounds(layouts.at(i), 4, false), expected.at(i)), qPrintable(QString::number(i)));

        // Keep proportions for all: a square item becomes a square.
        plot.items.objects[plot.items.order.at(layouts.at(0)).itemIndex].object()->setGeometry(plot.items, QRectF(0, 0, 50, 50));
        plot.arrangeLayout(PlotArrangment(1, 1, 0, 0, true));
        QVERIFY(fuzzyRect(plot.itemBounds(layouts.at(0), 4, false), QRectF(0, 100, 600, 600)));
    }

    void hostileArrangementsAndFlatFrames_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("margin");
        QTest::newRow("rows 0") << 0 << 1 << 25;
        QTest::newRow("columns -3") << 2 << -3 << 25;
        QTest::newRow("32767 x 32767") << 32767 << 32767 << 25;
        QTest::newRow("margins past the cell") << 2 << 2 << 32767;
        QTest::newRow("negative margins") << 1 << 1 << -32768;
    }

    void hostileArrangementsAndFlatFrames()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, margin);
        const PieWindowAtZero pieWindow;
        Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
        plot.settings.dimensions.pageRect = QRectF(0, 0, 600, 800);
        const int a = addLayoutItem(plot, QRectF(10, 10, 100, 50), true);
        const int b = addLayoutItem(plot, QRectF(10, 10, 0, 0));
        plot.arrangeLayout(PlotArrangment(qint16(rows), qint16(columns), qint16(margin), qint16(margin), true));
        for (int item : {a, b}) {
            const QRectF r = plot.itemBounds(item, 4, false);
            QVERIFY(finiteRect(r));
            QVERIFY(r.width() >= 0 && r.height() >= 0);
        }
        if (margin == 32767)   // no room left: the size is kept, centred in the cell
            QVERIFY(fuzzyRect(plot.itemBounds(a, 4, false), QRectF(100, 175, 100, 50)));
    }

    // A group of two horizontal lines has a frame of no height: resizing it
    // keeps the lines' heights and moves them with the frame.
    void resizingAFlatGroupKeepsItsMembersAlongTheFlatAxis()
    {
        Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
        auto lineAt = [&](double x1, double x2, double y) {
            return plot.items.addObjectItem(
                PlotObject(new LineObject(ArrowHeadSpec(), QLineF(plot.mapPageToPlotPoint(QPointF(x1, y)),
                                                                  plot.mapPageToPlotPoint(QPointF(x2, y))),
                                          ObjectAttributes())),
                kRoot, -1, -1, false);
        };
        const int l1 = lineAt(10, 110, 50);
        const int l2 = lineAt(30, 60, 50);
        const int g = plot.groupItems(kRoot, plot.items.findFreeOrderSlot(), {l1, l2}, false, false);
        QVERIFY(g > 0);
        plot.scaleItemChain(plot.items.firstChildOf(g), QRectF(10, 50, 100, 0), QRectF(20, 80, 200, 0), false);
        const QRectF r1 = plot.itemBounds(l1, 4, false), r2 = plot.itemBounds(l2, 4, false);
        QVERIFY(finiteRect(r1) && finiteRect(r2));
        QVERIFY(fuzzyRect(r1, QRectF(20, 80, 200, 0)));
        QVERIFY(fuzzyRect(r2, QRectF(60, 80, 60, 0)));
        // A frame without any extent: a plain shift.
        plot.scaleItemChain(plot.items.firstChildOf(g), QRectF(20, 80, 0, 0), QRectF(25, 85, 0, 0), false);
        QVERIFY(fuzzyRect(plot.itemBounds(l1, 4, false), QRectF(25, 85, 200, 0)));
    }

    void deleteHidesTheTitleAndErasesValueLabels()
    {
        Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
        const int title = addLabel(plot, PlotLabel::Title);
        const int value = addLabel(plot, PlotLabel::ValueLabel);
        const int box = addBox(plot, QRectF(0, 0, 10, 10));
        QVERIFY(!plot.settings.hideTitle);
        for (int item : {title, value, box})
            plot.selectItem(item, false);
        QSignalSpy changed(&plot, &Plot::selectionChanged);
        plot.deleteSelection();
        QVERIFY(plot.settings.hideTitle);
        QVERIFY(plot.items.isOrderSlotUsed(title));
        QVERIFY(plot.items.isOrderSlotUsed(value));
        QVERIFY(plot.items.labels.at(plot.items.order.at(value).itemIndex).text.text().isEmpty());
        QVERIFY(!plot.items.isOrderSlotUsed(box));
        QCOMPARE(plot.countSelectedItems(kRoot, -1), 0);
        QCOMPARE(changed.count(), 1);
    }

    // A recorder that refuses to delete: every selected item is visited
    // once, ends unselected, and the loop ends.
    void deleteVisitsEachItemOnce()
    {
        struct RefusingRecorder : PlotEditRecorder
        {
            using PlotEditRecorder::PlotEditRecorder;
            void pushDeleteOrderListItem(int, int item, bool) override { asked.append(item); }
            QVector<int> asked;
        };
        Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
        RefusingRecorder recorder(&plot);
        plot.setEditRecorder(&recorder);
        const int a = addBox(plot, QRectF(0, 0, 10, 10));
        const int b = addBox(plot, QRectF(20, 0, 10, 10));
        plot.selectItem(a, false);
        plot.selectItem(b, false);
        plot.deleteSelection();
        QCOMPARE(recorder.asked, (QVector<int>{a, b}));
        QCOMPARE(plot.countSelectedItems(kRoot, -1), 0);
        plot.setEditRecorder(nullptr);
    }

    void groupNeedsTwoAndUngroupBeepsOnAPlotGroup()
    {
        Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
        const Tree t = makeTree(plot);
        int beeps = 0;
        setAppBeepHook([&] { ++beeps; });

        plot.selectItem(t.c, false);
        plot.selectItem(t.data, false);   // inside the main group: deselected, never grouped
        plot.groupSelection();
        QCOMPARE(plot.items.parentGroupOf(t.c), kRoot);
        QVERIFY(!isSelected(plot, t.data));

        plot.selectItem(t.group, false);
        plot.groupSelection();
        const int g = plot.items.parentGroupOf(t.c);
        QVERIFY(g != kRoot);
        QCOMPARE(plot.items.parentGroupOf(t.group), g);
        QVERIFY(isSelected(plot, g) && !isSelected(plot, t.c));

        plot.ungroupSelection();
        QCOMPARE(plot.items.parentGroupOf(t.c), kRoot);
        QVERIFY(isSelected(plot, t.c) && isSelected(plot, t.group));
        QCOMPARE(beeps, 0);

        // A legend group is the plot's: ungrouping it beeps and keeps it.
        plot.deselectAllItems(kRoot, false);
        const int legend = plot.items.addGroupItem(kRoot, -1, GroupObject::Legend, -1);
        addLabel(plot, PlotLabel::LegendEntry, legend);
        plot.selectItem(legend, false);
        plot.ungroupSelection();
        QCOMPARE(beeps, 1);
        QVERIFY(plot.items.isGroupItem(legend));
        setAppBeepHook({});
    }

    void orderShiftsOfTheSelection()
    {
        Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
        QVector<int> boxes;
        for (int i = 0; i < 5; ++i)
            boxes.append(addBox(plot, QRectF(i, i, 5, 5)));
        auto chain = [&] {
            QVector<int> out;
            for (int c : plot.items.children(kRoot))
                out.append(boxes.indexOf(c));
            return out;
        };
        plot.selectItem(boxes.at(1), false);
        plot.selectItem(boxes.at(3), false);
        plot.shiftSelectionUp();
        QCOMPARE(chain(), (QVector<int>{0, 2, 1, 4, 3}));
        plot.shiftSelectionToFront();
        QCOMPARE(chain(), (QVector<int>{0, 2, 4, 1, 3}));
        plot.shiftSelectionDown();
        QCOMPARE(chain(), (QVector<int>{0, 2, 1, 3, 4}));
        plot.shiftSelectionToBack();
        QCOMPARE(chain(), (QVector<int>{1, 3, 0, 2, 4}));   // the selection keeps its order
        QVERIFY(plot.items.validate().isClean());
    }

    void selectionToolContext_data()
    {
        QTest::addColumn<int>("plotType");
        QTest::addColumn<int>("select");   // 0 nothing, 1 two items, 2 label, 3 box, 4 user group, 5 legend, 6 data
        QTest::addColumn<bool>("part");
        QTest::addColumn<int>("element");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<int>("expected");
        QTest::newRow("nothing") << PlotType::Line << 0 << false << 0 << false << 2;
        QTest::newRow("two items") << PlotType::Line << 1 << false << 0 << false << 3;
        QTest::newRow("label") << PlotType::Line << 2 << false << 0 << false << 3;
        QTest::newRow("box") << PlotType::Line << 3 << false << 0 << false << 3;
        QTest::newRow("group") << PlotType::Line << 4 << false << 0 << false << 3;
        QTest::newRow("part of a user group") << PlotType::Line << 4 << true << 0 << false << 3;
        QTest::newRow("part of a legend") << PlotType::Line << 5 << true << 0 << false << 5;
        QTest::newRow("data") << PlotType::Line << 6 << false << 0 << false << 9;
        QTest::newRow("pie part") << PlotType::Pie << 6 << true << 1 << false << 5;
        QTest::newRow("X axis") << PlotType::Line << 6 << true << 0 << false << 33;
        QTest::newRow("Y axis") << PlotType::Line << 6 << true << 1 << false << 17;
        QTest::newRow("Y2 axis") << PlotType::Line << 6 << true << 2 << false << 65;
        QTest::newRow("X2 axis") << PlotType::Line << 6 << true << 3 << false << 129;
        QTest::newRow("X2 axis with Alt") << PlotType::Line << 6 << true << 3 << true << 5;
        QTest::newRow("polar part 0") << PlotType::Polar << 6 << true << 0 << false << 17;
        QTest::newRow("polar part 2") << PlotType::Polar << 6 << true << 2 << false << 65;
        QTest::newRow("polar part 3") << PlotType::Polar << 6 << true << 3 << false << 65;
    }

    void selectionToolContext()
    {
        QFETCH(int, plotType);
        QFETCH(int, select);
        QFETCH(bool, part);
        QFETCH(int, element);
        QFETCH(bool, alt);
        QFETCH(int, expected);
        static bool altHeld;
        altHeld = alt;
        Plot::setAltKeyQuery([] { return altHeld; });
        Plot plot(PlotSettings(), GeneralFitTable(), plotType, nullptr);
        const Tree t = makeTree(plot);
        const int legend = plot.items.addGroupItem(kRoot, -1, GroupObject::Legend, -1);
        addLabel(plot, PlotLabel::LegendEntry, legend);
        const QVector<QVector<int>> choices{{}, {t.c, t.group}, {t.mainLabel}, {t.c}, {t.group}, {legend}, {t.data}};
        for (int item : choices.at(select)) {
            plot.selectItem(item, false);
            plot.items.order[item].setPartSelected(part);
        }
        static_cast<PlotDataObject *>(plot.items.objects.at(plot.items.order.at(t.data).itemIndex).object())
            ->selectedElement = qint16(element);
        QCOMPARE(plot.selectionToolContext(), expected);
        Plot::setAltKeyQuery(nullptr);
    }
};

ZP_CORE_TEST_MAIN(PlotItemEditingTest)
#include "tst_PlotItemEditing.moc"
