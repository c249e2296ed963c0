#include "core/DocumentDialogs.h"
#include "core/AppServices.h"
#include "core/AppFolders.h"
#include "core/AppSettings.h"
#include "core/editor_area.h"
#include "core/seLineNumberArea.h"
#include "core/simple_editor.h"
#include "core/FindText.h"
#include "core/TextCodecList.h"
#include "core/TextFileDialogs.h"
#include "support/CoreTestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>

#include <deque>

namespace {

// Line numbers, the Print button and the editor's own context menu.
const editor_area::Options AllParts =
    editor_area::LineNumbers | editor_area::PrintButton | editor_area::CustomContextMenu;

// File dialogs answered from a script: each call takes the next choice
// (cancel when none is left) and is recorded.
class ScriptedDialogs : public DocumentDialogs
{
public:
    // One request as the editor made it. For opening, start is a folder; for saving, it is the
    // proposed path with the file name.
    struct Call
    {
        bool save = false;
        QString title;
        QString start;
        QString filters;
    };
    // The answer to one request. An empty path stands for a cancelled dialog.
    struct Choice
    {
        QString path;
        QString selectedFilter;
    };

    std::deque<Choice> choices;
    QVector<Call> calls;

    // A cancelled choice must come back as an empty list and not as a list holding one empty name.
    QStringList openFileNames(QWidget *, const QString &title, const QString &folder, const QString &filters,
                              QString &selectedFilter, bool) override
    {
        const QString path = next(false, title, folder, filters, selectedFilter);
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    QString saveFileName(QWidget *, const QString &title, const QString &proposedPath, const QString &filters,
                         QString &selectedFilter) override
    {
        return next(true, title, proposedPath, filters, selectedFilter);
    }
    // No test here picks a folder, so the call is answered as cancelled and leaves no record.
    QString existingFolder(QWidget *, const QString &, const QString &) override { return QString(); }

private:
    // Shared by opening and saving, so both draw from one queue and land in one record. A test
    // that saves and then opens must queue the answers in that order.
    QString next(bool save, const QString &title, const QString &start, const QString &filters,
                 QString &selectedFilter)
    {
        // Recorded before the queue is looked at, so that a call answered with cancel is counted
        // too.
        calls.append(Call{save, title, start, filters});
        if (choices.empty())
            return QString();
        const Choice choice = choices.front();
        choices.pop_front();
        // Set only when a choice exists; after a cancel the caller's filter is left as it came in.
        selectedFilter = choice.selectedFilter;
        return choice.path;
    }
};

// The service that the editor's messages go to. One must be installed before this is called, since
// the pointer is dereferenced directly.
RecordingPromptService &prompts()
{
    return *RecordingPromptService::installed();
}

// The application-wide settings, not a copy: what a test or the editor stores here is still there
// for the next test unless it is reset.
AppSettings &settings()
{
    return appSettings();
}

// Joins the numbers without a final line feed, so that the editor shows exactly this many lines: 3
// gives "1\n2\n3". Zero gives an empty text, which an editor still shows as one line.
QString numberedLines(int lines)
{
    QStringList list;
    for (int i = 1; i <= lines; ++i)
        list.append(QString::number(i));
    return list.join(QLatin1Char('\n'));
}

// The margin rule worked out independently of the editor: with digits 9 pixels wide, two digits
// give 2 * 9 + 6 = 24. The font is taken from the editor, so the result follows a changed size.
int expectedMarginWidth(const editor_area &area, int digits)
{
    return digits * QFontMetrics(area.editor()->font()).horizontalAdvance(QLatin1Char('9')) + 6;
}

// Menu entries as texts, separators as "-", disabled ones in brackets.
QStringList menuEntries(QMenu *menu)
{
    // The texts are compared as they stand, including the blank that ends "Undo " and "Redo ".
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            entries.append(QStringLiteral("-"));
        else if (action->isEnabled())
            entries.append(action->text());
        else
            entries.append(QLatin1Char('[') + action->text() + QLatin1Char(']'));
    }
    return entries;
}

// The text must match in full, trailing blank included. Without a match the result is null, and
// the tests call the action directly, so a renamed entry ends in a crash and not in a failed
// comparison.
QAction *menuAction(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// A file that cannot be opened gives a marker text, which keeps it apart from a file that exists
// and is empty.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// QVERIFY and QCOMPARE return from this helper alone. The test is marked as failed, but the caller
// carries on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

} // namespace

// Qt Test calls init before and cleanup after each test row, not just once per test function, so
// counters and recorded prompts start afresh for every row.
class EditorAreaTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void marginWidth_data();
    void marginWidth();
    void marginFollowsTextCheckBoxAndFont();
    void forbiddingLineNumbers();
    void find_data();
    void find();
    void findAsksForTheText();
    void findDialogEditsItsRecord();
    void contextMenu_data();
    void contextMenu();
    void contextMenuRunsItsCommands();
    void setTextUndo();
    void cursorPosition();
    void longLinesArePieced_data();
    void longLinesArePieced();
    void piecedTextEdits();
    void tabKeys();
    void focusFlag();
    void appSettingsApplied();
    void openAndSaveRoundTrip_data();
    void openAndSaveRoundTrip();
    void openAsksAboutChanges();
    void openRefusesBadFiles_data();
    void openRefusesBadFiles();
    void saveFailures();
    void print();

private:
    // Lives as long as the test object, so files written by one row are still there in the next.
    QTemporaryDir m_dir;
    // Not owned: the object belongs to the editor's dialog service once init has handed it over.
    // It is valid until cleanup takes it away.
    ScriptedDialogs *m_dialogs = nullptr;
    int m_beeps = 0;
    // The records as they were offered to the user, before an answer was filled in.
    QVector<FindSettings> m_findPrompts;
    // Whether the next Find prompt is accepted. If it is, m_findAnswer replaces the record as a
    // whole.
    bool m_acceptFind = true;
    FindSettings m_findAnswer;
};

