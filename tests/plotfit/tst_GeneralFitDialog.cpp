/*
 * Drives GeneralFitDialog through its widgets and checks what reaches the caller's GeneralFit and
 * the calculator. Edits collect in the form and in a working copy, which the form and the text
 * view share; the form's OK writes them to the caller's fit, while Cancel leaves it alone. The
 * text view has its own OK, which takes the text only as far as the working copy. Error messages
 * go to RecordingPromptService, so tests compare their numbers instead of answering boxes. init()
 * sets degree mode and clears that record before each test.
 */
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/FormulaServices.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "fit/GeneralFitTable.h"
#include "plotfit/GeneralFitDialog.h"

#include "support/CoreTestMain.h"
#include "support/ModalDialogDriver.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// The first entry of a default table, returned by value because the table ends with this function.
// The tests rely on its contents: m1 + m2 * M0 with both start values 1, an allowed error of 0.1,
// and the partials 1 and M0. They also call it again to check that a fit is unchanged.
GeneralFit defaultFit()
{
    GeneralFitTable table;
    table.setDefault();
    return table.entries().at(0);
}

// Which of p1Button .. p9Button are enabled, as "0111..".
QString enabledButtons(const GeneralFitDialogForm &ui)
{
    // The single 0 marks the partial now shown, whose button is disabled: "111011111" means the
    // fourth, dF/dM4.
    QString out;
    for (QPushButton *b : ui.partialButtons)
        out += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// Copies the partials into a list, so that all nine compare in one step and a stray change in
// another slot is noticed.
QStringList partials(const GeneralFit &fit)
{
    return QStringList(fit.partials.begin(), fit.partials.end());
}

} // namespace

class GeneralFitDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void opensOnTheDefaultEntry();
    void acceptedTexts_data();
    void acceptedTexts();
    void syntaxErrorKeepsTheDialogOpen();
    void partialWithASyntaxErrorStaysShown();
    void partialsKeptPerButton();
    void textViewReadBack_data();
    void textViewReadBack();
    void textViewSyntaxErrorStoresNothing();
    void cancelAfterTheTextViewLeavesTheFit();
    void keysOfTheTextView();
    void keysOfTheForm();
    void flagsAndDegreeModeOnlyOnOk();

private:
    Calculator m_calculator;
    CalcEqnList m_list;
};

void GeneralFitDialogTest::init()
{
    // Starting in degrees makes a click on the radian button a real change. The mode is set again
    // for each test because the calculator is shared and an accepted dialog may have switched it.
    m_calculator.setDegreeMode(true);
    setFormulaServices(&m_calculator, &m_list);
    // The record is shared by the tests, and they compare whole lists of numbers, so messages left
    // from an earlier test would break them.
    RecordingPromptService::installed()->clear();
}

