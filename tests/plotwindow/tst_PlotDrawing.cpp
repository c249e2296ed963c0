/*
 * Drives a plot window with synthetic mouse and key events, and in places with direct calls to the
 * editing methods, then checks the item list, the mouse state, the current tool and the undo
 * stack. Rig builds the window with a page where widget pixels equal page points; ScriptedDialogs
 * stands in for the dialogs, recording what they were given and answering through a step. Both
 * install static hooks in their constructors and remove them in their destructors, so two of the
 * same kind must not be alive together. Drawing normally runs from choosing a tool through clicks
 * or a drag to a commit, which adds one undo step and returns to the select tool.
 */
#include "core/AppServices.h"
#include "objects/ArcObject.h"
#include "objects/BezierObject.h"
#include "objects/BoxObject.h"
#include "objects/GroupObject.h"
#include "objects/LayoutObject.h"
#include "objects/LineObject.h"
#include "objects/PlotDataObject.h"
#include "objects/PolygonObject.h"
#include "objects/TableObject.h"
#include "plot/Plot.h"
#include "plot/PlotDialogPrompt.h"
#include "plot/PlotInteractionCodes.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotWindow.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"
#include "support/PlotItemCounts.h"
#include "support/PlotMouseEvents.h"

#include <QImage>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

constexpr int kRoot = PlotItemList::kRoot;
namespace Tool = PlotTool;
namespace State = PlotMouseState;

// The dialogs the plot ran, answered by a step of the test's.
class ScriptedDialogs
{
public:
    using Step = std::function<bool(const PlotDialogRequest &, PlotDialogAnswer &)>;

    // The prompt hook is static and the lambda captures this, so the object must stay at one
    // address and outlive the dialogs a test triggers.
    ScriptedDialogs()
    {
        PlotDialogPrompt::setPrompt([this](const PlotDialogRequest &request, PlotDialogAnswer &answer) {
            // The request and the preset answer are recorded before the step runs. A test can
            // therefore check what the editor was opened with, such as the old text of a label,
            // even though the step then overwrites it.
            kinds.append(request.kind);
            pages.append(request.page);
            labels.append(answer.label);
            singleLabels.append(answer.singleLabel);
            // The table is copied because the step edits it through the same pointer. Dialogs
            // without a table append nothing here, so an index into tables need not match the same
            // index into kinds.
            if (request.table)
                tables.append(*request.table);
            // With no step set the dialog counts as cancelled. Tests use this both for cancelling
            // and for merely learning which dialog was asked for.
            return step ? step(request, answer) : false;
        });
    }
    // Removes the hook before the recorded lists go, since the lambda would otherwise append to
    // destroyed members.
    ~ScriptedDialogs() { PlotDialogPrompt::setPrompt({}); }
    // A copy's destructor would remove the hook while the original still relied on it, and the
    // hook would still point at the original.
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // Empties the records but leaves step as it is, so a test that needs another answer must
    // assign a new step itself.
    void clear()
    {
        kinds.clear();
        pages.clear();
        labels.clear();
        singleLabels.clear();
        tables.clear();
    }

    // May be replaced between clicks; assigning nullptr makes later dialogs cancel.
    Step step;
    QVector<PlotDialogKind> kinds;
    QVector<int> pages;
    QVector<PlotLabel> labels;
    QVector<bool> singleLabels;
    QVector<ZPTable> tables;
};

// A plot window on a 375-point page at 72 dpi, so that widget pixels are
// page points, and plot units are 16 to the point. Its tools are chosen
// as the palette chooses them, each choice a single click.
class Rig
{
public:
    // Sets the geometry by hand so that the tests can use round numbers. The page is 375 points
    // and 6000 plot units wide, and 6000 / 375 gives the 16 units to the point.
    Rig() : window(new PlotWindow(PlotSettings(1), GeneralFitTable(), 1))
    {
        // Reports the double-click timeout at once, so that a tool choice counts as a single click
        // without the test waiting for a real timer.
        Plot::setToolClickTimer([](Plot &p, int) { p.receiveDblClickTimeout(); });
        Plot &p = plot();
        PlotDimensions &d = p.settings.dimensions;
        d.pageRect = d.innerRect = QRectF(0, 0, 375, 375);
        d.plotUnitRect = QRectF(0, 0, 6000, 6000);
        // In page points the frame runs from 960 / 16 = 60 to (960 + 4080) / 16 = 315 both ways.
        // Tests that aim at data positions depend on this.
        p.settings.setFrameValues(QRectF(960, 960, 4080, 4080));
        // Tests compare absolute undo counts, so the history has to start empty after the setup
        // above.
        window->clearUndoStack();
    }
    // The timer hook is static and would otherwise stay in place for code that runs after this
    // rig. The window is still alive here, as members are destroyed after this body.
    ~Rig() { Plot::setToolClickTimer(nullptr); }
    Plot &plot() const { return *window->plot(); }
    QUndoStack &stack() const { return *window->undoStack(); }
    // The result is in page points, which are also widget pixels here, so tests can click at a
    // bounds centre or compare it with the rectangle an item was added with.
    QRectF bounds(int item) const { return plot().itemBounds(item, 5, false); }
    // Sends the signal instead of writing currentTool, so that the handling of a tool switch runs
    // too, including the end of a shape still being drawn.
    void choose(int tool) const { emit plot().changeCurrentTool(tool); }

    // Returns the item's index in the list. Like the other adders it leaves the undo stack alone:
    // tests add items first and then count steps from zero.
    int addBox(const QRectF &pageRect)
    {
        return plot().items.addObjectItem(
            PlotObject(new BoxObject(plot().mapPageToPlotRect(pageRect), ObjectAttributes())), kRoot, -1, -1, false);
    }
    // Adds a label at a page position, to the root unless a group is given. The variable word
    // matters for legends, where it decides which settings a double-click opens.
    int addLabel(const QString &text, const QPointF &page, int group = kRoot, int variable = 0)
    {
        PlotLabel l;
        l.reset();
        l.setText(text);
        l.variable = variable;
        l.position = plot().mapPageToPlotPoint(page);
        return plot().items.addNewLabelItem(l, group, -1, -1, false);
    }
    // The line runs from the first point to the second, and the arrow style belongs to this line
    // alone.
    int addLine(const QPointF &from, const QPointF &to, int arrowStyle)
    {
        return plot().items.addObjectItem(
            PlotObject(new LineObject(ArrowHeadSpec(qint16(arrowStyle)),
                                      QLineF(plot().mapPageToPlotPoint(from), plot().mapPageToPlotPoint(to)),
                                      ObjectAttributes())),
            kRoot, -1, -1, false);
    }
    // Adds a finished polygon without mouse events. The list must not be empty, because its first
    // point is passed to the constructor.
    int addPolygon(const QVector<QPointF> &pagePoints)
    {
        auto *polygon = new PolygonObject(plot().mapPageToPlotPoint(pagePoints.first()), ObjectAttributes());
        QVector<QPointF> points;
        for (const QPointF &p : pagePoints)
            points << plot().mapPageToPlotPoint(p);
        // The full list, first point included, is set in place of adding the remaining points one
        // by one. Drawing is then finished before the item enters the list, so the polygon is not
        // taken for one in progress.
        polygon->setPoints(points);
        polygon->finishDrawing();
        return plot().items.addObjectItem(PlotObject(polygon), kRoot, -1, -1, false);
    }
    // The cast is unchecked, so the caller must know the item's kind; several tests compare
    // itemKind first. The index must also be in use, which onlySelected does not promise when it
    // returns -1.
    template <typename T>
    T *object(int item) const
    {
        return static_cast<T *>(plot().items.objectOf(item));
    }

