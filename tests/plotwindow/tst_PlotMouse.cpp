/*
 * Tests how a plot answers mouse, key and context-menu input by sending synthetic events to real
 * plot objects and checking the selection, item rectangles, undo steps, signals and menus that
 * result. A Rig supplies a fresh window whose widget pixels equal page points, so the coordinates
 * in the tests can be read as plain page positions. Resize results are looked up in a fixture file
 * by a text key built from the start rectangle, drag offset, handle and flags. Tool steps and
 * menus are caught through static hooks on Plot, installed by small recorder objects that remove
 * them again when they go out of scope.
 */
#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "objects/BoxObject.h"
#include "objects/GroupObject.h"
#include "objects/ImageObject.h"
#include "objects/LineObject.h"
#include "objects/PlotDataObject.h"
#include "objects/PlotObject.h"
#include "objects/PolygonObject.h"
#include "plot/Plot.h"
#include "plot/PlotInteractionCodes.h"
#include "plot/PlotPaintOptions.h"
#include "plot/TextAttributeMenu.h"
#include "plotwindow/PlotWindow.h"
#include "support/CoreTestMain.h"
#include "support/FakeAppShell.h"
#include "support/Fixtures.h"
#include "support/PlotItemCounts.h"
#include "support/PlotMouseEvents.h"

#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

constexpr int kRoot = PlotItemList::kRoot;

bool isSelected(const Plot &plot, int item)
{
    return plot.items.order.at(item).flags & PListObject::Selected;
}

// The result follows item order, not click order: picking the box first and labelA second still
// gives labelA, box. Members of the main group are reported as well, although the query starts at
// the root, and the selection test relies on this for mainBox.
QVector<int> selected(const Plot &plot)
{
    return plot.selectedItemIndices(kRoot);
}

// The rectangles of the handle script: "l t w h dx dy handle flags -> l t w h".
QHash<QString, QRectF> scriptRects()
{
    // An unreadable file gives an empty hash, which handleDrags turns into a failure of its own,
    // so a missing fixture is not mistaken for a wrong drag result.
    QHash<QString, QRectF> out;
    QFile file(fixturePath("plot", "drag_handles.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    while (!file.atEnd()) {
        const QStringList parts = QString::fromLatin1(file.readLine()).trimmed().split(QStringLiteral("->"));
        // Lines without exactly one arrow are skipped, which lets the script hold other text.
        if (parts.size() != 2)
            continue;
        const QStringList r = parts.at(1).split(' ', Qt::SkipEmptyParts);
        // simplified() reduces the left side to single spaces, the form scriptKey produces;
        // without it, extra blanks in the script would make lookups miss. A repeated key keeps its
        // last rectangle, and a number missing on the right reads as 0.
        out.insert(parts.at(0).simplified(),
                   QRectF(r.value(0).toDouble(), r.value(1).toDouble(), r.value(2).toDouble(), r.value(3).toDouble()));
    }
    return out;
}

QString scriptKey(const QRectF &r, const QPointF &d, int handle, int flags)
{
    auto n = [](double v) { return QString::number(v, 'f', 1); };
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
        .arg(n(r.left()), n(r.top()), n(r.width()), n(r.height()), n(d.x()), n(d.y()))
        .arg(handle)
        .arg(flags);
}

// Compares position and size with an absolute tolerance of a millionth of a point, which absorbs
// the rounding of conversions between page and plot units but no visible shift.
bool nearRect(const QRectF &a, const QRectF &b)
{
    return qAbs(a.left() - b.left()) < 1e-6 && qAbs(a.top() - b.top()) < 1e-6 && qAbs(a.width() - b.width()) < 1e-6
        && qAbs(a.height() - b.height()) < 1e-6;
}

// A shell whose front window can be set.
class FrontShell : public FakeAppShell
{
public:
    // The arguments are ignored: whatever window is asked for, the answer is front, and null
    // stands for no such window.
    WindowBase *findWindow(int, int, WindowFilters) const override { return front; }
    WindowBase *front = nullptr;
};

// A plot window on a 375-point page at 72 dpi, so that widget pixels are
// page points, and plot units are 16 to the point: moves are exact. Its
// items, front-most last: the main group (the plot data and a box), two
// labels, a box, a line, a user group of two boxes and an image.
class Rig
{
public:
    // The page rectangles come first because addBox, addLabel and the line and image below convert
    // page positions to plot units through them. With 6000 units over 375 points the scale is 16,
    // so a move of 32 points is exactly 512 units.
    Rig() : window(new PlotWindow(PlotSettings(1), GeneralFitTable(), 1))
    {
        Plot &p = plot();
        // A reference into the plot's own settings, so the assignments below take effect in place.
        PlotDimensions &d = p.settings.dimensions;
        d.pageRect = d.innerRect = QRectF(0, 0, 375, 375);
        d.plotUnitRect = QRectF(0, 0, 6000, 6000);
        // The axes frame from 60 to 315 points, clear of the points the
        // tests press on empty page.
        p.settings.setFrameValues(QRectF(960, 960, 4080, 4080));
        PlotItemList &items = p.items;
        main = items.addGroupItem(kRoot, -1, GroupObject::MainGroup, -1);
        data = items.addObjectItem(PlotObject(new PlotDataObject), main, -1, -1, false);
        mainBox = addBox(QRectF(100, 250, 40, 30), main);
        labelA = addLabel("Alpha", QPointF(40, 40));
        labelB = addLabel("Beta", QPointF(40, 120));
        box = addBox(QRectF(200, 50, 40, 30));
        // A level line from (200, 150) to (260, 150); the tests grab it at its midpoint, (230,
        // 150).
        line = items.addObjectItem(
            PlotObject(new LineObject(ArrowHeadSpec(), QLineF(p.mapPageToPlotPoint(QPointF(200, 150)),
                                                             p.mapPageToPlotPoint(QPointF(260, 150))),
                                      ObjectAttributes())),
            kRoot, -1, -1, false);
        group = items.addGroupItem(kRoot, -1, GroupObject::UserGroup, -1);
        g1 = addBox(QRectF(200, 220, 30, 20), group);
        g2 = addBox(QRectF(250, 220, 30, 20), group);
        // Done only after both boxes are in, because the frame is worked out from the members.
        // They span (200, 220) to (280, 240), which the selection test's band has to enclose
        // wholly to pick up the group.
        items.recalcGroupFrame(group);
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::white);
        image = items.addObjectItem(
            PlotObject(new ImageObject(p.mapPageToPlotRect(QRectF(300, 300, 40, 30)), picture, ObjectAttributes())),
            kRoot, -1, -1, false);
        // Leaves the rig's own construction out of the undo history, so that undo() in a test
        // cannot take away the items it works with.
        window->clearUndoStack();
    }
    // Hands out a changeable plot even from a const Rig, since the window is only reached through
    // a pointer.
    Plot &plot() const { return *window->plot(); }
    QUndoStack &stack() const { return *window->undoStack(); }
    QRectF bounds(int item) const { return plot().itemBounds(item, 5, false); }
    // Without an image's ratio cut.
    QRectF bare(int item) const { return plot().itemBounds(item, 4, false); }
    QPointF centre(int item) const { return bounds(item).center(); }

    int addBox(const QRectF &pageRect, int group = kRoot)
    {
        return plot().items.addObjectItem(
            PlotObject(new BoxObject(plot().mapPageToPlotRect(pageRect), ObjectAttributes())), group, -1, -1, false);
    }
    int addLabel(const QString &text, const QPointF &page)
    {
        PlotLabel l;
        l.reset();
        l.setText(text);
        l.position = plot().mapPageToPlotPoint(page);
        return plot().items.addNewLabelItem(l, kRoot, -1, -1, false);
    }

    // Owns the window, and the references from plot() and stack() lead into it, so they must not
    // be used after the Rig is gone.
    std::unique_ptr<PlotWindow> window;
    // Item indices, not pointers. The tests count on them staying the same through drags, and
    // keys() expects the deleted box to return under its old index after an undo.
    int main, data, mainBox, labelA, labelB, box, line, group, g1, g2, image;
};