void EditorAreaTest::init()
{
    QVERIFY(m_dir.isValid());
    prompts().clear();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The plain pointer has to be fetched before the move, which empties the unique_ptr.
    m_dialogs = dialogs.get();
    setDocumentDialogs(std::move(dialogs));
    m_beeps = 0;
    editor_area::setBeepHook([this] { ++m_beeps; });
    m_findPrompts.clear();
    m_acceptFind = true;
    m_findAnswer = FindSettings();
    FindText::setPrompt([this](FindSettings &record, QWidget *) {
        // Appending comes first, because the assignment below overwrites the record that was
        // passed in.
        m_findPrompts.append(record);
        if (m_acceptFind)
            record = m_findAnswer;
        // False means cancelled; the record then goes back unchanged.
        return m_acceptFind;
    });
    // A real print dialog would block the run, so an unexpected one ends it at once. The print
    // test installs its own hook over this one.
    editor_area::setPrintDialogHook([](QPrinter &, QWidget *) {
        qFatal("the print dialog was not expected");
        return false;
    });
    // The find commands store their answers in the shared settings, so a text left by one test
    // would keep the next from being asked. The four flags are set to the values of a new
    // FindSettings, on which findAsksForTheText relies.
    AppSettings &s = settings();
    s.findText.clear();
    s.findCaseSensitive = true;
    s.findWholeWords = true;
    s.findBackward = false;
    s.findWrap = true;
}

// The hooks hold this object's address and the dialogs belong to one test, so both are taken out
// before anything else can call them.
void EditorAreaTest::cleanup()
{
    setDocumentDialogs(nullptr);
    m_dialogs = nullptr;
    editor_area::setBeepHook(nullptr);
    editor_area::setPrintDialogHook(nullptr);
    FindText::setPrompt(nullptr);
}

// The margin is as wide as the digits of the line count in the editor's
// font, plus 6 pixels; the viewport leaves room for it.
void EditorAreaTest::marginWidth_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("digits");
    // An empty text still has one line, so its margin has room for one digit.
    QTest::newRow("empty") << 0 << 1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("9") << 9 << 1;
    // The step from 9 to 10 lines is where the margin must widen.
    QTest::newRow("10") << 10 << 2;
    QTest::newRow("100") << 100 << 3;
    QTest::newRow("10000") << 10000 << 5;
}

void EditorAreaTest::marginWidth()
{
    QFETCH(int, lines);
    QFETCH(int, digits);
    editor_area area(AllParts, numberedLines(lines));
    // A document holds at least one block, hence the lower bound of 1 for the row with no lines.
    QCOMPARE(area.editor()->blockCount(), qMax(1, lines));
    // The expected width is checked in three places that have to agree: the computed width, the
    // space reserved beside the text and the size hint of the number area.
    const int width = expectedMarginWidth(area, digits);
    QCOMPARE(area.editor()->lineNumberAreaWidth(), width);
    QCOMPARE(area.editor()->leftViewportMargin(), width);
    QCOMPARE(area.editor()->lineNumberArea()->sizeHint(), QSize(width, 0));

    // The number area gets its place when the editor is laid out, so its geometry is compared
    // after the window has been shown.
    area.resize(400, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    const QRect contents = area.editor()->contentsRect();
    QCOMPARE(area.editor()->lineNumberArea()->geometry(),
             QRect(contents.left(), contents.top(), width, contents.height()));
}

void EditorAreaTest::marginFollowsTextCheckBoxAndFont()
{
    editor_area area(AllParts, numberedLines(9));
    simple_editor *editor = area.editor();
    // Nine lines need one digit, which is the starting point for the steps below.
    QCOMPARE(editor->leftViewportMargin(), expectedMarginWidth(area, 1));

    // A tenth line needs a second digit.
    QTextCursor cursor(editor->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n10"));
    QCOMPARE(editor->leftViewportMargin(), expectedMarginWidth(area, 2));

    // Unchecking has to give the space back: the number area is hidden and the reserved margin
    // goes to 0, or an empty strip would stay beside the text.
    area.setShowRowNumbersChecked(false);
    QVERIFY(!area.isShowRowNumbersChecked());
    QVERIFY(!editor->lineNumbersVisible());
    QCOMPARE(editor->lineNumberAreaWidth(), 0);
    QCOMPARE(editor->leftViewportMargin(), 0);
    QVERIFY(editor->lineNumberArea()->isHidden());

    area.setShowRowNumbersChecked(true);
    QCOMPARE(editor->leftViewportMargin(), expectedMarginWidth(area, 2));
    QVERIFY(!editor->lineNumberArea()->isHidden());

    // The old width is kept because the comparison with the formula would also hold if the font
    // had not changed at all; the last check shows that the margin really grew.
    const int before = editor->leftViewportMargin();
    area.setEditorFontSize(40);
    QCOMPARE(editor->font().pointSize(), 40);
    QCOMPARE(area.font().pointSize(), 40);
    QCOMPARE(editor->leftViewportMargin(), expectedMarginWidth(area, 2));
    QVERIFY(editor->leftViewportMargin() > before);
}

void EditorAreaTest::forbiddingLineNumbers()
{
    editor_area area(AllParts, numberedLines(20));
    simple_editor *editor = area.editor();
    // The bar is reached through its check box, as the widget that contains it. This relies on the
    // first check box found being the one for the line numbers.
    QWidget *bar = area.findChild<QCheckBox *>()->parentWidget();
    const int width = expectedMarginWidth(area, 2);

    // Two conditions decide about the margin: numbers must be allowed and the box must be checked.
    // Forbidding also hides the bar, so that no box without effect is shown.
    area.setLineNumbersAllowed(false);
    QCOMPARE(editor->leftViewportMargin(), 0);
    QVERIFY(bar->isHidden());
    // The check box changes nothing while forbidden, but is remembered.
    area.setShowRowNumbersChecked(false);
    // The box ends up checked while numbers are forbidden; the margin stays at 0 now and comes
    // back with the next call that allows them.
    area.setShowRowNumbersChecked(true);
    QCOMPARE(editor->leftViewportMargin(), 0);
    area.setLineNumbersAllowed(true);
    QCOMPARE(editor->leftViewportMargin(), width);
    QVERIFY(!bar->isHidden());

    // A hidden margin stays hidden through forbidding and allowing.
    area.setShowRowNumbersChecked(false);
    area.setLineNumbersAllowed(false);
    // Allowing again must restore the unchecked state and not switch the numbers on.
    area.setLineNumbersAllowed(true);
    QCOMPARE(editor->leftViewportMargin(), 0);
    QVERIFY(!editor->lineNumbersVisible());
}

// Offsets in the text:
//   Alpha 0-5, beta 6-10, alphabet 11-19, LF 19, Beta 20-24, gamma 25-30, alpha 31-36.
namespace {
const QString FindSample = QStringLiteral("Alpha beta alphabet\nBeta gamma alpha");
}

void EditorAreaTest::find_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("found");
    // The selection after the search; the cursor position when nothing is found.
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");

    // Alpha at 0 differs in case and alphabet at 11 is not a whole word, so the search passes both
    // and stops at 31.
    QTest::newRow("forward, case, whole words") << 0 << "alpha" << true << true << false << false << true << 31 << 36;
    // Without case the first word already matches, at the very position where the search starts.
    QTest::newRow("forward, any case") << 0 << "alpha" << false << true << false << false << true << 0 << 5;
    // Starting at 1 skips the first word; with whole words off, the first five letters of alphabet
    // match at 11.
    QTest::newRow("forward, inside words") << 1 << "alpha" << false << false << false << false << true << 11 << 16;
    QTest::newRow("backward, case") << 36 << "beta" << true << true << true << false << true << 6 << 10;
    // Going back from the end, Beta at 20 comes before beta at 6 once case is ignored.
    QTest::newRow("backward, any case") << 36 << "beta" << false << true << true << false << true << 20 << 24;
    // A failed search without wrapping leaves the cursor where it started.
    QTest::newRow("forward past the last, no wrap") << 5 << "Alpha" << true << true << false << false << false << 5 << 5;
    QTest::newRow("forward past the last, wrap") << 5 << "Alpha" << true << true << false << true << true << 0 << 5;
    // Before position 10 stands only Alpha, which differs in case, so nothing is found.
    QTest::newRow("backward before the first, no wrap") << 10 << "alpha" << true << true << true << false << false << 10 << 10;
    // Wrapping backward goes on from the end of the text and finds the last word.
    QTest::newRow("backward before the first, wrap") << 10 << "alpha" << true << true << true << true << true << 31 << 36;
    // When wrapping fails as well, the cursor does not return to 7 but stays at the place where
    // the second search began: the start, or the end when searching backward.
    QTest::newRow("absent, wrap ends at the start") << 7 << "delta" << false << false << false << true << false << 0 << 0;
    QTest::newRow("absent backward, wrap ends at the end") << 7 << "delta" << false << false << true << true << false << 36 << 36;
    // From 12 the search is already inside the word, so it is reached only by wrapping round to
    // 11.
    QTest::newRow("whole words skip the word inside") << 12 << "alphabet" << true << true << false << true << true << 11 << 19;
    // The phrase contains a blank and ends inside alphabet, which is allowed because whole words
    // is off: 6 + 10 characters gives 16.
    QTest::newRow("phrase across words") << 0 << "beta alpha" << false << false << false << false << true << 6 << 16;
}

void EditorAreaTest::find()
{
    QFETCH(int, start);
    QFETCH(QString, text);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeWords);
    QFETCH(bool, backward);
    QFETCH(bool, wrap);
    QFETCH(bool, found);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);

    // The operation the owners call...
    editor_area direct(AllParts, FindSample);
    direct.setCursorPosition(start, editor_area::ClearSelection);
    // The flags are set one by one from the row, so none of them is left at the default of the
    // record.
    FindSettings find;
    find.findText = text;
    find.caseSensitive = caseSensitive;
    find.wholeWords = wholeWords;
    find.searchBackward = backward;
    find.wrapSearch = wrap;
    QCOMPARE(direct.findText(find), found);
    QTextCursor cursor = direct.editor()->textCursor();
    QCOMPARE(cursor.selectionStart(), selectionStart);
    QCOMPARE(cursor.selectionEnd(), selectionEnd);

    // ...and Find Again with the same remembered settings, which beeps
    // exactly when nothing is found.
    AppSettings &s = settings();
    s.findText = text;
    s.findCaseSensitive = caseSensitive;
    s.findWholeWords = wholeWords;
    s.findBackward = backward;
    s.findWrap = wrap;
    // A second editor with the same text and start position, so that the first search cannot
    // influence the second.
    editor_area command(AllParts, FindSample);
    command.setCursorPosition(start, editor_area::ClearSelection);
    command.doFindAgain();
    QVERIFY(m_findPrompts.isEmpty());
    // The count covers both searches of this row. A missing text beeps once and not twice, so
    // findText itself stays silent and the command does the beeping.
    QCOMPARE(m_beeps, found ? 0 : 1);
    cursor = command.editor()->textCursor();
    QCOMPARE(cursor.selectionStart(), selectionStart);
    QCOMPARE(cursor.selectionEnd(), selectionEnd);
}

