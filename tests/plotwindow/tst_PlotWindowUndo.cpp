/*
 * Checks that edits made through a PlotWindow can be undone and redone exactly. Tests push edits
 * directly, through menu commands, or through simulated mouse and key input, then compare a byte
 * image of the plot's item lists, the undo stack's count and index, and the step texts with what
 * they expect. Small helpers build boxes and labels, and TestWindow supplies a window whose page
 * maps exactly to plot units. Some tests swap process-wide hooks (click timer, recalculator,
 * dialog prompt, macro fault flag) and set them again afterwards, because later tests run in the
 * same process.
 */
#include "core/AppServices.h"
#include "objects/BoxObject.h"
#include "objects/GroupObject.h"
#include "objects/LineObject.h"
#include "objects/PlotDataObject.h"
#include "objects/PlotObject.h"
#include "plot/Plot.h"
#include "plot/PlotTools.h"
#include "plotwindow/PlotWindow.h"
#include "plotwindow/PlotWindowUndoCommands.h"
#include "support/CoreTestMain.h"
#include "support/FakeAppShell.h"
#include "support/PlotMouseEvents.h"

#include <QDataStream>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <random>

namespace {

constexpr int kRoot = PlotItemList::kRoot;

PlotObject boxAt(double x, double y, double w = 40, double h = 30)
{
    return PlotObject(new BoxObject(QRectF(x, y, w, h), ObjectAttributes()));
}

// reset() comes first so that the text and position set after it are the ones that stand.
PlotLabel labelAt(const QString &text, double x, double y)
{
    PlotLabel l;
    l.reset();
    l.setText(text);
    l.position = QPointF(x, y);
    return l;
}

// The item lists as bytes. A freed slot keeps nothing that means anything
// (a never-used and a freed entry differ only in leftovers), and selection
// is the view's state, which undo does not promise to bring back; both are
// left out.
QByteArray itemBytes(const Plot &plot)
{
    // The image depends on slot numbers, not just on content: an item that undo brings back in
    // another slot gives different bytes. The order list goes first, then labels, then objects.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    const PlotItemList &items = plot.items;
    for (const PListObject &e : items.order) {
        if (e.isFree()) {
            // A free entry is written as a default one instead of being skipped, so the entries
            // after it keep their place in the image.
            out << PListObject();
            continue;
        }
        // The flags are masked on a copy, since the plot is const here and its selection must stay
        // as it is. The cast is needed because the masking is done in int.
        PListObject c = e;
        c.flags = qint16(c.flags & ~(PListObject::Selected | PListObject::PartSelected | PListObject::PointEditing));
        out << c;
    }
    for (int i = 0; i < items.labels.size(); ++i) {
        // The used flag is written even for a free slot, so a label that moved from slot 0 to slot
        // 1 shows up as a difference.
        out << bool(items.isLabelSlotUsed(i));
        if (items.isLabelSlotUsed(i))
            items.labels.at(i).write(out);
    }
    for (int i = 0; i < items.objects.size(); ++i) {
        // Objects follow the same scheme as labels: the flag for each slot, the content just for
        // used ones.
        out << bool(items.isObjectSlotUsed(i));
        if (items.isObjectSlotUsed(i))
            writePlotObject(out, items.objects.at(i), 0);
    }
    return bytes;
}

// Every used entry below the root, at any depth.
QVector<int> usedItems(const Plot &plot)
{
    QVector<int> out;
    // Entries 0 and 1 are passed over, so the random edits never pick them as a target.
    for (int i = 2; i < plot.items.order.size(); ++i)
        if (plot.items.isOrderSlotUsed(i))
            out.append(i);
    return out;
}

// Returns the direct children of the root in list order, which tests compare as a sequence. The
// result is a separate vector, so it keeps the earlier order when the plot is edited afterwards.
QVector<int> rootChildren(const Plot &plot)
{
    QVector<int> out;
    for (int c : plot.items.children(kRoot))
        out.append(c);
    return out;
}

// The entry's itemIndex leads into the object list, and the cast is unchecked. The item must
// therefore be a used object entry holding a box; a label's itemIndex refers to a different list.
QRectF boxRect(const Plot &plot, int item)
{
    const PListObject &e = plot.items.order.at(item);
    return static_cast<const RectPObject *>(plot.items.objects.at(e.itemIndex).object())->rect;
}

// Owns one PlotWindow for the length of a test. The references from plot() and stack() belong to
// that window and end with it.
class TestWindow
{
public:
    // A 375-point square page: page points map to plot units by 16 both
    // ways, so moves and their undoing are exact.
    TestWindow() : window(new PlotWindow(PlotSettings(1), GeneralFitTable(), 1))
    {
        // 6000 units over 375 points gives the factor 16: a move by 4 points is 64 units, a whole
        // number that a double holds exactly, so moving back lands on the same value and byte
        // comparison works.
        PlotDimensions &d = plot().settings.dimensions;
        d.pageRect = d.innerRect = QRectF(0, 0, 375, 375);
        d.plotUnitRect = QRectF(0, 0, 6000, 6000);
    }
    Plot &plot() const { return *window->plot(); }
    QUndoStack &stack() const { return *window->undoStack(); }
    std::unique_ptr<PlotWindow> window;
};

// Counts the undo stack's own complaints (an end without a begin, an undo
// inside a macro) while it lives.
class UndoStackWarnings
{
public:
    // The count is static because Qt takes a plain function as message handler. It is set to 0 for
    // each new instance, so just one may be alive at a time.
    UndoStackWarnings() { s_count = 0; s_previous = qInstallMessageHandler(&UndoStackWarnings::handle); }
    // Puts back the handler found at construction; tests that follow then print as usual.
    ~UndoStackWarnings() { qInstallMessageHandler(s_previous); }
    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // Matches on the start of the text, the class name that QUndoStack puts before its own
        // warnings.
        if (text.startsWith(QLatin1String("QUndoStack")))
            ++s_count;
        // The message is passed on after counting, so it still reaches the test log.
        if (s_previous)
            s_previous(type, context, text);
    }
    static inline int s_count = 0;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

// QtTest runs each private slot as a test, with init() before and cleanup() after it. Each test
// builds its own TestWindow, so no plot or undo stack carries over from one to the next.
class PlotWindowUndoTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The shell has to be in place before a test builds its window, which is why it is set
        // here and not in the tests.
        setAppShell(&m_shell);
        // The prompt recorder is shared by all tests; emptied here, it lets a test compare
        // absolute counts.
        RecordingPromptService::installed()->clear();
    }
    void cleanup() { setAppShell(nullptr); }

    // Seeded random edits; after each the item lists' bytes are kept. Undo
    // all must give every earlier form back in reverse order, redo all the
    // later ones.
    void randomEditsUndoAndRedoToEveryState()
    {
        TestWindow w;
        PlotWindow &win = *w.window;
        Plot &plot = w.plot();
        // The fixed seed makes a failing step number repeatable. That holds for one standard
        // library: the engine's numbers are standardised, but uniform_int_distribution may turn
        // them into different picks elsewhere.
        std::mt19937 rng(20240611);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        // Positions and offsets on whole points, which the page-to-plot
        // mapping carries exactly both ways.
        auto point = [&]() { return QPointF(pick(0, 50) * 4, pick(0, 50) * 4); };

        // states[i] holds the bytes with the stack at index i, and names[i] the edit that led
        // there. Both start with an entry for the empty history, so they stay one longer than the
        // stack's count.
        QVector<QByteArray> states{itemBytes(plot)};
        QVector<QString> names{QStringLiteral("start")};
        int edits = 0;
        for (int step = 0; step < 2000; ++step) {
            // used and top are taken fresh in each step, since the edit before may have freed or
            // moved entries.
            const QVector<int> used = usedItems(plot);
            const QVector<int> top = rootChildren(plot);
            const int before = w.stack().index();
            // With fewer than 4 used entries only the two adds are drawn. The other edits can then
            // rely on there being something to pick from.
            const int what = used.size() < 4 ? pick(0, 1) : pick(0, 9);
            QString name;
            // Must not be called while used is empty, as the range 0 to -1 is invalid. Cases 2 and
            // up are reached with at least 4 used entries, which keeps this so.
            auto randomUsed = [&]() { return used.at(pick(0, used.size() - 1)); };
            auto boxes = [&]() {
                QVector<int> out;
                for (int i : used)
                    if (plot.items.itemKind(i) == AbstractPObject::Box)
                        out.append(i);
                return out;
            };
            switch (what) {
            case 0:
                // At 36 used entries an add is skipped, which keeps the plot small over 2000
                // steps. The continue leaves the whole step, so it is not counted in edits.
                if (used.size() >= 36)
                    continue;
                name = "add box";
                win.pushAddObject(boxAt(point().x(), point().y()), kRoot, top.isEmpty() ? -1 : top.first(), false,
                                  false);
                break;
            case 1:
                if (used.size() >= 36)
                    continue;
                name = "add label";
                win.pushAddLabel(labelAt(QString::number(step), point().x(), point().y()), kRoot, -1, false, false);
                break;
            case 2: {
                name = "delete";
                const int item = randomUsed();
                // The item may sit inside a group, so its parent is looked up instead of assuming
                // the root.
                win.pushDeleteOrderListItem(plot.items.parentGroupOf(item), item, pick(0, 1));
                break;
            }
            case 3: {
                if (top.size() < 3)
                    continue;
                name = "group";
                // The two picks are independent and may hit the same entry; such a step is skipped
                // because the group is meant to have two different members.
                QVector<int> members{top.at(pick(0, top.size() - 1)), top.at(pick(0, top.size() - 1))};
                if (members.at(0) == members.at(1))
                    continue;
                // The slot for the group entry is looked up before the push and handed in, so
                // nothing may take a free slot in between.
                win.pushGroupPlotItems(kRoot, plot.items.findFreeOrderSlot(), members, false, false);
                break;
            }
            case 4: {
                // Collected from the used entries at every depth, so nested groups are ungrouped
                // too, not just those at the root.
                QVector<int> groups;
                for (int i : used)
                    if (plot.items.isGroupItem(i))
                        groups.append(i);
                if (groups.isEmpty())
                    continue;
                name = "ungroup";
                const int g = groups.at(pick(0, groups.size() - 1));
                win.pushUnGroupPlotItem(plot.items.parentGroupOf(g), g, false, pick(0, 1));
                break;
            }
            case 5:
                name = "move";
                // The offset lies between -20 and 20 points each way and may be zero. When the
                // same item is moved twice in a row, the second push merges, which the check after
                // the switch allows for.
                win.pushMoveObject(randomUsed(), QPointF(pick(-5, 5) * 4, pick(-5, 5) * 4), false, true);
                break;
            case 6: {
                const QVector<int> b = boxes();
                if (b.isEmpty())
                    continue;
                name = "resize";
                // Goes through the plot's own resize instead of a push, to cover the path from
                // plot to window. Width and height run from 4 to 80 points, so the rectangle is
                // never empty.
                plot.resizeItem(b.at(pick(0, b.size() - 1)), QRectF(point(), QSizeF(pick(1, 20) * 4, pick(1, 20) * 4)),
                                false, true);
                break;
            }
            case 7: {
                if (top.isEmpty())
                    continue;
                name = "shift";
                win.pushShiftListOrderItem(kRoot, top.at(pick(0, top.size() - 1)), pick(0, 1), pick(0, 1));
                break;
            }
            case 8: {
                const QVector<int> b = boxes();
                if (b.isEmpty())
                    continue;
                name = "edit";
                const int item = b.at(pick(0, b.size() - 1));
                PlotObject &holder = plot.items.objects[plot.items.order.at(item).itemIndex];
                // The old state is taken before the colour changes. pushEditObject records an edit
                // that is already made and does not carry it out, so the order here is: keep old,
                // change in place, push.
                const PlotObject old = holder;
                holder.object()->attributes.foreColor = qint16(pick(0, 71));
                win.pushEditObject(item, old, holder);
                break;
            }
            default:
                name = "select";
                // Selection flags are left out of the image, so the state kept for this step
                // equals the one before it. Successive selections merge.
                win.pushSelectItem(randomUsed(), false);
                break;
            }
            ++edits;
            const QByteArray now = itemBytes(plot);
            const int after = w.stack().index();
            // Either the edit became a step of its own or it merged. Example: at index 7 a move
            // goes to 8 and states[8] is appended; a second move of the same item leaves the index
            // at 8, and states[8] is overwritten, since one undo now takes back both.
            if (after == before + 1) {
                states.append(now);
                names.append(name);
            } else {
                QCOMPARE(after, before);   // merged into the step before
                // At index 0 there is no step to merge into, and overwriting the last state would
                // lose the start state.
                QVERIFY2(before > 0, qPrintable(name));
                states.last() = now;
            }
            // Checked after every edit, so broken links between entries are reported at the step
            // that caused them and not much later during undo.
            QVERIFY(plot.items.validate().isClean());
        }
        // Guards against a run hollowed out by skipped steps: fewer than 500 of the 2000 may be
        // skipped.
        QVERIFY(edits > 1500);
        QCOMPARE(w.stack().count(), states.size() - 1);
        // The last state is the present one, so the first undo must give the one before it. With 5
        // states the loop runs from 3 down to 0, four undos for four steps.
        for (int i = states.size() - 2; i >= 0; --i) {
            win.doUndo();
            QVERIFY2(itemBytes(plot) == states.at(i), qPrintable(QStringLiteral("undo of step %1 (%2)").arg(i + 1).arg(names.at(i + 1))));
        }
        // Starts at 1 because the stack is now at index 0, whose state was matched by the last
        // undo.
        for (int i = 1; i < states.size(); ++i) {
            win.doRedo();
            QVERIFY2(itemBytes(plot) == states.at(i), qPrintable(QStringLiteral("redo of step %1 (%2)").arg(i).arg(names.at(i))));
        }
    }

    // A user's session with the mouse: shapes drawn with the drawing tools,
    // items moved and resized by dragging, deleted with the Delete key,
    // Undo and Redo, in seeded random order. After every step the item
    // lists must be the bytes kept for that place in the history, no step
    // may lose the steps to redo, and the stack never complains.
    void randomMouseSessionKeepsTheWholeHistory()
    {
        // The wait for a possible second click is replaced by an immediate timeout, so a simulated
        // click is finished when the call returns and no event loop has to run.
        Plot::setToolClickTimer([](Plot &p, int) { p.receiveDblClickTimeout(); });
        // Declared before the window and therefore destroyed after it, so the handler is still
        // installed while the window goes down.
        UndoStackWarnings warnings;
        TestWindow w;
        PlotWindow &win = *w.window;
        Plot &plot = w.plot();
        plot.settings.setFrameValues(QRectF(960, 960, 4080, 4080));
        std::mt19937 rng(20261218);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        auto point = [&]() { return QPointF(pick(2, 90) * 4, pick(2, 90) * 4); };
        // Emits the plot's signal instead of setting a tool, so the switch goes through whatever
        // is connected to it.
        auto choose = [&](int tool) { emit plot.changeCurrentTool(tool); };
        // The history as bytes: entry i is the lists after i steps.
        QVector<QByteArray> states{itemBytes(plot)};
        const int drawTools[] = {PlotTool::Box, PlotTool::Oval, PlotTool::RoundedBox, PlotTool::Line};
        int undos = 0, redos = 0, recorded = 0;
        for (int step = 0; step < 400; ++step) {
            const QVector<int> top = rootChildren(plot);
            // Both numbers are needed: the index is the place in the history, the count also
            // includes the steps waiting for redo.
            const int index = w.stack().index();
            const int count = w.stack().count();
            int what = pick(0, 9);
            // Moves, resizes and deletes pick from top, which must not be empty, so such a draw
            // becomes a drawing step.
            if (top.isEmpty() && what >= 2 && what <= 5)
                what = 0;
            QString name;
            switch (what) {
            case 0:
            case 1: {
                name = "draw";
                choose(drawTools[pick(0, 3)]);
                const QPointF from = point();
                // The drag runs 16 to 80 points right and down, so the shape has a real size. It
                // may end beyond the 375-point page, for example at 360 + 80 = 440.
                drag(plot, from, from + QPointF(pick(4, 20) * 4, pick(4, 20) * 4));
                break;
            }
            case 2:
            case 3: {
                name = "move";
                choose(PlotTool::Select);
                const QPointF at = plot.itemBounds(top.at(pick(0, top.size() - 1)), 5, false).center();
                // The click comes first to select the item, the drag then moves it. With
                // overlapping shapes another item may be hit; the checks hold for that too, as
                // they compare whole states and not a particular item.
                click(plot, at);
                drag(plot, at, at + QPointF(pick(-8, 8) * 4, pick(-8, 8) * 4), Qt::NoModifier, pick(1, 5));
                break;
            }
            case 4: {
                name = "resize";
                choose(PlotTool::Select);
                const QRectF r = plot.itemBounds(top.at(pick(0, top.size() - 1)), 5, false);
                click(plot, r.center());
                // The drag starts at the lower right corner of the bounds, after the click in the
                // middle has selected the item. Should it catch nothing, the step counts as one
                // that changed nothing.
                drag(plot, r.bottomRight(), r.bottomRight() + QPointF(pick(-4, 8) * 4, pick(-4, 8) * 4));
                break;
            }
            case 5: {
                name = "delete";
                choose(PlotTool::Select);
                click(plot, plot.itemBounds(top.at(pick(0, top.size() - 1)), 5, false).center());
                // The key is sent to the window and not to the plot, so the deletion takes the
                // window's own key handling.
                QTest::keyClick(&win, Qt::Key_Delete);
                break;
            }
            case 6:
            case 7:
                name = "undo";
                win.doUndo();
                break;
            default:
                name = "redo";
                win.doRedo();
                break;
            }
            const QString where = QStringLiteral("step %1 (%2)").arg(step).arg(name);
            QVERIFY2(warnings.count() == 0, qPrintable(where));
            QVERIFY2(plot.items.validate().isClean(), qPrintable(where));
            // Between two steps no macro and no drag step may remain open; otherwise the next edit
            // would be folded into this one.
            QCOMPARE(win.undoMacroDepth, 0);
            QVERIFY2(!plot.dragStepOpen, qPrintable(where));
            const int now = w.stack().index();
            if (name == "undo" || name == "redo") {
                // Neither forgets a step of the history.
                QVERIFY2(w.stack().count() == count, qPrintable(where));
                // At the ends of the history the command does nothing: undo at index 0 stays at 0,
                // and redo at index equal to count stays there.
                QVERIFY2(now == (name == "undo" ? std::max(index - 1, 0) : std::min(index + 1, count)),
                         qPrintable(where));
                // The expected bytes are looked up by the index reached, so this holds wherever in
                // the history the session stands.
                QVERIFY2(itemBytes(plot) == states.at(now), qPrintable(where));
                (name == "undo" ? undos : redos) += now != index;
                continue;
            }
            if (now == index) {
                // A click that changed nothing records nothing.
                QVERIFY2(itemBytes(plot) == states.at(now), qPrintable(where));
                continue;
            }
            // A selection before the edit may have merged into the step
            // before; whatever it did, the new step is the last.
            QVERIFY2(now == index + 1 || now == index + 2, qPrintable(where));
            // Recording drops the steps that were waiting for redo, so the new step must be the
            // last on the stack.
            QCOMPARE(w.stack().count(), now);
            // Drops the states of the forgotten redo steps. Example: with 9 states and index 5,
            // states 0 to 5 stay, and the new one becomes number 6.
            states.resize(index + 1);
            // Selecting by the click and the edit itself were recorded as two steps. The state
            // between them was never seen, so one undo fetches it and one redo returns. From index
            // 5 to 7: state 6 is read after the undo, state 7 after the redo.
            if (now == index + 2) {
                win.doUndo();
                states.append(itemBytes(plot));
                win.doRedo();
            }
            states.append(itemBytes(plot));
            ++recorded;
        }
        // The hook is shared by every Plot, so it is taken out again before the closing checks.
        Plot::setToolClickTimer(nullptr);
        // undos and redos count only those that moved the index, so the minimums show that the
        // session truly walked through its history instead of hitting the ends.
        QVERIFY(undos > 30 && redos > 10 && recorded > 60);
        // The whole history still walks back and forth.
        while (w.stack().canUndo())
            win.doUndo();
        QVERIFY(itemBytes(plot) == states.first());
        for (int i = 1; i < states.size() && w.stack().canRedo(); ++i) {
            win.doRedo();
            QVERIFY2(itemBytes(plot) == states.at(i), qPrintable(QStringLiteral("redo to %1").arg(i)));
        }
        QCOMPARE(warnings.count(), 0);
    }

    void mergeTable()
    {
        TestWindow w;
        PlotWindow &win = *w.window;
        Plot &plot = w.plot();
        const int a = win.pushAddObject(boxAt(10, 10), kRoot, -1, false, false);
        const int b = win.pushAddObject(boxAt(100, 10), kRoot, -1, false, false);
        const int line = win.pushAddObject(PlotObject(new LineObject(ArrowHeadSpec(), QLineF(0, 0, 50, 50), ObjectAttributes())),
                                           kRoot, -1, false, false);
        // A successful add returns the entry's index, which is above 0; the cases below rely on
        // all three.
        QVERIFY(a > 0 && b > 0 && line > 0);
        const QRectF startA = boxRect(plot, a);

        // Each case makes two pushes and states how many steps they leave: 1 when the second
        // merges into the first, 2 when it does not.
        struct Case
        {
            const char *name;
            std::function<void()> pushes;
            int steps;
        };
        const PlotObject boxHolder = boxAt(0, 0);
        // Gives a holder of a kind other than box, for the case where the old kinds differ and the
        // edits must stay apart.
        const PlotObject lineHolder = plot.items.objects.at(plot.items.order.at(line).itemIndex);
        PlotLabel oldLabel = labelAt("old", 0, 0), newLabel = labelAt("new", 0, 0);
        // What must match differs by command. Moves, resizes and label edits are paired on one
        // item, object edits also on the old object's kind, while selections merge across items.
        // For pie segments the slice number decides: slice 2 of a and slice 2 of b give one step,
        // slices 1 and 2 of a give two. The lambdas capture by reference and must run while these
        // locals exist.
        const QVector<Case> cases{
            {"two moves of one item", [&] { win.pushMoveObject(a, QPointF(4, 0), false, false);
                                             win.pushMoveObject(a, QPointF(0, 8), false, false); }, 1},
            {"moves of two items", [&] { win.pushMoveObject(a, QPointF(4, 0), false, false);
                                         win.pushMoveObject(b, QPointF(4, 0), false, false); }, 2},
            {"two resizes of one item", [&] { win.pushResizeObject(a, startA, QRectF(0, 0, 8, 8), false, false);
                                              win.pushResizeObject(a, startA, QRectF(0, 0, 16, 16), false, false); }, 1},
            {"line positions of one line", [&] { win.pushSetLinePosition(line, QLineF(), QLineF(0, 0, 1, 1));
                                                 win.pushSetLinePosition(line, QLineF(), QLineF(0, 0, 2, 2)); }, 1},
            {"selections of two items", [&] { win.pushSelectItem(a, false); win.pushSelectItem(b, false); }, 1},
            {"edits of one object, same old kind", [&] { win.pushEditObject(a, boxHolder, boxHolder);
                                                         win.pushEditObject(a, boxHolder, boxHolder); }, 1},
            {"edits of one object, other old kind", [&] { win.pushEditObject(a, boxHolder, boxHolder);
                                                          win.pushEditObject(a, lineHolder, boxHolder); }, 2},
            {"edits of two objects", [&] { win.pushEditObject(a, boxHolder, boxHolder);
                                           win.pushEditObject(b, boxHolder, boxHolder); }, 2},
            {"label edits of one item", [&] { win.pushEditLabel(a, oldLabel, newLabel);
                                              win.pushEditLabel(a, oldLabel, newLabel); }, 1},
            {"plot sizes", [&] { win.pushSetPlotSize(plot.settings.dimensions, plot.settings.dimensions);
                                 win.pushSetPlotSize(plot.settings.dimensions, plot.settings.dimensions); }, 1},
            {"pie segment moves of one slice", [&] { win.pushMovePieSection(a, 2, QPointF(1, 0), false);
                                                     win.pushMovePieSection(b, 2, QPointF(1, 0), false); }, 1},
            {"pie segment moves of two slices", [&] { win.pushMovePieSection(a, 1, QPointF(1, 0), false);
                                                      win.pushMovePieSection(a, 2, QPointF(1, 0), false); }, 2},
            {"rebuilds never merge", [&] { win.pushRebuildThePlot(0); win.pushRebuildThePlot(0); }, 2},
        };
        for (const Case &c : cases) {
            win.pushRebuildThePlot(0);   // keeps a case from merging into the last
            // Taken after the separating rebuild, so that step is not counted as one of the case's
            // own.
            const int before = w.stack().count();
            c.pushes();
            QVERIFY2(w.stack().count() - before == c.steps, c.name);
        }

        // The merged move undoes by the summed offset.
        w.stack().clear();
        const QRectF from = boxRect(plot, a);
        win.pushMoveObject(a, QPointF(4, 0), false, false);
        win.pushMoveObject(a, QPointF(0, 8), false, false);
        // The cast relies on the stack having been cleared just above, which makes the merged move
        // command 0. Its offset is (4, 0) + (0, 8) = (4, 8).
        QCOMPARE(static_cast<const PWin_MoveObject *>(w.stack().command(0))->offset(), QPointF(4, 8));
        win.doUndo();
        QCOMPARE(boxRect(plot, a), from);
        // Merged selections deselect every item on undo.
        win.pushSelectItem(a, false);
        win.pushSelectItem(b, false);
        // index() - 1 is the step run last. Pushing the first selection dropped the move that had
        // been undone, so this is the merged selection.
        QCOMPARE(w.stack().text(w.stack().index() - 1), appText(483));
        win.doUndo();
        QCOMPARE(plot.countSelectedItems(kRoot, -1), 0);
    }

    // With recording off every push changes what its table says and records nothing.
    void recordingOffTable()
    {
        TestWindow w;
        PlotWindow &win = *w.window;
        Plot &plot = w.plot();
        const int a = win.pushAddObject(boxAt(10, 10), kRoot, -1, false, false);
        const int b = win.pushAddObject(boxAt(100, 10), kRoot, -1, false, false);
        // The two adds were recorded; clearing them makes 0 the count to expect after every case.
        w.stack().clear();
        win.undoRecordingOff = true;

        // changes tells whether the push alters the plot by itself. The ones marked false, such as
        // the object and label edits, leave the checked state untouched.
        struct Case
        {
            const char *name;
            std::function<void()> push;
            bool changes;
        };
        const PlotObject other = boxAt(300, 300);
        const PlotLabel label = labelAt("x", 5, 5);
        // The cases run in this order on one plot, so each sees what the earlier ones left.
        // Deleting b stands last because the selection case still needs it. The title case passes
        // the present hideTitle as the display value, which flips it: false asks for no display,
        // and hideTitle becomes true.
        const QVector<Case> cases{
            {"add object", [&] { win.pushAddObject(boxAt(1, 1), kRoot, -1, false, false); }, true},
            {"add label", [&] { win.pushAddLabel(label, kRoot, -1, false, false); }, true},
            {"add group", [&] { win.pushAddGroup(kRoot, -1, GroupObject::UserGroup, -1, false, false); }, true},
            {"move", [&] { win.pushMoveObject(a, QPointF(8, 8), false, false); }, true},
            {"resize", [&] { win.pushResizeObject(a, QRectF(), QRectF(0, 0, 12, 12), false, false); }, true},
            {"select", [&] { win.pushSelectItem(b, false); }, true},
            {"shift", [&] { win.pushShiftListOrderItem(kRoot, a, true, true); }, true},
            {"title", [&] { win.pushSetDisplayTitle(plot.settings.hideTitle); }, true},
            {"edit object", [&] { win.pushEditObject(a, other, other); }, false},
            {"edit label", [&] { win.pushEditLabel(a, label, label); }, false},
            {"line position", [&] { win.pushSetLinePosition(a, QLineF(), QLineF(1, 1, 2, 2)); }, false},
            {"undo side of group frames", [&] { win.pushUndoRecalcGroupFrames(kRoot); }, false},
            {"undo side of group list", [&] { win.pushUndoRecalcGroupList(kRoot); }, false},
            {"undo side of legend", [&] { win.pushUndoSetLegend(QRectF(), kRoot); }, false},
            {"tool refreshes", [&] { win.pushRedoToolRefresh(); win.pushUndoToolRefresh(); }, false},
            {"delete", [&] { win.pushDeleteOrderListItem(kRoot, b, false); }, true},
        };
        for (const Case &c : cases) {
            // The item bytes omit selection and plot settings, so the title flag and the number of
            // selected items are added; without them the select and title cases would seem to
            // change nothing.
            const QByteArray before = itemBytes(plot) + QByteArray::number(plot.settings.hideTitle)
                    + QByteArray::number(plot.countSelectedItems(kRoot, -1));
            c.push();
            const QByteArray after = itemBytes(plot) + QByteArray::number(plot.settings.hideTitle)
                    + QByteArray::number(plot.countSelectedItems(kRoot, -1));
            QVERIFY2((before != after) == c.changes, c.name);
            QVERIFY2(w.stack().count() == 0, c.name);
        }
        // One begin and two ends: with recording off the extra end is ignored, and the depth stays
        // at 0 instead of going negative.
        win.beginUndoMacro(513);
        win.endUndoMacro();
        win.endUndoMacro();
        QCOMPARE(win.undoMacroDepth, 0);
        QCOMPARE(w.stack().count(), 0);
    }

    void macrosShowWarningsOnceAndAnExtraEndClearsTheHistory()
    {
        TestWindow w;
        PlotWindow &win = *w.window;
        Plot &plot = w.plot();
        win.pushAddObject(boxAt(1, 1), kRoot, -1, false, false);
        QCOMPARE(w.stack().count(), 1);

        // Two nested macros, so that the test can tell the end of the inner one from the end of
        // the outer one.
        win.beginUndoMacro(513);
        win.beginUndoMacro(503);
        plot.items.objectsFull = true;   // what a refused add leaves behind
        plot.items.labelsFull = true;
        win.pushAddObject(boxAt(2, 2), kRoot, -1, false, false);
        win.endUndoMacro();
        QCOMPARE(RecordingPromptService::installed()->count(), 0);   // still inside the outer macro
        win.endUndoMacro();
        // Each of the two flags gives one message, shown when the outermost macro has ended.
        QCOMPARE(RecordingPromptService::installed()->numbers(), (QVector<int>{133, 134}));
        // The first add is one step and the whole outer macro the other. The step bears the outer
        // text, 513; the inner 503 does not reach the top level.
        QCOMPARE(w.stack().count(), 2);
        QCOMPARE(w.stack().text(1), appText(513));
        win.beginUndoMacro(513);
        win.endUndoMacro();
        // The count is still 2: the messages were shown for the first macro and are not repeated
        // by one in which nothing was refused.
        QCOMPARE(RecordingPromptService::installed()->count(), 2);

        // One too many: no edit of the program's does this (a debug build
        // stops there); the stack is reset all the same.
        PlotWindow::unpairedMacroEndIsFault = false;
        win.endUndoMacro();
        // The flag is static, so it is switched back on for all later tests.
        PlotWindow::unpairedMacroEndIsFault = true;
        QCOMPARE(w.stack().count(), 0);
        QVERIFY(!w.stack().canUndo());
        // The unmatched end must not push the depth below 0, or the next real macro would never
        // reach its outermost end.
        QCOMPARE(win.undoMacroDepth, 0);
    }

    // A clear asked for while a macro is open (a rebuild inside a step)
    // waits for the outermost macro to end; the ends that follow still find
    // their begins, and the stack is not left inside a macro.
    void clearInsideAMacroWaitsForItsEnd()
    {
        UndoStackWarnings warnings;
        TestWindow w;
        PlotWindow &win = *w.window;
        win.pushAddObject(boxAt(1, 1), kRoot, -1, false, false);
        win.beginUndoMacro(513);
        win.beginUndoMacro(503);
        win.pushAddObject(boxAt(2, 2), kRoot, -1, false, false);
        win.clearUndoHistory();   // what the rebuild host asks for
        // The depth is unchanged, so the clear was only noted. Clearing a QUndoStack here would
        // discard its open macros, and the two ends below would each make it warn about a missing
        // begin.
        QCOMPARE(win.undoMacroDepth, 2);
        win.endUndoMacro();
        win.endUndoMacro();
        QCOMPARE(win.undoMacroDepth, 0);
        // Everything is gone, the add before the macro as well as the macro's own step.
        QCOMPARE(w.stack().count(), 0);
        QCOMPARE(warnings.count(), 0);
        // Afterwards the stack records as before.
        win.pushAddObject(boxAt(3, 3), kRoot, -1, false, false);
        QCOMPARE(w.stack().count(), 1);
        QVERIFY(w.stack().canUndo());
    }

    // A rebuild clears the history (it renumbers the items). Asked for
    // inside a step (a delete of the plot's own parts records one) it waits
    // for the step's end; run by Redo it waits until the stack is done with
    // the command, which the clear would otherwise delete under it.
    void rebuildsClearTheHistoryOnlyWhenTheStackIsDone()
    {
        // Stands in for the real recalculation, of which just the request to clear the history
        // matters here. It reaches the window through the plot's edit recorder.
        Plot::setRecalculator([](Plot &p, int, PlotRebuildFlags, int) {
            p.editRecorder().clearUndoHistory();   // as the program's rebuild does
            return 0;
        });
        UndoStackWarnings warnings;
        TestWindow w;
        PlotWindow &win = *w.window;
        win.pushAddObject(boxAt(1, 1), kRoot, -1, false, false);
        win.beginUndoMacro(513);
        win.pushAddObject(boxAt(2, 2), kRoot, -1, false, false);
        // The recalculator runs inside the open macro, so its clear has to wait. The add that
        // follows still goes into the same macro and is cleared with it.
        win.pushRebuildThePlot(0);
        win.pushAddObject(boxAt(3, 3), kRoot, -1, false, false);
        QCOMPARE(win.undoMacroDepth, 1);
        win.endUndoMacro();
        QCOMPARE(win.undoMacroDepth, 0);
        QCOMPARE(w.stack().count(), 0);

        win.pushAddObject(boxAt(4, 4), kRoot, -1, false, false);
        win.pushRebuildThePlot(0);   // its first run clears what came before
        win.pushAddObject(boxAt(5, 5), kRoot, -1, false, false);
        // The add of box 4 was cleared when the rebuild first ran. What remains is the rebuild
        // itself, pushed after that clear, and the add of box 5.
        QCOMPARE(w.stack().count(), 2);
        win.doUndo();
        win.doUndo();
        QCOMPARE(w.stack().index(), 0);
        win.doRedo();   // the rebuild again, run by the stack
        // Still 2 directly after the redo: the stack is only just returning from the rebuild
        // command, and the clear has not happened yet.
        QCOMPARE(w.stack().count(), 2);
        // Runs the event loop until the postponed clear has taken place.
        QTRY_COMPARE(w.stack().count(), 0);
        QVERIFY(!w.stack().canUndo() && !w.stack().canRedo());
        win.pushAddObject(boxAt(6, 6), kRoot, -1, false, false);
        QCOMPARE(w.stack().count(), 1);
        QCOMPARE(warnings.count(), 0);
        // Removes the hook; otherwise rebuilds in the tests that follow would clear their history
        // as well.
        Plot::setRecalculator(nullptr);
    }

    void addKeepsItsIndexThroughUndoAndRedo()
    {
        TestWindow w;
        PlotWindow &win = *w.window;
        Plot &plot = w.plot();
        const int label = win.pushAddLabel(labelAt("a", 40, 40), kRoot, -1, false, false);
        win.pushAddObject(boxAt(1, 1), kRoot, -1, false, false);
        win.doUndo();
        win.doUndo();
        // Something else takes the first free slot meanwhile, off the record.
        win.undoRecordingOff = true;
        // Recorded, this add would discard the two undone steps, and there would be nothing left
        // to redo.
        const int squatter = win.pushAddObject(boxAt(5, 5), kRoot, -1, false, false);
        // Deleted straight from the item lists. The slot is free again but has been used by an
        // object in between, while the redo has to put a label there.
        plot.items.deleteOrderListItem(squatter);
        win.undoRecordingOff = false;
        win.doRedo();
        // The redo must use the index returned by the first push, because later steps in the
        // history refer to the item by that number.
        QVERIFY(plot.items.isOrderSlotUsed(label));
        const QPointF at = plot.items.labels.at(plot.items.order.at(label).itemIndex).position;
        win.pushMoveObject(label, QPointF(8, 0), false, false);
        QVERIFY(plot.items.labels.at(plot.items.order.at(label).itemIndex).position != at);
    }

    void deletedGroupComesBackWithItsMembersSelected()
    {
        TestWindow w;
        PlotWindow &win = *w.window;
        Plot &plot = w.plot();
        const int a = win.pushAddObject(boxAt(1, 1), kRoot, -1, false, false);
        const int b = win.pushAddLabel(labelAt("b", 40, 40), kRoot, -1, false, false);
        const int c = win.pushAddObject(boxAt(90, 90), kRoot, -1, false, false);
        const int g = win.pushGroupPlotItems(kRoot, plot.items.findFreeOrderSlot(), {a, b}, false, false);
        QVERIFY(g > 0);
        const QByteArray grouped = itemBytes(plot);
        win.pushDeleteOrderListItem(kRoot, g, true);
        // Deleting the group frees its members too, so undo has three entries to restore and not
        // one.
        QVERIFY(!plot.items.isOrderSlotUsed(a));
        win.doUndo();
        // Equal bytes mean that group, box and label are back in their old slots with their old
        // links.
        QCOMPARE(itemBytes(plot), grouped);
        // Checked separately, as the byte image masks the selection flags.
        QVERIFY(plot.items.order.at(g).flags & PListObject::Selected);
        QCOMPARE(plot.items.parentGroupOf(a), g);
        // The group stands in front of c, the place its members had before.
        QCOMPARE(rootChildren(plot), (QVector<int>{g, c}));
    }

    void commandTexts()
    {
        TestWindow w;
        PlotWindow &win = *w.window;
        win.pushSetLegend(QRectF(), kRoot);
        win.pushUndoSetLegend(QRectF(), kRoot);
        win.pushRedoToolRefresh();
        win.pushSetDisplayLegend(false);
        win.pushAddObject(PlotObject(new LineObject(ArrowHeadSpec(), QLineF(0, 0, 5, 5), ObjectAttributes())), kRoot,
                          -1, false, false);
        // The five pushes above are of different kinds and do not merge, so the text numbers
        // follow the order of the calls.
        QCOMPARE(w.stack().text(0), QStringLiteral("Rebuild the Legend"));
        QCOMPARE(w.stack().text(1), QStringLiteral("Undo Rebuild the Legend"));
        // A tool refresh has no text of its own, but it still takes a place on the stack.
        QCOMPARE(w.stack().text(2), QString());
        QCOMPARE(w.stack().text(3), appText(530));
        QCOMPARE(w.stack().text(4), appText(492));
        // Asked directly, without pushing a command: the text number depends on the object's kind
        // and the flag.
        QCOMPARE(objectCommandTextId(AbstractPObject::Picture, true), 546);
        QCOMPARE(objectCommandTextId(99, false), 485);
    }

    void plotSizeRequestIsOneStep()
    {
        TestWindow w;
        Plot &plot = w.plot();
        const PlotDimensions old = plot.settings.dimensions;
        PlotDimensions bigger = old;
        bigger.pageRect = QRectF(0, 0, 700, 500);
        // Emits the plot's request instead of pushing. The window has to pick up the signal, apply
        // the new size and record it.
        emit plot.plotSizeChangeRequested(old, bigger);
        QCOMPARE(plot.settings.dimensions.pageRect, bigger.pageRect);
        QCOMPARE(w.stack().count(), 1);
        w.window->doUndo();
        QCOMPARE(plot.settings.dimensions.pageRect, old.pageRect);
    }

    // Duplicate: copies 20 points right of and below their items, the
    // copies selected and the originals not; one undo removes the copies.
    void duplicateOffsetsAndOneUndo()
    {
        TestWindow w;
        PlotWindow &win = *w.window;
        Plot &plot = w.plot();
        const int a = win.pushAddObject(boxAt(0, 0), kRoot, -1, false, false);
        const int b = win.pushAddLabel(labelAt("b", 40, 40), kRoot, -1, false, false);
        const int c = win.pushAddObject(boxAt(200, 200), kRoot, -1, false, false);
        const int g = win.pushGroupPlotItems(kRoot, plot.items.findFreeOrderSlot(), {a, b}, false, false);
        // Cleared so that the duplicate is step 0 and the only one on the stack.
        w.stack().clear();
        const QByteArray before = itemBytes(plot);
        // Bounds are compared as well as bytes, because the copies lie in new slots. The same
        // arguments are used before and after, so any margin they add cancels out.
        const QRectF groupBounds = plot.entryBoundsDeep(g, 4, false);
        const QRectF labelBounds = plot.itemBounds(b, 4, false);
        plot.selectItem(g, false);

        win.doDuplicateSelection();
        QCOMPARE(w.stack().count(), 1);
        QCOMPARE(w.stack().text(0), appText(513));
        // Exactly one item is selected at the root, and it is the copy of the group; its members
        // do not appear in this list.
        const QVector<int> selected = plot.selectedItemIndices(kRoot);
        QCOMPARE(selected.size(), 1);
        const int copy = selected.first();
        QVERIFY(copy != g && plot.items.isGroupItem(copy));
        QVERIFY(!(plot.items.order.at(g).flags & PListObject::Selected));
        QCOMPARE(plot.items.countChildren(copy), 2);
        QCOMPARE(plot.entryBoundsDeep(copy, 4, false), groupBounds.translated(20, 20));
        // The group was made from the box and then the label, so the copied label is the last in
        // the chain of the copy's children.
        const int labelCopy = plot.items.lastOfChain(plot.items.firstChildOf(copy));
        QCOMPARE(plot.itemBounds(labelCopy, 4, false), labelBounds.translated(20, 20));
        QVERIFY(plot.items.isOrderSlotUsed(c));

        win.doUndo();
        QCOMPARE(itemBytes(plot), before);
        win.doRedo();
        // Uses the index from before the undo, so the redo has to put the copy back into the same
        // slot.
        QCOMPARE(plot.entryBoundsDeep(copy, 4, false), groupBounds.translated(20, 20));

        // Nothing selected: nothing recorded.
        plot.deselectAllItems(kRoot, false);
        const int steps = w.stack().count();
        win.doDuplicateSelection();
        QCOMPARE(w.stack().count(), steps);
    }

    void selectedPlotDataMovesAlone()
    {
        TestWindow w;
        PlotWindow &win = *w.window;
        Plot &plot = w.plot();
        // Group and plot data are added directly to the item lists, which records nothing.
        const int main = plot.items.addGroupItem(kRoot, -1, GroupObject::MainGroup, -1);
        const int data = plot.items.addObjectItem(PlotObject(new PlotDataObject), main, -1, -1, false);
        const int box = win.pushAddObject(boxAt(0, 0), kRoot, -1, false, false);
        w.stack().clear();
        plot.selectItem(data, false);
        plot.selectItem(box, false);
        const QRectF boxBefore = boxRect(plot, box);
        plot.moveSelectedItems(kRoot, QPointF(4, 4), false);
        // Although both items are selected, there is one step, for the plot data; the box keeps
        // its rectangle.
        QCOMPARE(w.stack().count(), 1);
        QCOMPARE(boxRect(plot, box), boxBefore);
    }

    void clearIsOneStepAndSelectAllSelects()
    {
        TestWindow w;
        PlotWindow &win = *w.window;
        Plot &plot = w.plot();
        for (int i = 0; i < 5; ++i)
            win.pushAddObject(boxAt(i * 10, 0), kRoot, -1, false, false);
        win.pushAddLabel(labelAt("t", 40, 40), kRoot, -1, false, false);
        w.stack().clear();
        const QByteArray before = itemBytes(plot);
        win.doSelectAll();
        // Five boxes and one label make 6.
        QCOMPARE(plot.countSelectedItems(kRoot, -1), 6);
        win.doClear();
        QCOMPARE(w.stack().count(), 1);
        // However many items go, the deletions are gathered in one step with one text.
        QCOMPARE(w.stack().text(0), appText(509));
        QVERIFY(usedItems(plot).isEmpty());
        win.doUndo();
        QCOMPARE(itemBytes(plot), before);
        // The selection is compared by count, because the item bytes do not contain it. Here undo
        // does bring it back, and the Clear after the redo finds nothing selected.
        QCOMPARE(plot.countSelectedItems(kRoot, -1), 6);
        win.doRedo();
        QVERIFY(usedItems(plot).isEmpty());
        win.doClear();   // nothing selected: no step
        QCOMPARE(w.stack().count(), 1);
    }

    void deletedTitleComesBackOnUndo()
    {
        TestWindow w;
        PlotWindow &win = *w.window;
        Plot &plot = w.plot();
        PlotLabel title = labelAt("Title", 10, 10);
        title.kind = PlotLabel::Title;
        // Unlike the other labels this one is added with the fourth argument true; doClear finds
        // it selected without a separate call.
        const int t = win.pushAddLabel(title, kRoot, -1, true, false);
        win.doClear();
        // Clearing the title hides it through the settings and keeps its entry, so undo has a flag
        // to turn back and no item to restore.
        QVERIFY(plot.settings.hideTitle);
        QVERIFY(plot.items.isOrderSlotUsed(t));
        win.doUndo();
        QVERIFY(!plot.settings.hideTitle);
    }

    void ungroupAndGroupCommandsUndo()
    {
        TestWindow w;
        PlotWindow &win = *w.window;
        Plot &plot = w.plot();
        const int a = win.pushAddObject(boxAt(0, 0), kRoot, -1, false, false);
        // x lies between the two items to be grouped and stays out of the group, which shows
        // whether the order around it survives.
        const int x = win.pushAddObject(boxAt(50, 0), kRoot, -1, false, false);
        const int b = win.pushAddObject(boxAt(100, 0), kRoot, -1, false, false);
        const QByteArray start = itemBytes(plot);
        plot.selectItem(a, false);
        plot.selectItem(b, false);
        win.doGroupSelection();
        const int g = plot.items.parentGroupOf(a);
        QVERIFY(g != kRoot);
        // The group takes the place of its first member: a, x, b becomes g, x.
        QCOMPARE(rootChildren(plot), (QVector<int>{g, x}));
        const QByteArray grouped = itemBytes(plot);
        // No selection is made first: grouping leaves the new group selected, and ungrouping acts
        // on that.
        win.doUnGroupSelection();
        QCOMPARE(plot.items.parentGroupOf(a), kRoot);
        win.doUndo();
        QCOMPARE(itemBytes(plot), grouped);
        win.doUndo();
        QCOMPARE(itemBytes(plot), start);
        // b is back behind x, and not simply next to a.
        QCOMPARE(rootChildren(plot), (QVector<int>{a, x, b}));
    }

    void dialogCommandsThroughTheSeam()
    {
        TestWindow w;
        PlotWindow &win = *w.window;
        Plot &plot = w.plot();

        // The standard step: the message, nothing changed.
        PlotDialogPrompt::setPrompt({});
        const double before = plot.resolution();
        win.doPlotViewDialog();
        QCOMPARE(RecordingPromptService::installed()->count(), 1);
        QCOMPARE(plot.resolution(), before);

        // Plot view: 2000 % is applied as 1000 %, 720 dpi.
        QVector<PlotDialogKind> asked;
        PlotDialogPrompt::setPrompt([&](const PlotDialogRequest &request, PlotDialogAnswer &answer) {
            asked.append(request.kind);
            answer.percent = 2000;
            return true;
        });
        win.doPlotViewDialog();
        QCOMPARE(asked, (QVector<PlotDialogKind>{PlotDialogKind::PlotView}));
        QCOMPARE(plot.resolution(), 720.0);
        QCOMPARE(win.plotScalePercent(), 1000);

        // Axis options open at the axis's page on the plot's own settings,
        // which the dialog edits in place; the change code decides the
        // rebuild whether the dialog was accepted or not (a Cancel after a
        // Preview answers 2).
        int page = -1;
        // Counts the rebuild requests the plot emits, so no actual recalculation is needed for the
        // check.
        QSignalSpy rebuilds(&plot, &Plot::rebuildThePlot);
        PlotDialogPrompt::setPrompt([&](const PlotDialogRequest &request, PlotDialogAnswer &answer) {
            page = request.page;
            answer.changeCode = 2;
            return false;
        });
        plot.axisOptionsCommand(2);
        // Axis 2 opens page 3, and axis 3 below opens page 2; the page is not simply the axis
        // number.
        QCOMPARE(page, 3);
        // A rebuild is requested only if the plot has data selected; without any, the change code
        // 2 leads to none.
        QCOMPARE(rebuilds.count(), plot.dataSelection.isEmpty() ? 0 : 1);
        PlotDialogPrompt::setPrompt([&](const PlotDialogRequest &request, PlotDialogAnswer &answer) {
            page = request.page;
            request.plot->settings.hideLegend = true;
            answer.changeCode = -1;
            return true;
        });
        plot.axisOptionsCommand(3);
        QCOMPARE(page, 2);
        QVERIFY(plot.settings.hideLegend);
        // The prompt is process-wide and its lambda refers to locals of this test, so it must be
        // taken out before they go.
        PlotDialogPrompt::setPrompt({});
    }

    // Set Plot Size on the 375-point page: the dialog shows the page as
    // 520.83 hundredths; a new width of 300 points (416.67 hundredths) with
    // a height of 0 keeps the page's proportions: 300 x 300. One undo step.
    void plotSizeThroughTheSeam()
    {
        TestWindow w;
        PlotWindow &win = *w.window;
        Plot &plot = w.plot();
        QSizeF shown;
        PlotDialogPrompt::setPrompt([&](const PlotDialogRequest &, PlotDialogAnswer &answer) {
            // The answer arrives filled with the present sizes. They are read before the next
            // lines overwrite them.
            shown = answer.sizes.frameSize;
            answer.sizes.changeFrameSize = true;
            answer.sizes.frameSize = QSizeF(300 * 100.0 / 72.0, 0);
            return true;
        });
        win.doPlotSizeDialog();
        PlotDialogPrompt::setPrompt({});
        // 375 points * 100 / 72 = 520.83. Going to hundredths and back involves a division by 72
        // that is not exact, hence the small tolerance.
        QVERIFY(qAbs(shown.width() - 37500 / 72.0) < 1e-9);
        QVERIFY(qAbs(plot.settings.dimensions.pageRect.width() - 300) < 1e-9);
        QVERIFY(qAbs(plot.settings.dimensions.pageRect.height() - 300) < 1e-9);
        QCOMPARE(w.stack().count(), 1);
        win.doUndo();
        QCOMPARE(plot.settings.dimensions.pageRect, QRectF(0, 0, 375, 375));

        // Zero sizes from rectangles without a size: nothing, no NaN.
        PlotSettings flat = plot.settings;
        flat.dimensions.pageRect = QRectF(0, 0, 0, 0);
        flat.dimensions.innerRect = QRectF(0, 0, 0, 0);
        PlotSizeFields zero;
        zero.changeFrameSize = zero.changeAxisSize = zero.changeOrigin = true;
        // Called directly with made-up settings, so no window takes part. All sizes are 0, and
        // keeping proportions by dividing 0 by 0 would give NaN, which isfinite rejects.
        const PlotDimensions d = Plot::plotSizeDimensions(flat, zero);
        for (const QRectF &r : {d.pageRect, d.innerRect})
            QVERIFY(std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height()));
    }

private:
    // A member, so it lives longer than each test's window, while init() and cleanup() set and
    // withdraw the pointer to it.
    FakeAppShell m_shell;
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header; its meta-object code needs the full class.
ZP_CORE_TEST_MAIN(PlotWindowUndoTest)
#include "tst_PlotWindowUndo.moc"
