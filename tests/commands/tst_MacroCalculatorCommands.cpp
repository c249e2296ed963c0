/*
 * Exercises the application's side of the macro calculator: showing and hiding its window, opening
 * program text, switching the Edit menu to the editor and passing on preferences and window
 * places. Most tests show the calculator through the application, drive it by keys or direct
 * calls, and then read the application's actions and state. The calculator data and settings
 * belong to the application and are shared, so tests that change them put values back. Each test
 * runs inside a fresh main window fixture, and cleanup ends the calculator's editing before the
 * fixture goes.
 */
#include "app/ZPApplication.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "core/ToolWindowStates.h"
#include "calc/Calculator.h"
#include "calc/MacroCalculator.h"
#include "calc/MacroCalculatorForm.h"
#include "datawindow/DataWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

// What the application asks of the macro calculator and does for it: File
// Open in the program editor, the Edit menu's editor mode, the editor
// preferences, the first show, and hiding it.
class MacroCalculatorCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void worksOnTheApplicationsCalculator();
    void fileOpenLoadsTheProgramText();
    void editMenuFollowsTheEditor();
    void editorPreferencesReachTheWindow();
    void firstShowAndHide();
    void rememberedPlaceUntilTheFirstShow();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    ScriptedDocumentDialogs *dialogs() const { return ScriptedDocumentDialogs::installed(); }
    MacroCalculator *shownCalculator();
    static void giveEditorFocus(MacroCalculator *w);
    bool enabled(int action) const { return app()->action(action)->isEnabled(); }

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void MacroCalculatorCommandsTest::init()
{
    dialogs()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
}

void MacroCalculatorCommandsTest::cleanup()
{
    // The pointer can be null, so it is checked. A test that stopped at a failed check may not
    // have reached its own cancelPressed, so it is called here too.
    if (MacroCalculator *w = app()->macroCalculator())
        w->cancelPressed();
    m_fixture.reset();
    QCOMPARE(DataWindow::liveCount, 0);
}

// The window is shown before the pointer is read, since there may be no calculator until then.
MacroCalculator *MacroCalculatorCommandsTest::shownCalculator()
{
    app()->showHideMacroCalculator(true);
    return app()->macroCalculator();
}

// The editor counts the focus from its focus events.
void MacroCalculatorCommandsTest::giveEditorFocus(MacroCalculator *w)
{
    // The event is sent by hand, so the test does not depend on the desktop giving the window real
    // focus. sendEvent delivers it at once and does not take ownership, so it can live on the
    // stack.
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(w->programEditor()->editor(), &in);
}

void MacroCalculatorCommandsTest::worksOnTheApplicationsCalculator()
{
    MacroCalculator *w = shownCalculator();
    QVERIFY(w);
    // The addresses are compared: the window must work on the application's own calculator, not on
    // a copy.
    QCOMPARE(&w->calculator(), app()->calculator);
    const double saved = app()->calculator->x();
    QTest::mouseClick(w->form().key(MacroKey::Num7), Qt::LeftButton);
    QTest::mouseClick(w->form().key(MacroKey::Enter), Qt::LeftButton);
    QCOMPARE(app()->calculator->x(), 7.0);
    // Writes the earlier value back into the top entry, because the calculator is shared with the
    // application.
    app()->calculator->top->value = saved;
}

void MacroCalculatorCommandsTest::fileOpenLoadsTheProgramText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("program.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1\n2\n+\n");
    // Closed before the command runs, so that buffered text is on disk when the program is read.
    file.close();

    MacroCalculator *w = shownCalculator();
    // Without the editor, Open asks for documents as always.
    app()->File_Open();
    QCOMPARE(dialogs()->shown.size(), 1);
    QVERIFY(dialogs()->shown.last().multiple);

    w->EditProgramTextPressed();
    QVERIFY(w->isEditingProgram());
    // The answer is queued before the command, which asks for the file during the call. While the
    // program is being edited the dialog takes one file, where the ordinary Open allows several.
    dialogs()->answer(path);
    app()->File_Open();
    QCOMPARE(dialogs()->shown.size(), 2);
    QVERIFY(!dialogs()->shown.last().multiple);
    QCOMPARE(w->programEditor()->plainText(), QStringLiteral("1\n2\n+\n"));
    w->cancelPressed();
    // The text went into the editor and did not open as a data window.
    QCOMPARE(DataWindow::liveCount, 0);
}

