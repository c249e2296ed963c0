/*
 * Drives a plot's tool button group through mouse events and through signals emitted from the
 * plot, then checks the current tool, the button pictures and the emitted signals. Most tests
 * build a Rig, which shows the group and has spies attached before the first step. For pop-ups a
 * test sets the recorder's choose callback before pressing a button; the callback picks a cell or
 * menu entry while the pop-up is open, and the results are read afterwards. The last two tests
 * leave the group out and work on the text menu action directly.
 */
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/PlotTypeCodes.h"
#include "core/RecentFonts.h"
#include "plot/Plot.h"
#include "plot/PlotDialogPrompt.h"
#include "plot/PlotLabel.h"
#include "plot/PlotTools.h"
#include "plotwindow/pickers/PlotColorPaletteAction.h"
#include "plotwindow/tools/PlotTextMenuAction.h"
#include "plotwindow/tools/PlotToolButton.h"
#include "plotwindow/tools/PlotToolGroup.h"
#include "support/CoreTestMain.h"
#include "support/FakeAppShell.h"
#include "support/StylePopupRecorder.h"

#include <QFrame>
#include <QGridLayout>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// MenuStrings of the text menu.
constexpr int kFontMenu = 316;
constexpr int kSizeMenu = 317;
constexpr int kStyleMenu = 318;
constexpr int kColorMenu = 319;
constexpr int kRotationMenu = 320;
constexpr int kEraseEntry = 322;
// These entries are looked up inside a submenu, not in the text menu itself: kMoreFonts under
// kFontMenu, kMoreSizes under kSizeMenu, kPlain to kItalic under kStyleMenu and kRotate90 under
// kRotationMenu.
constexpr int kMoreFonts = 315;
constexpr int kMoreSizes = 334;
constexpr int kPlain = 335;
constexpr int kBold = 336;
constexpr int kItalic = 337;
constexpr int kRotate90 = 347;

// Takes the first argument of each recorded emission, in order, so that a signal's whole history
// compares with one list: a 9 followed by a 0 gives {9, 0}. The signal must have at least one
// argument.
QList<int> ints(const QSignalSpy &spy)
{
    QList<int> out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toInt();
    return out;
}

// A plot and its tool group on screen, with the group's signals recorded.
struct Rig
{
    explicit Rig(int plotType = PlotType::Line)
        : plot(PlotSettings(plotType), GeneralFitTable(), nullptr), group(&plot)
    {
        group.show();
        // Mouse events and global positions are only meaningful once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&group));
    }
    PlotToolButton *button(int tool) const { return group.button(tool); }
    void press(int tool) { QTest::mousePress(button(tool), Qt::LeftButton); }
    void release(int tool) { QTest::mouseRelease(button(tool), Qt::LeftButton); }
    // The hold timers run at once; the pop-up opens inside.
    void hold(int tool)
    {
        press(tool);
        // The press only starts the timer; this turn of the event loop lets it fire. By the time
        // it returns, the recorder's callback has run and the pop-up is closed.
        QCoreApplication::processEvents();
    }

    // The member order matters. The group receives the plot's address and the spies attach to the
    // group, so each must be built after what it refers to, and is destroyed before it.
    Plot plot;
    PlotToolGroup group;
    QSignalSpy tools{&group, &PlotToolGroup::currentToolChanged};
    QSignalSpy aligns{&group, &PlotToolGroup::alignToolSelected};
    QSignalSpy arrows{&group, &PlotToolGroup::arrowToolSelected};
};

// Opens the submenu of the text and clicks its entry of the other text.
void chooseInSubmenu(QMenu &menu, int submenuText, int entryText)
{
    // The entry is found by its displayed text, and the first match wins. The matching entry must
    // carry a submenu, since its menu is used without a check.
    for (QAction *a : menu.actions())
        if (a->text() == appMenuText(submenuText)) {
            QMenu *sub = a->menu();
            // The submenu is opened directly at the top right corner of its entry, without
            // hovering, and must be exposed before an entry in it can be clicked.
            sub->popup(menu.mapToGlobal(menu.actionGeometry(a).topRight()));
            QVERIFY(QTest::qWaitForWindowExposed(sub));
            StylePopupRecorder::chooseEntry(*sub, appMenuText(entryText));
            return;
        }
    QFAIL("no such submenu");
}

// Looks only at the menu's own entries, not into submenus, and gives null when none has the text.
// Callers use the result at once, so they must ask for a text the menu contains.
QAction *entryOf(QMenu &menu, int text)
{
    for (QAction *a : menu.actions())
        if (a->text() == appMenuText(text))
            return a;
    return nullptr;
}

using RigSteps = std::function<void(Rig &)>;

} // namespace