void EditorAreaTest::findAsksForTheText()
{
    editor_area area(AllParts, FindSample);

    // An empty text finds nothing and leaves the cursor where it was.
    area.setCursorPosition(7, editor_area::ClearSelection);
    // Case and whole words are switched off to make the search as loose as possible; the empty
    // text must still not match.
    FindSettings empty;
    empty.caseSensitive = false;
    empty.wholeWords = false;
    QVERIFY(!area.findText(empty));
    QCOMPARE(area.cursorPosition(), 7);

    // Find Again without a remembered text asks; the answer is stored.
    m_findAnswer.findText = QStringLiteral("gamma");
    m_findAnswer.caseSensitive = false;
    m_findAnswer.wholeWords = false;
    m_findAnswer.searchBackward = true;
    // Searching backward from 7 has to wrap, since gamma stands behind that position at 25.
    m_findAnswer.wrapSearch = true;
    area.doFindAgain();
    QCOMPARE(m_findPrompts.size(), 1);
    // Nothing was remembered and init had set the four flags to their defaults, so the user is
    // offered a fresh record.
    QCOMPARE(m_findPrompts.first(), FindSettings());   // the defaults of the record
    // A reference, so the checks further down see what the later commands store without fetching
    // the settings again.
    AppSettings &s = settings();
    QCOMPARE(s.findText, QStringLiteral("gamma"));
    QCOMPARE(s.findCaseSensitive, false);
    QCOMPARE(s.findWholeWords, false);
    QCOMPARE(s.findBackward, true);
    QCOMPARE(s.findWrap, true);
    QCOMPARE(area.editor()->textCursor().selectedText(), QStringLiteral("gamma"));
    QCOMPARE(m_beeps, 0);

    // Find Again with a remembered text does not ask.
    area.doFindAgain();
    QCOMPARE(m_findPrompts.size(), 1);
    // The text holds gamma once, so going on backward from the selection wraps round to the same
    // place.
    QCOMPARE(area.editor()->textCursor().selectionStart(), 25);

    // Find always asks; cancelled, it searches with what was remembered,
    // which is left as it was.
    m_acceptFind = false;
    area.setCursorPosition(0, editor_area::ClearSelection);
    area.doFind();
    QCOMPARE(m_findPrompts.size(), 2);
    QCOMPARE(m_findPrompts.last().findText, QStringLiteral("gamma"));
    QCOMPARE(m_findPrompts.last().searchBackward, true);
    QCOMPARE(s.findText, QStringLiteral("gamma"));
    QCOMPARE(area.editor()->textCursor().selectionStart(), 25);   // backward, wrapped

    // Accepted with an empty text: stored, and nothing is searched.
    m_acceptFind = true;
    m_findAnswer = FindSettings();
    // Position 3 is neither end of the text, so an unwanted wrapped search would show in the
    // cursor.
    area.setCursorPosition(3, editor_area::ClearSelection);
    area.doFind(false);
    QCOMPARE(s.findText, QString());
    QCOMPARE(area.cursorPosition(), 3);
    // An empty text counts as nothing to do and not as a failed search, hence no beep.
    QCOMPARE(m_beeps, 0);
}

