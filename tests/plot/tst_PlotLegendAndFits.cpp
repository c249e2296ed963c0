#include "core/WindowBase.h"
#include "data/ColumnCurveFit.h"
#include "objects/GroupObject.h"
#include "objects/LegendBoxObject.h"
#include "objects/TableObject.h"
#include "plot/FitResultItems.h"
#include "objects/TableText.h"
#include "plot/FitResultsTable.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"
#include "support/FakePlotItemHost.h"

#include <QFontDatabase>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A plot window that counts how often its menus are asked to follow.
class CountingWindow : public WindowBase
{
public:
    CountingWindow() : WindowBase(nullptr, WindowKind::Plot) {}
    void adjustMenuState() override { ++menuUpdates; }
    int menuUpdates = 0;
};

PlotLabel label(const QString &text, qint16 kind, qint16 variable, const QPointF &plotPosition)
{
    PlotLabel l;
    l.reset();
    l.text = ZPLabel(text, ZPStyleRun(QFont(QStringLiteral("DejaVu Sans"), 12), 7, 0));
    l.kind = kind;
    l.variable = variable;
    l.position = plotPosition;
    return l;
}

ZPTable linkedTable(bool linked)
{
    ZPTable t = makeTableFromText(QStringLiteral("M0\t1.5"), ZPTableDefaults(), false);
    t.setLinkedToFit(linked);
    return t;
}

// A Line plot on a 4 x 3 inch page whose items are the ones a rebuild
// makes: in the main group a legend of two entries and a second legend of
// one, both boxed, and the title; under the root the fit-equation group
// with one equation, a table linked to a fit and a plain table. Everything
// starts selected.
struct ItemsRig
{
    explicit ItemsRig(WindowBase *owner = nullptr)
        : plot(std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), PlotType::Line, owner))
    {
        PlotDimensions &d = plot->settings.dimensions;
        d.pageRect = QRectF(0, 0, 288, 216);
        d.innerRect = QRectF(40, 30, 208, 156);
        plot->settings.setFrameValues(d.innerRectInternal());
        PlotItemList &items = plot->items;
        main = items.ensurePlotDataObject() >= 0 ? items.findMainGroup() : -1;
        legend = items.addGroupItem(main, -1, GroupObject::Legend, -1);
        second = items.addGroupItem(main, -1, GroupObject::SecondLegend, -1);
        plot->addLegendBox(legend);
        plot->addLegendBox(second);
        entries << items.addNewLabelItem(label(QStringLiteral("Control"), 1, 0, {4000, 1000}), legend, -1, -1, false)
                << items.addNewLabelItem(label(QStringLiteral("Treated"), 1, 1, {4000, 1400}), legend, -1, -1, false)
                << items.addNewLabelItem(label(QStringLiteral("Size"), 7, 0, {4000, 3000}), second, -1, -1, false);
        plot->fitLegendBoxes();
        title = items.addNewLabelItem(label(QStringLiteral("Title"), PlotLabel::Title, -1, {2000, 200}), main, -1,
                                      -1, false);
        fitGroup = items.addGroupItem(PlotItemList::kRoot, -1, GroupObject::FitEquations, -1);
        equation = items.addNewLabelItem(label(QStringLiteral("y = 1 + 2x"), PlotLabel::FitEquation, 0, {1000, 5000}),
                                         fitGroup, -1, -1, false);
        fitTable = items.addObjectItem(PlotObject(new TableObject({500, 500}, linkedTable(true), {})),
                                       PlotItemList::kRoot, -1, -1, false);
        plainTable = items.addObjectItem(PlotObject(new TableObject({500, 3000}, linkedTable(false), {})),
                                         PlotItemList::kRoot, -1, -1, false);
        for (int i = 1; i < items.order.size(); ++i)
            if (!items.order.at(i).isFree())
                items.order[i].setSelected(true);
    }
    bool visible(int item) const { return plot->items.order.at(item).isVisible(); }
    bool selected(int item) const { return plot->items.order.at(item).flags & PListObject::Selected; }

    std::unique_ptr<Plot> plot;
    int main = -1, legend = -1, second = -1, title = -1, fitGroup = -1, equation = -1, fitTable = -1,
        plainTable = -1;
    QVector<int> entries;
};

QString g_scriptedText;
QString scriptedText(const ColumnCurveFit &, const GeneralFitTable &, const LabelFormat &, bool)
{
    return g_scriptedText;
}

} // namespace

class PlotLegendAndFitsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void showingAndHiding_data();
    void showingAndHiding();
    void legendBoxLookGoesToBothLegends();
    void deletingATitleOrLegendHidesIt();
    void fitTablesLieClearOfEachOther();
    void newTablePlaces_data();
    void newTablePlaces();
    void refreshedTableKeepsItsPlaceAndStyles();
    void emptyResultsTextAddsNothing();
    void tableColoursFollowTheVariableWhenLinked();
    void removingFitItems();
    void deletedItemsAreForgottenByTheirFits();
    void legendPrintedAt300DpiMatchesTheScaledScreen();
};

void PlotLegendAndFitsTest::initTestCase()
{
    QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) >= 0);
}

void PlotLegendAndFitsTest::cleanup()
{
    Plot::setFitResultsTextSource(nullptr);
}

void PlotLegendAndFitsTest::showingAndHiding_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("legend") << QStringLiteral("legend");
    QTest::newRow("title") << QStringLiteral("title");
    QTest::newRow("fit equations") << QStringLiteral("fits");
}

void PlotLegendAndFitsTest::showingAndHiding()
{
    QFETCH(QString, what);
    CountingWindow window;
    ItemsRig rig(&window);
    PlotItemList &items = rig.plot->items;
    const QVector<int> all{rig.legend, rig.second, rig.title, rig.fitGroup, rig.fitTable, rig.plainTable};
    QVector<int> affected;
    QVector<int> deselectedMembers;
    const auto apply = [&](bool show) {
        if (what == QLatin1String("legend"))
            rig.plot->setDisplayLegend(show);
        else if (what == QLatin1String("title"))
            rig.plot->setDisplayTitle(show);
        else
            rig.plot->setDisplayFitEqn(show);
    };
    if (what == QLatin1String("legend")) {
        affected = {rig.legend, rig.second};
        deselectedMembers = rig.entries;
    } else if (what == QLatin1String("title")) {
        affected = {rig.title};
    } else {
        affected = {rig.fitGroup, rig.fitTable};
        deselectedMembers = {rig.equation};
    }

    // A stale frame shows whether the main group's frame is worked out again.
    const QRectF stale(1, 1, 1, 1);
    items.groupObjectOf(rig.main)->rect = stale;
    window.setModifiedFlag(false);

    apply(false);
    for (int item : all) {
        const bool hit = affected.contains(item);
        QVERIFY2(rig.visible(item) == !hit, qPrintable(QStringLiteral("item %1").arg(item)));
        QVERIFY2(rig.selected(item) == !hit, qPrintable(QStringLiteral("item %1").arg(item)));
    }
    for (int member : deselectedMembers)
        QVERIFY(!rig.selected(member));
    const PlotSettings &s = rig.plot->settings;
    QCOMPARE(s.hideLegend, what == QLatin1String("legend"));
    QCOMPARE(s.hideTitle, what == QLatin1String("title"));
    QCOMPARE(s.showFitEquations, what != QLatin1String("fits"));
    QCOMPARE(window.menuUpdates, 1);
    QVERIFY(window.isWindowModified());
    if (what != QLatin1String("fits")) {
        const QRectF frame = items.groupObjectOf(rig.main)->rect;
        QVERIFY(frame != stale);
        items.recalcGroupFrame(rig.main);
        QCOMPARE(items.groupObjectOf(rig.main)->rect, frame);
    }

    // Shown again, the items stay deselected.
    window.setModifiedFlag(false);
    apply(true);
    for (int item : all)
        QVERIFY(rig.visible(item));
    for (int item : affected)
        QVERIFY(!rig.selected(item));
    QCOMPARE(s.hideLegend || s.hideTitle || !s.showFitEquations, false);
    QCOMPARE(window.menuUpdates, 2);
    QVERIFY(window.isWindowModified());

    // The items alone, as the recalculation asks for them: settings and
    // menus are left.
    QCOMPARE(rig.plot->setLegendsHidden(true), 0);
    QVERIFY(!rig.visible(rig.legend) && !s.hideLegend);
    QCOMPARE(window.menuUpdates, 2);
    ItemsRig bare;
    bare.plot->items.deleteOrderListItem(bare.main);
    QVERIFY(bare.plot->setLegendsHidden(true) < 0);
}

