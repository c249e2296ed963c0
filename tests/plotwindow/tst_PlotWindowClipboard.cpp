/*
 * Drives copy, cut and paste in plot and layout windows through the real clipboard and compares
 * whole item lists before and after. The helpers fill a window with a known set of items, turn a
 * plot's lists into bytes and gather item records in tree order, so that two plots, or two moments
 * of one plot, can be compared at once. Each test then looks at the items and at the number of
 * undo steps. The clipboard outlives a test, so a test that pastes first puts its own data there.
 */
#include "core/AppServices.h"
#include "objects/BoxObject.h"
#include "objects/GroupObject.h"
#include "objects/LayoutObject.h"
#include "objects/PlotObject.h"
#include "plot/Plot.h"
#include "plot/PlotObjectsStream.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/CoreTestMain.h"
#include "support/FakeAppShell.h"
#include "support/Fixtures.h"

#include <QClipboard>
#include <QDataStream>
#include <QMimeData>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

constexpr int kRoot = PlotItemList::kRoot;

void setPage(Plot &plot)
{
    PlotDimensions &d = plot.settings.dimensions;
    d.pageRect = d.innerRect = QRectF(0, 0, 375, 375);
    d.plotUnitRect = QRectF(0, 0, 6000, 6000);
}

PlotLabel labelAt(const QString &text, double x, double y)
{
    PlotLabel l;
    l.reset();
    l.setText(text);
    l.position = QPointF(x, y);
    return l;
}

PlotObject boxAt(double x, double y)
{
    return PlotObject(new BoxObject(QRectF(x, y, 640, 480), ObjectAttributes()));
}

// The item lists as bytes, selection left out (as the undo tests do).
QByteArray itemBytes(const Plot &plot)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    const PlotItemList &items = plot.items;
    for (const PListObject &e : items.order) {
        // A free slot is written as a default entry, so whatever a removed item left in it does
        // not count as a difference.
        PListObject c = e.isFree() ? PListObject() : e;
        c.flags = qint16(c.flags & ~(PListObject::Selected | PListObject::PartSelected));
        out << c;
    }
    for (int i = 0; i < items.labels.size(); ++i) {
        // The used mark is written for each slot, so the same label in another slot gives other
        // bytes. The content of an unused slot is left out.
        out << bool(items.isLabelSlotUsed(i));
        if (items.isLabelSlotUsed(i))
            items.labels.at(i).write(out);
    }
    for (int i = 0; i < items.objects.size(); ++i) {
        out << bool(items.isObjectSlotUsed(i));
        if (items.isObjectSlotUsed(i))
            writePlotObject(out, items.objects.at(i), 0);
    }
    return bytes;
}

// Each leaf item's record, depth first: what must travel unchanged.
QVector<QByteArray> leafRecords(const Plot &plot, int group)
{
    QVector<QByteArray> out;
    for (int c : plot.items.children(group)) {
        if (plot.items.isGroupItem(c)) {
            // A group adds no record of its own, only those of its members at its place in the
            // order. The items of addItems thus give four records, though the root has three
            // children.
            out += leafRecords(plot, c);
            continue;
        }
        QByteArray bytes;
        QDataStream s(&bytes, QIODevice::WriteOnly);
        const PListObject &e = plot.items.order.at(c);
        if (e.isLabel())
            plot.items.labels.at(e.itemIndex).write(s);
        else
            writePlotObject(s, plot.items.objects.at(e.itemIndex), 0);
        out.append(bytes);
    }
    return out;
}

QVector<int> childrenOf(const Plot &plot, int group)
{
    QVector<int> out;
    for (int c : plot.items.children(group))
        out.append(c);
    return out;
}

bool isSelected(const Plot &plot, int item)
{
    return plot.items.order.at(item).flags & PListObject::Selected;
}

struct Window
{
    // The page is set before any item is added, so every window of a test has the same page and
    // plot units, and equal coordinates give comparable bounds.
    Window() : window(new PlotWindow(PlotSettings(1), GeneralFitTable(), 1)) { setPage(plot()); }
    Plot &plot() const { return *window->plot(); }
    QUndoStack &stack() const { return *window->undoStack(); }
    std::unique_ptr<PlotWindow> window;
};

