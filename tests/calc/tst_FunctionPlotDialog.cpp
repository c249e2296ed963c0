/*
 * Drives the function plot dialog through its form widgets and checks what it writes back to the
 * settings record and to the choice variable. The tests take a record from someFunction(),
 * construct a dialog on its address and on that of a choice starting at -1, edit fields, then
 * click a button or send a key. Prompts go to a recording service, so a refused formula shows up
 * as a message number that can be compared. init() and cleanup() set and withdraw the calculator
 * and macro list that formula checking uses, and init() also clears remembered geometry, so that
 * no test sees sizes or messages of the one before.
 */
#include "core/AppServices.h"
#include "core/DialogGeometry.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/FormulaServices.h"
#include "calc/FunctionPlotDialog.h"
#include "calc/FunctionPlotForm.h"
#include "support/CoreTestMain.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// The numbers of the prompts recorded since the last clear(), in order. A test that provokes a
// second message has to clear the service first, or both numbers are in the list.
QVector<int> messages()
{
    return RecordingPromptService::installed()->numbers();
}

// A record whose fields all differ from zero, so that a field that is lost or reset shows up in a
// comparison. The formula uses X, which the dialog turns into a column reference before it
// compiles.
FunctionPlotSettings someFunction()
{
    FunctionPlotSettings s;
    s.xMin = -3.25;
    s.xMax = 12345678;
    s.points = 250;
    s.kept = 7;
    s.degrees = 1;
    s.formula = QStringLiteral("sin(X)");
    return s;
}

} // namespace

class tst_FunctionPlotDialog : public QObject
{
    Q_OBJECT

private slots:
    // The services must be set before a dialog checks a formula. Clearing the library text keeps
    // the macros of libraryMacrosExpand() out of the other tests.
    void init()
    {
        RecordingPromptService::installed()->clear();
        m_list.setLibraryText(QString());
        setFormulaServices(&m_calculator, &m_list);
        DialogGeometry::clear();
    }
    // The services hold plain pointers to members of this object, so they are withdrawn after each
    // test and do not outlive it.
    void cleanup() { setFormulaServices(nullptr, nullptr); }

    void theForm()
    {
        FunctionPlotSettings s = someFunction();
        int choice = -1;
        FunctionPlotDialog d(&s, &choice, false);
        // The reference is const but the form's members are pointers, so the tests can still type
        // into the widgets and click them through it.
        const FunctionPlotForm &f = d.form();
        QCOMPARE(d.windowTitle(), QStringLiteral("Function Plot"));
        QCOMPARE(d.objectName(), QStringLiteral("FunctionPlotDialog"));
        // Never accepted: its width, a height of 200.
        QCOMPARE(d.size(), QSize(500, 200));
        QCOMPARE(f.yLabel->text(), QStringLiteral("Y ="));
        QCOMPARE(f.xMinLabel->text(), QStringLiteral("X min:"));
        QCOMPARE(f.xMaxLabel->text(), QStringLiteral("X max:"));
        QCOMPARE(f.label_3->text(), QStringLiteral("Points:"));
        QCOMPARE(f.degreeButton->text(), QStringLiteral("Degrees"));
        QCOMPARE(f.radianButton->text(), QStringLiteral("Radians"));
        QCOMPARE(f.fileButton->text(), QStringLiteral("File..."));
        QCOMPARE(f.replotButton->text(), QStringLiteral("Replot"));
        QCOMPARE(f.newPlotButton->text(), QStringLiteral("New Plot"));
        QVERIFY(f.buttonBox->button(QDialogButtonBox::Cancel));
        QVERIFY(f.editOkCancel->button(QDialogButtonBox::Ok));
        QCOMPARE(f.functionEdit->minimumHeight(), 60);
        QVERIFY(f.functionEdit->tabChangesFocus());
        // isHidden() tells whether the widget itself was hidden, which works here although the
        // dialog is not shown. isVisible() would be false for the widgets of both pages.
        QVERIFY(f.editorAreaFrame->isHidden());
        QVERIFY(f.editorArea->isPrintButtonShown());
        // The widgets are looked up by object name, and the name is the failure text, so a broken
        // lookup says which one is missing.
        for (const char *name : {"functionFrame", "functionEdit", "xMinEdit", "xMaxEdit", "numPointsEdit",
                                 "degreeButton", "radianButton", "fileButton", "buttonBox", "replotButton",
                                 "newPlotButton", "editorAreaFrame", "editorArea", "editOkCancel"})
            QVERIFY2(d.findChild<QWidget *>(QLatin1String(name)), name);

        // Five significant digits, general notation, no trailing zeros.
        QCOMPARE(f.xMinEdit->text(), QStringLiteral("-3.25"));
        // 12345678 is 1.2345678e7, which rounds to 1.2346e+07 at five digits. The field therefore
        // holds less than the record does.
        QCOMPARE(f.xMaxEdit->text(), QStringLiteral("1.2346e+07"));
        QCOMPARE(f.numPointsEdit->text(), QStringLiteral("250"));
        QCOMPARE(f.functionEdit->toPlainText(), QStringLiteral("sin(X)"));
        QVERIFY(f.degreeButton->isChecked());
        // Without a function plot to redraw: New Plot is the default.
        QVERIFY(!f.replotButton->isEnabled());
        QVERIFY(f.newPlotButton->isDefault());

        // The third argument says whether there is a plot to redraw. With true, Replot is enabled
        // and takes over as the default button, the one that Return presses.
        FunctionPlotDialog replot(&s, &choice, true);
        QVERIFY(replot.form().replotButton->isEnabled());
        QVERIFY(replot.form().replotButton->isDefault());
        QVERIFY(!replot.form().newPlotButton->isDefault());
    }