void GeneralFitDialogTest::opensOnTheDefaultEntry()
{
    GeneralFit fit = defaultFit();
    // The dialog works on this address, so the fit is declared first and therefore destroyed last.
    GeneralFitDialog dialog(&fit);
    const GeneralFitDialogForm &ui = dialog.form();
    QCOMPARE(dialog.objectName(), QStringLiteral("GeneralFitDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("General Curve Fit Definition"));
    QCOMPARE(ui.eqnEdit->toPlainText(), QStringLiteral("m1 + m2 * M0; m1=1; m2=1;"));
    // The whole equation is selected on opening, so typing replaces it.
    QCOMPARE(ui.eqnEdit->textCursor().selectedText(), ui.eqnEdit->toPlainText());
    QCOMPARE(ui.errorEdit->text(), QStringLiteral("0.1"));
    QCOMPARE(ui.partialEdit->toPlainText(), QStringLiteral("1"));
    // Partials count from 0 here, while the buttons and labels count from 1: 0 is p1Button and
    // dF/dM1.
    QCOMPARE(dialog.shownPartial(), 0);
    QCOMPARE(enabledButtons(ui), QStringLiteral("011111111"));
    QCOMPARE(ui.partialButtons[8]->objectName(), QStringLiteral("p9Button"));
    QCOMPARE(ui.partialButtons[8]->text(), QStringLiteral("dF/dM9 ="));
    // The dialog is not shown in this test, so isVisible() would be false for each frame.
    // isHidden() still tells the frames apart, since it reports whether the widget itself was
    // hidden.
    QVERIFY(ui.partialsFrame->isHidden());
    QVERIFY(ui.editorAreaFrame->isHidden());
    QVERIFY(!ui.genfitAreaFrame->isHidden());
    QVERIFY(ui.degButton->isChecked());
    QVERIFY(!ui.usePartials->isChecked() && !ui.weightData->isChecked());

    // The flags and the angle mode are read when a dialog is built, so a second dialog is needed
    // to see these changes.
    fit.usePartials = true;
    m_calculator.setDegreeMode(false);
    GeneralFitDialog withPartials(&fit);
    QVERIFY(!withPartials.form().partialsFrame->isHidden());
    QVERIFY(withPartials.form().radianButton->isChecked());
}

void GeneralFitDialogTest::acceptedTexts_data()
{
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("partial");
    QTest::addColumn<QString>("storedEquation");
    QTest::addColumn<double>("storedError");
    QTest::addColumn<QString>("storedPartial");

    // A line break is stored as one space, so "m1 + m2 * M0;\nm1=1" becomes "m1 + m2 * M0; m1=1".
    // A break at the end leaves a trailing space too, as in the next row, where "M0\n" is stored
    // as "M0 ".
    QTest::newRow("two lines") << "m1 + m2 * M0;\nm1=1; m2=1" << "0.5" << "1" << "m1 + m2 * M0; m1=1; m2=1" << 0.5
                               << "1";
    QTest::newRow("partial on two lines") << "m1 * M0;\nm1=3" << "2" << "M0\n" << "m1 * M0; m1=3" << 2.0 << "M0 ";
    // Errors that are negative, zero or not a number are all stored as 0. They are accepted
    // without a message, unlike a wrong equation.
    QTest::newRow("negative error") << "m1 * M0" << "-5" << "" << "m1 * M0" << 0.0 << "";
    QTest::newRow("zero error") << "m1 * M0" << "0" << "" << "m1 * M0" << 0.0 << "";
    QTest::newRow("error not a number") << "m1 * M0" << "abc" << "" << "m1 * M0" << 0.0 << "";
}

void GeneralFitDialogTest::acceptedTexts()
{
    QFETCH(QString, equation);
    QFETCH(QString, error);
    QFETCH(QString, partial);
    QFETCH(QString, storedEquation);
    QFETCH(double, storedError);
    QFETCH(QString, storedPartial);
    GeneralFit fit = defaultFit();
    GeneralFitDialog dialog(&fit);
    const GeneralFitDialogForm &ui = dialog.form();
    ui.eqnEdit->setPlainText(equation);
    ui.errorEdit->setText(error);
    ui.partialEdit->setPlainText(partial);
    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
    QCOMPARE(fit.equation, storedEquation);
    QCOMPARE(fit.allowableError, storedError);
    QCOMPARE(fit.partialText(0), storedPartial);
    // OK replaces only the shown partial; the second one and the name stay as they were.
    QCOMPARE(fit.partialText(1), QStringLiteral("M0"));
    QCOMPARE(fit.name, QStringLiteral("fit 1"));
}

void GeneralFitDialogTest::syntaxErrorKeepsTheDialogOpen()
{
    GeneralFit fit = defaultFit();
    const GeneralFit before = fit;
    GeneralFitDialog dialog(&fit);
    // The dialog has to be shown, because isVisible() is how this test sees that OK did not close
    // it.
    dialog.show();
    dialog.form().eqnEdit->setPlainText(QStringLiteral("m1 + ) * M0"));
    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    QVERIFY(dialog.isVisible());
    // 85 is the message for a text that does not parse. The caller's fit is untouched, since
    // nothing is written before the checks have passed.
    QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>{85});
    QCOMPARE(fit, before);

    // A statement that writes a cell is refused: fits run at every rebuild.
    dialog.form().eqnEdit->setPlainText(QStringLiteral("m1 * M0; c1 = 2"));
    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    QVERIFY(dialog.isVisible());
    // The record is not cleared between the two attempts, so both numbers are in it: 85 for the
    // bad syntax, then 86 for the equation that assigns to c1.
    QCOMPARE(RecordingPromptService::installed()->numbers(), (QVector<int>{85, 86}));
    QCOMPARE(fit, before);
}

void GeneralFitDialogTest::partialWithASyntaxErrorStaysShown()
{
    GeneralFit fit = defaultFit();
    GeneralFitDialog dialog(&fit);
    const GeneralFitDialogForm &ui = dialog.form();
    ui.partialEdit->setPlainText(QStringLiteral("M0 * ("));
    // Another partial's button first has to take over the text being edited. That text does not
    // parse, so the switch does not happen: the index stays 0, the faulty text stays for
    // correction, and the working copy keeps the old "1".
    QTest::mouseClick(ui.partialButtons[3], Qt::LeftButton);
    QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>{85});
    QCOMPARE(dialog.shownPartial(), 0);
    QCOMPARE(enabledButtons(ui), QStringLiteral("011111111"));
    QCOMPARE(ui.partialEdit->toPlainText(), QStringLiteral("M0 * ("));
    QCOMPARE(dialog.workingCopy().partialText(0), QStringLiteral("1"));

    // OK is refused for the same reason.
    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    // A dialog that has not been closed yet also has the result Rejected, so this shows that OK
    // did not accept; the fit is compared as well.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(fit, defaultFit());
}