void EditorAreaTest::findDialogEditsItsRecord()
{
    FindSettings record;
    record.findText = QStringLiteral("mean");
    record.caseSensitive = false;
    record.wholeWords = true;
    record.searchBackward = true;
    record.wrapSearch = false;
    // Kept for comparison, since the dialog works on record itself and writes to it when accepted.
    const FindSettings original = record;

    {
        // Built directly and never run, so no event loop is needed. The fields are found by object
        // name, which makes those names part of what must stay stable.
        FindText dialog(record);
        QCOMPARE(dialog.objectName(), QStringLiteral("FindText"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Find"));
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("findTextEdit"));
        auto *matchCase = dialog.findChild<QCheckBox *>(QStringLiteral("matchCase"));
        auto *wholeWord = dialog.findChild<QCheckBox *>(QStringLiteral("wholeWord"));
        auto *searchBack = dialog.findChild<QCheckBox *>(QStringLiteral("searchBack"));
        auto *wrapSearch = dialog.findChild<QCheckBox *>(QStringLiteral("wrapSearch"));
        QVERIFY(edit && matchCase && wholeWord && searchBack && wrapSearch);
        // The fields have to start from the record and not from defaults; two of the four flags
        // differ from the defaults to show it.
        QCOMPARE(edit->text(), QStringLiteral("mean"));
        QCOMPARE(matchCase->isChecked(), false);
        QCOMPARE(wholeWord->isChecked(), true);
        QCOMPARE(searchBack->isChecked(), true);
        QCOMPARE(wrapSearch->isChecked(), false);

        // One text and two boxes are changed. The other two boxes stay as they are, so their
        // values must survive the writing back.
        edit->setText(QStringLiteral("median"));
        matchCase->setChecked(true);
        wrapSearch->setChecked(true);
        // Rejecting leaves the record alone. The edits remain in the fields, which is why
        // accepting the same dialog afterwards can still store them.
        dialog.reject();
        QCOMPARE(record, original);

        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // Checked after the dialog is gone: the values must be in the caller's record and not in the
    // dialog.
    QCOMPARE(record.findText, QStringLiteral("median"));
    QCOMPARE(record.caseSensitive, true);
    QCOMPARE(record.wholeWords, true);
    QCOMPARE(record.searchBackward, true);
    QCOMPARE(record.wrapSearch, true);
}

void EditorAreaTest::contextMenu_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("printShown");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QStringList>("entries");

    // Cut, Copy and Clear need a selection, so they are disabled here, while Paste does not depend
    // on one.
    QTest::newRow("editable, nothing selected")
        << false << true << false
        << QStringList{"[Undo ]", "[Redo ]", "-", "[Cut]", "[Copy]", "Paste", "[Clear]",
                       "-", "Find...", "Find Again", "Select All", "-", "Print..."};
    QTest::newRow("editable, selected, no print")
        << false << false << true
        << QStringList{"[Undo ]", "[Redo ]", "-", "Cut", "Copy", "Paste", "Clear",
                       "-", "Find...", "Find Again", "Select All"};
    // A read-only editor leaves out the editing commands altogether instead of disabling them;
    // Copy still depends on the selection.
    QTest::newRow("read-only")
        << true << true << true
        << QStringList{"Copy", "-", "Find...", "Find Again", "Select All", "-", "Print..."};
    QTest::newRow("read-only, no print")
        << true << false << false
        << QStringList{"[Copy]", "-", "Find...", "Find Again", "Select All"};
}

void EditorAreaTest::contextMenu()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, printShown);
    QFETCH(bool, selection);
    QFETCH(QStringList, entries);

    // Without printing, the button is left out of the options and hidden as well, and the last
    // group of the menu goes with it.
    editor_area area(printShown ? AllParts & ~editor_area::PrintButton : AllParts, QStringLiteral("some text"));
    area.setPrintButtonVisible(printShown);
    // Taken as the last push button among the children, which the print test relies on too.
    QCOMPARE(area.findChildren<QPushButton *>().last()->isHidden(), !printShown);
    // Read-only mode and selection are set before the menu is created, because the expected
    // entries depend on both.
    area.setReadOnly(readOnly);
    if (selection)
        area.setCursorPosition(0, editor_area::SelectCharacter | editor_area::ClearSelection);
    // The caller owns the menu, so it is held in a unique_ptr and deleted at the end of the row.
    std::unique_ptr<QMenu> menu(area.createContextMenu());
    QCOMPARE(menuEntries(menu.get()), entries);

    QCOMPARE(area.editor()->contextMenuPolicy(), Qt::CustomContextMenu);
    area.setCustomContextMenu(false);
    QCOMPARE(area.editor()->contextMenuPolicy(), Qt::DefaultContextMenu);
}