void PlotLegendAndFitsTest::legendBoxLookGoesToBothLegends()
{
    ItemsRig rig;
    ObjectAttributes look;
    look.setByIndex(0, 13);
    QCOMPARE(rig.plot->setLegendBoxAttributes(look), 0);
    for (int group : {rig.legend, rig.second}) {
        const LegendBoxObject *box = rig.plot->legendBoxOf(rig.plot->items.firstChildOf(group));
        QVERIFY(box);
        QCOMPARE(box->attributes, look);
    }
    QVERIFY(!rig.plot->legendBoxOf(rig.title));
    rig.plot->items.deleteOrderListItem(rig.main);
    QVERIFY(rig.plot->setLegendBoxAttributes(look) < 0);
    QVERIFY(rig.plot->fitLegendBox(GroupObject::Legend, false) < 0);
}

void PlotLegendAndFitsTest::deletingATitleOrLegendHidesIt()
{
    ItemsRig rig;
    PlotItemList &items = rig.plot->items;
    QVERIFY(!items.hideInsteadOfDelete(PlotItemList::LabelItemKind, rig.title));
    QVERIFY(!rig.visible(rig.title) && rig.plot->settings.hideTitle);
    QVERIFY(!items.hideInsteadOfDelete(AbstractPObject::Group, rig.legend));
    QVERIFY(!rig.visible(rig.legend) && rig.plot->settings.hideLegend);
    QVERIFY(!items.hideInsteadOfDelete(AbstractPObject::Table, rig.fitTable));
    QVERIFY(!rig.visible(rig.fitTable) && !rig.plot->settings.showFitEquations);
}

void PlotLegendAndFitsTest::fitTablesLieClearOfEachOther()
{
    ItemsRig rig;
    PlotItemList &items = rig.plot->items;
    items.deleteOrderListItem(rig.fitTable);   // no fit tables to begin with
    Plot::setFitResultsTextSource(scriptedText);
    g_scriptedText = QStringLiteral("Y = M0 + M1*x + M2*x^2\n M0\t1.25\n M1\t-0.5\n M2\t0.125\n R\t0.998\n");
    const QRectF frame = rig.plot->settings.axisFrameRectOnPage();
    QVERIFY(!frame.isEmpty());
    QVector<QRectF> taken;
    for (int i = 0; i < items.objects.size(); ++i) {
        const AbstractPObject *o = items.isObjectSlotUsed(i) ? items.objects.at(i).object() : nullptr;
        if (o && o->kind == AbstractPObject::LegendBox)
            taken.append(o->bounds(items, AbstractPObject::Covered));
    }
    for (int d = 0; d < 3; ++d) {
        ColumnCurveFit fit(1);
        const int index = rig.plot->makeFitResultsTable(rig.plot->settings, fit, LabelFormat(), d);
        QVERIFY(index >= 0);
        const auto *t = static_cast<const TableObject *>(items.objects.at(index).object());
        QVERIFY(t && t->table.isLinkedToFit());
        QCOMPARE(t->table.rows, 5);
        QCOMPARE(t->table.columns, 2);
        // Five rows are taller than the 24 points between new tables; each
        // table still lies clear of the ones before and of both legends
        // (where exactly is the place rule's, tested on its own).
        const QRectF covered = t->bounds(items, AbstractPObject::Covered);
        QVERIFY(covered.height() > 24);
        QVERIFY(covered.top() >= frame.top() - 1);
        for (const QRectF &r : taken)
            QVERIFY(!r.intersects(covered));
        taken.append(covered);
        // Added at the end of the root.
        QCOMPARE(items.order.at(items.lastOfChain(items.firstChildOf(PlotItemList::kRoot))).itemIndex, index);
    }
    QCOMPARE(FitResultItems(items).countLinkedTables(), 3);
}