void GeneralFitDialogTest::partialsKeptPerButton()
{
    GeneralFit fit = defaultFit();
    GeneralFitDialog dialog(&fit);
    const GeneralFitDialogForm &ui = dialog.form();
    ui.partialEdit->setPlainText(QStringLiteral("2\n"));
    // The click stores the shown text under partial 0, with its line break as a space, and then
    // shows partial 3, which is empty in the default entry.
    QTest::mouseClick(ui.partialButtons[3], Qt::LeftButton);
    QCOMPARE(dialog.shownPartial(), 3);
    QCOMPARE(enabledButtons(ui), QStringLiteral("111011111"));
    QCOMPARE(ui.partialEdit->toPlainText(), QString());
    ui.partialEdit->setPlainText(QStringLiteral("exp(M0)"));
    // Leaving partial 3 stores "exp(M0)" there. Partial 1 comes up with its default M0, selected
    // like the equation on opening.
    QTest::mouseClick(ui.partialButtons[1], Qt::LeftButton);
    QCOMPARE(ui.partialEdit->toPlainText(), QStringLiteral("M0"));
    QCOMPARE(ui.partialEdit->textCursor().selectedText(), QStringLiteral("M0"));
    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    // The two edited slots and the default M0 are all there, although only partial 1 was on screen
    // when OK was pressed.
    QCOMPARE(partials(fit), (QStringList{"2 ", "M0", "", "exp(M0)", "", "", "", "", ""}));
}

// The text view holds the equation on the first line and the nine partials on the next nine. A
// missing or blank line makes its partial empty, even where the default entry had one.
void GeneralFitDialogTest::textViewReadBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QStringList>("partials");

    QTest::newRow("third line empty")
        << "m1 * exp(m2 * M0); m1=1; m2=0.1\nexp(m2 * M0)\n\nm1 * M0 * exp(m2 * M0)\n"
        << "m1 * exp(m2 * M0); m1=1; m2=0.1" << QStringList{"exp(m2 * M0)", "", "", "", "", "", "", "", ""};
    // The eleventh line is not even checked.
    QTest::newRow("eleven lines")
        << "m1 + M0\n1 * M0\n2 * M0\n3 * M0\n4 * M0\n5 * M0\n6 * M0\n7 * M0\n8 * M0\n9 * M0\nm1 * ("
        << "m1 + M0"
        << QStringList{"1 * M0", "2 * M0", "3 * M0", "4 * M0", "5 * M0", "6 * M0", "7 * M0", "8 * M0", "9 * M0"};
    // The carriage return is dropped with the line end. If it stayed, the stored text would differ
    // from "m1 * M0".
    QTest::newRow("CR LF line ends") << "m1 * M0\r\nM0\r\n" << "m1 * M0"
                                     << QStringList{"M0", "", "", "", "", "", "", "", ""};
    // An empty first line takes nothing and counts as success.
    QTest::newRow("empty first line") << "\nm1 * M0" << "m1 + m2 * M0; m1=1; m2=1;"
                                      << QStringList{"1", "M0", "", "", "", "", "", "", ""};
}