void EditorAreaTest::contextMenuRunsItsCommands()
{
    editor_area area(AllParts, QStringLiteral("one two"));
    // With false as second argument the new text is an edit that can be undone, so Undo is enabled
    // although nothing was typed.
    area.setText(QStringLiteral("three four"), false);
    std::unique_ptr<QMenu> menu(area.createContextMenu());
    QVERIFY(menuAction(menu.get(), QStringLiteral("Undo "))->isEnabled());
    QVERIFY(!menuAction(menu.get(), QStringLiteral("Redo "))->isEnabled());

    // Leaves the whole text selected, which the Clear command below needs to empty the editor.
    menuAction(menu.get(), QStringLiteral("Select All"))->trigger();
    QCOMPARE(area.editor()->textCursor().selectedText(), QStringLiteral("three four"));

    // A new menu after the selection has changed, so that Clear is enabled this time.
    menu.reset(area.createContextMenu());
    menuAction(menu.get(), QStringLiteral("Clear"))->trigger();
    QCOMPARE(area.plainText(), QString());

    menu.reset(area.createContextMenu());
    // The editor is empty by now, so the search must fail and beep. The text is remembered all the
    // same, and the next command uses it.
    m_findAnswer.findText = QStringLiteral("absent");
    menuAction(menu.get(), QStringLiteral("Find..."))->trigger();
    QCOMPARE(m_findPrompts.size(), 1);
    QCOMPARE(m_beeps, 1);
    // Find Again does not ask now that a text is remembered.
    menuAction(menu.get(), QStringLiteral("Find Again"))->trigger();
    QCOMPARE(m_findPrompts.size(), 1);
    QCOMPARE(m_beeps, 2);
}

void EditorAreaTest::setTextUndo()
{
    editor_area area(AllParts, QStringLiteral("first"));
    // Counts the signal that the widget passes on. The check asks for at least one, since the
    // number of signals for one replacement is not fixed.
    QSignalSpy changed(&area, &editor_area::textChanged);
    area.setText(QStringLiteral("second\nline"), false);
    QCOMPARE(area.plainText(), QStringLiteral("second\nline"));
    // Replacing the text puts the cursor at the start and not behind the new text.
    QCOMPARE(area.cursorPosition(), 0);
    QVERIFY(area.textChangedSinceSaved());
    QVERIFY(changed.count() > 0);
    QVERIFY(area.isUndoAvailable());
    // The replacement has to be a single step. If removing and inserting were recorded separately,
    // one undo would show an empty text.
    area.undo();   // one step back to the old text
    QCOMPARE(area.plainText(), QStringLiteral("first"));
    QVERIFY(area.isRedoAvailable());
    area.redo();
    QCOMPARE(area.plainText(), QStringLiteral("second\nline"));

    // With true the text counts as saved: the change flag is clear and the undo history is
    // dropped. CR LF is stored as a single LF.
    area.setText(QStringLiteral("third\r\nwith CR LF"), true);
    QCOMPARE(area.plainText(), QStringLiteral("third\nwith CR LF"));
    QVERIFY(!area.textChangedSinceSaved());
    QVERIFY(!area.isModified());
    QVERIFY(!area.editor()->document()->isUndoAvailable());
    // With no history left this must change nothing, above all not bring back an earlier text.
    area.undo();
    QCOMPARE(area.plainText(), QStringLiteral("third\nwith CR LF"));
}

void EditorAreaTest::cursorPosition()
{
    editor_area area(AllParts, QStringLiteral("abcdef"));
    // Positions outside the text are clamped: -5 becomes 0, and 100 below becomes 6, the length of
    // the text.
    area.setCursorPosition(-5, editor_area::ClearSelection);
    QCOMPARE(area.cursorPosition(), 0);
    // Selects the one character to the right, "c" at 2, and leaves the cursor behind it at 3.
    area.setCursorPosition(2, editor_area::SelectCharacter | editor_area::ClearSelection);
    QCOMPARE(area.editor()->textCursor().selectedText(), QStringLiteral("c"));
    QCOMPARE(area.cursorPosition(), 3);
    area.setCursorPosition(100, editor_area::ClearSelection);
    QCOMPARE(area.cursorPosition(), 6);
    area.setCursorPosition(6, editor_area::SelectCharacter
                                  | editor_area::ClearSelection); // nothing to the right to select
    QCOMPARE(area.editor()->textCursor().selectedText(), QString());
}

void EditorAreaTest::longLinesArePieced_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pieced");
    // LongLine is the longest line still shown whole. The rows use exactly this length and one
    // more to pin down the limit.
    const int n = simple_editor::LongLine;
    const QString plain(n + 1, QLatin1Char('x'));
    // Repeated up to the first length above the limit, so the line is too long but offers many
    // blanks to cut at.
    QString blanks;
    while (blanks.size() <= n)
        blanks += QStringLiteral("c1 = c2 * 2; ");
    // An emoji (a surrogate pair) across every place a piece could end.
    QString pairs;
    while (pairs.size() <= n)
        pairs += QStringLiteral("a\U0001F600");
    QTest::newRow("short lines") << QStringLiteral("c1 = 1\nc2 = 2\n") << false;
    QTest::newRow("at the length") << QString(n, QLatin1Char('x')) << false;
    QTest::newRow("one over, no blanks") << plain << true;
    QTest::newRow("with blanks") << blanks << true;
    QTest::newRow("surrogate pairs") << pairs << true;
    QTest::newRow("between short lines, CR LF")
        << QStringLiteral("first\r\n") + plain + QStringLiteral("\r\nlast\r\n") << true;
    // Empty lines next to the cut line must neither vanish nor be taken for pieces.
    QTest::newRow("empty lines around") << QStringLiteral("\n\n") + plain + QStringLiteral("\n\n") << true;
    // A text that already contains the mark is left whole despite its length, since joining could
    // not tell its own mark from one that was put in.
    QTest::newRow("holding the mark itself")
        << plain + QChar(simple_editor::PieceMark) + QStringLiteral("\nnext") << false;
}