// A label, a box and a user group of a box and a label, all selected.
void addItems(Window &w)
{
    PlotWindow &win = *w.window;
    Plot &plot = w.plot();
    const int label = win.pushAddLabel(labelAt("top", 800, 800), kRoot, -1, false, false);
    const int box = win.pushAddObject(boxAt(1600, 1600), kRoot, -1, false, false);
    const int a = win.pushAddObject(boxAt(3200, 160), kRoot, -1, false, false);
    const int b = win.pushAddLabel(labelAt("member", 3200, 1200), kRoot, -1, false, false);
    // The members are named by the order indices that the two pushes returned, and the group
    // itself gets a free order slot looked up after both exist.
    const int g = win.pushGroupPlotItems(kRoot, plot.items.findFreeOrderSlot(), {a, b}, false, false);
    // Adding the items was recorded too. With the history emptied, a test can count its own steps
    // from zero.
    w.stack().clear();
    // Only the group is selected here, not its two members, so a copy has to bring them along by
    // way of the group.
    for (int c : {label, box, g})
        plot.selectItem(c, false);
}

void putOnClipboard(const QString &mime, const QByteArray &bytes)
{
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    auto *data = new QMimeData;
    data->setData(mime, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

class PlotWindowClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { RecordingPromptService::installed()->clear(); }

    // Copied in one window, pasted in another: the same records at the
    // same places, the copies selected; one Undo takes them all away.
    // Pasted into the same window, the copies land over the originals and
    // only the copies stay selected.
    void copyAndPaste()
    {
        Window from, into;
        addItems(from);
        from.window->doCopy();
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(PlotObjectsStream::mimeType()));
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat("corvalumetry/qpicture"));
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasImage());

        // Taken before the paste, as the state that a single Undo must bring back.
        const QByteArray empty = itemBytes(into.plot());
        into.window->doPaste();
        QCOMPARE(into.stack().count(), 1);
        QCOMPARE(into.stack().text(0), appText(506));
        QCOMPARE(leafRecords(into.plot(), kRoot), leafRecords(from.plot(), kRoot));
        const QVector<int> copies = childrenOf(into.plot(), kRoot);
        QCOMPARE(copies.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(isSelected(into.plot(), copies[i]));
            // The leaf records say nothing about the group itself, so the bounds of each top-level
            // item are compared as well, pairing the two windows by position.
            QCOMPARE(into.plot().entryBoundsDeep(copies[i], 4, false),
                     from.plot().entryBoundsDeep(childrenOf(from.plot(), kRoot)[i], 4, false));
        }
        into.window->doUndo();
        QCOMPARE(itemBytes(into.plot()), empty);

        // The indices are read before the paste, so that the old items can still be told from the
        // new ones.
        const QVector<int> originals = childrenOf(from.plot(), kRoot);
        from.window->doPaste();
        const QVector<int> all = childrenOf(from.plot(), kRoot);
        QCOMPARE(all.size(), 6);
        // The copies come after the originals and in the same order: with three originals, the
        // copy of item i is child i + 3.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!isSelected(from.plot(), originals[i]));
            QVERIFY(isSelected(from.plot(), all[i + 3]));
            QCOMPARE(from.plot().entryBoundsDeep(all[i + 3], 4, false),
                     from.plot().entryBoundsDeep(originals[i], 4, false));
        }
    }

    // Cut: the copy on the clipboard and the delete as one step, "Cut";
    // undone, the lists are as they were, group and members included.
    void cutIsOneStep()
    {
        Window w;
        addItems(w);
        // The bytes include slot positions, so Undo has to put each item back into its old slot,
        // not just restore the same content.
        const QByteArray before = itemBytes(w.plot());
        w.window->doCut();
        QCOMPARE(w.stack().count(), 1);
        QCOMPARE(w.stack().text(0), appText(505));
        QVERIFY(childrenOf(w.plot(), kRoot).isEmpty());
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(PlotObjectsStream::mimeType()));
        w.window->doUndo();
        QCOMPARE(itemBytes(w.plot()), before);
        w.window->doRedo();
        QVERIFY(childrenOf(w.plot(), kRoot).isEmpty());

        // Nothing selected: nothing cut, nothing recorded.
        w.window->doUndo();
        // The undo brought the items back. Deselecting them gives a plot that has items but
        // nothing to cut.
        w.plot().deselectAllItems(kRoot, false);
        const int steps = w.stack().count();
        w.window->doCut();
        QCOMPARE(w.stack().count(), steps);
    }

    // A layout item is dropped by a plot window and kept by the layout; a
    // paste that drops everything records no step, not even for a group
    // left empty.
    void layoutItemsStayOnTheLayout_data()
    {
        QTest::addColumn<bool>("inGroup");
        QTest::newRow("alone") << false;
        QTest::newRow("in a user group") << true;
    }
    void layoutItemsStayOnTheLayout()
    {
        QFETCH(bool, inGroup);
        // A plot without a window. The stream is written from it directly, so no copy command
        // takes part.
        Plot source(PlotSettings(), GeneralFitTable(), nullptr);
        setPage(source);
        const int group = inGroup ? source.items.addGroupItem(kRoot, -1, GroupObject::UserGroup, -1) : kRoot;
        const int item = source.items.addObjectItem(
            PlotObject(new LayoutObject(QRectF(0, 0, 800, 800), -1, LayoutGeometry(), ObjectAttributes())), group, -1,
            -1, !inGroup);
        QVERIFY(item > 0);
        if (inGroup) {
            // The frame is worked out from the members, so this has to follow the adding of the
            // layout item.
            source.items.recalcGroupFrame(group);
            source.selectItem(group, false);
        }
        putOnClipboard(PlotObjectsStream::mimeType(), source.writeObjectsStream(kRoot));

        Window w;
        const int steps = w.stack().count();
        w.window->doPaste();
        QVERIFY(childrenOf(w.plot(), kRoot).isEmpty());
        QCOMPARE(w.stack().count(), steps);
        // The item is dropped silently, without a message to the user.
        QVERIFY(RecordingPromptService::installed()->numbers().isEmpty());

        LayoutWindow layout;
        const int layoutSteps = layout.undoStack()->count();
        layout.doPaste();
        const QVector<int> added = childrenOf(*layout.plot(), kRoot);
        QCOMPARE(added.size(), 1);
        // In the group row the single new child is the group, and the item is its first member.
        // value() gives -1 instead of asserting if the group came in empty.
        const int pasted = inGroup ? childrenOf(*layout.plot(), added[0]).value(0, -1) : added[0];
        QCOMPARE(layout.plot()->items.itemKind(pasted), int(AbstractPObject::Layout));
        QCOMPARE(layout.undoStack()->count(), layoutSteps + 1);
    }

    // Damaged streams on the clipboard: the plot and its history as they were.
    void hostileStreamsChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        // The number of leading bytes to keep, or -1 for the whole file: 200 passes on just the
        // first 200 bytes of the fixture.
        QTest::addColumn<int>("cut");
        QTest::newRow("cut short") << "objects_stream.bin" << 200;
        QTest::newRow("count 1201") << "objects_stream_count_1201.bin" << -1;
        QTest::newRow("nested 10000 deep") << "objects_stream_deep.bin" << -1;
        QTest::newRow("wrong magic") << "objects_stream_magic.bin" << -1;
    }
    void hostileStreamsChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(int, cut);
        Window w;
        addItems(w);
        w.window->doCopy();
        const QByteArray before = itemBytes(w.plot());
        const int steps = w.stack().count();
        const QByteArray bytes = fixtureBytes("plot", name);
        // This replaces everything the copy put on the clipboard, its picture and image formats
        // included, so the damaged stream is all that is left to paste.
        putOnClipboard(PlotObjectsStream::mimeType(), cut >= 0 ? bytes.left(cut) : bytes);
        w.window->doPaste();
        QCOMPARE(itemBytes(w.plot()), before);
        QCOMPARE(w.stack().count(), steps);
    }

private:
    // One shell serves all the tests. It is made with the test object, and so before any test
    // opens a window.
    FakeAppShell m_shell;
};

// The class with Q_OBJECT is declared in a source file, so the moc output has to be included below
// it.
ZP_CORE_TEST_MAIN(PlotWindowClipboardTest)
#include "tst_PlotWindowClipboard.moc"