// Records every tool step the plot reports while it is alive. The three vectors grow together, so
// the same index in steps, codes and places describes one call.
struct ToolSteps
{
    ToolSteps()
    {
        // The hook captures this, so the recorder must stay where it was built. The destructor
        // takes the hook off even when a failed QCOMPARE returns early from the test, which keeps
        // it from calling into a dead object.
        Plot::setToolStepHook([this](Plot::ToolStep step, int code, const QRectF &where) {
            steps.append(step);
            codes.append(code);
            places.append(where);
        });
    }
    ~ToolSteps() { Plot::setToolStepHook(nullptr); }
    int count(Plot::ToolStep step) const { return steps.count(step); }
    QVector<Plot::ToolStep> steps;
    QVector<int> codes;
    QVector<QRectF> places;
};

// What a menu runner saw: the entries' texts with their states.
struct MenuEntry
{
    QString text;
    bool enabled;
    bool checkable;
    bool checked;
    bool separator;
};

// Stands in for showing a menu: the runner notes what the menu holds and returns without
// triggering an action, so no menu choice is carried out and the test never waits for input.
struct MenuCapture
{
    MenuCapture()
    {
        Plot::setMenuRunner([this](QMenu *menu, const QPoint &at) {
            ++runs;
            position = at;
            // Entries are replaced on each run, so they describe the latest menu only, while runs
            // keeps counting. Texts and states are copied because the menu itself does not outlive
            // the call that showed it.
            entries.clear();
            for (QAction *a : menu->actions())
                entries.append({a->text(), a->isEnabled(), a->isCheckable(), a->isChecked(), a->isSeparator()});
            // A QPointer turns null when its menu is deleted, which is how contextMenus can tell
            // that the menu was not left behind.
            shown = menu;
        });
    }
    ~MenuCapture() { Plot::setMenuRunner(nullptr); }
    // Finds an entry by its visible text, skipping separators. It returns null when the menu has
    // no such entry, and the pointer leads into entries, so it holds only until the next run or
    // clear.
    const MenuEntry *entry(int textId) const
    {
        const QString text = appMenuText(textId);
        for (const MenuEntry &e : entries)
            if (!e.separator && e.text == text)
                return &e;
        return nullptr;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const MenuEntry &e : entries)
            out << (e.separator ? QStringLiteral("-") : e.text);
        return out;
    }
    int runs = 0;
    QPoint position;
    QVector<MenuEntry> entries;
    QPointer<QMenu> shown;
};

// Builds the expected counterpart of MenuCapture::texts(), where a negative id stands for a
// separator and becomes "-". Comparing whole lists checks order and grouping as well as presence.
QStringList menuTexts(std::initializer_list<int> ids)
{
    QStringList out;
    for (int id : ids)
        out << (id < 0 ? QStringLiteral("-") : appMenuText(id));
    return out;
}

} // namespace