// A line too long to lay out at once is shown in pieces, each short; the
// text, the shown form's round trip and every piece's end are checked.
void EditorAreaTest::longLinesArePieced()
{
    QFETCH(QString, text);
    QFETCH(bool, pieced);
    editor_area area(AllParts);
    area.setText(text, true);
    // The editor holds LF alone, so the expected text is converted, while the original stays as it
    // is for the round trip below.
    QString expected = text;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(area.plainText(), expected);
    const simple_editor *editor = area.editor();
    QCOMPARE(editor->isPieced(), pieced);
    if (!pieced)
        return;
    // Uses the unconverted text: cutting and joining must bring back even CR LF unchanged.
    QCOMPARE(simple_editor::joinedText(simple_editor::piecedText(text)), text);
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
        const QString shown = b.text();
        // A block carrying the mark has at most PieceLength characters plus the mark itself.
        QVERIFY(shown.size() <= simple_editor::PieceLength + 1 || !shown.contains(QChar(simple_editor::PieceMark)));
        QVERIFY(shown.size() <= simple_editor::LongLine + 1);
        // Looks at the last character of the text proper. If the block ends with the mark, that is
        // one place further left: in a block of 4 with the mark last, index 2.
        QVERIFY2(shown.isEmpty() || !shown.at(shown.size() - 1 - (shown.endsWith(QChar(simple_editor::PieceMark)) ? 1 : 0)).isHighSurrogate(),
                 "a piece ends inside a surrogate pair");
    }
    // Positions are those of the text, on both sides of every cut.
    if (text.contains(QLatin1Char('\r')))
        return;
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
        const int shownAt = b.position();
        // shownPosition counts the marks and block breaks put in by cutting, textPosition does
        // not. The start of every block must survive the way there and back.
        const int at = editor->textPosition(shownAt);
        QCOMPARE(editor->shownPosition(at), shownAt);
        area.setCursorPosition(at, editor_area::SelectCharacter | editor_area::ClearSelection);
        // One character selected: both halves of a surrogate pair.
        const QString selected = editor->textCursor().selectedText();
        // The selection holds 0, 1 or 2 units, so the cursor is compared with the length really
        // selected and not with at + 1.
        QCOMPARE(area.cursorPosition(), at + int(selected.size()));
        // QTextCursor returns a block break as U+2029, so a line feed in the expected text is
        // changed to that before comparing.
        QCOMPARE(selected, expected.mid(at, selected.size()).replace(QLatin1Char('\n'), QChar::ParagraphSeparator));
        // Nothing may be selected at the very end, and only there; an empty selection elsewhere
        // would mean that a cut was taken for a character.
        QCOMPARE(selected.isEmpty(), at == expected.size());
    }
}