void MacroCalculatorCommandsTest::editMenuFollowsTheEditor()
{
    MacroCalculator *w = shownCalculator();
    QCOMPARE(app()->activeWindowKind(), WindowKind::MacroCalculator);
    app()->prepareEditMenu(false);
    QVERIFY(!app()->editMenuEditorMode);
    app()->Edit_AboutToHide();
    w->adjustMenuState();
    QVERIFY(!enabled(32) && !enabled(34) && !enabled(36) && !enabled(43));

    w->EditProgramTextPressed();
    giveEditorFocus(w);
    QVERIFY(w->programEditorHasFocus());
    app()->prepareEditMenu(false);
    QVERIFY(app()->editMenuEditorMode);
    // In editor mode action 30, the editor's Undo, takes the place of action 28 in the menu.
    QVERIFY(app()->action(30)->isVisible());
    QVERIFY(!app()->action(28)->isVisible());
    app()->Edit_AboutToHide();

    QTest::keyClicks(w->programEditor()->editor(), QStringLiteral("sqrt"));
    w->adjustMenuState();
    // The editor's Undo takes its state while the menu shows it.
    app()->prepareEditMenu(false);
    QVERIFY(enabled(30));
    app()->Edit_AboutToHide();
    // With text typed but nothing selected, actions 32, 34 and 38 are off. They come on together
    // after doSelectAll.
    QVERIFY(!enabled(32) && !enabled(34) && !enabled(38));
    QVERIFY(enabled(41) && enabled(43));
    w->doSelectAll();
    QVERIFY(enabled(32) && enabled(34) && enabled(38));
    w->doCut();
    // The cut removes the selection, so 32 goes off again, while the text now on the clipboard
    // turns 36 on.
    QVERIFY(!enabled(32));
    QVERIFY(enabled(36));
    w->doEditorAreaUndo();
    QCOMPARE(w->programEditor()->plainText(), QStringLiteral("sqrt"));
    w->cancelPressed();
}

void MacroCalculatorCommandsTest::editorPreferencesReachTheWindow()
{
    MacroCalculator *w = shownCalculator();
    const AppSettings saved = app()->appSettings;
    app()->appSettings.editorFontFamily = QStringLiteral("DejaVu Sans Mono");
    app()->appSettings.editorFontSize = 15;
    app()->appSettings.showEditorRowNumbers = false;
    app()->applyEditorSettings();
    const QFont font = w->programEditor()->editor()->font();
    // Restored before the comparisons, because a failing QCOMPARE leaves the test at once and
    // would skip it. The font was copied beforehand.
    app()->appSettings = saved;
    QCOMPARE(font.family(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(font.pointSize(), 15);
    QVERIFY(!w->programEditor()->isShowRowNumbersChecked());
}

void MacroCalculatorCommandsTest::firstShowAndHide()
{
    MacroCalculator *w = shownCalculator();
    QVERIFY(!w->firstShowPending());
    QCOMPARE(app()->macroCalculatorRef->size(), MacroCalculator::FirstShowSize);
    // The title-bar close only hides it, keeping its state.
    QTest::mouseClick(w->form().key(MacroKey::Num3), Qt::LeftButton);
    // close() returns false when the window ignores the close event; it is hidden instead of
    // closed.
    QVERIFY(!app()->macroCalculatorRef->close());
    QVERIFY(!app()->macroCalculatorRef->isVisible());
    app()->showHideMacroCalculator(true);
    QCOMPARE(app()->macroCalculator(), w);
    // The 3 entered before closing is still displayed, so the same window came back with its
    // entry.
    QCOMPARE(w->form().display_text->text(), QStringLiteral("3"));
    QTest::mouseClick(w->form().key(MacroKey::ClearEntry), Qt::LeftButton);
}

void MacroCalculatorCommandsTest::rememberedPlaceUntilTheFirstShow()
{
    const QPoint remembered(130, 60);
    app()->startupWindows.positions[3] = remembered;
    // Asking for the hidden state yields a calculator that has not been shown yet, which is what
    // the pending checks need.
    app()->showHideMacroCalculator(false);
    MacroCalculator *w = app()->macroCalculator();
    QVERIFY(w->firstShowPending());
    ToolWindowStates states;
    app()->gatherToolWindowStates(states);
    // While the first show is pending, the gathered state gives the remembered place and not the
    // window's current one. The indexes differ: entry 3 of the startup places is entry 1 of the
    // gathered states.
    QCOMPARE(states.positions[1], remembered);

    app()->showHideMacroCalculator(true);
    QVERIFY(!w->firstShowPending());
    QCOMPARE(app()->macroCalculatorRef->pos(), remembered);
    app()->macroCalculatorRef->move(210, 95);
    app()->gatherToolWindowStates(states);
    // After the first show the real position counts, so the move to (210, 95) replaces the
    // remembered (130, 60).
    QCOMPARE(states.positions[1], QPoint(210, 95));
    // Overwrites the remembered place, so that (130, 60) is not applied to a later first show.
    app()->startupWindows.positions[3] = QPoint(-1, -1);
}

ZP_TEST_MAIN(MacroCalculatorCommandsTest)
#include "tst_MacroCalculatorCommands.moc"