// Where a new table goes in a frame of 300 x 200 points at (100, 50): the
// first place when it is free, else below what is taken, else beside it,
// else below everything.
void PlotLegendAndFitsTest::newTablePlaces_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QVector<QRectF>>("taken");
    QTest::addColumn<QPointF>("place");
    const QRectF first(200, 50, 100, 80);
    QTest::newRow("nothing taken") << QSizeF(100, 80) << 0 << QVector<QRectF>() << QPointF(200, 50);
    QTest::newRow("24 below the first, still clear")
        << QSizeF(100, 20) << 1 << QVector<QRectF>{QRectF(200, 50, 100, 20)} << QPointF(200, 74);
    QTest::newRow("below a taller first") << QSizeF(100, 80) << 1 << QVector<QRectF>{first} << QPointF(200, 136);
    QTest::newRow("below a legend in the way")
        << QSizeF(100, 80) << 0 << QVector<QRectF>{QRectF(250, 40, 80, 30)} << QPointF(200, 76);
    QTest::newRow("beside, the column full")
        << QSizeF(90, 80) << 2 << QVector<QRectF>{QRectF(205, 50, 90, 80), QRectF(205, 136, 90, 80)}
        << QPointF(301, 50);
    QTest::newRow("left of it, the right side full")
        << QSizeF(80, 80) << 2 << QVector<QRectF>{QRectF(200, 50, 200, 80), QRectF(200, 136, 200, 80)}
        << QPointF(114, 50);
    QTest::newRow("no room: below everything")
        << QSizeF(250, 150) << 1 << QVector<QRectF>{QRectF(100, 50, 300, 120)} << QPointF(125, 176);
}

void PlotLegendAndFitsTest::newTablePlaces()
{
    QFETCH(QSizeF, size);
    QFETCH(int, shown);
    QFETCH(QVector<QRectF>, taken);
    QFETCH(QPointF, place);
    const QRectF frame(100, 50, 300, 200);
    const QPointF at = FitResultsTable::newTablePlace(frame, size, shown, taken);
    QCOMPARE(at, place);
    for (const QRectF &t : taken)
        QVERIFY(!t.intersects(QRectF(at, size)));
}

void PlotLegendAndFitsTest::refreshedTableKeepsItsPlaceAndStyles()
{
    ItemsRig rig;
    PlotItemList &items = rig.plot->items;
    Plot::setFitResultsTextSource(scriptedText);
    g_scriptedText = QStringLiteral("Y = M0 + M1*x\nM0\t1\nM1\t2\nR\t0.9");
    ColumnCurveFit fit(11);
    fit.itemId = rig.plot->makeFitResultsTable(rig.plot->settings, fit, LabelFormat(), 0);
    QVERIFY(fit.itemId >= 0);
    auto *t = static_cast<TableObject *>(items.objects.at(fit.itemId).object());
    // Moved by the user and restyled.
    t->position = QPointF(1234, 2345);
    t->table.cells[0].style.textColor = 30;
    t->table.frame.style = 3;
    const int entries = items.countChildren(PlotItemList::kRoot);

    g_scriptedText = QStringLiteral("Y = M0 + M1*x\nM0\t1.5\nM1\t2.5\nChisq\t0.1\nR\t0.95");
    QCOMPARE(rig.plot->makeFitResultsTable(rig.plot->settings, fit, LabelFormat(), 0), fit.itemId);
    t = static_cast<TableObject *>(items.objects.at(fit.itemId).object());
    QCOMPARE(t->position, QPointF(1234, 2345));
    QCOMPARE(t->table.rows, 5);
    QCOMPARE(t->table.cells.at(3).text, QStringLiteral("1.5"));
    QCOMPARE(t->table.cells.at(0).style.textColor, 30);
    QCOMPARE(t->table.frame.style, 3);
    QVERIFY(t->table.isLinkedToFit());
    QCOMPARE(items.countChildren(PlotItemList::kRoot), entries);
}

void PlotLegendAndFitsTest::emptyResultsTextAddsNothing()
{
    ItemsRig rig;
    const QVector<PListObject> order = rig.plot->items.order;
    Plot::setFitResultsTextSource(scriptedText);
    for (const QString &text : {QString(), QStringLiteral("\n\n")}) {
        g_scriptedText = text;
        ColumnCurveFit fit(1);
        QCOMPARE(rig.plot->makeFitResultsTable(rig.plot->settings, fit, LabelFormat(), 0), -1);
        QCOMPARE(rig.plot->items.order, order);
    }
}

