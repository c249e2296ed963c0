/*
 * Drives a window that holds nine texts, the note at index 0 and formulas at 1 to 8, through one
 * shared editor and checks its menus, keys, sizes, runs, storage and printing. Before each test a
 * calculator and an equation list owned by the fixture become the formula services, and a recorder
 * takes the place of the formula runner, so a run normally ends up as an entry in a list rather
 * than as a computation. Afterwards the hooks and services are taken out again. Where the front
 * window or the frame matters, a fake shell and a plain widget frame play the application's part.
 * The test of computed columns removes the recorder so that real statements reach a worksheet.
 */
#include "core/AppFolders.h"
#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/PageSettings.h"
#include "core/TextPageSettings.h"
#include "core/ToolWindowLayout.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/FormulaEntry.h"
#include "calc/FormulaEntryForm.h"
#include "calc/FormulaEntryKeys.h"
#include "calc/FormulaServices.h"
#include "data/Worksheet.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"
#include "support/ScriptedDocumentDialogs.h"
#include "support/ToolOutput.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Lets the enum travel in a QVariant, which the "menu" column of fixedMenuEntries_data() and its
// QFETCH need. The macro has to stand at global scope and ahead of that first use.
Q_DECLARE_METATYPE(FormulaMenu)

namespace {

// A shell whose front data window is the one a test names.
class FrontDataShell : public FakeAppShell
{
public:
    // Answers only for data windows and for the request for any kind. Other kinds get null, and so
    // does every request while no front window is set.
    WindowBase *frontWindow(int kind, WindowFilters) const override
    {
        return kind == WindowKind::Data || kind == WindowKind::AnyKind ? front.data() : nullptr;
    }
    // A QPointer turns null by itself when the window is destroyed. The tests declare the shell
    // before the data window, so the shell outlives it and would otherwise keep a dangling
    // pointer.
    QPointer<WindowBase> front;
};

// A frame around the window, as the document area gives it one: it takes
// the sizes the window asks for.
struct FramedEntry
{
    // The window is a child of the frame, so the frame deletes it and nothing here needs to. The
    // frame is declared before the window pointer because members are built in that order, and the
    // frame must exist before it can be a parent.
    FramedEntry() : window(new FormulaEntry(&frame))
    {
        auto *layout = new QVBoxLayout(&frame);
        // Without margins the window fills the frame, so a size set on the frame is also the size
        // of the window inside.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(window);
        // The request is noted before the frame is resized, so a test can tell what was asked for
        // from what the frame made of it. The lambda refers to this object, which therefore has to
        // stay where it was built.
        QObject::connect(window, &WindowBase::resizeWindow, &frame, [this](QSize size) {
            requested = size;
            frame.resize(size);
        });
    }
    QWidget frame;
    // The last size the window asked for (the frame keeps its minimum).
    QSize requested;
    FormulaEntry *window;
};

// QIcon has no comparison of its own, so icons are compared as rendered images. The size is the
// icon size of the note button.
QImage picture(const QIcon &icon)
{
    return icon.pixmap(32, 32).toImage();
}

// The controls of the nine texts, note first.
QVector<QWidget *> textControls(const FormulaEntry &w)
{
    // The position in the result is the text index: the note is 0, and fButtons[0], which is F1,
    // lands at 1.
    QVector<QWidget *> controls{w.form().noteButton};
    for (QPushButton *b : w.form().fButtons)
        controls << b;
    return controls;
}

// Gives the index of the single disabled control, -1 if none is disabled and -2 if several are.
// Comparing the result with an index thus also proves that the other eight are enabled. The window
// itself must be enabled, since a disabled parent makes every child report itself as disabled.
int disabledControl(const FormulaEntry &w)
{
    const QVector<QWidget *> controls = textControls(w);
    int found = -1;
    for (int i = 0; i < controls.size(); ++i) {
        if (!controls.at(i)->isEnabled()) {
            if (found != -1)
                return -2;   // more than one
            found = i;
        }
    }
    return found;
}

// The arguments of one call of the runner. The target is the id of the data window, or -1 when
// none is in front, and the flag tells the note from a formula.
struct RunCall
{
    int target;
    QString text;
    bool note;
};

} // namespace

