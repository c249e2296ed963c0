/*
 * Drives the macro library dialog through a table of cases and checks what its rows, the library
 * and the calculator hold afterwards. Each case is a pair of functions: the first acts on a
 * freshly built dialog, the second checks the outcome. The loop at the end of cases() builds a new
 * library, calculator and dialog for each pair, and resets the beep counter and the library's
 * modified flag, which outlive a case. Row names come from the dialog and menu names from the
 * library, so a check can tell a pending change from an accepted one. A separate test reopens the
 * dialog several times to follow its geometry.
 */
#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/CalculatorEqn.h"
#include "calc/MacroList.h"
#include "support/CoreTestMain.h"
#include "support/MacroSource.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextCursor>
#include <QtTest>

#include <functional>

namespace {

// Reads the names through macroAtRow, so it shows the pending rows of the dialog, whether or not
// they have reached the library.
QStringList rowNames(const MacroList &d)
{
    QStringList names;
    for (int i = 0; i < d.macroList()->count(); ++i)
        names.append(d.macroAtRow(i).name);
    return names;
}

// Takes the names from the actions of the popup menu and not from the stored macros, so a menu
// left stale after OK would show up here.
QStringList menuNames(const CalcEqnList &list)
{
    QStringList names;
    for (QAction *action : list.popupMenu()->actions())
        names.append(action->text());
    return names;
}

// A negative row means no selection and no current item. Both calls are needed for that, because
// clearing the selection of an item view leaves its current item in place. For a real row,
// ClearAndSelect drops earlier selections so that exactly one row is selected.
void selectRow(MacroList &d, int row)
{
    if (row < 0) {
        d.macroList()->clearSelection();
        d.macroList()->setCurrentItem(nullptr);
    } else {
        d.macroList()->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
}

// The name must be the object name of a button in the dialog, since the result of findChild is
// used directly. A disabled button ignores click(), so a case that expects an effect also relies
// on the button being enabled.
void click(MacroList &d, const char *button)
{
    d.findChild<QPushButton *>(QLatin1String(button))->click();
}

} // namespace

class tst_MacroList : public QObject
{
    Q_OBJECT

private:
    // Raised by the hook set in initTestCase and set back to 0 before each case, so a case reads
    // only its own beeps.
    int beeps = 0;

private slots:
    void initTestCase()
    {
        registerProgramMetaTypes();
        setAppBeepHook([this] { ++beeps; });
    }
    // The hook holds a pointer to this object, so it must be gone before the object is.
    void cleanupTestCase() { setAppBeepHook(nullptr); }