// Each private slot is a test run by Qt Test, with init() and cleanup() around each one and around
// each data row. The slots build their own plots, so they do not depend on the order they run in.
class PlotMouseTest : public QObject
{
    Q_OBJECT

private slots:
    // Front is put back to null because contextMenus leaves it pointing at a window that is
    // destroyed with its Rig. Recorded prompts are cleared so that one test's do not show up in
    // the next.
    void init()
    {
        setAppShell(&m_shell);
        m_shell.front = nullptr;
        RecordingPromptService::installed()->clear();
    }
    // The shell is a member of this test object, so the global pointer to it is dropped once a
    // test is done.
    void cleanup() { setAppShell(nullptr); }

    void widgetPixelsArePagePoints()
    {
        Rig r;
        // The other tests rest on this: they pass page coordinates directly as mouse positions,
        // which is right only while the two systems coincide.
        QCOMPARE(r.plot().mapPageToWidgetPoint(QPointF(123, 45)), QPointF(123, 45));
        QCOMPARE(r.bounds(r.box), QRectF(200, 50, 40, 30));
    }

    // Click, Shift-click toggling, bands that take only what lies wholly
    // inside them, the main group letting its members through and a user
    // group counting as one.
    void selection()
    {
        Rig r;
        Plot &plot = r.plot();
        QSignalSpy changed(&plot, &Plot::selectionChanged);

        click(plot, r.centre(r.labelA));
        QCOMPARE(selected(plot), QVector<int>{r.labelA});
        QCOMPARE(plot.currentItem, r.labelA);
        click(plot, r.centre(r.box));
        QCOMPARE(selected(plot), QVector<int>{r.box});
        click(plot, r.centre(r.labelA), Qt::ShiftModifier);
        QCOMPARE(selected(plot), (QVector<int>{r.labelA, r.box}));
        click(plot, r.centre(r.labelA), Qt::ShiftModifier);
        QCOMPARE(selected(plot), QVector<int>{r.box});
        // Each of the four clicks changed the selection. The check is a lower bound because a
        // single click may send the signal more than once.
        QVERIFY(changed.count() >= 4);

        // Shift on empty page: the selection stays and the band toggles.
        const QRectF around = r.bounds(r.box).united(r.bounds(r.mainBox)).adjusted(-4, -4, 4, 4);
        drag(plot, around.topLeft(), around.bottomRight(), Qt::ShiftModifier);
        QCOMPARE(selected(plot), QVector<int>{r.mainBox});
        QCOMPARE(plot.mouseState, PlotMouseState::Idle);
        QVERIFY(!plot.rubberBand);

        // Without Shift the press on empty page deselects first; a band
        // over half the box takes nothing.
        drag(plot, QPointF(190, 40), QPointF(220, 90));
        QVERIFY(selected(plot).isEmpty());

        // Inside the main group the member is taken, not the group; the user
        // group is taken whole.
        drag(plot, QPointF(90, 200), QPointF(290, 290));
        QCOMPARE(selected(plot), (QVector<int>{r.mainBox, r.group}));
        QVERIFY(!isSelected(plot, r.main) && !isSelected(plot, r.g1) && !isSelected(plot, r.g2));

        // A click on an item already selected keeps the whole selection, so
        // that it can be dragged.
        click(plot, r.centre(r.g2));
        QCOMPARE(selected(plot), (QVector<int>{r.mainBox, r.group}));

        // From nothing selected, a click on a member of a user group selects
        // the group; one on the main group's member selects the member.
        click(plot, QPointF(20, 340));
        QVERIFY(selected(plot).isEmpty());
        click(plot, r.centre(r.g2));
        QCOMPARE(selected(plot), QVector<int>{r.group});
        click(plot, r.centre(r.mainBox));
        QCOMPARE(selected(plot), QVector<int>{r.mainBox});

        // Double-click on empty page deselects everything.
        mouse(plot, QEvent::MouseButtonDblClick, QPointF(20, 340));
        QVERIFY(selected(plot).isEmpty());
    }