// Qt Test calls the private slots: initTestCase() once, then init() and cleanup() around each test
// and around each row of a data-driven one. A slot ending in _data supplies the rows for the slot
// of the same name.
class tst_FormulaEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDocumentDialogs(std::make_unique<ScriptedDocumentDialogs>());
    }
    // Puts back everything a former test may have changed, because the prompts, dialogs, services
    // and folder flags are shared by the whole process. Degree mode is a starting point that
    // degreeButtonsFollowTheCalculator() relies on.
    void init()
    {
        RecordingPromptService::installed()->clear();
        ScriptedDocumentDialogs::installed()->clear();
        m_calculator.setDegreeMode(true);
        m_list.setLibraryText(QString());
        setFormulaServices(&m_calculator, &m_list);
        appFolders()->macroLibraryModified = false;
        m_runs.clear();
        // The runner is set through a static function and so does not belong to one window. It
        // captures the fixture, and cleanup() takes it out again.
        FormulaEntry::setRunner([this](int target, const QString &text, bool note) {
            m_runs.append({target, text, note});
            return false;
        });
    }
    // A failed check returns from its slot at once, so anything reset at the end of a slot could
    // be skipped. This runs in either case. The layout record is included because placement()
    // writes a remembered position into it.
    void cleanup()
    {
        FormulaEntry::setRunner({});
        FormulaEntry::setPrintDialog({});
        setAppBeepHook({});
        setFormulaServices(nullptr, nullptr);
        AppRecord<ToolWindowLayout>::get() = ToolWindowLayout();
    }

    void theForm()
    {
        FormulaEntry w;
        QCOMPARE(w.objectName(), QStringLiteral("FormulaEntry"));
        QCOMPARE(w.kind, WindowKind::FormulaEntry);
        QCOMPARE(w.name, QStringLiteral("Formula Entry"));
        // The [*] is Qt's placeholder for the mark of a modified window. windowTitle() returns it
        // as it was set, while the title bar shows a mark or nothing in its place.
        QCOMPARE(w.windowTitle(), QStringLiteral("Formula Entry[*]"));
        QCOMPARE(w.size(), QSize(660, 147));
        const QStringList names{"formulaMainLayout", "verticalLayout_3", "fButtonLayout", "verticalLayout_4",
                                "verticalLayout"};
        for (const QString &name : names)
            QVERIFY2(w.findChild<QLayout *>(name), qPrintable(name));
        const QVector<QPair<QString, QString>> texts{
            {"noteButton", "..."}, {"f1Button", "F1"}, {"f8Button", "F8"}, {"degreeButton", "degrees"},
            {"radianButton", "radians"}, {"helpButton", "Help..."}, {"runButton", "Run"}};
        for (const auto &t : texts) {
            // Looking the buttons up by their common base class lets one loop check the text of
            // push buttons and radio buttons alike.
            auto *button = w.findChild<QAbstractButton *>(t.first);
            QVERIFY2(button, qPrintable(t.first));
            QCOMPARE(button->text(), t.second);
        }
        QVERIFY(w.findChild<editor_area *>(QStringLiteral("editorArea")));
        QVERIFY(w.findChild<QFrame *>(QStringLiteral("degRadFrame")));
        QCOMPARE(w.form().noteButton->iconSize(), QSize(32, 32));
        QCOMPARE(w.form().noteButton->styleSheet(), QStringLiteral("border: 0"));
        QCOMPARE(w.form().editorArea->minimumSize(), QSize(0, 42));
        QVERIFY(w.form().runButton->isDefault());

        // The insert menus in menu-bar order, never a native bar.
        QVERIFY(!w.menuBar()->isNativeMenuBar());
        QCOMPARE(w.form().formulaMainLayout->menuBar(), w.menuBar());
        QStringList titles;
        for (QAction *a : w.menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, QStringList({"Operators", "Functions", "Statistics", "Curve Fits", "Special", "Library"}));

        // F1 in formula mode: its button is the one disabled control, the
        // editor has no line-number margin and lets Tab through.
        QCOMPARE(w.currentIndex(), 1);
        QVERIFY(!w.noteShown());
        QCOMPARE(disabledControl(w), 1);
        QVERIFY(!w.editor()->lineNumbersAllowed());
        QVERIFY(!w.editor()->editor()->tabKeysBlocked());
        QVERIFY(w.firstShowPending());
        for (int i = 0; i < FormulaEntry::TextCount; ++i)
            QVERIFY(w.formulaText(i).isEmpty());
    }

    void fixedMenuEntries_data()
    {
        QTest::addColumn<FormulaMenu>("menu");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("menuText");
        QTest::addColumn<QString>("inserted");
        // Where the cursor ends, counted from the start of the insertion.
        QTest::addColumn<int>("cursor");

        struct Row
        {
            FormulaMenu menu;
            const char *menuText;
            const char *inserted;
            int cursor;
        };
        const FormulaMenu op = FormulaMenu::Operators;
        const FormulaMenu fn = FormulaMenu::Functions;
        const FormulaMenu st = FormulaMenu::Statistics;
        const FormulaMenu cf = FormulaMenu::CurveFits;
        const FormulaMenu sp = FormulaMenu::Special;
        // The rows of one menu stand together and in menu order, since the position in the menu is
        // derived from them. For a name with parentheses the cursor ends between them: "abs()" has
        // five characters and the cursor stops at 4. "pi" takes no argument, so it ends behind the
        // text at 2. The menu text "&&&&" inserts "&&" because Qt reads a single & in a menu text
        // as the mark of a shortcut letter and a doubled one as a literal &.
        const Row rows[] = {
            {op, "(", "(", 1}, {op, ")", ")", 1}, {op, "^", "^", 1}, {op, "*", "*", 1}, {op, "/", "/", 1},
            {op, "+", "+", 1}, {op, "-", "-", 1}, {op, "%", "%", 1}, {op, "!", "!", 1}, {op, "<", "<", 1},
            {op, "<=", "<=", 2}, {op, ">", ">", 1}, {op, ">=", ">=", 2}, {op, "==", "==", 2},
            {op, "!=", "!=", 2}, {op, "&&&&", "&&", 2}, {op, "||", "||", 2}, {op, "? :", "? :", 3},
            {op, "=", "=", 1}, {op, "[]", "[]", 1},
            {fn, "abs", "abs()", 4}, {fn, "cell", "cell()", 5}, {fn, "corr", "corr()", 5},
            {fn, "cos", "cos()", 4}, {fn, "diff", "diff()", 5}, {fn, "erf", "erf()", 4},
            {fn, "erfc", "erfc()", 5}, {fn, "exp", "exp()", 4}, {fn, "fract", "fract()", 6},
            {fn, "index", "index()", 7}, {fn, "inorm", "inorm()", 6}, {fn, "int", "int()", 4},
            {fn, "invcos", "invcos()", 7}, {fn, "invsin", "invsin()", 7}, {fn, "invtan", "invtan()", 7},
            {fn, "ln", "ln()", 3}, {fn, "log", "log()", 4}, {fn, "norm", "norm()", 5}, {fn, "pi", "pi", 2},
            {fn, "ran", "ran()", 5}, {fn, "rsum", "rsum()", 5}, {fn, "sin", "sin()", 4},
            {fn, "sqrt", "sqrt()", 5}, {fn, "table", "table()", 6}, {fn, "tan", "tan()", 4},
            {st, "cmin", "cmin()", 5}, {st, "cmax", "cmax()", 5}, {st, "csum", "csum()", 5},
            {st, "kurtosis", "kurtosis()", 9}, {st, "mean", "mean()", 5}, {st, "median", "median()", 7},
            {st, "npts", "npts()", 5}, {st, "rms", "rms()", 4}, {st, "skew", "skew()", 5},
            {st, "std", "std()", 4}, {st, "stderr", "stderr()", 7}, {st, "var", "var()", 4},
            {cf, "expr", "expr()", 5}, {cf, "gen", "gen()", 4}, {cf, "interp", "interp()", 7},
            {cf, "lin", "lin()", 4}, {cf, "logr", "logr()", 5}, {cf, "poly", "poly()", 5},
            {cf, "pow", "pow()", 4}, {cf, "smooth", "smooth()", 7}, {cf, "spline", "spline()", 7},
            {cf, "wgt", "wgt()", 4},
            {sp, "execute", "execute()", 8}, {sp, "macro", "macro()", 6}, {sp, "mask", "mask()", 5},
            {sp, "name", "name()", 5}, {sp, "script", "script()", 7}, {sp, "unmask", "unmask()", 7},
        };
        QCOMPARE(int(sizeof rows / sizeof rows[0]), 73);
        // No row uses Library, so the first row always counts as a change of menu and starts at 0.
        // "(" gets 0, ")" gets 1 and so on to "[]" with 19, then "abs" starts again at 0.
        FormulaMenu last = FormulaMenu::Library;
        int index = 0;
        for (const Row &r : rows) {
            index = r.menu == last ? index + 1 : 0;
            last = r.menu;
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(int(r.menu)).arg(QString::fromLatin1(r.menuText))))
                << r.menu << index << QString::fromLatin1(r.menuText) << QString::fromLatin1(r.inserted)
                << r.cursor;
        }
    }
    void fixedMenuEntries()
    {
        QFETCH(FormulaMenu, menu);
        QFETCH(int, index);
        QFETCH(QString, menuText);
        QFETCH(QString, inserted);
        QFETCH(int, cursor);

        FormulaEntry w;
        const QList<QAction *> actions = w.insertMenu(menu)->actions();
        // The menu must hold exactly the listed entries. A separator or an extra action would
        // shift the positions that the index column counts on.
        QCOMPARE(actions.size(), w.menuEntries(menu).size());
        // value() gives null for an index past the end, so a missing entry fails the next check
        // instead of crashing the test.
        QAction *action = actions.value(index);
        QVERIFY(action);
        QCOMPARE(action->text(), menuText);

        // Without a selection the text goes in at the cursor.
        QPlainTextEdit *edit = w.editor()->editor();
        edit->setPlainText(QStringLiteral("x1 + y"));
        // Position 3 lies just before the plus sign. With "abs()" the text becomes "x1 abs()+ y"
        // and the cursor ends at 3 + 4 = 7.
        w.editor()->setCursorPosition(3, editor_area::ClearSelection);
        action->trigger();
        QCOMPARE(edit->toPlainText(), QStringLiteral("x1 ") + inserted + QStringLiteral("+ y"));
        QCOMPARE(edit->textCursor().position(), 3 + cursor);
        QVERIFY(!edit->textCursor().hasSelection());

        // A selection is replaced.
        edit->setPlainText(QStringLiteral("c1 = sel + 2"));
        QTextCursor select = edit->textCursor();
        // Positions 5 to 8 enclose "sel". The first call sets the anchor and the second moves only
        // the cursor, which makes the selection. With "abs()" the result is "c1 = abs() + 2" and
        // the cursor stands at 9.
        select.setPosition(5);
        select.setPosition(8, QTextCursor::KeepAnchor);
        edit->setTextCursor(select);
        action->trigger();
        QCOMPARE(edit->toPlainText(), QStringLiteral("c1 = ") + inserted + QStringLiteral(" + 2"));
        QCOMPARE(edit->textCursor().position(), 5 + cursor);
        // The replacement undoes as one step.
        w.editor()->undo();
        QCOMPARE(edit->toPlainText(), QStringLiteral("c1 = sel + 2"));
    }

    void libraryMenuFollowsTheLibrary()
    {
        // The definitions are deliberately not in alphabetical order: "sq" is written first but is
        // expected second in the menu, behind "Abc".
        m_list.setLibraryText(QStringLiteral("sq(a) = a*a;\nAbc = 1;\nzed(p, q) = p + q;"));
        FormulaEntry w;
        // Reads the actions afresh on each call, because a change of the library replaces them.
        // For the same reason the pointer to the "sq" action is used only before the next change.
        auto texts = [&w] {
            QStringList out;
            for (QAction *a : w.insertMenu(FormulaMenu::Library)->actions())
                out << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
            return out;
        };
        QCOMPARE(texts(), QStringList({"Abc", "sq", "zed"}));
        QAction *sq = w.insertMenu(FormulaMenu::Library)->actions().at(1);
        sq->trigger();
        QCOMPARE(w.editor()->plainText(), QStringLiteral("sq()"));
        QCOMPARE(w.editor()->cursorPosition(), 3);

        // Every change of the library rebuilds it, without what was there.
        m_list.setLibraryText(QStringLiteral("only = 3;"));
        QCOMPARE(texts(), QStringList({"only"}));
        m_list.setLibraryText(QString());
        QCOMPARE(texts(), QStringList({"Empty Menu (off)"}));
        QVERIFY(w.menuEntries(FormulaMenu::Library).isEmpty());
        // Choosing the empty entry inserts nothing.
        w.editor()->setText(QString(), true);
        w.insertMenu(FormulaMenu::Library)->actions().first()->trigger();
        QVERIFY(w.editor()->plainText().isEmpty());
        QVERIFY(RecordingPromptService::installed()->numbers().isEmpty());
    }

    void switchingKeepsEachText()
    {
        FormulaEntry w;
        QPlainTextEdit *edit = w.editor()->editor();
        QTest::keyClicks(edit, QStringLiteral("c1 = 1"));
        // fButtons counts from 0 and the texts of the F keys from 1, so fButtons[1] is F2 and
        // selects text 2.
        w.form().fButtons[1]->click();
        QCOMPARE(w.currentIndex(), 2);
        QCOMPARE(disabledControl(w), 2);
        QVERIFY(edit->toPlainText().isEmpty());
        QTest::keyClicks(edit, QStringLiteral("c2 = 2"));
        w.form().fButtons[0]->click();
        QCOMPARE(disabledControl(w), 1);
        QCOMPARE(edit->toPlainText(), QStringLiteral("c1 = 1"));
        QCOMPARE(w.formulaText(2), QStringLiteral("c2 = 2"));
        // The text shown is all selected, with a history of its own.
        QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("c1 = 1"));
        QVERIFY(!w.editor()->isUndoAvailable());

        // F1 while F1 is shown stores and reloads it: the edits stay, the
        // history goes.
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, QStringLiteral("0"));
        QVERIFY(w.editor()->isUndoAvailable());
        QTest::keyClick(edit, Qt::Key_F1);
        QCOMPARE(edit->toPlainText(), QStringLiteral("c1 = 10"));
        QVERIFY(!w.editor()->isUndoAvailable());
        QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("c1 = 10"));

        // The note and the other keys move the one disabled control along.
        for (int index : {0, 8, 5, 0, 1}) {
            w.doFButton(index);
            QCOMPARE(w.currentIndex(), index);
            QCOMPARE(disabledControl(w), index);
            QCOMPARE(w.noteShown(), index == 0);
            QCOMPARE(w.editor()->lineNumbersAllowed(), index == 0);
        }
        // Out of range: nothing changes.
        w.doFButton(9);
        w.selectFButton(-1);
        w.setFormulaText(9, QStringLiteral("lost"));
        QCOMPARE(w.currentIndex(), 1);
        QVERIFY(w.formulaText(9).isEmpty());
    }

    void noteModeSizes()
    {
        FrontDataShell shell;
        FramedEntry framed;
        FormulaEntry *w = framed.window;
        framed.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&framed.frame));
        // The first show sizes the frame and places it at the lower right
        // of the 1920 x 1040 area, 20 and 10 pixels in.
        QVERIFY(!w->firstShowPending());
        QCOMPARE(framed.frame.size(), FormulaEntry::FirstShowSize);
        // Taken only after the window is exposed, as the outer size includes the decoration the
        // platform adds. 1919 and 1039 are the last pixels of the 1920 x 1040 area, so the
        // expected corner is counted back from them.
        const QSize outer = framed.frame.frameGeometry().size();
        QCOMPARE(framed.frame.frameGeometry().topLeft(),
                 QPoint(1919 - 20 - outer.width(), 1039 - 10 - outer.height()));

        w->doFButton(0);
        QCOMPARE(framed.requested, FormulaEntry::NoteSize);
        QVERIFY(w->editor()->lineNumbersAllowed());
        // Pulled back onto the screen, as the note is larger.
        QVERIFY(framed.frame.frameGeometry().bottom() <= 1039);
        // Stands for a user resizing the note. The note and the formulas each have a remembered
        // size: 700 x 420 comes back on the next switch to the note, and 680 x 200, set while F4
        // is shown, comes back for F1, since all formulas share one size.
        framed.frame.resize(700, 420);

        w->doFButton(4);
        QCOMPARE(framed.frame.size(), FormulaEntry::FirstShowSize);
        QVERIFY(!w->editor()->lineNumbersAllowed());
        framed.frame.resize(680, 200);
        w->doFButton(0);
        QCOMPARE(framed.frame.size(), QSize(700, 420));
        w->doFButton(0);   // no switch: the size stays
        QCOMPARE(framed.frame.size(), QSize(700, 420));
        w->doFButton(1);
        QCOMPARE(framed.frame.size(), QSize(680, 200));
    }

    void placement_data()
    {
        QTest::addColumn<QPoint>("remembered");
        QTest::addColumn<bool>("atRemembered");
        QTest::newRow("none") << QPoint(-1, -1) << false;
        QTest::newRow("fits") << QPoint(300, 200) << true;
        // Only 120 x 40 pixels of the area are left to the right of and below this point, too few
        // for the window, so it goes to the default corner instead.
        QTest::newRow("off the area") << QPoint(1800, 1000) << false;
    }
    void placement()
    {
        QFETCH(QPoint, remembered);
        QFETCH(bool, atRemembered);
        FrontDataShell shell;
        // Has to be set before the frame is shown, because the first show is what places the
        // window. The row with (-1, -1) stands for no remembered position.
        AppRecord<ToolWindowLayout>::get().positions[2] = remembered;
        FramedEntry framed;
        framed.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&framed.frame));
        const QSize outer = framed.frame.frameGeometry().size();
        const QPoint corner(1919 - 20 - outer.width(), 1039 - 10 - outer.height());
        QCOMPARE(framed.frame.frameGeometry().topLeft(), atRemembered ? remembered : corner);
    }

    void noteIcons_data()
    {
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("noteEmpty");
        QTest::addColumn<bool>("windowEnabled");
        QTest::addColumn<int>("icon");
        // An empty note uses 73 when released, 74 when disabled and 75 when pressed. A note with
        // text uses the number three higher, so pressed with text gives 75 + 3 = 78.
        QTest::newRow("pressed, empty") << true << true << true << 75;
        QTest::newRow("pressed, text") << true << false << true << 78;
        QTest::newRow("released, empty") << false << true << true << 73;
        QTest::newRow("released, text") << false << false << true << 76;
        QTest::newRow("disabled, empty") << false << true << false << 74;
        QTest::newRow("disabled, text") << false << false << false << 77;
    }
    void noteIcons()
    {
        QFETCH(bool, pressed);
        QFETCH(bool, noteEmpty);
        QFETCH(bool, windowEnabled);
        QFETCH(int, icon);
        QCOMPARE(FormulaEntry::noteIconNumber(pressed, noteEmpty, windowEnabled), icon);

        // The button shows it: the state of the window, not of the button.
        FormulaEntry w;
        w.setFormulaText(0, noteEmpty ? QString() : QStringLiteral("a note"));
        w.setEnabled(windowEnabled);
        w.updateNoteIcon();
        // Sent after updateNoteIcon(), which draws the picture of a button that is not held down.
        // Emitting the signal directly runs the window's handler without a mouse event.
        if (pressed)
            emit w.form().noteButton->pressed();
        QCOMPARE(picture(w.form().noteButton->icon()), picture(appIcon(icon)));
    }

    void keyRules_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("noteShown");
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("index");

        // The enums go through the table as plain integers, so they need no metatype declaration.
        // keyRules() turns the modifiers back and compares the action as a number.
        const int pass = int(FormulaKeyAction::PassOn);
        const int save = int(FormulaKeyAction::SaveNote);
        const int runs = int(FormulaKeyAction::Run);
        const int show = int(FormulaKeyAction::ShowText);
        const int none = int(Qt::NoModifier);
        const int shift = int(Qt::ShiftModifier);
        const int ctrl = int(Qt::ControlModifier);
        const int keypad = int(Qt::KeypadModifier);
        // The index is -1 unless a text is to be shown. While a formula runs, the keys that would
        // run or save are passed on to the editor, but the function keys still switch texts. F1 to
        // F8 give their own number and F9 gives 0, the note; with Ctrl held they are passed on.
        QTest::newRow("Return") << int(Qt::Key_Return) << none << false << false << pass << -1;
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << shift << false << false << runs << -1;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << false << false << runs << -1;
        QTest::newRow("Enter in the note") << int(Qt::Key_Enter) << keypad << true << false << runs << -1;
        QTest::newRow("Enter while running") << int(Qt::Key_Enter) << keypad << false << true << pass << -1;
        QTest::newRow("Shift+Return while running") << int(Qt::Key_Return) << shift << false << true << pass << -1;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << ctrl << false << false << pass << -1;
        QTest::newRow("F1") << int(Qt::Key_F1) << none << false << false << show << 1;
        QTest::newRow("F8") << int(Qt::Key_F8) << none << true << false << show << 8;
        QTest::newRow("F9") << int(Qt::Key_F9) << none << false << false << show << 0;
        QTest::newRow("F5 while running") << int(Qt::Key_F5) << none << false << true << show << 5;
        QTest::newRow("F10") << int(Qt::Key_F10) << none << false << false << pass << -1;
        QTest::newRow("Ctrl+F2") << int(Qt::Key_F2) << ctrl << false << false << pass << -1;
        QTest::newRow("Ctrl+S in the note") << int(Qt::Key_S) << ctrl << true << false << save << -1;
        QTest::newRow("Ctrl+S in a formula") << int(Qt::Key_S) << ctrl << false << false << pass << -1;
        QTest::newRow("Ctrl+S while running") << int(Qt::Key_S) << ctrl << true << true << pass << -1;
        QTest::newRow("S") << int(Qt::Key_S) << none << true << false << pass << -1;
    }
    void keyRules()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, noteShown);
        QFETCH(bool, running);
        QFETCH(int, action);
        QFETCH(int, index);
        // The decision is a free function that needs only the key, the modifiers and two flags, so
        // the table can be checked without building a window.
        const FormulaKeyDecision d =
            decideFormulaEntryKey(key, Qt::KeyboardModifiers(modifiers), noteShown, running);
        QCOMPARE(int(d.action), action);
        QCOMPARE(d.textIndex, index);
    }

    void keysReachTheWindow()
    {
        FormulaEntry w;
        QPlainTextEdit *edit = w.editor()->editor();
        QTest::keyClicks(edit, QStringLiteral("c1 = 1"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->toPlainText(), QStringLiteral("c1 = 1\n"));
        QVERIFY(m_runs.isEmpty());
        // Both keys start a run and must not reach the editor, which would add a line break of its
        // own. The text therefore still ends in the single break that the plain Return made.
        QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(m_runs.size(), 2);
        QCOMPARE(m_runs.first().text, QStringLiteral("c1 = 1\n"));
        QCOMPARE(edit->toPlainText(), QStringLiteral("c1 = 1\n"));

        // Ctrl+S goes on to the editor in a formula, saves in the note.
        QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(ScriptedDocumentDialogs::installed()->shown.isEmpty());
        // Leaving the formula stores its text, which is read back under index 1 at the end of this
        // test.
        QTest::keyClick(edit, Qt::Key_F9);
        QVERIFY(w.noteShown());
        QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ScriptedDocumentDialogs::installed()->shown.size(), 1);
        QTest::keyClick(edit, Qt::Key_F3);
        QCOMPARE(w.currentIndex(), 3);
        QCOMPARE(w.formulaText(1), QStringLiteral("c1 = 1\n"));
    }

    void aRunDuringARunIsIgnored()
    {
        FormulaEntry w;
        int inner = 0;
        bool runningInside = false;
        // Stands in for a run that receives a second request before it is over. If the window did
        // not refuse the nested doRunButton(), the two would call each other without end. The
        // counter staying at 1 shows that the inner call never got as far as the runner.
        FormulaEntry::setRunner([&](int, const QString &, bool) {
            ++inner;
            runningInside = w.isRunning();
            w.doRunButton();
            // Enter goes on to the editor while the run lasts.
            QTest::keyClick(w.editor()->editor(), Qt::Key_Enter, Qt::KeypadModifier);
            return false;
        });
        w.doRunButton();
        QCOMPARE(inner, 1);
        QVERIFY(runningInside);
        QVERIFY(!w.isRunning());
        // The single line break comes from the Enter key sent during the run. It shows that the
        // key was passed to the editor rather than swallowed.
        QCOMPARE(w.editor()->plainText(), QStringLiteral("\n"));
    }

    void runWithoutDataWindow()
    {
        FrontDataShell shell;
        int beeps = 0;
        setAppBeepHook([&beeps] { ++beeps; });
        FormulaEntry w;
        w.setRunButtonState();
        QVERIFY(!w.form().runButton->isEnabled());
        w.editor()->setText(QStringLiteral("c1 = 5"), false);
        // The disabled button does not hold back a direct call: the run goes ahead with target -1
        // and beeps. It also stores the shown text under its index, which the formulaText(1) check
        // confirms without a switch.
        w.doRunButton();
        QCOMPARE(beeps, 1);
        QCOMPARE(m_runs.size(), 1);
        QCOMPARE(m_runs.first().target, -1);
        QCOMPARE(m_runs.first().text, QStringLiteral("c1 = 5"));
        QVERIFY(!m_runs.first().note);
        QCOMPARE(w.formulaText(1), QStringLiteral("c1 = 5"));

        // The note goes to the script runner.
        w.doFButton(0);
        w.editor()->setText(QStringLiteral("a script"), false);
        w.doRunButton();
        QCOMPARE(m_runs.size(), 2);
        QVERIFY(m_runs.last().note);

        DataWindowFixture data(1, 1);
        shell.front = data.window;
        // Setting the front window of the fake shell notifies nobody, so the button state has to
        // be refreshed by hand.
        w.setRunButtonState();
        QVERIFY(w.form().runButton->isEnabled());
        w.doRunButton();
        QCOMPARE(m_runs.last().target, data->windowId());
        QCOMPARE(beeps, 2);
    }

    void runComputesColumnsOneUndoPerStatement()
    {
        // Takes out the recorder that init() installed, so that this run really computes.
        FormulaEntry::setRunner({});
        FrontDataShell shell;
        // c1 to c3 are the columns after the first.
        DataWindowFixture data(4, 5);
        // The set-up is kept off the undo stack. The count of 2 further down can then only come
        // from the run itself.
        data.unrecorded([](DataWindow *d) {
            for (int c = 0; c < 4; ++c)
                QVERIFY(!d->worksheet()->changeColumnTypeRaw(c, AbstractDataColumn::DoubleType, false));
            for (int r = 0; r < 5; ++r) {
                d->worksheet()->setCellValue(r, 1, 0.1 * r - 0.35);
                // Gives c3 known values, so that the first undo can be seen to bring back 100 + r.
                // c2 is left empty.
                d->worksheet()->setCellValue(r, 3, 100 + r);
            }
        });
        shell.front = data.window;
        // A runner receives a window id, not a pointer, so the shell must also be able to find the
        // window under that id.
        shell.add(WindowKind::Data, data->windowId(), data.window);
        const QByteArray before = data.bytes();

        FormulaEntry w;
        w.editor()->setText(QStringLiteral("c2 = c1 * 2; c3 = c2 + 1"), false);
        w.doRunButton();
        QVERIFY(RecordingPromptService::installed()->numbers().isEmpty());
        const Worksheet &sheet = *data->worksheet();
        for (int r = 0; r < 5; ++r) {
            // The same expression that filled c1. For row 0 it gives -0.35, so c2 is expected to
            // be -0.7 and c3 to be 0.3.
            const double x = 0.1 * r - 0.35;
            QCOMPARE(sheet.column(2)->value(r), x * 2);
            QCOMPARE(sheet.column(3)->value(r), x * 2 + 1);
        }
        QCOMPARE(data.stack()->count(), 2);
        // Undoes the last statement and takes the table's bytes in one go. c3 is then back at 100
        // + r while c2 is still computed, so the bytes must differ from the start. Only the second
        // undo restores them completely.
        const QByteArray afterFirst = [&] {
            data.stack()->undo();
            return data.bytes();
        }();
        for (int r = 0; r < 5; ++r)
            QCOMPARE(sheet.column(3)->value(r), 100.0 + r);
        QVERIFY(afterFirst != before);
        data.stack()->undo();
        QCOMPARE(data.bytes(), before);
    }

    void degreeButtonsFollowTheCalculator()
    {
        FormulaEntry w;
        QVERIFY(w.form().degreeButton->isChecked());
        // The link works both ways: a change of the calculator moves the buttons, and a click on a
        // button changes the calculator. A window opened later takes its state from the
        // calculator, which is in radians by then.
        m_calculator.setDegreeMode(false);
        QVERIFY(w.form().radianButton->isChecked());
        w.form().degreeButton->click();
        QVERIFY(m_calculator.degrees);
        w.form().radianButton->click();
        QVERIFY(!m_calculator.degrees);
        FormulaEntry second;
        QVERIFY(second.form().radianButton->isChecked());
    }

    void persistenceHooks()
    {
        FormulaEntry w;
        for (int i = 0; i < FormulaEntry::TextCount; ++i)
            w.setFormulaText(i, QStringLiteral("text %1").arg(i));
        // The editor is left alone until the window refreshes.
        QVERIFY(w.editor()->plainText().isEmpty());
        w.refreshCurrentButton();
        QCOMPARE(w.editor()->plainText(), QStringLiteral("text 1"));
        QCOMPARE(w.editor()->editor()->textCursor().selectedText(), QStringLiteral("text 1"));
        w.updateNoteIcon();
        QCOMPARE(picture(w.form().noteButton->icon()), picture(appIcon(76)));
        // Replacing the texts is not an edit.
        QVERIFY(!w.modified);
        QVERIFY(!appFolders()->macroLibraryModified);

        // Replaces the text in the editor only; saveCurrentText() then stores it under the current
        // index 1. Windows line ends come out as a bare line feed.
        w.editor()->editor()->setPlainText(QStringLiteral("a\r\nb"));
        w.saveCurrentText();
        QCOMPARE(w.formulaText(1), QStringLiteral("a\nb"));
        // An index below the range yields an empty string, as one above it does in
        // switchingKeepsEachText().
        QCOMPARE(w.formulaText(-1), QString());
        // Typing is an edit of the macro library.
        QVERIFY(w.modified);
        QVERIFY(appFolders()->macroLibraryModified);
    }

    void closingOnlyHides()
    {
        FrontDataShell shell;
        FramedEntry framed;
        framed.frame.show();
        QVERIFY(!framed.window->okToClose());
        QVERIFY(framed.window->doClose(false));
        // QWidget::close() returns false when the close event is refused. Hiding is left to the
        // shell.
        QVERIFY(!framed.window->close());
        QVERIFY(framed.frame.isVisible());   // the fake shell hides nothing
    }

    void printsTheShownText()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("formula.pdf"));
        // A reference to the shared settings, so the assignment below changes what doPrint() will
        // use. The copy is kept to put them back.
        PageSettings &page = appTextPageSettings();
        const PageSettings saved = page;
        page = PageSettings(QPageSize::A5, QPageLayout::Landscape, QMargins(36, 36, 36, 36));
        QString title;
        // Takes the place of the print dialog: it directs the printer to a PDF file and returns
        // true, as an accepted dialog would.
        FormulaEntry::setPrintDialog([&](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return true;
        });
        FormulaEntry w;
        w.editor()->setText(QStringLiteral("c2 = c1 * 2\nc3 = sqrt(c2)"), false);
        w.doPrint();
        // Stands ahead of the checks, because a failing one leaves the function at once and the A5
        // page would carry over into later tests.
        page = saved;
        // Needs the command-line tools pdftotext and pdfinfo on the machine. The final "-" sends
        // the text to standard output, and -layout keeps the spacing close to the page's.
        const QString text = toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("c2 = c1 * 2")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("c3 = sqrt(c2)")));
        const QString info = toolOutput(QStringLiteral("pdfinfo"), {path});
        // A5 turned sideways.
        QVERIFY2(info.contains(QStringLiteral("595 x 420 pts")), qPrintable(info));

        // A cancelled dialog prints nothing.
        QFile::remove(path);
        FormulaEntry::setPrintDialog([](QPrinter &, QWidget *) { return false; });
        w.doPrint();
        QVERIFY(!QFile::exists(path));
    }

private:
    // Members rather than locals, so that they outlive every window a test builds. init() hands
    // out their addresses and cleanup() withdraws them.
    Calculator m_calculator;
    CalcEqnList m_list;
    // The recorded calls in the order they were made, emptied before each test. It stays empty in
    // tests that install a runner of their own.
    QVector<RunCall> m_runs;
};

ZP_CORE_TEST_MAIN(tst_FormulaEntry)
#include "tst_FormulaEntry.moc"