    // The accepted range is 2 to 999999. Numbers outside it go to the nearer end, whatever their
    // length, while a text that is not a whole number gives 2: "12.5" becomes 2 and not 12.
    void pointsAreBroughtIntoRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("points");
        QTest::newRow("0") << "0" << 2;
        QTest::newRow("1") << "1" << 2;
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("negative") << "-40" << 2;
        QTest::newRow("the maximum") << "999999" << 999999;
        QTest::newRow("2,000,000") << "2000000" << 999999;
        // Too large for an int: still a large count, not an unreadable one.
        QTest::newRow("5000000000") << "5000000000" << 999999;
        QTest::newRow("beyond 64 bits") << "123456789012345678901234567890" << 999999;
        QTest::newRow("far below") << "-123456789012345678901234567890" << 2;
        QTest::newRow("blanks around") << "  17 " << 17;
        QTest::newRow("not a number") << "many" << 2;
        QTest::newRow("a fraction") << "12.5" << 2;
    }
    // The same text goes through the free function and then through the dialog, to show that the
    // dialog stores the corrected count and still closes instead of refusing the entry.
    void pointsAreBroughtIntoRange()
    {
        QFETCH(QString, typed);
        QFETCH(int, points);
        QCOMPARE(functionPointCount(typed), points);

        FunctionPlotSettings s = someFunction();
        int choice = -1;
        FunctionPlotDialog d(&s, &choice, false);
        d.form().numPointsEdit->setText(typed);
        d.form().newPlotButton->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(s.points, points);
    }

    // validate() returns true when something is wrong. A failed check has to leave the dialog
    // open, the record as it was and the choice at -1.
    void formulasAreCheckedBeforeClosing()
    {
        FunctionPlotSettings s = someFunction();
        const FunctionPlotSettings before = s;
        int choice = -1;
        FunctionPlotDialog d(&s, &choice, true);

        // sin(X) in degrees: X is column 0 of the generated data.
        QVERIFY(!d.validate());
        QVERIFY(messages().isEmpty());

        d.form().functionEdit->setPlainText(QStringLiteral("c1 = ;"));
        d.form().replotButton->click();
        QCOMPARE(messages(), QVector<int>{85});
        // A dialog's result is Rejected from the start, so this shows that accept() was not
        // reached. The untouched choice and record below confirm it.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!d.isVisible() || d.result() == 0);
        QCOMPARE(choice, -1);
        QCOMPARE(s, before);

        // Nothing to compute.
        RecordingPromptService::installed()->clear();
        // Blanks and separators leave no statement to compile. That has its own message, 93, as
        // has an empty field, so it is not mistaken for a syntax error.
        d.form().functionEdit->setPlainText(QStringLiteral("  ; ;  "));
        QVERIFY(d.validate());
        QCOMPARE(messages(), QVector<int>{93});
        RecordingPromptService::installed()->clear();
        d.form().functionEdit->clear();
        QVERIFY(d.validate());
        QCOMPARE(messages(), QVector<int>{93});
    }

    // Stopping at the first failure met means one prompt per check, however many statements are
    // bad. The check runs from the end, so the user is shown the last bad statement and not the
    // first.
    void statementsAreCheckedLastToFirst()
    {
        FunctionPlotSettings s = someFunction();
        int choice = -1;
        FunctionPlotDialog d(&s, &choice, false);
        // Two bad statements: the check stops at the last one, whose text
        // the message shows.
        d.form().functionEdit->setPlainText(QStringLiteral("c1 = (; X * 2; c2 = ]"));
        QVERIFY(d.validate());
        const QVector<RecordingPromptService::Prompt> prompts = RecordingPromptService::installed()->prompts();
        QCOMPARE(prompts.size(), 1);
        QCOMPARE(prompts.first().number, 85);
        // The blank after the equals sign is gone: the prompt shows the statement in the form that
        // is compiled, not as typed.
        QVERIFY2(prompts.first().text.endsWith(QStringLiteral("c2 =]")), qPrintable(prompts.first().text));
    }

    // X is replaced before the library is consulted. If the library's x were used, its unbalanced
    // parenthesis would make the check fail.
    void libraryMacrosExpand()
    {
        // The library's own x gives way to X = c0.
        m_list.setLibraryText(QStringLiteral("x = nonsense(;\ntwice(a) = 2 * a;"));
        FunctionPlotSettings s = someFunction();
        s.formula = QStringLiteral("twice(x) + 1");
        int choice = -1;
        FunctionPlotDialog d(&s, &choice, false);
        QVERIFY(!d.validate());
        QVERIFY(messages().isEmpty());
        // The expansion is compared as text: twice(X) becomes 2*(c0 ) with the argument in
        // parentheses, and the second statement, a plain number, passes through unchanged.
        QCOMPARE(functionFormulaStatements(QStringLiteral("twice(X); 3")),
                 QVector<QString>({QStringLiteral("2*(c0 )"), QStringLiteral("3")}));
    }

    // Return and keypad Enter act as a click on the default button, so the choice they give
    // depends on whether there is a plot to redraw.
    void choiceAndReturnKey()
    {
        FunctionPlotSettings s = someFunction();
        int choice = -1;
        {
            FunctionPlotDialog d(&s, &choice, true);
            d.form().xMinEdit->setText(QStringLiteral("0"));
            d.form().radianButton->setChecked(true);
            // The key goes to a line edit, yet the whole dialog is accepted, with the choice and
            // the edited fields stored in the same step.
            QTest::keyClick(d.form().xMinEdit, Qt::Key_Return);
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(choice, FunctionPlotDialog::ReplotChoice);
            QCOMPARE(s.xMin, 0.0);
            QCOMPARE(s.degrees, qint16(0));
            QCOMPARE(s.kept, qint16(7));   // passed through
        }
        {
            choice = -1;
            FunctionPlotDialog d(&s, &choice, false);
            // The formula field is a multi-line editor that would normally take Enter as a new
            // line. Here the key has to reach the default button, New Plot.
            QTest::keyClick(d.form().functionEdit, Qt::Key_Enter, Qt::KeypadModifier);
            QCOMPARE(choice, FunctionPlotDialog::NewPlotChoice);
        }
        {
            choice = -1;
            FunctionPlotDialog d(&s, &choice, true);
            d.form().newPlotButton->click();
            QCOMPARE(choice, FunctionPlotDialog::NewPlotChoice);
        }
    }

    // The fields are edited to values that pass the check, so the unchanged record is due to
    // Cancel or Escape and not to a refused formula.
    void cancelLeavesTheRecord()
    {
        FunctionPlotSettings s = someFunction();
        const FunctionPlotSettings before = s;
        int choice = -1;
        FunctionPlotDialog d(&s, &choice, true);
        d.form().functionEdit->setPlainText(QStringLiteral("cos(X)"));
        d.form().xMaxEdit->setText(QStringLiteral("99"));
        QVERIFY(!d.validate());
        d.form().buttonBox->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(s, before);
        QCOMPARE(choice, -1);

        FunctionPlotDialog escaped(&s, &choice, true);
        escaped.form().functionEdit->setPlainText(QStringLiteral("tan(X)"));
        QTest::keyClick(escaped.form().functionEdit, Qt::Key_Escape);
        QCOMPARE(escaped.result(), int(QDialog::Rejected));
        QCOMPARE(s, before);
    }

    // The text page holds the settings as four lines: formula, X min, X max and points. OK copies
    // the lines back into the fields but leaves the dialog open, so the record is not written
    // here.
    void textPage()
    {
        FunctionPlotSettings s = someFunction();
        int choice = -1;
        FunctionPlotDialog d(&s, &choice, true);
        const FunctionPlotForm &f = d.form();
        QCOMPARE(d.settingsText(), QStringLiteral("sin(X)\n-3.25\n1.2346e+07\n250"));

        f.fileButton->click();
        QVERIFY(d.textPageShown());
        QVERIFY(f.functionFrame->isHidden());
        QVERIFY(!f.editorAreaFrame->isHidden());
        QCOMPARE(f.editorArea->plainText(), d.settingsText());
        // Filling the page must not be an undo step, or Undo would empty the text the user has
        // just opened.
        QVERIFY(!f.editorArea->isUndoAvailable());

        // Return is the editor's; two lines change the formula and X min.
        simple_editor *edit = f.editorArea->editor();
        // The blanks around the formula, and the one before 1.5 below, are there to be trimmed
        // when the lines are applied.
        edit->setPlainText(QStringLiteral("  cos(X) * 2  "));
        edit->moveCursor(QTextCursor::End);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, QStringLiteral(" 1.5"));
        QVERIFY(d.textPageShown());
        // This switch is checked again at the end of the test, in another dialog.
        f.editorArea->setShowRowNumbersChecked(false);
        f.editOkCancel->button(QDialogButtonBox::Ok)->click();
        QVERIFY(!d.textPageShown());
        QVERIFY(!f.functionFrame->isHidden());
        QVERIFY(f.editorAreaFrame->isHidden());
        QVERIFY(f.editorArea->plainText().isEmpty());
        QCOMPARE(f.functionEdit->toPlainText(), QStringLiteral("cos(X) * 2"));
        QCOMPARE(f.xMinEdit->text(), QStringLiteral("1.5"));
        // The text had two lines, so the fields of the third and fourth keep their values.
        QCOMPARE(f.xMaxEdit->text(), QStringLiteral("1.2346e+07"));
        QCOMPARE(f.numPointsEdit->text(), QStringLiteral("250"));

        // Cancel, or Escape there, applies nothing; keypad Enter is OK.
        f.fileButton->click();
        // If applied, this would change both the formula and the number of points.
        f.editorArea->setText(QStringLiteral("tan(X)\n\n\n5"), true);
        f.editOkCancel->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(f.functionEdit->toPlainText(), QStringLiteral("cos(X) * 2"));
        f.fileButton->click();
        f.editorArea->setText(QStringLiteral("tan(X)"), true);
        // Escape inside the editor closes the page and not the dialog.
        QTest::keyClick(f.editorArea->editor(), Qt::Key_Escape);
        QVERIFY(!d.textPageShown());
        QCOMPARE(f.functionEdit->toPlainText(), QStringLiteral("cos(X) * 2"));
        QCOMPARE(d.result(), int(QDialog::Rejected));
        f.fileButton->click();
        // Three empty lines put 12 on the fourth line, which is the number of points.
        f.editorArea->setText(QStringLiteral("\n\n\n12"), true);
        QTest::keyClick(f.editorArea->editor(), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!d.textPageShown());
        QCOMPARE(f.numPointsEdit->text(), QStringLiteral("12"));
        QCOMPARE(choice, -1);

        // The row-numbers box is remembered for the next dialog.
        FunctionPlotDialog next(&s, &choice, true);
        QVERIFY(!next.form().editorArea->isShowRowNumbersChecked());
        // The setting outlives its dialog, so the box is checked again and the page opened and
        // closed once more before the test ends.
        next.form().editorArea->setShowRowNumbersChecked(true);
        next.showTextPage();
        next.closeTextPage(false);
    }

    // The inner blocks destroy each dialog before the next is built, so a size can pass between
    // them only through the stored geometry. The sizes 640 by 330 and 610 by 310 differ, to tell
    // which dialog saved.
    void geometryIsKeptOnAccept()
    {
        FunctionPlotSettings s = someFunction();
        int choice = -1;
        {
            FunctionPlotDialog d(&s, &choice, false);
            d.show();
            d.resize(640, 330);
            d.move(120, 90);
            d.reject();
        }
        {
            // A rejected dialog saves nothing.
            FunctionPlotDialog d(&s, &choice, false);
            QCOMPARE(d.size(), QSize(500, 200));
            d.show();
            d.resize(610, 310);
            d.form().newPlotButton->click();
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        FunctionPlotDialog again(&s, &choice, false);
        QCOMPARE(again.size(), QSize(610, 310));
    }

private:
    // Formula checking reaches both members through the formula services set in init(); m_list
    // carries the library text with the macros.
    Calculator m_calculator;
    CalcEqnList m_list;
};

ZP_CORE_TEST_MAIN(tst_FunctionPlotDialog)
#include "tst_FunctionPlotDialog.moc"
