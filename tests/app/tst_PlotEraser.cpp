// The eraser on a Gallery Column plot's texts: a click takes a free label
// or the title away and empties a value label, each as one step that Undo
// puts back.
#include "app/ZPApplication.h"
#include "data/DataTable.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plot/PlotTools.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotWindow.h"
#include "support/PlotItemCounts.h"
#include "support/PlotMouseEvents.h"
#include "support/PlotSelectionDriver.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

constexpr int kRoot = PlotItemList::kRoot;

ZPApplication *app() { return ZPApplication::instance(); }

// The first label of the kind in item order that a click at its centre
// hits, -1 for none.
int labelToClick(Plot &plot, int kind, QPointF &page)
{
    // A slot is passed over when it is free, holds no label, holds a label of another kind, or
    // holds one whose text is empty. The used check comes first, so a free slot's index is not
    // handed to labelKind().
    for (int i = 0; i < plot.items.order.size(); ++i) {
        const PListObject &e = plot.items.order.at(i);
        if (!plot.items.isOrderSlotUsed(i) || !e.isLabel() || plot.items.labelKind(e.itemIndex) != kind
            || plot.items.labels.at(e.itemIndex).text.isEmpty())
            continue;
        const QPointF centre = plot.itemBounds(i, 5, false).center();
        int handle = 0;
        // The centre counts only when the hit test answers with this same item. Where another item
        // lies over it, the search goes on, so the later click cannot land on the wrong item.
        if (plot.hitTest(kRoot, centre, handle, true, -1) == i) {
            page = centre;
            return i;
        }
    }
    return -1;
}

} // namespace

class PlotEraserTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<MainWindowFixture>(); }
    void cleanup() { m_fixture.reset(); }
    void eraserOnTexts_data();
    void eraserOnTexts();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void PlotEraserTest::eraserOnTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("emptied");   // else taken away
    QTest::newRow("free label") << int(PlotLabel::FreeText) << false;
    QTest::newRow("value label") << int(PlotLabel::ValueLabel) << true;
    QTest::newRow("title") << int(PlotLabel::Title) << false;
}

void PlotEraserTest::eraserOnTexts()
{
    QFETCH(int, kind);
    QFETCH(bool, emptied);
    DataWindow *d = app()->createDataWindow(2, 4, NewWindowFlag::Shown);
    for (int r = 0; r < 4; ++r) {
        d->worksheet()->setCellValue(r, 0, r + 1);
        d->worksheet()->setCellValue(r, 1, 10 * (r + 1));
    }
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, 3, 1), DataTableCell(0, 0), false);
    // Set up ahead of Gallery_Column(), so the choice of columns 0 and 1 is ready when the command
    // asks for it.
    PlotSelectionDriver::whenShownPlotXY(0, 1);
    app()->Gallery_Column();
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    Plot &plot = *w->plot();
    plot.setAddValues(true);   // Plot > Add Values
    QVERIFY(plot.settings.showValues);
    // Only the free label has to be placed by hand; the title and the value labels are looked for
    // among the items the plot already has.
    if (kind == PlotLabel::FreeText) {
        PlotLabel label;
        label.reset();
        label.setText(QStringLiteral("Note"));
        label.position = plot.mapPageToPlotPoint(QPointF(30, 20));
        QVERIFY(plot.items.addNewLabelItem(label, kRoot, -1, -1, false) > 0);
    }
    // Drops the steps left by the setup, so that the count of 1 below can only be the eraser's own
    // step.
    w->clearUndoStack();

    QPointF page;
    const int item = labelToClick(plot, kind, page);
    QVERIFY2(item >= 0, "no label of the kind to click");
    const int slot = plot.items.order.at(item).itemIndex;
    // A copy, not a reference: the click changes or frees the label in this slot, and the undo
    // check needs the old text.
    const PlotLabel before = plot.items.labels.at(slot);
    const int labelsBefore = countOfKind(plot, PObjectHost::LabelItemKind);

    emit plot.changeCurrentTool(PlotTool::Eraser);
    QCOMPARE(plot.currentTool, PlotTool::Eraser);
    click(plot, plot.mapPageToWidgetPoint(page));

    QCOMPARE(w->undoStack()->count(), 1);
    QVERIFY(w->modified);
    // An emptied value label keeps its order slot, so the label count stays the same; a label
    // taken away frees its slot and lowers the count by one.
    if (emptied) {
        QVERIFY(plot.items.isOrderSlotUsed(item));
        QVERIFY(plot.items.labels.at(slot).text.isEmpty());
        QCOMPARE(countOfKind(plot, PObjectHost::LabelItemKind), labelsBefore);
    } else {
        QVERIFY(!plot.items.isOrderSlotUsed(item));
        QCOMPARE(countOfKind(plot, PObjectHost::LabelItemKind), labelsBefore - 1);
    }

    // Undo has to bring the label back under the same order index and the same label slot, not as
    // a new item with equal text.
    w->undoStack()->undo();
    QVERIFY(plot.items.isOrderSlotUsed(item));
    QCOMPARE(plot.items.order.at(item).itemIndex, slot);
    QCOMPARE(plot.items.labels.at(slot).text.text(), before.text.text());
    QCOMPARE(countOfKind(plot, PObjectHost::LabelItemKind), labelsBefore);
    w->undoStack()->redo();
    QCOMPARE(emptied ? plot.items.labels.at(slot).text.isEmpty() : !plot.items.isOrderSlotUsed(item), true);
}

ZP_TEST_MAIN(PlotEraserTest)
#include "tst_PlotEraser.moc"