void GeneralFitDialogTest::textViewReadBack()
{
    QFETCH(QString, text);
    QFETCH(QString, equation);
    QFETCH(QStringList, partials);
    GeneralFit fit = defaultFit();
    GeneralFitDialog dialog(&fit);
    const GeneralFitDialogForm &ui = dialog.form();
    // Shows the second partial first, so that the refill of the partial field can be checked on a
    // slot other than the first.
    QTest::mouseClick(ui.partialButtons[1], Qt::LeftButton);
    QTest::mouseClick(ui.fileButton, Qt::LeftButton);
    QVERIFY(dialog.isTextViewShown());
    QVERIFY(!ui.editorAreaFrame->isHidden());
    QVERIFY(ui.genfitAreaFrame->isHidden());
    // Ten lines, each with its line end: the equation, the partials 1 and M0, and seven empty
    // partials.
    QCOMPARE(ui.editorArea->plainText(), QStringLiteral("m1 + m2 * M0; m1=1; m2=1;\n1\nM0\n\n\n\n\n\n\n\n"));

    ui.editorArea->setText(text, false);
    // This button belongs to the text view. It fills the form and the working copy and leaves the
    // dialog open; the caller's fit waits for the other OK below.
    QTest::mouseClick(ui.editOkCancel->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QVERIFY(!dialog.isTextViewShown());
    QVERIFY(ui.editorAreaFrame->isHidden());
    QVERIFY(!ui.genfitAreaFrame->isHidden());
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
    QCOMPARE(ui.eqnEdit->toPlainText(), equation);
    // The shown partial (dF/dM2) is refilled from what was read.
    QCOMPARE(ui.partialEdit->toPlainText(), partials.at(1));
    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    QCOMPARE(fit.equation, equation);
    // The fetched variable partials hides the helper of the same name, hence the leading colons.
    QCOMPARE(::partials(fit), partials);
}

void GeneralFitDialogTest::textViewSyntaxErrorStoresNothing()
{
    GeneralFit fit = defaultFit();
    GeneralFitDialog dialog(&fit);
    const GeneralFitDialogForm &ui = dialog.form();
    QTest::mouseClick(ui.fileButton, Qt::LeftButton);
    // The fourth line fails after the first three passed.
    ui.editorArea->setText(QStringLiteral("m1 * M0\nM0\n2\nm1 * (\n"), false);
    QTest::mouseClick(ui.editOkCancel->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>{85});
    QVERIFY(dialog.isTextViewShown());
    // All lines are checked before the first is stored. Storing line by line would have left the
    // new equation and two partials in the working copy here.
    QCOMPARE(dialog.workingCopy(), defaultFit());
    QCOMPARE(ui.eqnEdit->toPlainText(), QStringLiteral("m1 + m2 * M0; m1=1; m2=1;"));
}

void GeneralFitDialogTest::cancelAfterTheTextViewLeavesTheFit()
{
    GeneralFit fit = defaultFit();
    // False is also the default, so the later comparison with defaultFit() shows that the click on
    // this flag never reached the caller.
    fit.weightData = false;
    GeneralFitDialog dialog(&fit);
    const GeneralFitDialogForm &ui = dialog.form();
    QTest::mouseClick(ui.fileButton, Qt::LeftButton);
    ui.editorArea->setText(QStringLiteral("m1 * M0 * M0\nM0 * M0\n"), false);
    QTest::mouseClick(ui.editOkCancel->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // By now the text view's OK has changed the working copy, so Cancel has something to discard.
    QCOMPARE(dialog.workingCopy().equation, QStringLiteral("m1 * M0 * M0"));
    QTest::mouseClick(ui.weightData, Qt::LeftButton);
    // This check box writes to the working copy at once, while usePartials waits for OK, as
    // flagsAndDegreeModeOnlyOnOk() shows.
    QVERIFY(dialog.workingCopy().weightData);
    QTest::mouseClick(ui.radianButton, Qt::LeftButton);
    pressStandardButton(&dialog, QDialogButtonBox::Cancel);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(fit, defaultFit());
    // The angle mode belongs to the calculator, not to the fit, so it needs its own check:
    // choosing radians and then cancelling must leave degrees.
    QVERIFY(m_calculator.degrees);
}

void GeneralFitDialogTest::keysOfTheTextView()
{
    GeneralFit fit = defaultFit();
    GeneralFitDialog dialog(&fit);
    dialog.show();
    const GeneralFitDialogForm &ui = dialog.form();
    // Keys are sent to the inner editor widget, where the text is typed.
    QWidget *editor = ui.editorArea->editor();

    // Escape returns to the form without taking the text.
    QTest::mouseClick(ui.fileButton, Qt::LeftButton);
    ui.editorArea->setText(QStringLiteral("m1 * M0\n"), false);
    // A QDialog closes on Escape by default, so the key has to be caught while the text view is
    // open.
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.isTextViewShown());
    QVERIFY(ui.editorAreaFrame->isHidden());
    QCOMPARE(dialog.workingCopy(), defaultFit());
    QCOMPARE(ui.eqnEdit->toPlainText(), QStringLiteral("m1 + m2 * M0; m1=1; m2=1;"));

    // Escape from a button of the text view does not close the dialog either.
    QTest::mouseClick(ui.fileButton, Qt::LeftButton);
    // With the focus on a button the key does not pass through the editor, so catching it there
    // alone would not be enough.
    QTest::keyClick(ui.editOkCancel->button(QDialogButtonBox::Ok), Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.isTextViewShown());

    // Return breaks the line; the keypad's Enter takes the text.
    QTest::mouseClick(ui.fileButton, Qt::LeftButton);
    ui.editorArea->setText(QStringLiteral("m1 * M0"), false);
    // Position 7 is the end of "m1 * M0". Return and the typed M0 then make a second line, which
    // is read back as the first partial.
    ui.editorArea->setCursorPosition(7, editor_area::ClearSelection);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("M0"));
    QVERIFY(dialog.isTextViewShown());
    // Qt has separate codes for the two keys, Key_Return for the main one and Key_Enter for the
    // keypad, and the dialog treats them differently.
    QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.isTextViewShown());
    QCOMPARE(dialog.workingCopy().equation, QStringLiteral("m1 * M0"));
    QCOMPARE(dialog.workingCopy().partialText(0), QStringLiteral("M0"));
    QCOMPARE(fit, defaultFit());
}