    // A drag moves by the offset and is one undo step, which undoes it.
    void dragMovesByTheOffsetInOneStep_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("box") << "box";
        QTest::newRow("label") << "label";
        QTest::newRow("line") << "line";
    }
    void dragMovesByTheOffsetInOneStep()
    {
        QFETCH(QString, what);
        Rig r;
        Plot &plot = r.plot();
        const int item = what == "box" ? r.box : what == "label" ? r.labelA : r.line;
        const QRectF before = r.bounds(item);
        // The line is grabbed at a known point on it, the other items at the centre of their
        // bounds.
        const QPointF at = what == "line" ? QPointF(230, 150) : r.centre(item);
        click(plot, at);
        QCOMPARE(selected(plot), QVector<int>{item});
        // Counted after the click, so that only steps added by the drags are measured.
        const int steps = r.stack().count();
        drag(plot, at, at + QPointF(32, 16), Qt::NoModifier, 6);
        QVERIFY(nearRect(r.bounds(item), before.translated(32, 16)));
        QCOMPARE(r.stack().count(), steps + 1);
        QVERIFY(r.window->modified);
        // A second drag of the same item is a step of its own.
        drag(plot, at + QPointF(32, 16), at + QPointF(16, 64), Qt::NoModifier, 3);
        QCOMPARE(r.stack().count(), steps + 2);
        r.stack().undo();
        QVERIFY(nearRect(r.bounds(item), before.translated(32, 16)));
        r.stack().undo();
        QVERIFY(nearRect(r.bounds(item), before));
    }

    // Several selected items move together as one step.
    void outlineMoveOfSeveral()
    {
        Rig r;
        Plot &plot = r.plot();
        click(plot, r.centre(r.box));
        click(plot, r.centre(r.mainBox), Qt::ShiftModifier);
        const QRectF box = r.bounds(r.box), mainBox = r.bounds(r.mainBox);
        const int steps = r.stack().count();
        // Only the box is grabbed, yet mainBox must follow by the same (-16, 48): the box goes
        // from (200, 50) to (184, 98) and mainBox from (100, 250) to (84, 298).
        drag(plot, r.centre(r.box), r.centre(r.box) + QPointF(-16, 48));
        QCOMPARE(r.bounds(r.box), box.translated(-16, 48));
        QCOMPARE(r.bounds(r.mainBox), mainBox.translated(-16, 48));
        QCOMPARE(r.stack().count(), steps + 1);
        QVERIFY(!plot.rubberBand);
    }

    // Alt duplicates at the drop offset; Alt with Shift keeps the first
    // axis of movement.
    void altDrags()
    {
        {
            Rig r;
            Plot &plot = r.plot();
            click(plot, r.centre(r.box));
            const int boxes = countOfKind(plot, AbstractPObject::Box);
            const int steps = r.stack().count();
            drag(plot, r.centre(r.box), r.centre(r.box) + QPointF(48, 96), Qt::AltModifier);
            QCOMPARE(r.bounds(r.box), QRectF(200, 50, 40, 30));
            QCOMPARE(countOfKind(plot, AbstractPObject::Box), boxes + 1);
            // After the drop the copy alone is selected, which is also how the test learns its
            // index. The original stays at (200, 50) and the copy lies at (200 + 48, 50 + 96) =
            // (248, 146).
            const QVector<int> copies = selected(plot);
            QCOMPARE(copies.size(), 1);
            QVERIFY(copies.first() != r.box);
            QCOMPARE(r.bounds(copies.first()), QRectF(248, 146, 40, 30));
            QCOMPARE(r.stack().count(), steps + 1);
        }
        struct Case
        {
            QPointF first, last, moved;
        };
        // In both cases the final offset is (40, 64), longer downwards. Only the first small move
        // differs, so an axis chosen from the final offset would fail the first case, which has to
        // end at (40, 0).
        const Case cases[] = {
            {QPointF(4, 1), QPointF(40, 64), QPointF(40, 0)},   // across first
            {QPointF(0, 3), QPointF(40, 64), QPointF(0, 64)},   // down first
        };
        for (const Case &c : cases) {
            Rig r;
            Plot &plot = r.plot();
            const QPointF at = r.centre(r.box);
            click(plot, at);
            const Qt::KeyboardModifiers mods = Qt::AltModifier | Qt::ShiftModifier;
            // The moves are sent one by one because the first decides the axis; the test needs
            // control over its exact offset.
            mouse(plot, QEvent::MouseButtonPress, at, mods);
            mouse(plot, QEvent::MouseMove, at + c.first, mods);
            mouse(plot, QEvent::MouseMove, at + (c.first + c.last) / 2, mods);
            mouse(plot, QEvent::MouseMove, at + c.last, mods);
            mouse(plot, QEvent::MouseButtonRelease, at + c.last, mods);
            QCOMPARE(r.bounds(r.box), QRectF(200, 50, 40, 30).translated(c.moved));
            // Still the rig's four boxes, mainBox, box, g1 and g2: with Shift added, Alt moves the
            // box itself instead of making a copy.
            QCOMPARE(countOfKind(plot, AbstractPObject::Box), 4);
        }
    }

    // Handles of a box (class 1: Shift squares at the corners, Alt resizes
    // about the centre) and of an image (class 5: its ratio kept unless
    // Shift is held), against the rectangles of the handle script.
    void handleDrags_data()
    {
        QTest::addColumn<bool>("image");
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<int>("mods");
        QTest::addColumn<int>("flags");
        // The start rectangles are 40 by 30, so the last two offsets carry some grips past the
        // opposite side: the right edge moved by -130 ends left of the left edge, and the top edge
        // moved by 70 ends below the bottom.
        const QPointF offsets[] = {QPointF(15, -8), QPointF(-130, 25), QPointF(6, 70)};
        const struct
        {
            bool image;
            int mods;
            const char *name;
        } keys[] = {
            {false, 0, "box"},
            {false, Qt::ShiftModifier, "box shift"},
            {false, Qt::AltModifier, "box alt"},
            {false, Qt::ShiftModifier | Qt::AltModifier, "box shift alt"},
            {true, 0, "image"},
            {true, Qt::AltModifier, "image alt"},
            {true, Qt::ShiftModifier, "image shift"},
        };
        // Seven key sets, eight handles and three offsets make 168 rows, named like "box shift h2
        // o1".
        for (const auto &k : keys) {
            for (int handle = 0; handle < 8; ++handle) {
                for (int o = 0; o < 3; ++o) {
                    const bool shift = k.mods & Qt::ShiftModifier, alt = k.mods & Qt::AltModifier;
                    // These are the flags the script lists, derived from the keys held. For the
                    // box, Shift adds 0x80 at corner handles 0 to 3 only, so with Shift and Alt
                    // handle 0 gives 0xC1 (193 in the key) and handle 4 gives 0x41. For the image
                    // 0x02 is present unless Shift is held, so Alt alone gives 0x43 (67).
                    int flags = 0x01;
                    if (k.image)
                        flags = (shift ? 0x01 : 0x03) | (alt ? 0x40 : 0);
                    else
                        flags = (shift && handle < 4 ? 0x81 : 0x01) | (alt ? 0x40 : 0);
                    QTest::addRow("%s h%d o%d", k.name, handle, o)
                        << k.image << handle << offsets[o] << k.mods << flags;
                }
            }
        }
    }
    void handleDrags()
    {
        QFETCH(bool, image);
        QFETCH(int, handle);
        QFETCH(QPointF, offset);
        QFETCH(int, mods);
        QFETCH(int, flags);
        // Static, so the file is read once and shared by all rows.
        static const QHash<QString, QRectF> script = scriptRects();
        QVERIFY2(!script.isEmpty(), "the handle script's rectangles are missing");
        Rig r;
        Plot &plot = r.plot();
        const int item = image ? r.image : r.box;
        const QRectF start = r.bounds(item);
        click(plot, start.center());
        QVERIFY(isSelected(plot, item));
        // The order defines the handle numbers: 0 to 3 are the corners clockwise from the top
        // left, 4 to 7 the edge midpoints clockwise from the top. The script and the handle < 4
        // test in handleDrags_data use the same numbering.
        const QPointF grips[8] = {start.topLeft(), start.topRight(), start.bottomRight(), start.bottomLeft(),
                                  QPointF(start.center().x(), start.top()), QPointF(start.right(), start.center().y()),
                                  QPointF(start.center().x(), start.bottom()), QPointF(start.left(), start.center().y())};
        const QString key = scriptKey(start, offset, handle, flags);
        // Without this check a missing script line would yield a null rectangle as the expected
        // result and look like a drag error.
        QVERIFY2(script.contains(key), qPrintable(key));
        const int steps = r.stack().count();
        drag(plot, grips[handle], grips[handle] + offset, Qt::KeyboardModifiers(mods));
        const QRectF want = script.value(key);
        // Compared through bare() so that the ratio cut of an image's bounds does not enter the
        // result. The message is built by hand to show the script key next to both rectangles.
        if (!nearRect(r.bare(item), want)) {
            QString msg;
            QDebug(&msg) << key << "got" << r.bare(item) << "want" << want;
            QFAIL(qPrintable(msg));
        }
        QCOMPARE(r.stack().count(), steps + 1);
    }

    // The page's frame handle: the applied page is the band's, with and
    // without the printer-page limit.
    void pageHandle()
    {
        PlotPaintOptions options;
        options.printerPage.setSizePoints(QSize(612, 792));
        AppRecord<PlotPaintOptions>::lend(&options);
        const int paperWidth = options.printerPage.pageRect().width();
        const int paperHeight = options.printerPage.pageRect().height();
        struct Case
        {
            bool limit;
            QPointF grip, to;
            QSizeF page;
        };
        // The grips lie 3 points outside the 375-point page, and that distance is kept: dragging
        // to (478, 428) gives 478 - 3 = 475 by 428 - 3 = 425. The bottom grip changes the height
        // only and the right one the width only. With the limit on, a drag that would give 1375
        // stops at the paper size, while one giving 425 by 395 is left as it is.
        const Case cases[] = {
            {false, QPointF(378, 378), QPointF(478, 428), QSizeF(475, 425)},
            {false, QPointF(200, 378), QPointF(260, 500), QSizeF(375, 497)},
            {false, QPointF(378, 200), QPointF(300, 260), QSizeF(297, 375)},
            {true, QPointF(378, 378), QPointF(1378, 1378), QSizeF(paperWidth, paperHeight)},
            {true, QPointF(378, 378), QPointF(428, 398), QSizeF(425, 395)},
        };
        for (const Case &c : cases) {
            // Set after the record was lent, so the case counts on the plot seeing the change
            // through the lent address.
            options.limitPlotSizeToPaper = c.limit;
            Rig r;
            Plot &plot = r.plot();
            ToolSteps steps;
            QSignalSpy rebuilt(&plot, &Plot::rebuildThePlot);
            mouse(plot, QEvent::MouseButtonPress, c.grip);
            QCOMPARE(plot.mouseState, PlotMouseState::PageHandle);
            QVERIFY(plot.rubberBand);
            mouse(plot, QEvent::MouseMove, (c.grip + c.to) / 2);
            mouse(plot, QEvent::MouseMove, c.to);
            // Read before the release, because the release removes the rubber band. It is compared
            // with the page size afterwards, so that what was shown while dragging is what gets
            // applied.
            const QSize band = plot.rubberBand->geometry().size();
            mouse(plot, QEvent::MouseButtonRelease, c.to);
            QCOMPARE(plot.settings.dimensions.pageRect.size(), c.page);
            QCOMPARE(QSizeF(band), c.page);
            QCOMPARE(plot.mouseState, PlotMouseState::Idle);
            QVERIFY(!plot.rubberBand);
            QVERIFY(rebuilt.count() >= 1);
            QVERIFY(steps.count(Plot::ToolStep::SizeBar) >= 2);
            QCOMPARE(steps.codes.last(), 0);   // hidden at the end
        }
        // The record was given the address of a local variable, so it is withdrawn before that
        // variable goes away.
        AppRecord<PlotPaintOptions>::lend(nullptr);
    }

    // Zoom bands of 4 pixels do nothing, of 5 reach the zoom; a polygon
    // click released within 2.5 pixels adds no point.
    void zoomAndPolygonClicks()
    {
        Rig r;
        Plot &plot = r.plot();
        // Static, so that the zoom step below can reach it without capturing anything.
        static QVector<QRectF> zoomRects;
        zoomRects.clear();
        Plot::ZoomSteps zoom;
        zoom.toRect = [](Plot &, const QRectF &pageRect, const PlotDragGeometry::Keys &) {
            zoomRects.append(pageRect);
            return false;
        };
        Plot::setZoomSteps(zoom);
        // The zoom applies to a plot with data.
        plot.dataSelection.appendEntry(1);
        plot.currentTool = PlotTool::Zoom;
        // Four pixels each way must neither reach the zoom step nor leave the plot in a dragging
        // state; the next drag, one pixel longer, passes the rectangle (50, 300, 5, 5).
        drag(plot, QPointF(50, 300), QPointF(54, 304));
        QCOMPARE(zoomRects.size(), 0);
        QCOMPARE(plot.mouseState, PlotMouseState::Idle);
        drag(plot, QPointF(50, 300), QPointF(55, 305));
        QCOMPARE(zoomRects.size(), 1);
        QCOMPARE(zoomRects.last(), QRectF(50, 300, 5, 5));
        QCOMPARE(plot.mouseState, PlotMouseState::Idle);
        Plot::setZoomSteps(Plot::ZoomSteps());
        plot.dataSelection.reset();

        // The points are far apart: the vertex tolerance keeps none out.
        plot.currentTool = PlotTool::Polygon;
        // Looks the shape up afresh on each call, because newShapeItem changes as a polygon is
        // begun and finished. It gives -1 when no polygon is under way.
        auto vertices = [&plot]() {
            const AbstractPObject *o = plot.items.objectOf(plot.newShapeItem);
            return o && o->kind == AbstractPObject::Polygon ? static_cast<const PolygonObject *>(o)->points.size()
                                                            : -1;
        };
        click(plot, QPointF(60, 300));
        QCOMPARE(plot.mouseState, PlotMouseState::PolygonInProgress);
        QCOMPARE(vertices(), 1);
        // The press adds a point at once, and the release adds another only if the pointer has
        // moved far enough. Here it moves 2.5 along each axis, about 3.5 in a straight line, and
        // adds none, so the slack counts per axis.
        mouse(plot, QEvent::MouseButtonPress, QPointF(100, 300));
        QCOMPARE(vertices(), 2);
        mouse(plot, QEvent::MouseButtonRelease, QPointF(102.5, 297.5));
        QCOMPARE(vertices(), 2);
        mouse(plot, QEvent::MouseButtonPress, QPointF(140, 300));
        // Released 30 pixels from the press, so this press and release add two points, taking the
        // count from 2 to 4.
        mouse(plot, QEvent::MouseButtonRelease, QPointF(140, 330));
        QCOMPARE(vertices(), 4);
        // The polygon is already in the item list while it is being drawn, so the double-click
        // must finish it without adding or losing one.
        const int polygons = countOfKind(plot, AbstractPObject::Polygon);
        mouse(plot, QEvent::MouseButtonDblClick, QPointF(140, 330));
        QCOMPARE(plot.mouseState, PlotMouseState::Idle);
        QCOMPARE(plot.newShapeItem, -1);
        QCOMPARE(countOfKind(plot, AbstractPObject::Polygon), polygons);
    }

    // The key table through the window's key handler.
    void keys()
    {
        Rig r;
        Plot &plot = r.plot();
        PlotWindow &win = *r.window;
        QSignalSpy tool(&plot, &Plot::changeCurrentTool);
        QSignalSpy object(&plot, &Plot::changeObjectTool);
        const struct
        {
            Qt::Key key;
            int tool;
        } letters[] = {{Qt::Key_T, 1}, {Qt::Key_L, 2}, {Qt::Key_O, 3}, {Qt::Key_A, 4}, {Qt::Key_E, 5},
                       {Qt::Key_I, 6}, {Qt::Key_S, 8}, {Qt::Key_Z, 9}, {Qt::Key_Q, 0}, {Qt::Key_F5, 0}};
        // The last two keys both give tool 0, so the loop ends with the Select tool, as the check
        // after it expects.
        for (const auto &l : letters) {
            tool.clear();
            QTest::keyClick(&win, l.key);
            QCOMPARE(tool.count(), 1);
            QCOMPARE(tool.first().first().toInt(), l.tool);
        }
        QCOMPARE(plot.currentTool, PlotTool::Select);
        for (int digit = 1; digit <= 6; ++digit) {
            object.clear();
            QTest::keyClick(&win, Qt::Key(Qt::Key_0 + digit));
            QCOMPARE(object.count(), 1);
            // Digits 1 to 6 stand for object tools 10 to 15: the digit plus 9.
            QCOMPARE(object.first().first().toInt(), 9 + digit);
            QCOMPARE(plot.currentTool, 9 + digit);
        }
        QTest::keyClick(&win, Qt::Key_L);
        QCOMPARE(plot.currentTool, PlotTool::Line);
        // Returns to Select, which the clicks on the box further down depend on.
        QTest::keyClick(&win, Qt::Key_Q);
        QCOMPARE(plot.currentTool, PlotTool::Select);
        tool.clear();
        object.clear();
        // With Ctrl held the letters and digits are no tool keys, and Shift alone is none either.
        QTest::keyClick(&win, Qt::Key_T, Qt::ControlModifier);
        QTest::keyClick(&win, Qt::Key_3, Qt::ControlModifier);
        QTest::keyClick(&win, Qt::Key_Shift);
        QCOMPARE(tool.count() + object.count(), 0);

        // Arrows nudge by a point, by ten with Shift, as one step each.
        click(plot, r.centre(r.box));
        const int steps = r.stack().count();
        QTest::keyClick(&win, Qt::Key_Right);
        QTest::keyClick(&win, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&win, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(&win, Qt::Key_Up);
        // Right 1, down 10, left 10 and up 1 leave the box at (191, 59). Four keys give four undo
        // steps, so nudges in a row are not merged.
        QCOMPARE(r.bounds(r.box), QRectF(200 + 1 - 10, 50 + 10 - 1, 40, 30));
        QCOMPARE(r.stack().count(), steps + 4);

        // Escape deselects; Delete deletes the selection.
        QTest::keyClick(&win, Qt::Key_Escape);
        QVERIFY(selected(plot).isEmpty());
        // Escape has just emptied the selection, so the box must be picked again before Delete has
        // anything to work on.
        click(plot, r.centre(r.box));
        QTest::keyClick(&win, Qt::Key_Delete);
        QVERIFY(!plot.items.isOrderSlotUsed(r.box));
        r.stack().undo();
        QVERIFY(plot.items.isOrderSlotUsed(r.box));

        // While a point polygon is drawn Escape deletes it, not the
        // selection.
        click(plot, r.centre(r.box));
        plot.currentTool = PlotTool::DataSelection;
        const int items = countOfKind(plot, AbstractPObject::Polygon);
        click(plot, QPointF(20, 340));
        click(plot, QPointF(60, 340));
        QCOMPARE(plot.mouseState, PlotMouseState::PointPolygonInProgress);
        QCOMPARE(countOfKind(plot, AbstractPObject::Polygon), items + 1);
        // Taken while the polygon is under way: dropping it with Escape must neither add an undo
        // step nor remove one.
        const int steps2 = r.stack().count();
        QTest::keyClick(&win, Qt::Key_Escape);
        QCOMPARE(plot.mouseState, PlotMouseState::Idle);
        QCOMPARE(countOfKind(plot, AbstractPObject::Polygon), items);
        QCOMPARE(plot.newShapeItem, -1);
        QCOMPARE(r.stack().count(), steps2);
    }

    // The menu by what lies under the pointer, with its entries' states.
    void contextMenus()
    {
        Rig r;
        Plot &plot = r.plot();
        MenuCapture menus;
        // The entries are cleared first, so that a click which shows no menu cannot pass by
        // matching the previous one.
        auto rightClick = [&](const QPointF &at) {
            menus.entries.clear();
            plot.showContextMenu(at.toPoint());
        };

        // Nothing selected: the plot menu, Copy Graph.
        rightClick(QPointF(20, 340));
        // The menu comes up here while the shell reports no front window at all; only another
        // window in front, tried at the end, holds it back.
        QCOMPARE(menus.runs, 1);
        QCOMPARE(menus.position, plot.mapToGlobal(QPoint(20, 340)) + QPoint(5, 5));
        QVERIFY(!menus.shown);   // deleted once it ran
        QCOMPARE(menus.texts(),
                 menuTexts({51, 54, -1, 106, 107, 108, -1, 112, 114, 118, 119, 120, -1, 123, 125, 126}));
        QVERIFY(menus.entry(112)->checked == !plot.settings.hideLegend);
        QCOMPARE(menus.entry(118)->enabled, false);   // no data

        // An unselected object gives the plot menu too.
        rightClick(r.centre(r.box));
        QCOMPARE(menus.entries.first().text, appMenuText(51));

        // One selected label: the label's object menu, Group disabled.
        click(plot, r.centre(r.labelA));
        rightClick(r.centre(r.labelA));
        QCOMPARE(menus.texts(), menuTexts({47, 52, 54, 56, 63, -1, 177, 178, 176, 174, 175, 173, -1, 353, 115}));
        QCOMPARE(menus.entry(177)->enabled, false);
        click(plot, r.centre(r.labelB), Qt::ShiftModifier);
        rightClick(r.centre(r.labelA));
        QCOMPARE(menus.entry(177)->enabled, true);

        // A selected box is not editable from the menu; a line is.
        click(plot, r.centre(r.box));
        rightClick(r.centre(r.box));
        QCOMPARE(menus.texts(), menuTexts({47, 52, 54, 56, 63, -1, 177, 178, 176, 174, 175, 173}));
        click(plot, QPointF(230, 150));
        rightClick(QPointF(230, 150));
        // The line's menu begins with the same twelve entries as the box's, separator included, so
        // only the part after them is compared. The user group below must have those twelve and
        // nothing more.
        QCOMPARE(menus.texts().mid(12), menuTexts({-1, 179}));
        // A user group: not editable; with the selection counted, the plot
        // menu says Copy Selection once nothing is under the pointer.
        click(plot, r.centre(r.g1));
        rightClick(r.centre(r.g1));
        QCOMPARE(menus.texts().size(), 12);
        rightClick(QPointF(20, 340));
        QCOMPARE(menus.entries.first().text, appMenuText(52));

        // A legend group: the legend menu, or the legend label menu for the
        // label under the pointer (with a data selection).
        const int legend = plot.items.addGroupItem(kRoot, -1, GroupObject::Legend, -1);
        PlotLabel entry;
        entry.reset();
        entry.setText(QStringLiteral("first variable"));
        entry.kind = PlotLabel::LegendEntry;
        entry.variable = 0;
        entry.position = plot.mapPageToPlotPoint(QPointF(40, 200));
        const int legendLabel = plot.items.addNewLabelItem(entry, legend, -1, -1, false);
        plot.items.recalcGroupFrame(legend);
        const QPointF onLabel = plot.itemBounds(legendLabel, 5, false).center();
        click(plot, onLabel);
        QCOMPARE(selected(plot), QVector<int>{legend});
        rightClick(onLabel);
        QCOMPARE(menus.texts(), menuTexts({353, 108, -1, 112}));
        // The same click on the same label now gives a different menu: the data selection, with
        // one entry and two columns, is the only thing that changed.
        plot.dataSelection.appendEntry(1);
        plot.dataSelection.entries[0].appendColumn(0);
        plot.dataSelection.entries[0].appendColumn(1);
        rightClick(onLabel);
        QCOMPARE(menus.texts(), menuTexts({108, -1, 114, 355, 196}));
        QCOMPARE(menus.entry(355)->enabled, false);   // no fits

        // Nothing while another window is in front.
        PlotWindow other(PlotSettings(1), GeneralFitTable(), 1);
        m_shell.front = &other;
        const int runs = menus.runs;
        rightClick(QPointF(20, 340));
        QCOMPARE(menus.runs, runs);
        // With the plot's own window in front the menu is back, so the refusal came from which
        // window was in front and not from the click.
        m_shell.front = r.window.get();
        rightClick(QPointF(20, 340));
        QCOMPARE(menus.runs, runs + 1);
    }

    // Enabled and checked states of the plot menu by plot type and data.
    void plotMenuStates()
    {
        Rig r;
        Plot &plot = r.plot();
        MenuCapture menus;
        plot.dataSelection.appendEntry(1);
        plot.dataSelection.entries[0].appendColumn(0);
        plot.dataSelection.entries[0].appendColumn(1);

        plot.settings.plotType = PlotType::Pie;
        plot.showContextMenu(QPoint(20, 340));
        QCOMPARE(menus.entry(118)->enabled, false);
        QCOMPARE(menus.entry(119)->enabled, true);
        QCOMPARE(menus.entry(119)->checked, plot.settings.showValues);

        plot.settings.plotType = PlotType::Box;
        plot.settings.boxShowsPoints = true;
        plot.showContextMenu(QPoint(20, 340));
        QCOMPARE(menus.entry(120)->enabled, true);
        QCOMPARE(menus.entry(120)->checked, true);
        // With a third column, added with a second argument of 1, the entry is disabled although
        // boxShowsPoints is still set.
        plot.dataSelection.entries[0].appendColumn(2, 1);
        plot.showContextMenu(QPoint(20, 340));
        QCOMPARE(menus.entry(120)->enabled, false);
    }

    // A plot in a layout window gives the layout menu where nothing
    // selected lies.
    void layoutMenuEntries()
    {
        Plot plot(PlotSettings(), GeneralFitTable(), nullptr);
        // The test takes ownership of the returned menu, and because it is declared after the plot
        // it is deleted before it.
        std::unique_ptr<QMenu> menu(plot.layoutMenu(false));
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts, menuTexts({53, 54, -1, 199, 200, 202, 203, -1, 125, 126}));
        // Without plot windows Select Plot is a disabled entry.
        QVERIFY(!menu->actions().at(4)->isEnabled());
    }

    // The text tool's menu: marks from the attributes, the colour locked
    // for labels that follow their variable, choices passed back.
    void textToolMenu()
    {
        Plot plot(PlotSettings(), GeneralFitTable(), nullptr);
        // Declared ahead of the menus that list it, so it outlives all three of them; they show
        // the action but do not own it.
        QAction colour(QStringLiteral("palette"), nullptr);
        TextToolMenuState state;
        state.fontFamilies = QStringList{QStringLiteral("Helvetica"), QStringLiteral("Times")};
        state.attributes.fontFamily = QStringLiteral("times");
        state.attributes.rotation = LAttributes::Minus90;
        state.attributes.alignment = LAttributes::AlignCentre;
        state.attributes.eraseBackground = true;
        state.attributes.labelKind = PlotLabel::LegendEntry;
        state.linkTextColour = true;
        QVector<QPair<int, int>> choices;
        std::unique_ptr<QMenu> menu(textAttributeMenu(&plot, &colour, state,
                                                      [&](int code, QAction *entry) {
                                                          // For code 7 the new check state is recorded, for
                                                          // any other code the number stored in the chosen
                                                          // entry.
                                                          choices.append({code, code == 7 ? int(entry->isChecked())
                                                                                          : entry->data().toInt()});
                                                      }));
        const QList<QAction *> entries = menu->actions();
        QStringList texts;
        for (QAction *a : entries)
            texts << a->text();
        QCOMPARE(texts, menuTexts({316, 317, 318, 319, 320, 321, 322}));
        auto checkedData = [](QAction *entry) {
            QVector<int> out;
            for (QAction *a : entry->menu()->actions())
                if (a->isChecked())
                    out << a->data().toInt();
            return out;
        };
        // Times is second in fontFamilies, so its data is 1; the attributes spell it in lower
        // case.
        QCOMPARE(checkedData(entries.at(0)), QVector<int>{1});   // Times, found ignoring case
        QCOMPARE(checkedData(entries.at(4)), QVector<int>{1});
        QCOMPARE(checkedData(entries.at(5)), QVector<int>{2});
        QVERIFY(entries.at(6)->isChecked());
        QVERIFY(entries.at(3)->menu()->actions().contains(&colour));
        QVERIFY(!entries.at(3)->isEnabled());
        // The call writes colourDisabled back into state: it is set here and must be cleared again
        // for the Pie plot below.
        QVERIFY(state.colourDisabled);
        entries.at(4)->menu()->actions().at(3)->trigger();
        // This entry was checked, and triggering a checkable action flips it, hence 0 in the
        // recorded pair.
        entries.at(6)->trigger();
        QCOMPARE(choices, (QVector<QPair<int, int>>{{1, 3}, {7, 0}}));

        // A value label follows its variable outside Pie plots only.
        state.attributes.labelKind = PlotLabel::ValueLabel;
        plot.settings.plotType = PlotType::Pie;
        std::unique_ptr<QMenu> pie(textAttributeMenu(&plot, &colour, state, nullptr));
        QVERIFY(pie->actions().at(3)->isEnabled());
        QVERIFY(!state.colourDisabled);
        plot.settings.plotType = PlotType::Column;
        std::unique_ptr<QMenu> column(textAttributeMenu(&plot, &colour, state, nullptr));
        QVERIFY(!column->actions().at(3)->isEnabled());
    }

private:
    FrontShell m_shell;
};

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code compiled where the full definition is visible.
ZP_CORE_TEST_MAIN(PlotMouseTest)
#include "tst_PlotMouse.moc"