    // Destroyed with the rig, so pointers and references to the plot or its items must not be kept
    // beyond it.
    std::unique_ptr<PlotWindow> window;
};

QVector<int> selected(const Plot &plot)
{
    return plot.selectedItemIndices(kRoot);
}

// Freed label slots stay in the vector, so its size would count deleted labels as well; only the
// slots in use are counted.
int labelCount(const Plot &plot)
{
    int n = 0;
    for (int i = 0; i < plot.items.labels.size(); ++i)
        if (plot.items.isLabelSlotUsed(i))
            ++n;
    return n;
}

// The one selected item, -1 unless exactly one is.
int onlySelected(const Plot &plot)
{
    const QVector<int> s = selected(plot);
    return s.size() == 1 ? s.first() : -1;
}

QPointF pagePointOf(const Plot &plot, const QPointF &plotPoint)
{
    return plot.mapPlotToPagePoint(plotPoint);
}

// Uses an absolute tolerance, because the values have gone from page points to plot units and
// back, and because zero widths and heights occur, where a relative tolerance would be useless.
bool near(const QRectF &a, const QRectF &b)
{
    return qAbs(a.left() - b.left()) < 1e-6 && qAbs(a.top() - b.top()) < 1e-6 && qAbs(a.width() - b.width()) < 1e-6
        && qAbs(a.height() - b.height()) < 1e-6;
}

bool near(const QPointF &a, const QPointF &b)
{
    return qAbs(a.x() - b.x()) < 1e-6 && qAbs(a.y() - b.y()) < 1e-6;
}

} // namespace

// QtTest runs the private slots, with init and cleanup around each test function and each data
// row. A slot ending in _data fills the rows that its namesake fetches by column name, so the
// names and types in both must agree.
class PlotDrawingTest : public QObject
{
    Q_OBJECT

private slots:
    // The shell is installed before a test builds its windows, and prompts recorded by an earlier
    // test are dropped so that counts and message numbers start from nothing.
    void init()
    {
        setAppShell(&m_shell);
        RecordingPromptService::installed()->clear();
    }
    void cleanup() { setAppShell(nullptr); }

