/*
 * Drives the formula entry window through the application and checks the state both sides end up
 * in. The application creates, shows and places the window, and its File Open, Edit menu and
 * preferences act on the window's editor, while data windows coming and going switch the Run
 * button. Dialog answers and the help opener are scripted. Each test gets a fresh main window, but
 * settings, startup positions and the help hooks outlast it, so a test that changes them puts them
 * back itself.
 */
#include "app/ZPApplication.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "calc/FormulaEntry.h"
#include "calc/FormulaEntryForm.h"
#include "commands/HelpPages.h"
#include "datawindow/DataWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

// What the application asks of the formula entry window and does for it:
// the Run button as data windows come and go, File Open on the note, the
// Edit menu's editor mode, the editor preferences, the remembered place,
// the help page.
class FormulaEntryCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void runButtonFollowsTheDataWindows();
    void fileOpenLoadsTheNote();
    void editMenuFollowsTheEditor();
    void editorPreferencesReachTheWindow();
    void rememberedPlaceUntilTheFirstShow();
    void helpButtonOpensTheFormulaPage();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
    ScriptedDocumentDialogs *dialogs() const { return ScriptedDocumentDialogs::installed(); }
    FormulaEntry *shownFormulaEntry();
    static void giveEditorFocus(FormulaEntry *w);
    // The number must belong to an existing action, as the result of the lookup is used without a
    // check.
    bool enabled(int action) const { return app()->action(action)->isEnabled(); }

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void FormulaEntryCommandsTest::init()
{
    prompts()->clear();
    dialogs()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
}

void FormulaEntryCommandsTest::cleanup()
{
    // The fixture goes first, since the count below can reach zero only when its windows are gone.
    m_fixture.reset();
    QCOMPARE(DataWindow::liveCount, 0);
}

FormulaEntry *FormulaEntryCommandsTest::shownFormulaEntry()
{
    app()->showHideFormulaEntry(true);
    return app()->formulaEntry();
}

// The editor counts the focus from its focus events.
void FormulaEntryCommandsTest::giveEditorFocus(FormulaEntry *w)
{
    // Sending the event directly makes the editor count as focused whether or not the platform
    // really activates the window.
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(w->editor()->editor(), &in);
}

void FormulaEntryCommandsTest::runButtonFollowsTheDataWindows()
{
    // With false the window is created but not shown, so the button has to follow the data windows
    // even while its own window is hidden.
    app()->showHideFormulaEntry(false);
    FormulaEntry *w = app()->formulaEntry();
    QVERIFY(w);
    QPushButton *run = w->form().runButton;
    QVERIFY(!run->isEnabled());
    DataWindow *d = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    QVERIFY(run->isEnabled());
    QVERIFY(d->closeWindow(WinSaveOption::CloseWithoutSaving));
    QVERIFY(!run->isEnabled());

    app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    // One shown and one hidden window: closing all must take the hidden one too, or the live count
    // stays at 1 and the button stays enabled.
    app()->createDataWindow(2, 10, NewWindowFlag::Hidden);
    QVERIFY(run->isEnabled());
    app()->Windows_CloseAllDataWindows();
    QCOMPARE(DataWindow::liveCount, 0);
    QVERIFY(!run->isEnabled());
}

void FormulaEntryCommandsTest::fileOpenLoadsTheNote()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("c1 = index()\nnote text\n");
    file.close();

    FormulaEntry *w = shownFormulaEntry();
    // A formula shown: Open asks for documents as always.
    app()->File_Open();
    // The list of shown dialogs grows through the test, so the sizes 1 and 2 prove that each Open
    // asked exactly once. No answer is scripted for this first one, and the editor stays empty.
    QCOMPARE(dialogs()->shown.size(), 1);
    QVERIFY(dialogs()->shown.last().multiple);
    QVERIFY(w->editor()->plainText().isEmpty());

    // Switching to the note changes what Open does: it asks for a single file and puts its text
    // into the editor instead of opening a document.
    w->doFButton(FormulaEntry::NoteIndex);
    dialogs()->answer(path);
    app()->File_Open();
    QCOMPARE(dialogs()->shown.size(), 2);
    QVERIFY(!dialogs()->shown.last().multiple);
    QCOMPARE(w->editor()->plainText(), QStringLiteral("c1 = index()\nnote text\n"));
    // The text went into the note only; no data window was made from the file.
    QCOMPARE(DataWindow::liveCount, 0);
}