    // Each case starts from a library of Alpha, Beta, Gamma with Alpha
    // current, acts on the dialog and checks what it and the library hold.
    void cases()
    {
        // Created before the dialog in the loop, so the library and the calculator outlive the
        // dialog built on them.
        struct Env
        {
            CalcEqnList library;
            Calculator calculator;
            MacroList *dialog = nullptr;
        };
        // Acting and checking are kept apart so that the loop can stop between them when a check
        // inside the action has failed.
        struct Case
        {
            const char *name;
            std::function<void(MacroList &d, Env &env)> act;
            std::function<void(MacroList &d, Env &env)> check;
        };
        const QVector<Case> table = {
            {"reorder then OK orders the menu",
             [](MacroList &d, Env &) {
                 // The last argument is the row to move in front of: row 2 goes above row 0, which
                 // turns Alpha, Beta, Gamma into Gamma, Alpha, Beta.
                 QVERIFY(d.macroList()->model()->moveRow(QModelIndex(), 2, QModelIndex(), 0));
                 d.accept();
             },
             [](MacroList &, Env &env) {
                 QCOMPARE(menuNames(env.library), QStringList({"Gamma", "Alpha", "Beta"}));
                 QCOMPARE(env.library.macroAt(0).name, QStringLiteral("Gamma"));
             }},
            {"a rename kept without leaving the field",
             [](MacroList &d, Env &) {
                 selectRow(d, 1);
                 d.nameEdit()->selectAll();
                 // There is no Enter and no loss of focus here, so editingFinished is not sent and
                 // the new name has to reach the library some other way when the dialog is
                 // accepted.
                 QTest::keyClicks(d.nameEdit(), QStringLiteral("Bravo"));
                 d.accept();
             },
             [](MacroList &, Env &env) {
                 QCOMPARE(menuNames(env.library), QStringList({"Alpha", "Bravo", "Gamma"}));
             }},
            {"a rename kept through a button",
             [](MacroList &d, Env &) {
                 d.nameEdit()->selectAll();
                 QTest::keyClicks(d.nameEdit(), QStringLiteral("A1"));
                 click(d, "duplicateMacro");
             },
             [](MacroList &d, Env &) {
                 // The copy is called "A1 Copy" and not "Alpha Copy", which shows that the typed
                 // name was taken over before the row was duplicated.
                 QCOMPARE(rowNames(d), QStringList({"A1", "A1 Copy", "Beta", "Gamma"}));
             }},
            {"Duplicate puts the copy below",
             [](MacroList &d, Env &) {
                 selectRow(d, 0);
                 click(d, "duplicateMacro");
             },
             [](MacroList &d, Env &) {
                 QCOMPARE(rowNames(d), QStringList({"Alpha", "Alpha Copy", "Beta", "Gamma"}));
                 // The copy becomes the current row, and the name field follows it.
                 QCOMPARE(d.currentMacroRow(), 1);
                 QCOMPARE(d.nameEdit()->text(), QStringLiteral("Alpha Copy"));
                 QVERIFY(d.macroAtRow(1).steps == d.macroAtRow(0).steps);
             }},
            {"New inserts above the selected row",
             [](MacroList &d, Env &) {
                 selectRow(d, 1);
                 click(d, "addMacro");
             },
             [](MacroList &d, Env &) {
                 // The new row takes index 1 and becomes current, while Beta moves down to 2.
                 QCOMPARE(rowNames(d), QStringList({"Alpha", "Empty Macro", "Beta", "Gamma"}));
                 QCOMPARE(d.currentMacroRow(), 1);
             }},
            {"New appends with nothing selected",
             [](MacroList &d, Env &) {
                 selectRow(d, -1);
                 // Without a selection there is nothing to remove or rename, so the button is off
                 // and the name field is blank.
                 QVERIFY(!d.findChild<QPushButton *>(QStringLiteral("deleteMacro"))->isEnabled());
                 QVERIFY(d.nameEdit()->text().isEmpty());
                 click(d, "addMacro");
             },
             [](MacroList &d, Env &) {
                 QCOMPARE(rowNames(d), QStringList({"Alpha", "Beta", "Gamma", "Empty Macro"}));
             }},
            {"Remove takes every selected row",
             [](MacroList &d, Env &) {
                 // Alpha is current, so the new macro goes in at row 0 and the rows are Empty
                 // Macro, Alpha, Beta, Gamma. Taking row 1 out of the full selection spares Alpha,
                 // and the other three go although they are not adjacent.
                 click(d, "addMacro");
                 d.macroList()->selectAll();
                 d.macroList()->item(1)->setSelected(false);
                 click(d, "deleteMacro");
                 d.accept();
             },
             [](MacroList &, Env &env) { QCOMPARE(menuNames(env.library), QStringList({"Alpha"})); }},
            {"at 100 rows New beeps and adds nothing",
             [](MacroList &d, Env &) {
                 // Three rows exist already, so counting from 3 fills the list exactly to the
                 // maximum. Each of the three buttons clicked afterwards must then beep once and
                 // leave the count alone.
                 for (int i = 3; i < MacroList::MaximumMacros; ++i)
                     d.insertMacro(namedMacro(QStringLiteral("M%1").arg(i)), -1);
                 click(d, "addMacro");
                 click(d, "duplicateMacro");
                 click(d, "fromCalculator");
             },
             [this](MacroList &d, Env &) {
                 QCOMPARE(d.macroList()->count(), 100);
                 QCOMPARE(beeps, 3);
             }},
            {"a compile error selects its line and keeps the editor",
             [](MacroList &d, Env &) {
                 selectRow(d, 2);
                 click(d, "editMacro");
                 QVERIFY(d.isEditingMacro());
                 // The first two lines compile and the third does not. The selection must cover
                 // exactly that line, without its line break.
                 d.editorArea()->setText(QStringLiteral("1\nsto 1\nfrobnicate 3\n2"), false);
                 d.editAreaOK();
             },
             [](MacroList &d, Env &) {
                 QVERIFY(d.isEditingMacro());
                 QCOMPARE(d.editorArea()->editor()->textCursor().selectedText(), QStringLiteral("frobnicate 3"));
                 QVERIFY(!appFolders()->macroLibraryModified);
                 // Escape leaves the editor but not the dialog's row changes to chance: the row
                 // must still hold the program it had before editing.
                 QTest::keyClick(d.editorArea()->editor(), Qt::Key_Escape);
                 QVERIFY(!d.isEditingMacro());
                 QVERIFY(d.macroAtRow(2) == namedMacro(QStringLiteral("Gamma"), QStringLiteral("3"), 0));
             }},
            {"an edited program compiles into its row",
             [](MacroList &d, Env &) {
                 selectRow(d, 1);
                 click(d, "editMacro");
                 QCOMPARE(d.editorArea()->plainText().trimmed(), QStringLiteral("2"));
                 // Beta starts with angle mode 1, so clearing the box makes the expected mode 0 a
                 // visible change.
                 d.degreeModeBox()->setChecked(false);
                 d.editorArea()->setText(QStringLiteral("5\nsto 3"), false);
                 // The Enter key of the keypad finishes the edit, so the program is in its row
                 // before the dialog is cancelled.
                 QTest::keyClick(d.editorArea()->editor(), Qt::Key_Enter, Qt::KeypadModifier);
                 d.reject();
             },
             [](MacroList &d, Env &env) {
                 QVERIFY(!d.isEditingMacro());
                 QVERIFY(d.macroAtRow(1) == namedMacro(QStringLiteral("Beta"), QStringLiteral("5\nsto 3"), 0));
                 // Cancelled: the library is as it was, but it counts as changed.
                 QCOMPARE(menuNames(env.library), QStringList({"Alpha", "Beta", "Gamma"}));
                 QVERIFY(appFolders()->macroLibraryModified);
             }},
            {"an unchanged edit does not mark the library",
             [](MacroList &d, Env &) {
                 // The editor is opened and closed with its text untouched, so compiling again
                 // must give the same steps and leave the modified flag down.
                 click(d, "editMacro");
                 d.editAreaOK();
             },
             [](MacroList &d, Env &) {
                 QVERIFY(!d.isEditingMacro());
                 QVERIFY(!appFolders()->macroLibraryModified);
                 QCOMPARE(d.macroAtRow(0).steps, namedMacro(QStringLiteral("Alpha")).steps);
             }},
            {"Copy to Calculator then Cancel keeps the copy",
             [](MacroList &d, Env &env) {
                 // Gamma has mode 0, so starting the calculator in degrees shows that the copy
                 // brings its angle mode along.
                 env.calculator.setDegreeMode(true);
                 selectRow(d, 2);
                 click(d, "toCalculator");
                 d.reject();
             },
             [](MacroList &, Env &env) {
                 const CalculatorEqn gamma = namedMacro(QStringLiteral("Gamma"), QStringLiteral("3"), 0);
                 QVERIFY(!env.calculator.degrees);
                 // The calculator may hold the program in larger buffers, so it is compacted
                 // before its step bytes are compared.
                 QVERIFY(env.calculator.program.compactProgram().steps == gamma.steps);
                 QCOMPARE(env.library.macroCount(), 3);
             }},
            {"Add from Calculator takes its program and angle mode",
             [](MacroList &d, Env &env) {
                 env.calculator.setProgram(compileMacroSource(QStringLiteral("42|sto 7")));
                 env.calculator.setDegreeMode(false);
                 // With nothing selected the macro is appended, which is why it is found at index
                 // 3.
                 selectRow(d, -1);
                 click(d, "fromCalculator");
                 d.accept();
             },
             [](MacroList &, Env &env) {
                 QCOMPARE(menuNames(env.library), QStringList({"Alpha", "Beta", "Gamma", "Calculator"}));
                 QVERIFY(env.library.macroAt(3) == namedMacro(QStringLiteral("Calculator"), QStringLiteral("42\nsto 7"), 0));
             }},
            {"a row holding something else reads as an empty macro",
             [](MacroList &d, Env &) { d.macroList()->item(0)->setData(MacroList::MacroRole, QStringLiteral("x")); },
             [](MacroList &d, Env &) {
                 // A string cannot be converted to a macro, so the row reads as a default one. The
                 // next check shows that reading did not replace the data in the row.
                 QVERIFY(d.macroAtRow(0) == CalculatorEqn());
                 QCOMPARE(d.macroList()->item(0)->data(MacroList::MacroRole).userType(), int(QMetaType::QString));
                 // A QVariant holding a user type is streamed under this type name, so a changed
                 // name would make earlier bytes unreadable.
                 QCOMPARE(QMetaType::typeName(qMetaTypeId<CalculatorEqn>()), "CalculatorEqn");
             }},
        };
        for (const Case &c : table) {
            beeps = 0;
            appFolders()->macroLibraryModified = false;
            Env env;
            // The macros differ in program as well as in name, so a mix-up of rows shows even
            // where the names are right.
            env.library.setMacros({namedMacro(QStringLiteral("Alpha")), namedMacro(QStringLiteral("Beta"), QStringLiteral("2"), 1),
                                   namedMacro(QStringLiteral("Gamma"), QStringLiteral("3"), 0)});
            MacroList d(env.library, env.calculator);
            // Several cases act on Alpha without selecting it first and depend on this.
            QCOMPARE(d.currentMacroRow(), 0);
            c.act(d, env);
            // A failed check inside the function returns only from that function. It has to be
            // looked up here, and QFAIL then adds the name of the case and ends the whole test.
            if (QTest::currentTestFailed())
                QFAIL(c.name);
            c.check(d, env);
            if (QTest::currentTestFailed())
                QFAIL(c.name);
        }
    }

    // The dialog reopens where the last accepted one stood.
    void geometryOnAccept()
    {
        CalcEqnList library;
        Calculator calculator;
        const QRect kept(20, 30, 430, 390);
        {
            MacroList d(library, calculator);
            d.setGeometry(kept);
            d.accept();
        }
        {
            MacroList d(library, calculator);
            QCOMPARE(d.geometry(), kept);
            // A second, different rectangle that is cancelled; the third dialog must still open at
            // the first one.
            d.setGeometry(QRect(50, 60, 440, 400));
            d.reject();
        }
        MacroList d(library, calculator);
        QCOMPARE(d.geometry(), kept);
    }
};

ZP_CORE_TEST_MAIN(tst_MacroList)
#include "tst_MacroList.moc"