    // Each dragged shape: one undo step, the new item selected at the
    // front, the select tool current again, the rectangle of the drag.
    void draggedShapes_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QRectF>("rect");
        const QPointF from(100, 100);
        const struct
        {
            const char *name;
            int tool, kind;
        } shapes[] = {{"box", Tool::Box, AbstractPObject::Box},
                      {"rounded box", Tool::RoundedBox, AbstractPObject::RBox},
                      {"oval", Tool::Oval, AbstractPObject::Oval},
                      {"arc", Tool::Arc, AbstractPObject::Arc}};
        for (const auto &s : shapes) {
            // The drag starts at (100, 100), so ending at (160, 140) gives 60 by 40. The empty
            // modifier column stands for a plain drag.
            QTest::addRow("%s", s.name) << s.tool << s.kind << QPointF(160, 140) << 0 << QRectF(100, 100, 60, 40);
            // Pressing and releasing on the same point still makes an item, with a rectangle of no
            // size; it is not dropped as a mere click.
            QTest::addRow("%s zero size", s.name) << s.tool << s.kind << from << 0 << QRectF(100, 100, 0, 0);
            // Shift takes the longer side for both: the drag of 60 by 40 becomes 60 by 60.
            QTest::addRow("%s shift square", s.name)
                << s.tool << s.kind << QPointF(160, 140) << int(Qt::ShiftModifier) << QRectF(100, 100, 60, 60);
            // Dragging by (-20, -50) makes the side 50, and the square grows up and left from the
            // press, so its top left corner is at (50, 50).
            QTest::addRow("%s shift square up left", s.name)
                << s.tool << s.kind << QPointF(80, 50) << int(Qt::ShiftModifier) << QRectF(50, 50, 50, 50);
            // Alt makes the press the centre. Offsets of 60 and 40 reach equally far the other
            // way, from 100 - 60 = 40 and 100 - 40 = 60, with the doubled size 120 by 80.
            QTest::addRow("%s alt about the press", s.name)
                << s.tool << s.kind << QPointF(160, 140) << int(Qt::AltModifier) << QRectF(40, 60, 120, 80);
        }
    }
    // A line drawn with an arrow style gets its head at its first point,
    // where the drag began, as the line tool's pop-up pictures it (the
    // head at the sample's start): seen in the painted plot.
    void drawnLineHasItsHeadWhereTheDragBegan()
    {
        Rig r;
        Plot &plot = r.plot();
        // Matches the widget to the 375-point page, so that the pixel columns and rows read below
        // are the page coordinates of the drag.
        plot.resize(375, 375);
        // The table of a plot's arrow styles, as new plots have it.
        for (int style = 0; style < plot.settings.arrowHeads.size(); ++style)
            plot.settings.arrowHeads[style] = ArrowHeadSpec(qint16(style));
        plot.arrowStyle = ArrowHeadSpec::FilledTriangle;
        r.choose(Tool::Line);
        const QPointF from(80, 200), to(280, 200);
        drag(plot, from, to);
        const int item = onlySelected(plot);
        QVERIFY(item >= 0);
        const auto *line = r.object<LineObject>(item);
        QCOMPARE(line->arrow.style, qint16(ArrowHeadSpec::FilledTriangle));
        QCOMPARE(plot.mapPlotToPagePoint(line->line.p1()), from);
        // Selection handles would be painted at the line's ends and counted as ink, so the line is
        // deselected before the plot is grabbed.
        plot.deselectAllItems(kRoot, false);
        const QImage image = plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Counts the dark pixels of one column in a band of 20 rows above and below the line at y
        // = 200. A bare line darkens a row or two, a filled head several more.
        auto inkRows = [&](int x) {
            int n = 0;
            for (int y = 180; y <= 220; ++y)
                n += qGray(image.pixel(x, y)) < 128;
            return n;
        };
        // Samples 6 pixels inside each end, at x = 86 and x = 274. The head must show at the first
        // and not at the second; the middle column, x = 180, proves that the line itself was
        // painted.
        QVERIFY2(inkRows(int(from.x()) + 6) >= 4, "no head at the start");
        QVERIFY2(inkRows(int(to.x()) - 6) <= 2, "a head at the end");
        QVERIFY(inkRows(int((from.x() + to.x()) / 2)) >= 1);
    }

    // Runs one row of the table: draws the shape over a page that already holds a selected box,
    // checks the item that results, and takes it back with Undo.
    void draggedShapes()
    {
        QFETCH(int, tool);
        QFETCH(int, kind);
        QFETCH(QPointF, to);
        QFETCH(int, mods);
        QFETCH(QRectF, rect);
        Rig r;
        Plot &plot = r.plot();
        // This box lies clear of the drags. Being selected beforehand, it shows that the new shape
        // replaces the selection instead of joining it.
        const int box = r.addBox(QRectF(250, 250, 20, 20));
        plot.selectItem(box, false);
        r.choose(tool);
        QCOMPARE(plot.currentTool, tool);
        drag(plot, QPointF(100, 100), to, Qt::KeyboardModifiers(mods));
        QCOMPARE(r.stack().count(), 1);
        QCOMPARE(plot.currentTool, int(Tool::Select));
        QCOMPARE(plot.mouseState, int(State::Idle));
        QCOMPARE(plot.newShapeItem, -1);
        const int item = onlySelected(plot);
        QVERIFY(item >= 0 && item != box);
        QCOMPARE(plot.items.itemKind(item), kind);
        // For the box tool the box added above counts too, hence two; the other kinds occur once.
        QCOMPARE(countOfKind(plot, kind), kind == AbstractPObject::Box ? 2 : 1);
        // At the front of the root.
        QCOMPARE(plot.items.order.at(item).next, -1);
        // Drags up or left may leave a rectangle with negative sides, so it is normalized before
        // being compared with the expected one.
        const QRectF got = plot.mapPlotToPageRect(r.object<RectPObject>(item)->rect).normalized();
        if (!near(got, rect)) {
            QString msg;
            QDebug(&msg) << "got" << got << "want" << rect;
            QFAIL(qPrintable(msg));
        }
        // A committed shape must have lost the flag that marks it as still being drawn.
        QVERIFY(!(plot.items.holderOf(item)->flags & PlotObject::BeingDrawn));
        r.stack().undo();
        // Undo has to free the item's slot, not just hide the item; the extra box must survive, as
        // the count below checks.
        QVERIFY(!plot.items.isOrderSlotUsed(item));
        QCOMPARE(countOfKind(plot, kind), kind == AbstractPObject::Box ? 1 : 0);
    }

    void lines()
    {
        struct Case
        {
            QPointF to;
            Qt::KeyboardModifiers mods;
        };
        // The three cases are a free drag, a drag with Shift and a press without movement. The
        // last one still commits a line, with both ends on the same point.
        for (const Case &c : {Case{QPointF(160, 130), Qt::NoModifier}, Case{QPointF(160, 130), Qt::ShiftModifier},
                              Case{QPointF(100, 100), Qt::NoModifier}}) {
            Rig r;
            Plot &plot = r.plot();
            r.choose(Tool::Line);
            drag(plot, QPointF(100, 100), c.to, c.mods);
            QCOMPARE(r.stack().count(), 1);
            QCOMPARE(plot.currentTool, int(Tool::Select));
            const int item = onlySelected(plot);
            QCOMPARE(plot.items.itemKind(item), int(AbstractPObject::Line));
            const QLineF l = r.object<LineObject>(item)->line;
            const QPointF p1 = pagePointOf(plot, l.p1()), p2 = pagePointOf(plot, l.p2());
            QVERIFY(near(p1, QPointF(100, 100)));
            if (c.mods & Qt::ShiftModifier) {
                // On the 45-degree line, nearer than the horizontal.
                QVERIFY(p2 != p1);
                // The drag of (60, 30) lies about 26.6 degrees off the horizontal and 18.4 off the
                // diagonal, so Shift snaps it to the diagonal. Only equal offsets are checked, not
                // the length.
                QCOMPARE(qAbs(p2.x() - p1.x()), qAbs(p2.y() - p1.y()));
            } else {
                QVERIFY(near(p2, c.to));
            }
        }
    }

    // The quadrant of a new arc follows the drag's direction.
    void arcQuadrantsByDirection_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<int>("quadrant");
        // Offsets are in page points with y growing downwards. The quadrant's name agrees with the
        // drag sideways and is opposite to it vertically: down right gives UpperRight, up right
        // gives LowerRight.
        QTest::newRow("down right") << QPointF(40, 30) << int(ArcObject::UpperRight);
        QTest::newRow("up left") << QPointF(-40, -30) << int(ArcObject::LowerLeft);
        QTest::newRow("down left") << QPointF(-40, 30) << int(ArcObject::UpperLeft);
        QTest::newRow("up right") << QPointF(40, -30) << int(ArcObject::LowerRight);
    }
    void arcQuadrantsByDirection()
    {
        QFETCH(QPointF, offset);
        QFETCH(int, quadrant);
        Rig r;
        Plot &plot = r.plot();
        r.choose(Tool::Arc);
        drag(plot, QPointF(200, 200), QPointF(200, 200) + offset);
        const int item = onlySelected(plot);
        QCOMPARE(plot.items.itemKind(item), int(AbstractPObject::Arc));
        QCOMPARE(int(r.object<ArcObject>(item)->quadrant), quadrant);
    }

    // The handle table of an arc: the kept quadrant and handle choose the
    // fixed corner and whether the signs count reversed.
    void dragArcHandleTable_data()
    {
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("handle");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("quadrant");
        // The drag rectangle (100, 100, 60, 40): corners (100, 100),
        // (160, 100), (160, 140), (100, 140), centre (130, 120).
        const QPointF topLeft(100, 100), topRight(160, 100), bottomRight(160, 140), bottomLeft(100, 140);
        // Each row pairs a kept quadrant and the dragged handle with the corner that stays fixed.
        // Quadrants 0 and 1 pair with handles 0 and 2, quadrants 2 and 3 with handles 1 and 3.
        const struct
        {
            int kept, handle;
            QPointF fixed;
            bool inverted;
        } table[] = {
            {0, 2, topLeft, false},    {0, 0, bottomRight, true}, {1, 2, topLeft, true},    {1, 0, bottomRight, false},
            {2, 1, bottomLeft, true},  {2, 3, topRight, false},   {3, 1, bottomLeft, false}, {3, 3, topRight, true},
        };
        // dx >= 0: 3 when dy < 0, else 0; dx < 0: 1 when dy < 0, else 2.
        auto quadrantOf = [](QPointF d, bool inverted) {
            bool right = d.x() >= 0, up = d.y() < 0;
            if (inverted) {
                right = !right;
                up = !up;
            }
            return right ? (up ? 3 : 0) : (up ? 1 : 2);
        };
        // One offset for each direction, and then none. A zero offset counts as right and down, so
        // it gives 0, or 1 when inverted.
        const QPointF offsets[] = {QPointF(7, 9), QPointF(-7, 9), QPointF(-7, -9), QPointF(7, -9), QPointF(0, 0)};
        for (const auto &t : table) {
            for (const QPointF &d : offsets) {
                // The pointer is placed relative to the fixed corner: for quadrant 0, handle 2 and
                // (7, 9) that is (107, 109).
                QTest::addRow("q%d h%d (%g, %g)", t.kept, t.handle, d.x(), d.y())
                    << t.kept << t.handle << false << t.fixed + d << quadrantOf(d, t.inverted);
                // With Alt the signs are taken from the centre of the drag rectangle, so the same
                // offsets are applied to (130, 120) instead of the corner.
                QTest::addRow("q%d h%d alt (%g, %g)", t.kept, t.handle, d.x(), d.y())
                    << t.kept << t.handle << true << QPointF(130, 120) + d << quadrantOf(d, t.inverted);
            }
        }
        // Other pairings change nothing.
        for (int kept = 0; kept < 4; ++kept)
            for (int handle : {kept < 2 ? 1 : 0, 4, 6})
                QTest::addRow("q%d h%d unpaired", kept, handle) << kept << handle << false << QPointF(0, 300) << kept;
    }
    // Calls the handle code directly, with the drag state set by hand, so that one row tests one
    // pairing without a real mouse drag. Rows with an unpaired handle expect the kept quadrant
    // back, even for a point far outside the rectangle.
    void dragArcHandleTable()
    {
        QFETCH(int, kept);
        QFETCH(int, handle);
        QFETCH(bool, alt);
        QFETCH(QPointF, point);
        QFETCH(int, quadrant);
        Rig r;
        Plot &plot = r.plot();
        const int item = plot.items.addObjectItem(
            PlotObject(new ArcObject(plot.mapPageToPlotRect(QRectF(100, 100, 60, 40)), kept, ObjectAttributes())),
            kRoot, -1, -1, false);
        // These three fields take the place of what a mouse press would have prepared, and must be
        // set before the call.
        plot.dragRect = QRectF(100, 100, 60, 40);
        plot.currentHandle = handle;
        plot.dragFlags = PlotDragGeometry::Constrained | (alt ? PlotDragGeometry::Symmetric : 0);
        plot.dragArcHandle(item, point, true);
        QCOMPARE(int(r.object<ArcObject>(item)->quadrant), quadrant);
        // The arc itself may have turned, but arcQuadrant still has to hold the quadrant from the
        // start. If it followed the arc, the next move of the same drag would be judged from the
        // wrong pairing.
        QCOMPARE(plot.arcQuadrant, kept);
        // A step is recorded just when the quadrant changes; a call that leaves the arc as it was
        // must not fill the history.
        QCOMPARE(r.stack().count(), quadrant == kept ? 0 : 1);

        // A drag rectangle at the origin changes nothing.
        r.object<ArcObject>(item)->quadrant = kept;
        // A default rectangle has its corner at (0, 0). The quadrant was put back to the kept one
        // above, so a turn by this second call would show.
        plot.dragRect = QRectF();
        plot.dragFlags = 0;
        plot.dragArcHandle(item, QPointF(-5, -5), true);
        QCOMPARE(int(r.object<ArcObject>(item)->quadrant), kept);
    }

    // Dragging an arc's corner handle across the fixed corner turns the
    // arc; the resize and the turn are one undo step.
    void arcHandleDragTurnsTheArcUndoably()
    {
        Rig r;
        Plot &plot = r.plot();
        const int item = plot.items.addObjectItem(
            PlotObject(new ArcObject(plot.mapPageToPlotRect(QRectF(100, 100, 60, 40)), ArcObject::UpperRight,
                                     ObjectAttributes())),
            kRoot, -1, -1, false);
        click(plot, r.bounds(item).center());
        QCOMPARE(onlySelected(plot), item);
        const QRectF before = r.bounds(item);
        // The corner goes from (160, 140) to (60, 60), past the fixed corner (100, 100) both ways,
        // so the arc turns to the opposite quadrant.
        drag(plot, before.bottomRight(), QPointF(60, 60), Qt::NoModifier, 6);
        QCOMPARE(r.stack().count(), 1);
        QCOMPARE(int(r.object<ArcObject>(item)->quadrant), int(ArcObject::LowerLeft));
        r.stack().undo();
        QCOMPARE(int(r.object<ArcObject>(item)->quadrant), int(ArcObject::UpperRight));
        QVERIFY(near(r.bounds(item), before));
    }

    // A polygon ends on a double-click: kept with three vertices, dropped
    // with one.
    void polygonDoubleClick()
    {
        {
            // The inner scope destroys this rig before the second one is built. Were both alive,
            // the first one's destructor would remove the timer hook that the second needs.
            Rig r;
            Plot &plot = r.plot();
            r.choose(Tool::Polygon);
            click(plot, QPointF(100, 300));
            QCOMPARE(plot.mouseState, int(State::PolygonInProgress));
            // Mouse tracking lets the plot follow the pointer between clicks with no button held;
            // it has to be off again when the shape ends.
            QVERIFY(plot.hasMouseTracking());
            doubleClickAt(plot, QPointF(100, 300));
            QCOMPARE(plot.mouseState, int(State::Idle));
            QCOMPARE(plot.newShapeItem, -1);
            QCOMPARE(countOfKind(plot, AbstractPObject::Polygon), 0);
            QCOMPARE(r.stack().count(), 0);
            QCOMPARE(plot.currentTool, int(Tool::Select));
            // A polygon of one vertex is dropped silently, without a message to the user and
            // without an undo step.
            QCOMPARE(RecordingPromptService::installed()->count(), 0);
        }
        Rig r;
        Plot &plot = r.plot();
        r.choose(Tool::Polygon);
        click(plot, QPointF(100, 300));
        // Moves between the clicks preview the next segment and must not leave vertices behind;
        // the three clicks alone account for the size checked below.
        hover(plot, QPointF(150, 290));
        click(plot, QPointF(160, 300));
        hover(plot, QPointF(160, 330));
        click(plot, QPointF(160, 340));
        // The double-click lands on the vertex just placed, so it ends the polygon without adding
        // a fourth point.
        doubleClickAt(plot, QPointF(160, 340));
        QCOMPARE(plot.mouseState, int(State::Idle));
        QCOMPARE(plot.currentTool, int(Tool::Select));
        QVERIFY(!plot.hasMouseTracking());
        QCOMPARE(r.stack().count(), 1);
        const int item = onlySelected(plot);
        QCOMPARE(plot.items.itemKind(item), int(AbstractPObject::Polygon));
        const auto *polygon = r.object<PolygonObject>(item);
        QCOMPARE(polygon->points.size(), 3);
        QVERIFY(near(pagePointOf(plot, polygon->points.at(2)), QPointF(160, 340)));
        QVERIFY(!(plot.items.holderOf(item)->flags & PlotObject::BeingDrawn));
        r.stack().undo();
        QCOMPARE(countOfKind(plot, AbstractPObject::Polygon), 0);
    }

    // Near the first vertex the polygon closes; near the last nothing is
    // added.
    void polygonVertexTolerance()
    {
        Rig r;
        Plot &plot = r.plot();
        r.choose(Tool::Polygon);
        click(plot, QPointF(100, 300));
        click(plot, QPointF(160, 300));
        click(plot, QPointF(160, 340));
        // The index is kept because the item is looked up again after the next click, when the
        // shape is still in progress.
        const int shape = plot.newShapeItem;
        QCOMPARE(r.object<PolygonObject>(shape)->points.size(), 3);
        // This is 5 points from the last vertex (160, 340) each way, near enough to count as the
        // same vertex, so the click is ignored and drawing goes on.
        click(plot, QPointF(165, 335));
        QCOMPARE(plot.mouseState, int(State::PolygonInProgress));
        QCOMPARE(r.object<PolygonObject>(shape)->points.size(), 3);
        // This is 5 points from the first vertex (100, 300) each way. It closes and commits the
        // polygon through the closed flag, without storing the first vertex twice.
        click(plot, QPointF(95, 305));
        QCOMPARE(plot.mouseState, int(State::Idle));
        QCOMPARE(plot.newShapeItem, -1);
        QCOMPARE(r.stack().count(), 1);
        QCOMPARE(plot.currentTool, int(Tool::Select));
        const int item = onlySelected(plot);
        const auto *polygon = r.object<PolygonObject>(item);
        QVERIFY(polygon->closed);
        QCOMPARE(polygon->points.size(), 3);
    }

    // Return commits, Backspace takes back a vertex.
    void polygonKeys()
    {
        Rig r;
        Plot &plot = r.plot();
        r.choose(Tool::Polygon);
        click(plot, QPointF(100, 300));
        click(plot, QPointF(160, 300));
        click(plot, QPointF(160, 340));
        // The keys are sent to the window, not to the plot, so the route from the window to the
        // shape in progress is tested as well.
        QTest::keyClick(r.window.get(), Qt::Key_Backspace);
        QCOMPARE(r.object<PolygonObject>(plot.newShapeItem)->points.size(), 2);
        QTest::keyClick(r.window.get(), Qt::Key_Return);
        QCOMPARE(plot.mouseState, int(State::Idle));
        QCOMPARE(r.stack().count(), 1);
        // Two vertices are enough for a commit; what remains after Backspace is kept as it stands.
        QCOMPARE(r.object<PolygonObject>(onlySelected(plot))->points.size(), 2);
    }

    // Backspace takes a curve's last point with its handles; taking the
    // only one discards the curve.
    void bezierBackspace()
    {
        Rig r;
        Plot &plot = r.plot();
        r.choose(Tool::Bezier);
        click(plot, QPointF(100, 300));
        QCOMPARE(plot.mouseState, int(State::BezierInProgress));
        // Pressing and dragging places an anchor and pulls out its handles. The three lists must
        // keep the same length, as one index names an anchor and both its handles.
        drag(plot, QPointF(160, 300), QPointF(180, 320));
        const int shape = plot.newShapeItem;
        // The pointer stays usable through the first Backspace, which shortens the curve in place.
        // The second one discards the object, so nothing below reads through it again.
        const auto *curve = r.object<BezierObject>(shape);
        QCOMPARE(curve->anchors.size(), 2);
        QCOMPARE(curve->incoming.size(), 2);
        QCOMPARE(curve->outgoing.size(), 2);
        QTest::keyClick(r.window.get(), Qt::Key_Backspace);
        QCOMPARE(curve->anchors.size(), 1);
        QCOMPARE(curve->incoming.size(), 1);
        QCOMPARE(curve->outgoing.size(), 1);
        QCOMPARE(plot.mouseState, int(State::BezierInProgress));
        QTest::keyClick(r.window.get(), Qt::Key_Backspace);
        QCOMPARE(plot.mouseState, int(State::Idle));
        QCOMPARE(plot.newShapeItem, -1);
        QCOMPARE(countOfKind(plot, AbstractPObject::Bezier), 0);
        QCOMPARE(r.stack().count(), 0);
        QCOMPARE(plot.currentTool, int(Tool::Select));

        // Two points and a double-click: one curve, one step.
        r.choose(Tool::Bezier);
        click(plot, QPointF(100, 300));
        click(plot, QPointF(160, 300));
        // As with polygons, the double-click on the last point ends the curve without adding an
        // anchor.
        doubleClickAt(plot, QPointF(160, 300));
        QCOMPARE(r.stack().count(), 1);
        QCOMPARE(r.object<BezierObject>(onlySelected(plot))->anchors.size(), 2);
    }

    // A tool switch ends the shape and keeps the tool chosen.
    void toolSwitchCommitsThePolygon()
    {
        Rig r;
        Plot &plot = r.plot();
        r.choose(Tool::Polygon);
        click(plot, QPointF(100, 300));
        click(plot, QPointF(160, 300));
        // A commit normally goes back to the select tool. Here the switch itself causes the
        // commit, so the newly chosen tool has to win.
        r.choose(Tool::Oval);
        QCOMPARE(plot.currentTool, int(Tool::Oval));
        QCOMPARE(plot.mouseState, int(State::Idle));
        QCOMPARE(countOfKind(plot, AbstractPObject::Polygon), 1);
        QCOMPARE(r.stack().count(), 1);
    }

    // Escape deletes a click polygon of the data tool, without a step.
    void escapeDeletesTheClickPolygon()
    {
        Rig r;
        Plot &plot = r.plot();
        r.choose(Tool::DataSelection);
        click(plot, QPointF(20, 340));
        click(plot, QPointF(60, 340));
        QCOMPARE(plot.mouseState, int(State::PointPolygonInProgress));
        // While it is being drawn, the click polygon is an ordinary polygon item in the list,
        // which is why cancelling has to remove it.
        QCOMPARE(countOfKind(plot, AbstractPObject::Polygon), 1);
        QTest::keyClick(r.window.get(), Qt::Key_Escape);
        QCOMPARE(plot.mouseState, int(State::Idle));
        QCOMPARE(countOfKind(plot, AbstractPObject::Polygon), 0);
        QCOMPARE(r.stack().count(), 0);
        QVERIFY(!plot.hasMouseTracking());
    }

    // The click polygon goes, closed and in internal units, to the data
    // selection: the points left of it are kept, the others masked, in the
    // data window's own undo history.
    void clickPolygonSelectsData()
    {
        Rig r;
        Plot &plot = r.plot();
        DataWindowFixture w(2, 20);
        // The plot finds its data through the shell by window id, so the data window must be
        // registered before the selection is made.
        m_shell.add(WindowKind::Data, w->windowId(), w.window);
        // Filled outside the undo history, so that the single step expected later can only be the
        // masking.
        w.unrecorded([](DataWindow *win) {
            for (int row = 0; row < 20; ++row) {
                // The x values run from 0.5 to 9.5 twice over, none of them on the dividing line
                // at 5, and y stays at 50, halfway up the axis.
                win->worksheet()->setCellValue(row, 0, row % 10 + 0.5);
                win->worksheet()->setCellValue(row, 1, 50);
            }
        });
        plot.settings.plotType = PlotType::Scatter;
        for (Axis *axis : {&plot.settings.axes.xAxis, &plot.settings.axes.yAxis}) {
            axis->limits.minimum = 0;
            axis->limits.maximum = axis == &plot.settings.axes.xAxis ? 10 : 100;
        }
        PlotDataSelectionEntry e(w->windowId());
        e.appendColumn(0);
        e.appendColumn(1);
        // The last row is inclusive: 20 rows end at index 19.
        e.lastRow = 19;
        plot.dataSelection.entries.append(e);
        // Ten x units span 255 points, so x = 5 lies at 60 + 5 * 25.5 = 187.5. Row 4, at 4.5,
        // falls at 174.75 inside the polygon, and row 5, at 5.5, at 200.25 outside. The fifth
        // click repeats the first point and closes the polygon.
        r.choose(Tool::DataSelection);
        // The frame spans 60 to 315 points: its left half up to 187.5.
        for (const QPointF &p : {QPointF(50, 40), QPointF(187.5, 40), QPointF(187.5, 330), QPointF(50, 330),
                                 QPointF(50, 40)})
            click(plot, p);
        QCOMPARE(plot.mouseState, int(State::Idle));
        QCOMPARE(plot.newShapeItem, -1);
        QCOMPARE(countOfKind(plot, AbstractPObject::Polygon), 0);
        // The polygon was just a means of selecting, so it leaves neither an item nor a step in
        // the plot; the one step belongs to the data window.
        QCOMPARE(r.stack().count(), 0);
        QCOMPARE(w.stack()->count(), 1);
        for (int row = 0; row < 20; ++row) {
            const bool left = row % 10 < 5;
            QCOMPARE(w->worksheet()->column(1)->isMasked(row), !left);
            // A point is masked as a whole row: its x cell is masked along with its y cell.
            QCOMPARE(w->worksheet()->column(0)->isMasked(row), !left);
        }
        w.stack()->undo();
        for (int row = 0; row < 20; ++row)
            QVERIFY(!w->worksheet()->column(1)->isMasked(row));
        // The shell is a member and outlives this function's data window, so the window is taken
        // out before it is destroyed.
        m_shell.remove(WindowKind::Data, w->windowId());
    }

    // Undo while a polygon is drawn just after a deletion: the polygon,
    // which holds the deleted item's slot, is committed and undone; the
    // next Undo brings the deleted item back at its index.
    void undoWhileDrawingEndsTheShapeFirst()
    {
        Rig r;
        Plot &plot = r.plot();
        const int box = r.addBox(QRectF(200, 50, 40, 30));
        const int other = r.addBox(QRectF(20, 50, 40, 30));
        click(plot, r.bounds(box).center());
        QTest::keyClick(r.window.get(), Qt::Key_Delete);
        QVERIFY(!plot.items.isOrderSlotUsed(box));
        QCOMPARE(r.stack().count(), 1);

        r.choose(Tool::Polygon);
        click(plot, QPointF(100, 300));
        click(plot, QPointF(160, 300));
        // The new polygon has taken the index freed by the deletion. Undoing the deletion while it
        // was there would need an occupied slot, which is why the shape has to be ended first.
        QCOMPARE(plot.newShapeItem, box);
        r.window->doUndo();
        QCOMPARE(plot.mouseState, int(State::Idle));
        QCOMPARE(plot.newShapeItem, -1);
        QCOMPARE(countOfKind(plot, AbstractPObject::Polygon), 0);
        // The polygon was committed as the second step and at once undone, so the stack holds two
        // steps and stands at index 1, with the deletion still in effect.
        QCOMPARE(r.stack().count(), 2);
        QCOMPARE(r.stack().index(), 1);
        r.window->doUndo();
        QVERIFY(plot.items.isOrderSlotUsed(box));
        QCOMPARE(plot.items.itemKind(box), int(AbstractPObject::Box));
        QVERIFY(near(r.bounds(box), QRectF(200, 50, 40, 30)));
        QVERIFY(plot.items.isOrderSlotUsed(other));
        // Redo gives the deletion and then the polygon again.
        r.window->doRedo();
        // The first Redo has to free the slot again, so that the second can put the polygon back
        // into it.
        QVERIFY(!plot.items.isOrderSlotUsed(box));
        r.window->doRedo();
        QCOMPARE(countOfKind(plot, AbstractPObject::Polygon), 1);
    }

    // A click polygon is cancelled by Undo, without a step of its own.
    void undoCancelsTheClickPolygon()
    {
        Rig r;
        Plot &plot = r.plot();
        const int box = r.addBox(QRectF(200, 50, 40, 30));
        click(plot, r.bounds(box).center());
        QTest::keyClick(r.window.get(), Qt::Key_Delete);
        r.choose(Tool::DataSelection);
        click(plot, QPointF(20, 340));
        click(plot, QPointF(60, 340));
        QCOMPARE(plot.mouseState, int(State::PointPolygonInProgress));
        // In contrast to a drawn polygon, a click polygon has no step to undo, so the same Undo
        // removes it and goes on to take back the deletion.
        r.window->doUndo();
        QCOMPARE(plot.mouseState, int(State::Idle));
        QCOMPARE(countOfKind(plot, AbstractPObject::Polygon), 0);
        QVERIFY(plot.items.isOrderSlotUsed(box));
        // Index 0 shows that the deletion itself was undone, not just the polygon cancelled.
        QCOMPARE(r.stack().index(), 0);
    }

    // The text tool on empty page: the editor's label added as one step;
    // an empty text or a cancel adds nothing; with 500 labels message 134
    // and no editor.
    void newLabels()
    {
        Rig r;
        Plot &plot = r.plot();
        ScriptedDialogs dialogs;
        QString text = QStringLiteral("Hello");
        // Text is captured by reference, so changing the variable later changes what this same
        // step answers.
        dialogs.step = [&](const PlotDialogRequest &, PlotDialogAnswer &answer) {
            answer.label.setText(text);
            answer.label.rotation = 90;
            return true;
        };
        r.choose(Tool::Text);
        click(plot, QPointF(100, 200));
        QCOMPARE(dialogs.kinds, QVector<PlotDialogKind>{PlotDialogKind::EditLabel});
        // A new label is edited as a single one; legends and groups of labels pass false here.
        QVERIFY(dialogs.singleLabels.first());
        QCOMPARE(r.stack().count(), 1);
        QCOMPARE(plot.currentTool, int(Tool::Select));
        const int item = onlySelected(plot);
        QVERIFY(plot.items.order.at(item).isLabel());
        const PlotLabel *label = plot.items.labelOf(item);
        QCOMPARE(label->text.text(), text);
        QCOMPARE(int(label->rotation), 90);
        QVERIFY(near(pagePointOf(plot, label->position), QPointF(100, 200)));

        const int labels = labelCount(plot);
        // The step still accepts the dialog, but now with an empty text, which must add neither a
        // label nor an undo step.
        text.clear();
        r.choose(Tool::Text);
        click(plot, QPointF(100, 300));
        QCOMPARE(labelCount(plot), labels);
        QCOMPARE(r.stack().count(), 1);
        // From here the dialog is cancelled instead, with the same result expected.
        dialogs.step = nullptr;
        r.choose(Tool::Text);
        click(plot, QPointF(100, 300));
        QCOMPARE(labelCount(plot), labels);
        QCOMPARE(r.stack().count(), 1);

        // Fills the list up to the limit, starting from the labels already there; each addition
        // must still succeed.
        for (int n = labelCount(plot); n < PlotItemList::kLabelLimit; ++n)
            QVERIFY(r.addLabel(QStringLiteral("x"), QPointF(300, 300)) >= 0);
        dialogs.clear();
        RecordingPromptService::installed()->clear();
        r.choose(Tool::Text);
        click(plot, QPointF(100, 300));
        // The limit is checked before the editor opens, so the user does not type a text that
        // cannot be added.
        QVERIFY(dialogs.kinds.isEmpty());
        QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>{134});
        QCOMPARE(r.stack().count(), 1);
    }

    // The table tool: the editor's table placed at the press, selected.
    void newTable()
    {
        Rig r;
        Plot &plot = r.plot();
        ScriptedDialogs dialogs;
        // Fills the table through the request, not the answer. Cell (1, 2) is the last one of 2
        // rows by 3 columns.
        dialogs.step = [](const PlotDialogRequest &request, PlotDialogAnswer &) {
            request.table->setSize(2, 3, true);
            request.table->setCell(1, 2, ZPTableCellStyle(), QStringLiteral("cell"));
            return true;
        };
        r.choose(Tool::Table);
        click(plot, QPointF(80, 120));
        QCOMPARE(dialogs.kinds, QVector<PlotDialogKind>{PlotDialogKind::EditTable});
        // The recorded copy was taken before the step ran, so it shows that a new table starts out
        // empty.
        QVERIFY(dialogs.tables.first().isEmpty());
        QCOMPARE(r.stack().count(), 1);
        const int item = onlySelected(plot);
        QCOMPARE(plot.items.itemKind(item), int(AbstractPObject::Table));
        const auto *table = r.object<TableObject>(item);
        QCOMPARE(table->table.cellText(1, 2), QStringLiteral("cell"));
        QVERIFY(near(pagePointOf(plot, table->position), QPointF(80, 120)));
        QVERIFY(!r.bounds(item).isEmpty());
        QCOMPARE(plot.currentTool, int(Tool::Select));

        // An empty table or a cancel places nothing.
        dialogs.step = [](const PlotDialogRequest &, PlotDialogAnswer &) { return true; };
        r.choose(Tool::Table);
        click(plot, QPointF(80, 300));
        // The click before this one accepted a table left empty; this one cancels. Both must leave
        // the single table and its single step as they were.
        dialogs.step = nullptr;
        r.choose(Tool::Table);
        click(plot, QPointF(80, 300));
        QCOMPARE(countOfKind(plot, AbstractPObject::Table), 1);
        QCOMPARE(r.stack().count(), 1);
    }

    // Double-clicks with the select tool on a label, a line and a table
    // open their editors; what is accepted is one undo step.
    void doubleClickEditors()
    {
        Rig r;
        Plot &plot = r.plot();
        ScriptedDialogs dialogs;
        const int label = r.addLabel(QStringLiteral("Alpha"), QPointF(40, 40));
        const int arrow = r.addLine(QPointF(200, 150), QPointF(260, 150), ArrowHeadSpec::FilledBarb);
        const int plain = r.addLine(QPointF(200, 250), QPointF(260, 250), ArrowHeadSpec::NoHead);
        ZPTable cells;
        cells.setSize(1, 2, true);
        cells.setCell(0, 0, ZPTableCellStyle(), QStringLiteral("a"));
        const int table = plot.items.addObjectItem(
            PlotObject(new TableObject(plot.mapPageToPlotPoint(QPointF(60, 300)), cells, ObjectAttributes())), kRoot,
            -1, -1, false);
        // This table was not placed by the table tool, so its layout is computed here; the
        // double-click below aims at the centre of its bounds.
        r.object<TableObject>(table)->computeTableLayout(plot.tableLabelOptions(), 72, 1);

        // The label: its text edited, as 535.
        dialogs.step = [](const PlotDialogRequest &, PlotDialogAnswer &answer) {
            answer.label.setText(QStringLiteral("Beta"));
            return true;
        };
        const QPointF at = r.bounds(label).center();
        // The single click selects the label first, as a user's would, and the double-click then
        // opens the editor.
        click(plot, at);
        doubleClickAt(plot, at);
        QCOMPARE(dialogs.kinds, QVector<PlotDialogKind>{PlotDialogKind::EditLabel});
        QCOMPARE(dialogs.labels.first().text.text(), QStringLiteral("Alpha"));
        QVERIFY(dialogs.singleLabels.first());
        QCOMPARE(plot.items.labelOf(label)->text.text(), QStringLiteral("Beta"));
        QCOMPARE(r.stack().count(), 1);
        // The text of the step is compared with application string 535, so the edit must be
        // recorded under that name.
        QCOMPARE(r.stack().text(0), appText(535));
        r.stack().undo();
        QCOMPARE(plot.items.labelOf(label)->text.text(), QStringLiteral("Alpha"));
        // The label's step is put back before the next edit. Otherwise the next push would discard
        // it and the counts of 2 and 3 below would not be reached.
        r.stack().redo();

        // The line's own arrowhead.
        dialogs.clear();
        dialogs.step = [](const PlotDialogRequest &, PlotDialogAnswer &answer) {
            // The list holds the one arrowhead of this line, not the plot's table of arrow styles.
            answer.arrowHeads = {ArrowHeadSpec(ArrowHeadSpec::OpenV)};
            return true;
        };
        click(plot, QPointF(230, 150));
        doubleClickAt(plot, QPointF(230, 150));
        QCOMPARE(dialogs.kinds, QVector<PlotDialogKind>{PlotDialogKind::LineArrowHead});
        QCOMPARE(int(r.object<LineObject>(arrow)->arrow.style), int(ArrowHeadSpec::OpenV));
        QCOMPARE(r.stack().count(), 2);
        // A line without a head opens nothing.
        dialogs.clear();
        click(plot, QPointF(230, 250));
        doubleClickAt(plot, QPointF(230, 250));
        QVERIFY(dialogs.kinds.isEmpty());
        QCOMPARE(int(r.object<LineObject>(plain)->arrow.style), int(ArrowHeadSpec::NoHead));

        // The table, on a copy of its cells.
        dialogs.clear();
        dialogs.step = [](const PlotDialogRequest &request, PlotDialogAnswer &) {
            request.table->setCell(0, 1, ZPTableCellStyle(), QStringLiteral("b"));
            return true;
        };
        const QPointF inTable = r.bounds(table).center();
        click(plot, inTable);
        doubleClickAt(plot, inTable);
        QCOMPARE(dialogs.kinds, QVector<PlotDialogKind>{PlotDialogKind::EditTable});
        // The editor was given the cells the table already had; the step then changed a different
        // cell, and the result was stored as the third step.
        QCOMPARE(dialogs.tables.first().cellText(0, 0), QStringLiteral("a"));
        QCOMPARE(r.object<TableObject>(table)->table.cellText(0, 1), QStringLiteral("b"));
        QCOMPARE(r.stack().count(), 3);

        // Cancelled: nothing changes, nothing recorded.
        dialogs.step = nullptr;
        click(plot, at);
        doubleClickAt(plot, at);
        click(plot, inTable);
        doubleClickAt(plot, inTable);
        QCOMPARE(r.stack().count(), 3);
        QCOMPARE(plot.items.labelOf(label)->text.text(), QStringLiteral("Beta"));
    }

    // A selected polygon double-clicked enters vertex editing; double-
    // clicked again on a segment it gains a vertex in the segment's middle.
    void polygonVertexEditing()
    {
        Rig r;
        Plot &plot = r.plot();
        const int item = r.addPolygon({QPointF(100, 100), QPointF(200, 100), QPointF(200, 200)});
        const QPointF onSegment(150, 100);
        click(plot, onSegment);
        QCOMPARE(onlySelected(plot), item);
        doubleClickAt(plot, onSegment);
        // The first double-click switches to editing the vertices and changes nothing else, so
        // there is no new vertex and no undo step yet.
        QVERIFY(plot.items.order.at(item).flags & PListObject::PartSelected);
        QCOMPARE(r.object<PolygonObject>(item)->points.size(), 3);
        QCOMPARE(r.stack().count(), 0);
        // The point lies on the second segment, from (200, 100) to (200, 200), but away from its
        // middle, which tells the two possible positions of the new vertex apart.
        plot.editItemOnDoubleClick(item, QPointF(200, 130));
        const auto *polygon = r.object<PolygonObject>(item);
        QCOMPARE(polygon->points.size(), 4);
        // The vertex goes in between the ends of the segment, at index 2, and halfway at (200,
        // 150), not at the clicked (200, 130).
        QVERIFY(near(pagePointOf(plot, polygon->points.at(2)), QPointF(200, 150)));
        QCOMPARE(r.stack().count(), 1);
        r.stack().undo();
        QCOMPARE(r.object<PolygonObject>(item)->points.size(), 3);
    }

    // Legends: the clicked entry opens its variable's settings (nothing for
    // a variable word outside -99..98), the legend as a whole the look of
    // all its labels.
    void legendDoubleClick()
    {
        Rig r;
        Plot &plot = r.plot();
        ScriptedDialogs dialogs;
        const int legend = plot.items.addGroupItem(kRoot, -1, GroupObject::Legend, -1);
        const int first = r.addLabel(QStringLiteral("one"), QPointF(100, 100), legend, 0);
        const int second = r.addLabel(QStringLiteral("two"), QPointF(100, 120), legend, -2);
        const int odd = r.addLabel(QStringLiteral("odd"), QPointF(100, 140), legend, 120);
        plot.items.recalcGroupFrame(legend);
        auto *group = r.object<GroupObject>(legend);
        plot.selectItem(legend, false);

        // The part selection and the member are set by hand, standing for an earlier click on that
        // entry, because the editing method is called without mouse events.
        plot.items.order[legend].setPartSelected(true);
        group->selectedMember = qint16(second);
        plot.editItemOnDoubleClick(legend, QPointF());
        QCOMPARE(dialogs.kinds, QVector<PlotDialogKind>{PlotDialogKind::VariableSettings});
        // The entry's variable word is -2 and the expected page is 97, that is 99 - 2: negative
        // words count back from 99.
        QCOMPARE(dialogs.pages, QVector<int>{97});

        dialogs.clear();
        group->selectedMember = qint16(odd);
        plot.editItemOnDoubleClick(legend, QPointF());
        QVERIFY(dialogs.kinds.isEmpty());

        dialogs.clear();
        // With no part selected the legend is meant as a whole, so its labels are edited together.
        plot.items.order[legend].setPartSelected(false);
        group->selectedMember = -1;
        dialogs.step = [](const PlotDialogRequest &, PlotDialogAnswer &answer) {
            answer.label.rotation = 0;
            return true;
        };
        plot.editItemOnDoubleClick(legend, QPointF());
        QCOMPARE(dialogs.kinds, QVector<PlotDialogKind>{PlotDialogKind::EditLabel});
        // False tells the editor that it works on several labels. It is still preset from the
        // first one, and accepting records one step for them all.
        QCOMPARE(dialogs.singleLabels, QVector<bool>{false});
        QCOMPARE(dialogs.labels.first().text.text(), QStringLiteral("one"));
        QCOMPARE(r.stack().count(), 1);
        QCOMPARE(r.stack().text(0), appText(536));
        Q_UNUSED(first);
    }

    // Tick label groups edit their first label with a text; a builder's
    // own subgroup its first label.
    void textGroupDoubleClick()
    {
        Rig r;
        Plot &plot = r.plot();
        ScriptedDialogs dialogs;
        const int ticks = plot.items.addGroupItem(kRoot, -1, GroupObject::XTicks, -1);
        // The first label is empty on purpose: the editor has to pass over it and start from the
        // label "10".
        r.addLabel(QString(), QPointF(100, 100), ticks);
        r.addLabel(QStringLiteral("10"), QPointF(120, 100), ticks);
        plot.editItemOnDoubleClick(ticks, QPointF());
        QCOMPARE(dialogs.kinds, QVector<PlotDialogKind>{PlotDialogKind::EditLabel});
        QCOMPARE(dialogs.labels.first().text.text(), QStringLiteral("10"));
        // No step is set in this test, so the dialogs are cancelled; what matters is which one
        // opens and with what.
        QCOMPARE(dialogs.singleLabels, QVector<bool>{false});

        dialogs.clear();
        const int builder = plot.items.addGroupItem(kRoot, -1, GroupObject::BuilderLabels, -1);
        const int sub = plot.items.addGroupItem(builder, -1, 50, -1);
        r.addLabel(QStringLiteral("b"), QPointF(100, 200), sub);
        plot.editItemOnDoubleClick(sub, QPointF());
        QCOMPARE(dialogs.kinds, QVector<PlotDialogKind>{PlotDialogKind::EditLabel});
        QCOMPARE(dialogs.labels.first().text.text(), QStringLiteral("b"));

        // A user group opens nothing.
        dialogs.clear();
        const int user = plot.items.addGroupItem(kRoot, -1, GroupObject::UserGroup, -1);
        r.addLabel(QStringLiteral("u"), QPointF(100, 250), user);
        plot.editItemOnDoubleClick(user, QPointF());
        QVERIFY(dialogs.kinds.isEmpty());
    }

    // The plot data: the axis options at the part-selected axis, in a pie
    // the settings of the hit segment's variable.
    void plotDataDoubleClick()
    {
        Rig r;
        Plot &plot = r.plot();
        ScriptedDialogs dialogs;
        const int main = plot.items.addGroupItem(kRoot, -1, GroupObject::MainGroup, -1);
        const int data = plot.items.addObjectItem(PlotObject(new PlotDataObject), main, -1, -1, false);
        // Outside a pie the axis options open even when no part of the plot data is selected.
        plot.editItemOnDoubleClick(data, QPointF());
        QCOMPARE(dialogs.kinds, QVector<PlotDialogKind>{PlotDialogKind::AxisOptions});

        dialogs.clear();
        plot.settings.plotType = PlotType::Pie;
        plot.editItemOnDoubleClick(data, QPointF());
        // In a pie there is no axis to fall back on, so without a selected segment no dialog
        // opens.
        QVERIFY(dialogs.kinds.isEmpty());
        plot.items.order[data].setPartSelected(true);
        // The element stands for the hit segment, and its number is passed on as the page of the
        // variable settings.
        r.object<PlotDataObject>(data)->selectedElement = 3;
        plot.editItemOnDoubleClick(data, QPointF());
        QCOMPARE(dialogs.kinds, QVector<PlotDialogKind>{PlotDialogKind::VariableSettings});
        QCOMPARE(dialogs.pages, QVector<int>{3});
    }

    // A layout item's size settings: accepted, one step that undoes.
    void layoutItemDoubleClick()
    {
        Rig r;
        Plot &plot = r.plot();
        ScriptedDialogs dialogs;
        LayoutGeometry g;
        const int item = plot.items.addObjectItem(
            PlotObject(new LayoutObject(plot.mapPageToPlotRect(QRectF(50, 50, 100, 80)), 7, g, ObjectAttributes())),
            kRoot, -1, -1, false);
        LayoutGeometry wanted;
        wanted.naturalSize = false;
        wanted.offset = QSizeF(1, 2);
        wanted.frameSize = QSizeF(3, 2);
        // Cancels unless the dialog was preset with the item's own geometry, so a wrong preset
        // shows up below as an unchanged item.
        dialogs.step = [&](const PlotDialogRequest &, PlotDialogAnswer &answer) {
            if (answer.layoutGeometry != g)
                return false;
            answer.layoutGeometry = wanted;
            return true;
        };
        plot.editItemOnDoubleClick(item, QPointF());
        QCOMPARE(dialogs.kinds, QVector<PlotDialogKind>{PlotDialogKind::LayoutItemSize});
        QVERIFY(r.object<LayoutObject>(item)->geometry == wanted);
        QCOMPARE(r.stack().count(), 1);
        r.stack().undo();
        QVERIFY(r.object<LayoutObject>(item)->geometry == g);
    }

private:
    // Shared by the tests of this object. A test that registers a window here has to remove it
    // again.
    FakeAppShell m_shell;
};

// The include after this line brings in the meta-object code that moc generates for a Q_OBJECT
// class defined in a .cpp; without it the test class would not link.
ZP_CORE_TEST_MAIN(PlotDrawingTest)
#include "tst_PlotDrawing.moc"