// Lets the step functions travel through QVariant, which the test data columns and QFETCH rely on.
// The macro specialises a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(RigSteps)

class PlotToolGroupTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. With an interval of zero the
    // hold timer is due at the next event processing, so no test waits in real time.
    void init()
    {
        PlotToolGroup::setHoldInterval(0);
    }
    // Both settings are static and would otherwise carry over into the next test. Emptying the
    // prompt also drops lambdas that captured locals of the finished test by reference.
    void cleanup()
    {
        PlotToolGroup::setHoldInterval(-1);
        PlotDialogPrompt::setPrompt({});
    }

    void form()
    {
        Rig r;
        PlotToolGroup &g = r.group;
        QCOMPARE(g.objectName(), QStringLiteral("PlotToolGroup"));
        QCOMPARE(g.windowTitle(), QStringLiteral("Form"));
        // Two columns of 26 make 52 and five rows of 20 make 100; with no grid spacing, 2 pixels
        // remain in each direction.
        QCOMPARE(g.minimumSize(), QSize(54, 102));
        QCOMPARE(g.maximumSize(), QSize(54, 102));
        QCOMPARE(g.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(g.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(g.focusPolicy(), Qt::NoFocus);
        auto *frame = g.findChild<QFrame *>(QStringLiteral("frame"));
        QVERIFY(frame);
        QCOMPARE(frame->frameShape(), QFrame::Box);
        auto *grid = frame->findChild<QGridLayout *>(QStringLiteral("gridLayout"));
        QVERIFY(grid);
        QCOMPARE(grid->spacing(), 0);
        // The position in this list is the tool code, so the order must follow codes 0 to 9.
        const char *names[] = {"arrowTool", "textTool", "lineTool", "objectTool", "tableTool",
                               "eraserTool", "identTool", "alignTool", "dataTool", "zoomTool"};
        for (int tool = 0; tool < PlotToolGroup::ButtonCount; ++tool) {
            PlotToolButton *b = r.button(tool);
            QCOMPARE(b->objectName(), QString::fromLatin1(names[tool]));
            QCOMPARE(b->size(), QSize(26, 20));
            QCOMPARE(b->maximumSize(), QSize(26, 20));
            QCOMPARE(b->styleSheet(), QStringLiteral("border: 0"));
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
            QVERIFY(b->isEnabled());
            int row, column, rs, cs;
            grid->getItemPosition(grid->indexOf(b), &row, &column, &rs, &cs);
            // Codes fill the grid row by row: tool 7 sits in column 7 % 2 = 1 and row 7 / 2 = 3.
            QCOMPARE(QPoint(column, row), QPoint(tool % 2, tool / 2));
        }
        // The shapes all live on the object button.
        for (int shape = PlotTool::Box; shape <= PlotTool::Bezier; ++shape)
            QCOMPARE(r.button(shape), r.button(PlotTool::ObjectButton));
        // The shape codes end at 15, so 16 is the first code without a button and gives null.
        QVERIFY(!r.button(16));
        // The arrow starts selected, the object button as the rectangle.
        QCOMPARE(g.shownIcon(PlotTool::Select), 134);
        QCOMPARE(g.shownIcon(PlotTool::ObjectButton), 147);
        QCOMPARE(g.shownIcon(PlotTool::Zoom), 175);
        // Showing the group announces no tool. Anything emitted by the group's constructor would
        // come before the spies and is not covered here.
        QVERIFY(r.tools.isEmpty());
    }

    // Each row gives the steps, the exact sequence of currentToolChanged values and the final
    // tool. An extra, missing or reordered emission fails the row even if the final tool is right.
    void toolState_data()
    {
        QTest::addColumn<RigSteps>("steps");
        QTest::addColumn<QList<int>>("emitted");
        QTest::addColumn<int>("current");

        using Steps = RigSteps;
        // The arrow is already current at the start, yet both clicks are reported.
        QTest::newRow("a click on the current tool emits again")
            << Steps([](Rig &r) {
                   QTest::mouseClick(r.button(0), Qt::LeftButton);
                   QTest::mouseClick(r.button(0), Qt::LeftButton);
               })
            << QList<int>{0, 0} << 0;
        QTest::newRow("a click on the eraser") << Steps([](Rig &r) { QTest::mouseClick(r.button(5), Qt::LeftButton); })
                                               << QList<int>{5} << 5;
        // Code 3 stands for the object button and is replaced by the shape it holds. The first
        // request gives 10, the starting shape; changing the shape to 13 selects it at once; after
        // a visit to the arrow, asking for 3 again gives the remembered 13.
        QTest::newRow("the plot asks for 3: the current shape")
            << Steps([](Rig &r) {
                   emit r.plot.changeCurrentTool(3);
                   emit r.plot.changeObjectTool(13);
                   emit r.plot.changeCurrentTool(0);
                   emit r.plot.changeCurrentTool(3);
               })
            << QList<int>{10, 13, 0, 13} << 13;
        // Disabling 3 blocks the shapes too, because they share the object button: the request for
        // 12 is refused just like the one for 3.
        QTest::newRow("a disabled tool is not taken")
            << Steps([](Rig &r) {
                   emit r.plot.setPlotToolEnableState(6, false);
                   emit r.plot.changeCurrentTool(6);
                   emit r.plot.setPlotToolEnableState(3, false);
                   emit r.plot.changeCurrentTool(3);
                   emit r.plot.changeCurrentTool(12);
               })
            << QList<int>{} << 0;
        // Losing the zoom while it is current falls back to the arrow, and the fallback is
        // announced, hence the trailing 0.
        QTest::newRow("zoom disabled while current: the arrow")
            << Steps([](Rig &r) {
                   emit r.plot.changeCurrentTool(9);
                   emit r.plot.setPlotToolEnableState(9, false);
               })
            << QList<int>{9, 0} << 0;
        // Unlike the zoom, the line tool stays current after being disabled, and nothing further
        // is emitted.
        QTest::newRow("the line disabled while current stays")
            << Steps([](Rig &r) {
                   emit r.plot.changeCurrentTool(2);
                   emit r.plot.setPlotToolEnableState(2, false);
               })
            << QList<int>{2} << 2;
        // Both signals accept any int, so codes on either side of the range must be ignored
        // without an emission or a change of tool.
        QTest::newRow("ids outside 0-15")
            << Steps([](Rig &r) {
                   emit r.plot.changeCurrentTool(16);
                   emit r.plot.changeCurrentTool(-1);
                   emit r.plot.setPlotToolEnableState(16, false);
                   emit r.plot.setPlotToolEnableState(-3, true);
               })
            << QList<int>{} << 0;
    }

    void toolState()
    {
        QFETCH(RigSteps, steps);
        QFETCH(QList<int>, emitted);
        QFETCH(int, current);
        Rig r;
        steps(r);
        QCOMPARE(ints(r.tools), emitted);
        QCOMPARE(r.group.currentTool(), current);
    }

    // The group's choices reach the plot's tool.
    void plotFollowsTheGroup()
    {
        Rig r;
        // The test makes this connection itself; without it the group's choice would not be shown
        // to reach the plot through receiveCurrentToolChanged.
        connect(&r.group, &PlotToolGroup::currentToolChanged, &r.plot, &Plot::receiveCurrentToolChanged);
        QTest::mouseClick(r.button(PlotTool::Table), Qt::LeftButton);
        QCOMPARE(r.plot.currentTool, PlotTool::Table);
        // A round trip: the plot's signal makes the group take the arc, and the group's
        // currentToolChanged then sets the plot's own tool.
        emit r.plot.changeObjectTool(PlotTool::Arc);
        QCOMPARE(r.plot.currentTool, PlotTool::Arc);
    }

    // An enabled button shows its inverted picture when exactly one of current and pressed is
    // true. For identify, either one alone gives 141, while neither or both give 139. Once
    // disabled, it shows 140 whatever the other two say.
    void pictures_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("icon");

        QTest::newRow("identify") << 6 << false << false << true << 139;
        QTest::newRow("identify pressed") << 6 << false << true << true << 141;
        QTest::newRow("identify current") << 6 << true << false << true << 141;
        QTest::newRow("identify current pressed") << 6 << true << true << true << 139;
        QTest::newRow("identify disabled") << 6 << false << false << false << 140;
        QTest::newRow("identify disabled current pressed") << 6 << true << true << false << 140;
        QTest::newRow("data selection disabled") << 8 << false << true << false << 143;
        QTest::newRow("zoom disabled") << 9 << true << false << false << 176;
        // This tool is current as well as disabled, so 145 also shows that a disabled button is
        // not inverted.
        QTest::newRow("text disabled: its normal picture") << 1 << true << false << false << 145;
        QTest::newRow("eraser current") << 5 << true << false << true << 174;
        QTest::newRow("align pressed") << 7 << false << true << true << 160;
        QTest::newRow("oval current") << 12 << true << false << true << 150;
        QTest::newRow("Bezier pressed") << 15 << false << true << true << 158;
    }

    void pictures()
    {
        QFETCH(int, tool);
        QFETCH(bool, current);
        QFETCH(bool, pressed);
        QFETCH(bool, enabled);
        QFETCH(int, icon);
        Rig r;
        // A shape's picture appears on the object button only while that shape is the chosen one,
        // so it is selected first. That also makes it current, which the next line undoes for rows
        // that want it otherwise.
        if (tool >= PlotTool::Box)
            emit r.plot.changeObjectTool(tool);
        r.group.setCurrentTool(current ? tool : PlotTool::Select);
        // The button is disabled directly because setPlotToolEnableState would send a current zoom
        // back to the arrow. The refresh then takes the pressed state as an argument, so no mouse
        // event is needed.
        r.button(tool)->setEnabled(enabled);
        r.group.refreshToolIcon(tool, pressed);
        QCOMPARE(r.group.shownIcon(tool), icon);
        // Checks that the expected number also has a picture behind it, not just that the numbers
        // agree.
        QVERIFY(!appIcon(icon).isNull());
    }

    // Holding a button down inverts its look until it is let go.
    void heldButtons()
    {
        Rig r;
        r.press(PlotTool::Zoom);
        // The zoom is not yet current, so pressing alone inverts it from 175 to 177.
        QCOMPARE(r.group.shownIcon(PlotTool::Zoom), 177);
        r.release(PlotTool::Zoom);
        QCOMPARE(r.group.shownIcon(PlotTool::Zoom), 177);   // the click made it current
        QCOMPARE(r.group.shownIcon(PlotTool::Select), 133);
        r.press(PlotTool::Zoom);
        // Now it is current, and the press inverts the inverted picture back to 175.
        QCOMPARE(r.group.shownIcon(PlotTool::Zoom), 175);
        r.release(PlotTool::Zoom);
        QCOMPARE(r.group.shownIcon(PlotTool::Zoom), 177);
        QCOMPARE(ints(r.tools), (QList<int>{9, 9}));
    }

    void holds()
    {
        StylePopupRecorder recorder;
        Rig r;
        // Let go before the interval: the click only selects.
        r.press(PlotTool::Line);
        r.release(PlotTool::Line);
        // Gives a timer left over from the press the chance to fire; no recorded run means the
        // release cancelled it.
        QCoreApplication::processEvents();
        QVERIFY(recorder.runs.isEmpty());
        QCOMPARE(ints(r.tools), QList<int>{2});

        // Held: the arrowheads with their "Reverse" row, the style marked.
        r.group.setArrowStyle(3);
        // Cell 11 is the last of the 12 cells and lies in the "Reverse" row.
        recorder.choose = [](QMenu &, StylePopupWidget *popup) { StylePopupRecorder::chooseCell(popup, 11); };
        r.hold(PlotTool::Line);
        QCOMPARE(recorder.runs.size(), 1);
        QCOMPARE(recorder.runs.at(0).popupClass, QStringLiteral("ArrowWidget"));
        QCOMPARE(recorder.runs.at(0).cellCount, 12);
        QCOMPARE(recorder.runs.at(0).marked, 3);
        // The top right of a 26 pixel wide button is at x = 25 in Qt's integer rectangles, so the
        // pop-up opens at (27, -3) relative to the button's corner.
        QCOMPARE(recorder.runs.at(0).globalPos,
                 r.button(2)->mapToGlobal(r.button(2)->rect().topRight()) + QPoint(2, -3));
        QCOMPARE(ints(r.arrows), QList<int>{11});
        // Cell 11 is sent on through arrowToolSelected but does not become the stored style, which
        // stays 3. Cell 5 below is both sent and stored.
        QCOMPARE(r.group.arrowStyle(), 3);
        // The pop-up leaves the button raised although the mouse has not been released yet. The
        // release that follows must not count as a click, which the unchanged tool list confirms
        // further down.
        QVERIFY(!r.button(PlotTool::Line)->isDown());
        r.release(PlotTool::Line);
        recorder.choose = [](QMenu &, StylePopupWidget *popup) { StylePopupRecorder::chooseCell(popup, 5); };
        r.hold(PlotTool::Line);
        QCOMPARE(ints(r.arrows), (QList<int>{11, 5}));
        QCOMPARE(r.group.arrowStyle(), 5);
        r.release(PlotTool::Line);
        QCOMPARE(ints(r.tools), QList<int>{2});   // no tool change from the pop-up

        // The shapes: the oval becomes the object tool and the current one.
        recorder.choose = [](QMenu &, StylePopupWidget *popup) { StylePopupRecorder::chooseCell(popup, 2); };
        r.hold(PlotTool::ObjectButton);
        QCOMPARE(recorder.runs.last().popupClass, QStringLiteral("ObjectWidget"));
        QCOMPARE(recorder.runs.last().cellCount, 6);
        // Cell 2 is counted from the first shape, so 10 + 2 gives the oval's code 12.
        QCOMPARE(r.group.objectTool(), PlotTool::Oval);
        QCOMPARE(r.group.currentTool(), PlotTool::Oval);
        QCOMPARE(r.group.shownIcon(PlotTool::ObjectButton), 150);
        // The line tool was current until now and must drop back to its normal picture.
        QCOMPARE(r.group.shownIcon(PlotTool::Line), 135);
        r.release(PlotTool::ObjectButton);
        // Choosing the shape emits 12 once; the release afterwards adds no second one.
        QCOMPARE(ints(r.tools), (QList<int>{2, 12}));

        // Closed without a choice: nothing.
        recorder.choose = nullptr;
        r.hold(PlotTool::ObjectButton);
        r.release(PlotTool::ObjectButton);
        QCOMPARE(ints(r.tools), (QList<int>{2, 12}));
        QCOMPARE(r.group.objectTool(), PlotTool::Oval);
    }

    void alignCells()
    {
        StylePopupRecorder recorder;
        Rig r;
        // The align code for each cell, in cell order. The two differ: cell 1 sends 2, cell 2
        // sends 5 and cell 5 sends 1.
        const QList<int> codes = {0, 2, 5, 4, 3, 1};
        for (int cell = 0; cell < codes.size(); ++cell) {
            recorder.choose = [cell](QMenu &, StylePopupWidget *popup) { StylePopupRecorder::chooseCell(popup, cell); };
            // A plain press is enough for this pop-up, without the turn of the event loop that
            // hold() adds.
            r.press(PlotTool::Align);
            r.release(PlotTool::Align);
        }
        QCOMPARE(ints(r.aligns), codes);
        QCOMPARE(recorder.runs.size(), 6);
        QCOMPARE(recorder.runs.at(0).popupClass, QStringLiteral("AlignWidget"));
        QCOMPARE(recorder.runs.at(0).title, appMenuText(255));
        // The align pop-up opens 19 pixels above the button's top edge, where the line and text
        // pop-ups open 3 above it.
        QCOMPARE(recorder.runs.at(0).globalPos,
                 r.button(7)->mapToGlobal(r.button(7)->rect().topRight()) + QPoint(2, -19));
        recorder.choose = nullptr;
        r.press(PlotTool::Align);
        r.release(PlotTool::Align);
        // A selection of -1 means no choice and sends nothing, so the count stays at the six from
        // the loop. A 9 lies beyond the codes 0 to 5 and is sent as 0.
        r.group.receiveAlignSelection(-1);
        QCOMPARE(r.aligns.size(), 6);
        r.group.receiveAlignSelection(9);
        QCOMPARE(r.aligns.last().at(0).toInt(), 0);
        QVERIFY(r.tools.isEmpty());   // the align button is no tool
    }

    void doubleClicks()
    {
        Rig r;
        for (int tool : {PlotTool::Select, PlotTool::DataSelection, PlotTool::Zoom}) {
            PlotToolButton *b = r.button(tool);
            QSignalSpy spy(b, &PlotToolButton::buttonDblClick);
            const QPoint at = b->rect().center();
            // The event is built by hand so that its button state can say the right button is held
            // during a left double-click. That combination must not be reported, whereas the left
            // button alone must.
            QMouseEvent both(QEvent::MouseButtonDblClick, at, b->mapToGlobal(at), Qt::LeftButton,
                             Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(b, &both);
            QCOMPARE(spy.count(), 0);
            QMouseEvent left(QEvent::MouseButtonDblClick, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(b, &left);
            QCOMPARE(spy.count(), 1);
            // The double-clicks were sent without a release; this one ends the press before the
            // next button's turn.
            r.release(tool);
        }
    }

    // Runs of the text menu with nothing selected change the plot's
    // defaults for new labels.
    void textMenuChoices_data()
    {
        // The flags are bits and Plain clears them all. Bold toggles 0x1, so 0x3 becomes 0x2 and 0
        // becomes 0x1. Italic chosen twice flips its bit and flips it back, so 0x5 returns.
        QTest::addColumn<qint16>("flags");
        QTest::addColumn<QList<int>>("choices");   // Style entries, one menu run each
        QTest::addColumn<qint16>("result");

        QTest::newRow("closed without a choice") << qint16(0x13) << QList<int>{} << qint16(0x13);
        QTest::newRow("Plain clears all") << qint16(0x1f) << QList<int>{kPlain} << qint16(0);
        QTest::newRow("Italic twice") << qint16(0x5) << QList<int>{kItalic, kItalic} << qint16(0x5);
        QTest::newRow("Bold on bold") << qint16(0x3) << QList<int>{kBold} << qint16(0x2);
        QTest::newRow("Bold on plain") << qint16(0) << QList<int>{kBold} << qint16(0x1);
    }

    void textMenuChoices()
    {
        QFETCH(qint16, flags);
        QFETCH(QList<int>, choices);
        QFETCH(qint16, result);
        StylePopupRecorder recorder;
        Rig r;
        r.plot.textAttributes.first().styleFlags = flags;
        // The whole record is copied so that the final comparison also catches a change in any
        // field other than the style.
        const LAttributes before = r.plot.textAttributes.first();
        // Without choices the loop below would never open the menu, so this row needs a run of its
        // own, with no callback set.
        if (choices.isEmpty()) {
            r.hold(PlotTool::Text);
            r.release(PlotTool::Text);
            QCOMPARE(recorder.runs.size(), 1);
        }
        // Each choice gets a fresh run of the menu, which starts from the flags the previous run
        // left in the plot.
        for (int entry : choices) {
            recorder.choose = [entry](QMenu &menu, StylePopupWidget *) { chooseInSubmenu(menu, kStyleMenu, entry); };
            r.hold(PlotTool::Text);
            r.release(PlotTool::Text);
        }
        LAttributes expected = before;
        expected.styleFlags = result;
        QCOMPARE(r.plot.textAttributes.first(), expected);
        QVERIFY(r.tools.isEmpty());
    }

    // The menu's place, entries and marks come from the plot's attributes.
    void textMenuForm()
    {
        StylePopupRecorder recorder;
        Rig r;
        r.plot.textAttributes.first().eraseBackground = true;
        r.plot.textAttributes.first().color = 12;
        // Differs from the expected 12, so the test fails if the callback never gets as far as the
        // palette.
        int marked = -2;
        QStringList entries;
        bool eraseChecked = false;
        // The callback copies out what it sees while the menu is open; most comparisons wait until
        // the hold is over.
        recorder.choose = [&](QMenu &menu, StylePopupWidget *) {
            for (QAction *a : menu.actions())
                entries << a->text();
            eraseChecked = entryOf(menu, kEraseEntry)->isChecked();
            QAction *colour = entryOf(menu, kColorMenu);
            QMenu *sub = colour->menu();
            // The palette sits inside the colour submenu, so that is opened before the palette's
            // mark is read.
            sub->popup(menu.mapToGlobal(menu.actionGeometry(colour).topRight()));
            QVERIFY(QTest::qWaitForWindowExposed(sub));
            auto *palette = sub->findChild<StylePopupWidget *>();
            QVERIFY(palette);
            marked = palette->currentValue();
            QCOMPARE(palette->title(), appMenuText(254));
        };
        r.hold(PlotTool::Text);
        r.release(PlotTool::Text);
        QCOMPARE(recorder.runs.size(), 1);
        QCOMPARE(entries, (QStringList{appMenuText(316), appMenuText(317), appMenuText(318), appMenuText(319),
                                       appMenuText(320), appMenuText(321), appMenuText(322)}));
        QVERIFY(eraseChecked);
        QCOMPARE(recorder.runs.at(0).globalPos,
                 r.button(1)->mapToGlobal(r.button(1)->rect().topRight()) + QPoint(2, -3));
        QCOMPARE(marked, 12);
    }

    // Rotation, erase background and colour each leave their code; a
    // colour chosen in the pop-up is the index it sent.
    void textMenuOtherEntries()
    {
        StylePopupRecorder recorder;
        Rig r;
        recorder.choose = [](QMenu &menu, StylePopupWidget *) { chooseInSubmenu(menu, kRotationMenu, kRotate90); };
        r.hold(PlotTool::Text);
        r.release(PlotTool::Text);
        // The kRotate90 entry is stored as the code Minus90.
        QCOMPARE(r.plot.textAttributes.first().rotation, qint16(LAttributes::Minus90));

        recorder.choose = [](QMenu &menu, StylePopupWidget *) { StylePopupRecorder::chooseEntry(menu, appMenuText(kEraseEntry)); };
        // Erasing is a toggle, so the test compares with the opposite of whatever the default was.
        const bool erase = r.plot.textAttributes.first().eraseBackground;
        r.hold(PlotTool::Text);
        r.release(PlotTool::Text);
        QCOMPARE(r.plot.textAttributes.first().eraseBackground, !erase);

        int sent = -1;
        recorder.choose = [&](QMenu &menu, StylePopupWidget *) {
            QAction *colour = entryOf(menu, kColorMenu);
            QMenu *sub = colour->menu();
            sub->popup(menu.mapToGlobal(menu.actionGeometry(colour).topRight()));
            QVERIFY(QTest::qWaitForWindowExposed(sub));
            auto *palette = sub->findChild<StylePopupWidget *>();
            // The spy must be attached before the cell is clicked. A cell number is a position and
            // need not equal the colour index, so the expected colour is taken from the signal and
            // not from the 20.
            QSignalSpy spy(palette, &StylePopupWidget::currentValueChanged);
            StylePopupRecorder::chooseCell(palette, 20);
            QCOMPARE(spy.count(), 1);
            sent = spy.at(0).at(0).toInt();
        };
        r.hold(PlotTool::Text);
        r.release(PlotTool::Text);
        QVERIFY(sent >= 0);
        QCOMPARE(int(r.plot.textAttributes.first().color), sent);
        // The rotation from the first run survives the two later ones, so a run writes back only
        // its own change.
        QCOMPARE(r.plot.textAttributes.first().rotation, qint16(LAttributes::Minus90));
    }

    void customSize_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<qint16>("size");
        QTest::newRow("cancelled") << false << qint16(12);
        QTest::newRow("accepted") << true << qint16(41);
    }

    void customSize()
    {
        QFETCH(bool, accept);
        QFETCH(qint16, size);
        StylePopupRecorder recorder;
        Rig r;
        // The cancelled row expects this same 12 back.
        r.plot.textAttributes.first().pointSize = 12;
        QVector<PlotDialogKind> asked;
        // The return value says whether the dialog was accepted. The chosen size travels through
        // the application settings, not through the answer, and is written only in the accepted
        // row.
        PlotDialogPrompt::setPrompt([&](const PlotDialogRequest &request, PlotDialogAnswer &) {
            asked << request.kind;
            if (accept)
                appSettings().customFontSize = 41;
            return accept;
        });
        recorder.choose = [](QMenu &menu, StylePopupWidget *) { chooseInSubmenu(menu, kSizeMenu, kMoreSizes); };
        r.hold(PlotTool::Text);
        r.release(PlotTool::Text);
        // The dialog must be asked for exactly once, and no other kind with it.
        QCOMPARE(asked, QVector<PlotDialogKind>{PlotDialogKind::CustomFontSize});
        QCOMPARE(r.plot.textAttributes.first().pointSize, size);
    }

    // "More Fonts..." asks for any family, which then joins the recent
    // fonts and is listed, sorted, the next time.
    void moreFonts()
    {
        StylePopupRecorder recorder;
        Rig r;
        RecentFonts::instance()->addFamily(QStringLiteral("Times"));
        RecentFonts::instance()->addFamily(QStringLiteral("Courier"));
        // The lower case spelling differs from the listed "Times" on purpose of the check below:
        // the dialog must be offered the label's own family, unaltered.
        r.plot.textAttributes.first().fontFamily = QStringLiteral("times");
        QString offered;
        bool accept = false;
        // The prompt captures accept by reference, so setting it to true later changes the second
        // run without installing a new prompt.
        PlotDialogPrompt::setPrompt([&](const PlotDialogRequest &request, PlotDialogAnswer &answer) {
            if (request.kind != PlotDialogKind::FontSelection)
                return false;
            offered = answer.fontFamily;
            // The family is filled in even when the dialog is then refused, so the first run shows
            // that a cancelled answer reaches neither the label nor the recent fonts.
            answer.fontFamily = QStringLiteral("Bitstream Zeta");
            return accept;
        });
        recorder.choose = [](QMenu &menu, StylePopupWidget *) { chooseInSubmenu(menu, kFontMenu, kMoreFonts); };
        r.hold(PlotTool::Text);
        r.release(PlotTool::Text);
        QCOMPARE(offered, QStringLiteral("times"));
        QCOMPARE(r.plot.textAttributes.first().fontFamily, QStringLiteral("times"));
        QVERIFY(!RecentFonts::instance()->families().contains(QStringLiteral("Bitstream Zeta")));

        accept = true;
        r.hold(PlotTool::Text);
        r.release(PlotTool::Text);
        QCOMPARE(r.plot.textAttributes.first().fontFamily, QStringLiteral("Bitstream Zeta"));
        // A newly chosen family goes to the front of the recent fonts, although the menu lists
        // them alphabetically.
        QCOMPARE(RecentFonts::instance()->families().first(), QStringLiteral("Bitstream Zeta"));

        QStringList listed;
        QStringList checked;
        recorder.choose = [&](QMenu &menu, StylePopupWidget *) {
            QMenu *fonts = entryOf(menu, kFontMenu)->menu();
            for (QAction *a : fonts->actions()) {
                // Only the entries before the first separator are compared with the recent
                // families.
                if (a->isSeparator())
                    break;
                listed << a->text();
                if (a->isChecked())
                    checked << a->text();
            }
        };
        r.hold(PlotTool::Text);
        r.release(PlotTool::Text);
        // The recent fonts are one shared object that may hold other families too, so the expected
        // list is taken from it and not written out. The sort must be case-sensitive to match the
        // menu's order.
        QStringList sorted = RecentFonts::instance()->families();
        sorted.sort(Qt::CaseSensitive);
        QCOMPARE(listed, sorted);
        QVERIFY(listed.indexOf(QStringLiteral("Bitstream Zeta")) < listed.indexOf(QStringLiteral("Courier")));
        QCOMPARE(checked, QStringList{QStringLiteral("Bitstream Zeta")});
    }

    // Legend and equation labels (and value labels outside pie plots) take
    // their variable's colour while the flag is set: no colour to choose.
    void colourRule_data()
    {
        QTest::addColumn<int>("plotType");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("disabled");

        for (int type : {PlotType::Line, PlotType::Pie}) {
            const QByteArray plot = type == PlotType::Pie ? "pie" : "line";
            for (int kind : {0, 1, 4, 7, 9}) {
                // Kinds 1, 4 and 7 are locked in both plot types, kind 9 only outside the pie, and
                // kind 0 in neither. So "line kind 9" expects a disabled colour entry and "pie
                // kind 9" an enabled one.
                const bool locked = kind == 1 || kind == 4 || kind == 7 || (kind == 9 && type != PlotType::Pie);
                QTest::newRow((plot + " kind " + QByteArray::number(kind)).constData()) << type << kind << true << locked;
            }
            // The same kind 1 that is locked above becomes free once the flag is off, in both plot
            // types.
            QTest::newRow((plot + " kind 1, flag off").constData()) << type << 1 << false << false;
        }
    }

    void colourRule()
    {
        QFETCH(int, plotType);
        QFETCH(int, kind);
        QFETCH(bool, linked);
        QFETCH(bool, disabled);
        Plot plot(PlotSettings(plotType), GeneralFitTable(), nullptr);
        LAttributes a;
        a.labelKind = qint16(kind);
        a.color = 3;
        PlotColorPaletteAction colour(plot.colorPalette, -1, QString());
        PlotTextMenuAction action(&a, {}, linked, false);
        // The menu is built but never shown. The guarded pointer turns null if something else
        // deletes the menu first, which keeps the delete at the end harmless.
        QPointer<QMenu> menu(action.buildMenu(&plot, &colour));
        QCOMPARE(entryOf(*menu, kColorMenu)->isEnabled(), !disabled);
        QCOMPARE(action.isColourDisabled(), disabled);
        // Building the menu hands the label's colour to the palette, even where the colour entry
        // is disabled.
        QCOMPARE(colour.defaultValue(), 3);
        // Calling the handler directly bypasses the greyed-out entry, so the rule must hold here
        // as well: a locked label keeps colour 3 and counts as unchanged, a free one takes 30.
        action.colorHolder()->actionTriggered(30);
        QCOMPARE(int(a.color), disabled ? 3 : 30);
        QCOMPARE(action.isChanged(), !disabled);
        delete menu.data();
    }

    // Every choice stays in the record; the changed code is the last one.
    void lastChangeCounts()
    {
        LAttributes a;
        a.styleFlags = LAttributes::Bold;
        PlotTextMenuAction action(&a, {QStringLiteral("Courier")}, false, false);
        // Code 0 means that nothing has been chosen yet.
        QCOMPARE(action.changedCode(), 0);
        QVERIFY(!action.isChanged());
        action.rotationMenuTriggered(2);
        action.alignMenuTriggered(1);
        // The handlers read only the action's data, so a bare QAction can stand for a menu entry.
        QAction italic;
        italic.setData(int(LAttributes::Italic));
        action.styleHolder()->actionTriggered(&italic);
        QCOMPARE(action.changedCode(), int(PlotTextMenuAction::StyleChanged));
        QCOMPARE(a.rotation, qint16(2));
        QCOMPARE(a.alignment, qint16(1));
        // Italic is added to the bold that was already set; it does not replace it.
        QCOMPARE(a.styleFlags, qint16(LAttributes::Bold | LAttributes::Italic));
        QAction none;
        // A negative value is no font: the family is left alone and the code still names the style
        // change.
        none.setData(-1);
        action.fontHolder()->actionTriggered(&none);
        QCOMPARE(action.changedCode(), int(PlotTextMenuAction::StyleChanged));
        QAction first;
        // The data is an index into the font list given to the constructor, so 0 picks "Courier".
        first.setData(0);
        action.fontHolder()->actionTriggered(&first);
        QCOMPARE(action.changedCode(), int(PlotTextMenuAction::FontChanged));
        QCOMPARE(a.fontFamily, QStringLiteral("Courier"));
    }

private:
    // Belongs to the test object, so one fake shell serves all the test functions.
    FakeAppShell m_shell;
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here as well; without it the test slots have no meta-object.
ZP_CORE_TEST_MAIN(PlotToolGroupTest)
#include "tst_PlotToolGroup.moc"