// Editing a pieced text: a copy across a cut has no mark, Enter in a piece
// breaks the line there, a deleted cut leaves the text as it was, and a
// pasted long line is pieced and undone as one step.
void EditorAreaTest::piecedTextEdits()
{
    // Twice the limit, so the line is sure to be cut. It consists of one repeated digit, so a mark
    // that slipped through would stand out.
    const QString line = QString(simple_editor::LongLine * 2, QLatin1Char('7'));
    editor_area area(AllParts);
    area.setText(QStringLiteral("a\n") + line, true);
    simple_editor *editor = area.editor();
    QVERIFY(editor->isPieced());

    // The long line starts at 2, behind "a" and its line feed. Three characters before the first
    // cut, six characters then reach three to either side of it.
    const int from = 2 + simple_editor::PieceLength - 3;
    QTextCursor cursor(editor->document());
    // Cursors work on the shown document, so text positions have to be converted first. Used
    // directly, they would be off by what was put in at the cuts before them.
    cursor.setPosition(editor->shownPosition(from));
    cursor.setPosition(editor->shownPosition(from + 6), QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    area.copy();
    // from counts from the start of the text and line does not hold the first two characters,
    // hence from - 2.
    QCOMPARE(QApplication::clipboard()->text(), line.mid(from - 2, 6));

    area.setCursorPosition(from, editor_area::ClearSelection);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(area.plainText(), QStringLiteral("a\n") + line.left(from - 2) + QLatin1Char('\n') + line.mid(from - 2));
    // A single undo must take back both the new line break and whatever was cut anew because of
    // it.
    area.undo();
    QCOMPARE(area.plainText(), QStringLiteral("a\n") + line);

    // Backspace at the start of the second piece deletes the invisible cut.
    area.setCursorPosition(2 + simple_editor::PieceLength, editor_area::ClearSelection);
    // The character to the left is part of the display and not of the text, so the text must come
    // out unchanged, without losing the digit before the cut.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(area.plainText(), QStringLiteral("a\n") + line);

    // Replacing the text by a short one has to end the pieced state, so that the paste below
    // starts from an ordinary text.
    area.setText(QStringLiteral("b"), true);
    QVERIFY(!editor->isPieced());
    area.setCursorPosition(1, editor_area::ClearSelection);
    QApplication::clipboard()->setText(line);
    area.paste();
    QCOMPARE(area.plainText(), QStringLiteral("b") + line);
    // The pasted line joins the "b" in one text line; more than two blocks show that this line was
    // cut.
    QVERIFY(editor->blockCount() > 2);
    // Inserting and cutting form one step: one undo leads back to "b", and one redo restores the
    // whole line.
    area.undo();
    QCOMPARE(area.plainText(), QStringLiteral("b"));
    area.redo();
    QCOMPARE(area.plainText(), QStringLiteral("b") + line);
}

void EditorAreaTest::tabKeys()
{
    editor_area area(AllParts, QString());
    // Switched off, Tab and Backtab leave no character behind, while an ordinary key still types.
    area.setTabKeysEnabled(false);
    QTest::keyClick(area.editor(), Qt::Key_Tab);
    QTest::keyClick(area.editor(), Qt::Key_Backtab);
    QTest::keyClick(area.editor(), Qt::Key_A);
    QCOMPARE(area.plainText(), QStringLiteral("a"));
    area.setTabKeysEnabled(true);
    QTest::keyClick(area.editor(), Qt::Key_Tab);
    // The tab goes behind the "a", so neither of the earlier two keys was merely delayed.
    QCOMPARE(area.plainText(), QStringLiteral("a\t"));
}

void EditorAreaTest::focusFlag()
{
    editor_area area(AllParts, QString());
    QSignalSpy spy(&area, &editor_area::editorFocusChanged);
    // The events are sent straight to the editor, so the test does not depend on the window system
    // giving it the focus.
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(area.editor(), &in);
    QVERIFY(area.editorHasFocus());
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(area.editor(), &out);
    QVERIFY(!area.editorHasFocus());
    // One signal for gaining and one for losing the focus.
    QCOMPARE(spy.count(), 2);
}

void EditorAreaTest::appSettingsApplied()
{
    AppSettings &s = settings();
    // A full copy to put back, since the settings outlive this test.
    const AppSettings saved = s;
    s.editorFontSize = 17;
    s.showEditorRowNumbers = false;
    editor_area area(AllParts, numberedLines(3));
    area.applyAppSettings();
    // Restored before the first comparison, because a failing QCOMPARE returns at once and would
    // leave the changed values to later tests.
    s = saved;
    QCOMPARE(area.editor()->font().pointSize(), 17);
    // An empty family in the settings names no font, so there is nothing to compare with.
    if (!saved.editorFontFamily.isEmpty())
        QCOMPARE(area.editor()->font().family(), saved.editorFontFamily);
    QVERIFY(!area.isShowRowNumbersChecked());
    QCOMPARE(area.editor()->leftViewportMargin(), 0);
}

// The three filters, each read and written in its own encoding; a file
// with CR LF line ends reads as LF and is written back byte for byte.
void EditorAreaTest::openAndSaveRoundTrip_data()
{
    // An index into both the open and the save filters, which must therefore list the encodings in
    // the same order.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // The default encoding is the application's current one: Windows-1252
    // outside a Japanese system.
    QTest::newRow("default encoding") << 0 << QByteArray("x\xb5\r\ny\r\n") << QStringLiteral("x\u00b5\ny\n");
    QTest::newRow("UTF-8") << 1 << QByteArray("x\xc2\xb5\xce\xb1\r\ny") << QStringLiteral("x\u00b5\u03b1\ny");
    // Big-endian with a byte order mark, which is not part of the text read. The length of 12 is
    // given because the zero bytes would otherwise end the array early.
    QTest::newRow("UTF-16")
        << 2 << QByteArray("\xfe\xff\x00x\x03\xb1\x00\r\x00\n\x00y", 12) << QStringLiteral("x\u03b1\ny");
}

void EditorAreaTest::openAndSaveRoundTrip()
{
    QFETCH(int, filter);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // 2252 is the registered MIB number of Windows-1252, the encoding in which the first row's
    // bytes are written.
    if (filter == 0 && TextCodecList::applicationCodec()->mibEnum() != 2252)
        QSKIP("the default encoding of this system is not Windows-1252");

    // Two dots in the name, to show that the document name loses the last extension and no more.
    const QString source = m_dir.filePath(QStringLiteral("notes.original.txt"));
    writeBytes(source, bytes);
    const QStringList openFilters = textOpenFilters();
    QCOMPARE(openFilters, (QStringList{"Default Encoding (*.txt *.csv *.dat)",
                                       "Unicode UTF-8 (*.txt *.csv *.dat)",
                                       "Unicode UTF-16 (*.txt *.csv *.dat)"}));
    m_dialogs->choices.push_back({source, openFilters.at(filter)});

    editor_area area(AllParts, QString());
    QCOMPARE(area.documentName(), QStringLiteral("Untitled Text"));
    area.openfile();
    QCOMPARE(m_dialogs->calls.size(), 1);
    QCOMPARE(m_dialogs->calls[0].title, QStringLiteral("Open"));
    QCOMPARE(area.plainText(), text);
    QCOMPARE(area.documentName(), QStringLiteral("notes.original"));
    // Opening remembers the folder in openFolder. Saving has its own, currentFolder, which is
    // checked at the end.
    QCOMPARE(appFolders()->openFolder, m_dir.path());
    QVERIFY(!area.textChangedSinceSaved());
    QCOMPARE(prompts().count(), 0);
    area.undo();   // the open is one undoable edit
    QCOMPARE(area.plainText(), QString());
    // Brings the text back, since the save below has to write what was opened.
    area.redo();

    const QString target = m_dir.filePath(QStringLiteral("copy.txt"));
    const QStringList saveFilters = textSaveFilters();
    QCOMPARE(saveFilters.first(), QStringLiteral("Default Encoding (*.txt)"));
    m_dialogs->choices.push_back({target, saveFilters.at(filter)});
    // Worked out before saving, because the save moves currentFolder to the folder of the chosen
    // file.
    const QString proposed = QDir(appFolders()->currentFolder).filePath("notes.original");
    area.savefile();
    QCOMPARE(m_dialogs->calls.size(), 2);
    QCOMPARE(m_dialogs->calls[1].title, QStringLiteral("Save"));
    QCOMPARE(m_dialogs->calls[1].start, proposed);
    QCOMPARE(prompts().count(), 0);
    // Compares the raw bytes, so line ends, encoding and byte order mark all have to come back as
    // they were.
    QCOMPARE(readBytes(target), bytes);
    QCOMPARE(area.documentName(), QStringLiteral("copy"));
    QCOMPARE(appFolders()->currentFolder, m_dir.path());
}

void EditorAreaTest::openAsksAboutChanges()
{
    const QString file = m_dir.filePath(QStringLiteral("other.txt"));
    writeBytes(file, "from the file");
    const QString saved = m_dir.filePath(QStringLiteral("saved.txt"));
    const QString filter = textOpenFilters().first();

    editor_area area(AllParts, QString());
    area.setText(QStringLiteral("typed"), false);
    QVERIFY(area.textChangedSinceSaved());

    // Cancel: no dialog, nothing changes.
    prompts().answerWith(QMessageBox::Cancel);
    area.openfile();
    QCOMPARE(prompts().last().kind, RecordingPromptService::Kind::SaveDiscardCancel);
    QCOMPARE(prompts().last().number, 153);
    QCOMPARE(prompts().last().text, QStringLiteral("Save changes in \"Edit Text\" before closing?"));
    // The question comes before the file dialog, so after a cancel no dialog may have been
    // recorded.
    QVERIFY(m_dialogs->calls.isEmpty());
    QCOMPARE(area.plainText(), QStringLiteral("typed"));

    // Save, but the save dialog is cancelled: the flag stays and the text
    // is not replaced; the next Open asks again.
    prompts().answerWith(QMessageBox::Save);
    area.openfile();
    QCOMPARE(m_dialogs->calls.size(), 1);
    QVERIFY(m_dialogs->calls[0].save);
    QCOMPARE(area.plainText(), QStringLiteral("typed"));
    QVERIFY(area.textChangedSinceSaved());

    // Save, written, then the file is opened.
    prompts().answerWith(QMessageBox::Save);
    // Two answers, in the order in which they are used: first the target of the save, then the
    // file to open.
    m_dialogs->choices.push_back({saved, textSaveFilters().first()});
    m_dialogs->choices.push_back({file, filter});
    area.openfile();
    // One question for each of the three attempts so far. The finished save is not followed by a
    // second one.
    QCOMPARE(prompts().count(), 3);
    QCOMPARE(readBytes(saved), QByteArray("typed"));
    QCOMPARE(area.plainText(), QStringLiteral("from the file"));
    QVERIFY(!area.textChangedSinceSaved());

    // Discard goes straight to the open dialog.
    area.setText(QStringLiteral("typed again"), false);
    prompts().answerWith(QMessageBox::Discard);
    m_dialogs->choices.push_back({file, filter});
    area.openfile();
    QCOMPARE(prompts().count(), 4);
    // One cancelled save, then a save and an open, then this open: four calls, with no save dialog
    // after Discard.
    QCOMPARE(m_dialogs->calls.size(), 4);
    QCOMPARE(area.plainText(), QStringLiteral("from the file"));

    // Unchanged: no question.
    m_dialogs->choices.push_back({file, filter});
    area.openfile();
    // Still four: the text just opened counts as unchanged.
    QCOMPARE(prompts().count(), 4);
}

void EditorAreaTest::openRefusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("refused");

    QTest::newRow("at the limit") << QByteArray("0123456789") << false;
    QTest::newRow("one over the limit") << QByteArray("0123456789A") << true;
    // 11 bytes as stored, but 8 characters once the three pairs have become line feeds. The limit
    // of 10 applies to the stored form.
    QTest::newRow("CR LF pairs count before they are joined") << QByteArray("a\r\nb\r\nc\r\nde") << true;
    QTest::newRow("far over the limit") << QByteArray(100, 'x') << true;
    // An empty file is refused like an unreadable one.
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("missing") << QByteArray("<missing>") << true;
}