void PlotLegendAndFitsTest::tableColoursFollowTheVariableWhenLinked()
{
    PlotSettings s;
    s.labelKindAttributes[PlotLabel::FitEquation].color = 21;
    s.labelKindAttributes[PlotLabel::FitEquation].fontFamily = QStringLiteral("DejaVu Sans");
    s.labelKindAttributes[PlotLabel::FitEquation].pointSize = 9;
    s.variables[2].style.lineColor = 13;
    for (bool linked : {true, false}) {
        s.labelOptions.linkTextColor = linked;
        const int c = linked ? 13 : 21;
        const ZPTableDefaults d = FitResultsTable::buildDefaults(s, 2);
        for (const ZPTableCellStyle *style : {&d.corner, &d.topRow, &d.leftColumn, &d.body}) {
            QCOMPARE(style->textColor, c);
            QCOMPARE(style->horizontalLineColor, c);
            QCOMPARE(style->verticalLineColor, c);
            QCOMPARE(style->fontFamily, QStringLiteral("DejaVu Sans"));
            QCOMPARE(style->fontSize, 9);
        }
        QCOMPARE(d.frame.color, c);
        QCOMPARE(d.frame.style, 6);
        // Corner centred, the rest right-aligned; the rules by position.
        QCOMPARE(d.corner.alignment, 3);
        QCOMPARE(d.body.alignment, 2);
        QCOMPARE(QVector<int>({d.topRow.horizontalLineStyle, d.topRow.verticalLineStyle}), QVector<int>({4, 1}));
        QCOMPARE(QVector<int>({d.leftColumn.horizontalLineStyle, d.leftColumn.verticalLineStyle}),
                 QVector<int>({2, 4}));
        QCOMPARE(QVector<int>({d.body.horizontalLineStyle, d.body.verticalLineStyle}), QVector<int>({2, 3}));
        const ZPTable t = makeTableFromText(QStringLiteral("a\tb\nc\td"), d, false);
        QCOMPARE(t.cells.at(0).style, d.corner);
        QCOMPARE(t.cells.at(1).style, d.topRow);
        QCOMPARE(t.cells.at(2).style, d.leftColumn);
        QCOMPARE(t.cells.at(3).style, d.body);
    }
}

void PlotLegendAndFitsTest::removingFitItems()
{
    // On the item lists: the link goes before the table, so deleting it
    // does not reach back into the fits.
    {
        FakePlotItemHost host;
        PlotItemList items(&host);
        const int entry =
            items.addObjectItem(PlotObject(new TableObject({0, 0}, linkedTable(true), {})), 1, -1, -1, false);
        const int slot = items.order.at(entry).itemIndex;
        QVERIFY(!FitResultItems(items).removeFitTable(PlotItemList::kRoot, slot + 1));
        QVERIFY(FitResultItems(items).removeFitTable(PlotItemList::kRoot, slot));
        QVERIFY(!items.isOrderSlotUsed(entry));
        QVERIFY(host.detachedTables.isEmpty());
    }

    CountingWindow window;
    ItemsRig rig(&window);
    PlotItemList &items = rig.plot->items;
    const int tableSlot = items.order.at(rig.fitTable).itemIndex;
    const int plainSlot = items.order.at(rig.plainTable).itemIndex;
    const int labelSlot = items.order.at(rig.equation).itemIndex;

    // A table that is not linked to a fit stays.
    rig.plot->removeFitResultItem(1, plainSlot);
    QVERIFY(items.isOrderSlotUsed(rig.plainTable));
    rig.plot->removeFitResultItem(12, tableSlot);
    QVERIFY(!items.isOrderSlotUsed(rig.fitTable));
    QVERIFY(!items.isObjectSlotUsed(tableSlot));

    window.setModifiedFlag(false);
    rig.plot->removeFitResultItem(0, labelSlot);
    QVERIFY(!items.isOrderSlotUsed(rig.equation));
    QVERIFY(!items.isLabelSlotUsed(labelSlot));
    QVERIFY(window.isWindowModified());

    // Already gone: nothing changes.
    window.setModifiedFlag(false);
    const QVector<PListObject> order = items.order;
    rig.plot->removeFitResultItem(0, labelSlot);
    rig.plot->removeFitResultItem(1, tableSlot);
    QCOMPARE(items.order, order);
    QVERIFY(!window.isWindowModified());
}