void GeneralFitDialogTest::keysOfTheForm()
{
    GeneralFit fit = defaultFit();
    GeneralFitDialog dialog(&fit);
    dialog.show();
    QPlainTextEdit *eqn = dialog.form().eqnEdit;
    eqn->setPlainText(QStringLiteral("m1 * M0;"));
    // setPlainText() leaves the cursor at the start, so without this the new line would go in
    // front of the equation.
    eqn->moveCursor(QTextCursor::End);
    QTest::keyClick(eqn, Qt::Key_Return);
    QTest::keyClicks(eqn, QStringLiteral("m1=4"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(eqn->toPlainText(), QStringLiteral("m1 * M0;\nm1=4"));
    // In the form the keypad's Enter acts as OK and closes the dialog, while in the text view it
    // only goes back to the form. The break typed above is stored as a space.
    QTest::keyClick(eqn, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(fit.equation, QStringLiteral("m1 * M0; m1=4"));
}

void GeneralFitDialogTest::flagsAndDegreeModeOnlyOnOk()
{
    GeneralFit fit = defaultFit();
    {
        // The inner block destroys the cancelled dialog before a second one opens on the same fit.
        GeneralFitDialog dialog(&fit);
        const GeneralFitDialogForm &ui = dialog.form();
        QTest::mouseClick(ui.radianButton, Qt::LeftButton);
        QTest::mouseClick(ui.usePartials, Qt::LeftButton);
        // The frame follows the check box at once, but the flag is not yet in the working copy,
        // let alone in the fit.
        QVERIFY(!ui.partialsFrame->isHidden());
        QVERIFY(!dialog.workingCopy().usePartials);
        QVERIFY(m_calculator.degrees);
        pressStandardButton(&dialog, QDialogButtonBox::Cancel);
    }
    QVERIFY(m_calculator.degrees);
    QCOMPARE(fit, defaultFit());

    GeneralFitDialog dialog(&fit);
    const GeneralFitDialogForm &ui = dialog.form();
    QTest::mouseClick(ui.radianButton, Qt::LeftButton);
    QTest::mouseClick(ui.usePartials, Qt::LeftButton);
    QTest::mouseClick(ui.weightData, Qt::LeftButton);
    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    // OK writes three things: the angle mode to the calculator, and both flags to the fit.
    QVERIFY(!m_calculator.degrees);
    QVERIFY(fit.usePartials);
    QVERIFY(fit.weightData);

    // Unchecking hides the frame again; the flag follows on OK.
    GeneralFitDialog again(&fit);
    QVERIFY(!again.form().partialsFrame->isHidden());
    QTest::mouseClick(again.form().usePartials, Qt::LeftButton);
    QVERIFY(again.form().partialsFrame->isHidden());
    pressStandardButton(&again, QDialogButtonBox::Ok);
    QVERIFY(!fit.usePartials);
    // The dialog opened with the calculator's current mode, radians, so an OK without touching the
    // radio buttons keeps it.
    QVERIFY(m_calculator.degrees == false);
}

ZP_CORE_TEST_MAIN(GeneralFitDialogTest)
#include "tst_GeneralFitDialog.moc"