void EditorAreaTest::openRefusesBadFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refused);

    const QString path = m_dir.filePath(QStringLiteral("input.txt"));
    // The folder is shared by the rows, so a file from the row before would make the missing file
    // exist.
    QFile::remove(path);
    if (bytes != "<missing>")
        writeBytes(path, bytes);
    m_dialogs->choices.push_back({path, textOpenFilters().first()});

    editor_area area(AllParts, QStringLiteral("kept"));
    // A small limit, so that rows of 10 and 11 bytes stand on either side of it.
    area.setMaximumFileCharacters(10);
    area.openfile();
    if (refused) {
        // One message, number 18, whatever the reason. Its text names the file without the folder.
        QCOMPARE(prompts().numbers(), QVector<int>{18});
        QCOMPARE(prompts().last().text,
                 QStringLiteral("Warning, an error occurred while attempting to read the file: \"input.txt\""));
        QCOMPARE(area.plainText(), QStringLiteral("kept"));
        QCOMPARE(area.documentName(), QStringLiteral("Untitled Text"));
        // A refused file must leave no trace in the undo history either, so the text cannot have
        // been replaced and put back.
        QVERIFY(!area.isUndoAvailable());
    } else {
        QCOMPARE(prompts().count(), 0);
        QCOMPARE(area.plainText(), QString::fromLatin1(bytes));
        QCOMPARE(area.documentName(), QStringLiteral("input"));
    }
}

void EditorAreaTest::saveFailures()
{
    editor_area area(AllParts, QString());
    // The Greek letter is what matters: UTF-8 can hold it and Windows-1252 cannot. With false the
    // text counts as changed, so the flag can be watched through the failures.
    area.setText(QStringLiteral("\u03b1 = 0.05"), false);

    // A folder that does not exist.
    const QString nowhere = m_dir.filePath(QStringLiteral("no such folder/out.txt"));
    m_dialogs->choices.push_back({nowhere, textSaveFilters().at(1)});
    area.savefile();
    QCOMPARE(prompts().numbers(), QVector<int>{19});
    QCOMPARE(prompts().last().text,
             QStringLiteral("Warning, an error occurred while attempting to save the file: \"out.txt\""));
    // After a failure the text must still count as unsaved and keep its name, or the user could
    // close it believing it was written.
    QVERIFY(area.textChangedSinceSaved());
    QCOMPARE(area.documentName(), QStringLiteral("Untitled Text"));

    // A character the default encoding cannot hold fails the save and
    // leaves the file that was there.
    if (TextCodecList::applicationCodec()->canEncode(QStringLiteral("\u03b1")))
        QSKIP("the default encoding of this system holds the test character");
    const QString existing = m_dir.filePath(QStringLiteral("existing.txt"));
    writeBytes(existing, "old contents");
    m_dialogs->choices.push_back({existing, textSaveFilters().at(0)});
    area.savefile();
    // The list covers the whole test, so the second failure appears as a second 19.
    QCOMPARE(prompts().numbers(), (QVector<int>{19, 19}));
    // The old contents must survive, so the text has to be encoded before the existing file is
    // touched.
    QCOMPARE(readBytes(existing), QByteArray("old contents"));
    QVERIFY(area.textChangedSinceSaved());

    // The same file with the UTF-8 filter: now the save succeeds, the count of messages stays at 2
    // and the flag is cleared.
    m_dialogs->choices.push_back({existing, textSaveFilters().at(1)});
    area.savefile();
    QCOMPARE(prompts().count(), 2);
    QCOMPARE(readBytes(existing), QByteArray("\xce\xb1 = 0.05"));
    QVERIFY(!area.textChangedSinceSaved());
    QCOMPARE(area.documentName(), QStringLiteral("existing"));
}

void EditorAreaTest::print()
{
    editor_area area(AllParts, QStringLiteral("line one\nline two"));

    int asked = 0;
    // Replaces the hook from init, which would end the run. Returning false stands for a cancelled
    // dialog.
    editor_area::setPrintDialogHook([&asked](QPrinter &, QWidget *) {
        ++asked;
        return false;
    });
    area.doPrint();
    QCOMPARE(asked, 1);

    const QString pdf = m_dir.filePath(QStringLiteral("note.pdf"));
    // Returning true stands for an accepted dialog. The printer is directed to a PDF file, so no
    // real printer is needed. The path is captured by reference and must outlive the printing
    // below.
    editor_area::setPrintDialogHook([&asked, &pdf](QPrinter &printer, QWidget *) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    // The button and the menu entry print alike.
    area.findChildren<QPushButton *>().last()->click();
    QCOMPARE(asked, 2);
    QVERIFY(readBytes(pdf).startsWith("%PDF"));
    // Removed so that the second check cannot be met by the file the button has written.
    QFile::remove(pdf);
    std::unique_ptr<QMenu> menu(area.createContextMenu());
    menuAction(menu.get(), QStringLiteral("Print..."))->trigger();
    QCOMPARE(asked, 3);
    QVERIFY(readBytes(pdf).startsWith("%PDF"));
    // Neither the cancelled nor the finished prints bring up a message.
    QCOMPARE(prompts().count(), 0);
}

ZP_CORE_TEST_MAIN(EditorAreaTest)
#include "tst_EditorArea.moc"