void PlotLegendAndFitsTest::deletedItemsAreForgottenByTheirFits()
{
    FakeAppShell shell;
    DataWindowFixture data(3, 10);
    shell.add(WindowKind::Data, data->windowId(), data.window);
    ItemsRig rig;
    PlotDataSelectionEntry entry(data->windowId());
    entry.appendColumn(0);
    entry.appendColumn(2);
    QVERIFY(rig.plot->dataSelection.entries.append(entry));
    PlotItemList &items = rig.plot->items;
    const int labelSlot = items.order.at(rig.equation).itemIndex;
    const int tableSlot = items.order.at(rig.fitTable).itemIndex;
    QVector<ColumnCurveFit> &fits = data->worksheet()->column(2)->curveFits;
    const auto fit = [](int kind, int item) {
        ColumnCurveFit f(kind);
        f.itemId = item;
        return f;
    };
    // A polynomial fit whose table has the label's number, the linear fit
    // of the label, a general fit of the table.
    fits = {fit(1, labelSlot), fit(0, labelSlot), fit(14, tableSlot)};

    items.deleteOrderListItem(rig.equation);
    QCOMPARE(fits.at(0).itemId, labelSlot);
    QCOMPARE(fits.at(1).itemId, -1);
    items.deleteOrderListItem(rig.fitTable);
    QCOMPARE(fits.at(2).itemId, -1);
    // Nothing else names these.
    rig.plot->detachFitResultItem(labelSlot, false);
    QCOMPARE(fits.at(0).itemId, labelSlot);
    rig.plot->detachFitResultItem(labelSlot, true);
    QCOMPARE(fits.at(0).itemId, -1);
}

void PlotLegendAndFitsTest::legendPrintedAt300DpiMatchesTheScaledScreen()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ItemsRig rig;
    Plot &plot = *rig.plot;
    plot.settings.generalOptions.backgroundColor = -1;
    plot.settings.generalOptions.interiorColor = -1;
    PlotItemList &items = plot.items;
    // The legend alone on the page.
    for (int item : {rig.second, rig.title, rig.fitGroup, rig.fitTable, rig.plainTable})
        items.deleteOrderListItem(item);
    for (int i = 1; i < items.order.size(); ++i)
        items.order[i].setSelected(false);
    const QRectF area(60, 60, 150, 40);
    // Laid out and fitted as the rebuild does.
    plot.arrangeLegendLabels(area, rig.legend);
    plot.fitLegendBoxOfGroup(rig.legend, false);
    const QRectF box = plot.mapPlotToPageRect(plot.legendBoxRect(items.firstChildOf(rig.legend)));
    QVERIFY(qAbs(box.left() - area.left()) < 1 && qAbs(box.top() - area.top()) < 1);

    // Printed on a 4 x 3 inch sheet without margins at 300 dpi.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("legend.pdf")));
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QSizeF(288, 216), QPageSize::Point));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    QVERIFY(plot.printPlot(&printer));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-aa"),
                  QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                  QStringLiteral("-singlefile"), dir.filePath(QStringLiteral("legend.pdf")),
                  dir.filePath(QStringLiteral("legend"))});
    QVERIFY(render.waitForFinished(60000) && render.exitCode() == 0);
    const QImage printed = QImage(dir.filePath(QStringLiteral("legend.png"))).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(printed.size(), QSize(1200, 900));

    // The dark pixels' extent: the box's outline.
    const auto darkExtent = [](const QImage &image) {
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    r |= QRect(x, y, 1, 1);
        return r;
    };
    // The printout sits 5 points up and left of the sheet's corner.
    const double k = 300.0 / 72;
    const QRect inPrint = darkExtent(printed).translated(qRound(5 * k), qRound(5 * k));
    const QRectF expected(box.topLeft() * k, box.size() * k);
    // Within a point of the page, the outline's width included.
    const auto close = [k](double a, double b) { return qAbs(a - b) <= k; };
    QVERIFY2(close(inPrint.left(), expected.left()) && close(inPrint.top(), expected.top())
                 && close(inPrint.right(), expected.right()) && close(inPrint.bottom(), expected.bottom()),
             qPrintable(QStringLiteral("printed %1,%2 %3x%4, expected %5,%6 %7x%8")
                            .arg(inPrint.x()).arg(inPrint.y()).arg(inPrint.width()).arg(inPrint.height())
                            .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height())));

    // On screen at 300 dpi the same box, scaled.
    plot.ChangePlotResolution(300);
    plot.resize(1300, 1000);
    plot.redrawPage();
    QImage shown = plot.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 0, 1200, 900);
    const QRect onScreen = darkExtent(shown);
    QVERIFY2(close(onScreen.left(), expected.left()) && close(onScreen.top(), expected.top())
                 && close(onScreen.right(), expected.right()) && close(onScreen.bottom(), expected.bottom()),
             qPrintable(QStringLiteral("shown %1,%2 %3x%4").arg(onScreen.x()).arg(onScreen.y())
                            .arg(onScreen.width()).arg(onScreen.height())));
}

ZP_CORE_TEST_MAIN(PlotLegendAndFitsTest)
#include "tst_PlotLegendAndFits.moc"