void FormulaEntryCommandsTest::editMenuFollowsTheEditor()
{
    FormulaEntry *w = shownFormulaEntry();
    QCOMPARE(app()->activeWindowKind(), WindowKind::FormulaEntry);
    // Showing the window may already have focused the editor, so the focus is dropped to get the
    // plain Edit menu first.
    w->editor()->editor()->clearFocus();
    QVERIFY(!w->editorHasFocus());
    app()->prepareEditMenu(false);
    QVERIFY(!app()->editMenuEditorMode);
    // Each prepareEditMenu here is paired with this call, which ends the menu's showing before the
    // next state is tested.
    app()->Edit_AboutToHide();

    giveEditorFocus(w);
    QVERIFY(w->editorHasFocus());
    app()->prepareEditMenu(false);
    QVERIFY(app()->editMenuEditorMode);
    // The editor's Undo and Redo stand in for the undo group's.
    QVERIFY(app()->action(30)->isVisible());
    QVERIFY(!app()->action(28)->isVisible());
    app()->Edit_AboutToHide();

    // Its menu states follow the editor's text and selection.
    QTest::keyClicks(w->editor()->editor(), QStringLiteral("c2 = 3"));
    w->adjustMenuState();
    // The editor's Undo and Redo take their states while the menu shows
    // them.
    app()->prepareEditMenu(false);
    // Typing has left something to undo and nothing to redo; the undo further down turns 31 on.
    QVERIFY(enabled(30));
    QVERIFY(!enabled(31));
    app()->Edit_AboutToHide();
    // These three entries need a selection: they are off after typing, on after Select All, and 32
    // is off again once the cut has removed the selected text.
    QVERIFY(!enabled(32) && !enabled(34) && !enabled(38));
    w->doSelectAll();
    QVERIFY(enabled(32) && enabled(34) && enabled(38));
    w->doCut();
    QVERIFY(!enabled(32));
    QVERIFY(enabled(36));   // the clipboard holds the cut text
    w->doEditorAreaUndo();
    QCOMPARE(w->editor()->plainText(), QStringLiteral("c2 = 3"));
    app()->prepareEditMenu(false);
    QVERIFY(enabled(31));
    app()->Edit_AboutToHide();
}

void FormulaEntryCommandsTest::editorPreferencesReachTheWindow()
{
    FormulaEntry *w = shownFormulaEntry();
    const AppSettings saved = app()->appSettings;
    app()->appSettings.editorFontFamily = QStringLiteral("DejaVu Sans Mono");
    app()->appSettings.editorFontSize = 15;
    app()->appSettings.showEditorRowNumbers = false;
    app()->applyEditorSettings();
    const QFont font = w->editor()->editor()->font();
    // The settings go back before the checks, because a failing QCOMPARE returns at once and would
    // leave the changed values to later tests. The font was copied beforehand for the same reason.
    app()->appSettings = saved;
    QCOMPARE(font.family(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(font.pointSize(), 15);
    QVERIFY(!w->editor()->isShowRowNumbersChecked());
}

void FormulaEntryCommandsTest::rememberedPlaceUntilTheFirstShow()
{
    const QPoint remembered(120, 40);
    // The same window has index 2 in the startup positions and index 0 in the gathered states.
    app()->startupWindows.positions[2] = remembered;
    app()->showHideFormulaEntry(false);
    FormulaEntry *w = app()->formulaEntry();
    QVERIFY(w->firstShowPending());
    ToolWindowStates states;
    app()->gatherToolWindowStates(states);
    // Until the first show the remembered point is reported, so a session that never shows the
    // window does not lose its place.
    QCOMPARE(states.positions[0], remembered);

    // Shown once, it is where it now is.
    app()->showHideFormulaEntry(true);
    QVERIFY(!w->firstShowPending());
    QCOMPARE(app()->formulaEntryRef->size(), FormulaEntry::FirstShowSize);
    QCOMPARE(app()->formulaEntryRef->pos(), remembered);
    app()->formulaEntryRef->move(200, 90);
    app()->gatherToolWindowStates(states);
    // After the first show the real position counts: the move from (120, 40) to (200, 90) is what
    // gets gathered.
    QCOMPARE(states.positions[0], QPoint(200, 90));
    app()->startupWindows.positions[2] = QPoint(-1, -1);
}

void FormulaEntryCommandsTest::helpButtonOpensTheFormulaPage()
{
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkpath(QStringLiteral("help/wkfentry")));
    QFile page(program.filePath(QStringLiteral("help/wkfentry/idh_formulasyntax.htm")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    // An empty page is enough, as the test checks only which file is asked for and never reads it.
    page.close();
    QList<QUrl> opened;
    HelpPages::setProgramFolder(program.path());
    HelpPages::setOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    FormulaEntry *w = shownFormulaEntry();
    w->form().helpButton->click();
    // The opener holds a reference to the local list, so it is removed before any check can leave
    // the function.
    HelpPages::setOpener(nullptr);
    HelpPages::setProgramFolder(QString());
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().toLocalFile(), QFileInfo(page).absoluteFilePath());
    QVERIFY(prompts()->numbers().isEmpty());
}

ZP_TEST_MAIN(FormulaEntryCommandsTest)
#include "tst_FormulaEntryCommands.moc"
