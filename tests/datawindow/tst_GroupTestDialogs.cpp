/*
 * Drives the Student t and Wilcoxon dialogs through their named child widgets and checks the
 * widgets, the result record, the result text, the clipboard, the printout and the stored options.
 * A test usually fills a fixture's worksheet with the sleep data, builds a dialog on that window
 * and a TestOptions, picks groups, clicks Calculate and compares the record with the tables read
 * back from the result document. The dialogs read their start state from the TestOptions and write
 * it back on OK, so the options tests open several dialogs in turn on one object. The print and
 * dialog runners and the saved window geometry are static state that outlives a dialog, and
 * cleanup() resets them between tests.
 */
#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "data/ColumnInfo.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowMenuCommands.h"
#include "datawindow/ResultReport.h"
#include "datawindow/SmallDialogRunner.h"
#include "datawindow/StudentT.h"
#include "datawindow/Wilcoxon.h"
#include "stats/TestOptions.h"
#include "support/BeepCounter.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/DocumentTables.h"
#include "support/GroupTestCases.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>

namespace {

// R's sleep data: the extra hours of sleep of ten patients under two drugs.
const QVector<double> kDrug1{0.7, -1.6, -0.2, -1.2, -0.1, 3.4, 3.7, 0.8, 0.0, 2.0};
// Row r of both vectors is the same patient, so the order matters to the paired tests. Row 4 is
// -0.1 in both, a zero difference; in the other nine rows drug 1 is the smaller value.
const QVector<double> kDrug2{1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4};

// Three columns: the two drugs (named) and a copy of drug 1.
void loadSleep(DataWindow *w, const QString &name1 = QStringLiteral("drug1"))
{
    // Needs a sheet with at least three columns and ten rows. Rows beyond the tenth are left as
    // they are, which wilcoxonResults relies on.
    Worksheet &s = *w->worksheet();
    s.columnInfo(0)->setName(name1);
    s.columnInfo(1)->setName(QStringLiteral("drug2"));
    s.columnInfo(2)->setName(QStringLiteral("copy"));
    for (int r = 0; r < kDrug1.size(); ++r) {
        s.setCellValue(r, 0, kDrug1.at(r));
        s.setCellValue(r, 1, kDrug2.at(r));
        s.setCellValue(r, 2, kDrug1.at(r));
    }
}

// Looks a control up by object name and type through the whole child tree. The result is null when
// either does not match, so the object names in the dialogs are part of what these tests fix.
template <class W>
W *child(QDialog &d, const char *name)
{
    return d.findChild<W *>(QLatin1String(name));
}

QListWidget *groupList(QDialog &d)
{
    return child<QListWidget>(d, "VarGroupList");
}

void doubleClickRow(QListWidget *list, int row)
{
    // Press, release, then the second press as a double click, as the
    // window system delivers them.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // The item's rectangle is in viewport coordinates and is only meaningful once the list is laid
    // out, so the dialog has to be shown before this helper is used.
    const QPoint global = list->viewport()->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // The buttons argument is the state after the event: a release no longer holds the left
        // button, while both kinds of press do.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        // Item views take mouse input through their viewport, not the list widget itself.
        // sendEvent delivers synchronously, so the caller can check the labels straight away.
        QApplication::sendEvent(list->viewport(), &event);
    }
}

void click(QDialog &d, const char *name)
{
    QAbstractButton *button = child<QAbstractButton>(d, name);
    // On failure this returns from the helper only; the test is marked failed but its body goes
    // on. QAbstractButton::click() does nothing on a disabled button, so callers must first choose
    // a test type that enables the box they want.
    QVERIFY2(button, name);
    button->click();
}

// Picks the rows as groups 1 and 2 with the buttons.
void pickGroups(QDialog &d, int row1, int row2)
{
    // A pick clears the list's selection, so each row has to be selected right before its own
    // button is clicked. The same row may be given twice, as calculateRefusals does.
    QListWidget *list = groupList(d);
    list->setCurrentRow(row1);
    click(d, "G1Button");
    list->setCurrentRow(row2);
    click(d, "G2Button");
}

// Expected texts built with the dialog's own formatter check that the right record field lands in
// the right row. The digits themselves are pinned by the literal strings in the tests.
QString num(double x)
{
    return GroupTestDialog::numberText(x);
}

} // namespace

class GroupTestDialogsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row, also after a failure. Without
    // it a runner holding references to a finished test's locals would stay installed, and a saved
    // position would leak into the next dialog.
    void cleanup()
    {
        ResultPrintDialog::setRunner({});
        SmallDialogRunner::setRunner({});
        StudentT::savedGeometry().clear();
        Wilcoxon::savedGeometry().clear();
    }
    void widgetTable_data();
    void widgetTable();
    void layouts();
    void preselection();
    void groupPicking();
    void testTypeTable_data();
    void testTypeTable();
    void calculateRefusals();
    void studentResultRows();
    void wilcoxonResults();
    void probabilityTexts();
    void clipboard();
    void columnNamesArePlainText();
    void printToPdf();
    void optionsThroughOkAndEscape();
    void commandsUseTheApplicationsOptions();
};

// Expands the table below into one data row per dialog and control. The 17 shared entries count
// twice, the 6 Student t and 3 Wilcoxon entries once: 34 + 6 + 3 = 43 rows.
void GroupTestDialogsTest::widgetTable_data()
{
    QTest::addColumn<bool>("wilcoxon");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");
    const struct
    {
        int which; // 0 both, 1 Student t only, 2 Wilcoxon only
        const char *name;
        const char *className;
        const char *text;
    } rows[] = {
        {0, "GroupSelectionLabel", "QLabel", "Make Group Selections:"},
        {0, "VarGroupList", "QListWidget", ""},
        {0, "G1Button", "QPushButton", "Group 1:"},
        {0, "G1Label", "QLabel", ""},
        {0, "G2Button", "QPushButton", "Group 2:"},
        {0, "G2Label", "QLabel", ""},
        {0, "TestValueLabel", "QLabel", "Test Value:"},
        {0, "TestValueEdit", "QLineEdit", "0"},
        {0, "SGButton", "QRadioButton", "single group"},
        {0, "PDButton", "QRadioButton", "paired data"},
        {1, "UPDEVButton", "QRadioButton", "unpaired data with equal variance"},
        {1, "UPDUVButton", "QRadioButton", "unpaired data with unequal variance"},
        {2, "UPGButton", "QRadioButton", "unpaired data"},
        {1, "frame", "QFrame", ""},
        {1, "frame_2", "QFrame", ""},
        {2, "frame1", "QFrame", ""},
        {2, "frame2", "QFrame", ""},
        {1, "CorrCheck", "QCheckBox", "Correlation"},
        {1, "FTestCheck", "QCheckBox", "F Test"},
        {0, "ShowGroupCheck", "QCheckBox", "Show group information"},
        {0, "ResultsLabel", "QLabel", "Results:"},
        {0, "ResultsTextEdit", "QTextEdit", ""},
        {0, "CopyToClipButton", "QPushButton", "Copy Results to Clipboard"},
        {0, "PrintResultsButton", "QPushButton", "Print Results"},
        {0, "OKButton", "QPushButton", "OK"},
        {0, "CalculateButton", "QPushButton", "Calculate"},
    };
    for (const auto &row : rows) {
        for (int dialog = 1; dialog <= 2; ++dialog) {
            if (row.which != 0 && row.which != dialog)
                continue;
            // The values must be streamed in the order of the addColumn calls. Putting the
            // dialog's name in the tag keeps the two rows of a shared control apart.
            QTest::addRow("%s %s", dialog == 1 ? "StudentT" : "Wilcoxon", row.name)
                << (dialog == 2) << QString::fromLatin1(row.name) << QString::fromLatin1(row.className)
                << QString::fromUtf8(row.text);
        }
    }
}

void GroupTestDialogsTest::widgetTable()
{
    QFETCH(bool, wilcoxon);
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, text);
    // The fixture and the options are declared before the dialog, so they are destroyed after it;
    // the dialog is given pointers to both.
    DataWindowFixture f(3, 10);
    TestOptions options;
    std::unique_ptr<QDialog> dialog;
    if (wilcoxon)
        dialog.reset(new Wilcoxon(f.window, &options));
    else
        dialog.reset(new StudentT(f.window, &options));
    QWidget *w = dialog->findChild<QWidget *>(name);
    QVERIFY(w);
    // Compares the exact class, so a subclass with its own meta-object would not pass even though
    // the lookup above finds any QWidget.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    // Labels, buttons and line edits have a "text" property. Frames, the list and the text edit do
    // not, so property() gives an invalid variant and their text column is not compared.
    const QVariant shown = w->property("text");
    if (shown.isValid())
        QCOMPARE(shown.toString(), text);
    // Neither the other dialog's controls.
    QCOMPARE(dialog->findChild<QWidget *>(QStringLiteral("UPGButton")) != nullptr, wilcoxon);
    QCOMPARE(dialog->findChild<QWidget *>(QStringLiteral("CorrCheck")) != nullptr, !wilcoxon);
}

void GroupTestDialogsTest::layouts()
{
    DataWindowFixture f(3, 10);
    TestOptions options;
    StudentT t(f.window, &options);
    QCOMPARE(t.objectName(), QStringLiteral("StudentT"));
    QCOMPARE(t.windowTitle(), QStringLiteral("Student t Test"));
    // The size is read before the dialog is shown, so it is the one set during construction.
    QCOMPARE(t.size(), QSize(551, 522));
    QVERIFY(child<QPushButton>(t, "CalculateButton")->isDefault());
    QCOMPARE(child<QLineEdit>(t, "TestValueEdit")->placeholderText(), QStringLiteral("0.0"));
    QCOMPARE(groupList(t)->selectionMode(), QAbstractItemView::SingleSelection);
    auto *results = child<QTextEdit>(t, "ResultsTextEdit");
    QVERIFY(results->isReadOnly());
    // With no text interaction the user cannot select anything in the pane; the copy button is the
    // way to get the results out.
    QCOMPARE(results->textInteractionFlags(), Qt::NoTextInteraction);
    QVERIFY(!results->document()->isUndoRedoEnabled());
    QCOMPARE(t.layout()->objectName(), QStringLiteral("verticalLayout_3"));
    for (const char *name : {"horizontalLayout_2", "verticalLayout", "gridLayout", "gridLayout_2", "verticalLayout_2",
                             "horizontalLayout"})
        QVERIFY2(t.findChild<QLayout *>(QLatin1String(name)), name);
    QCOMPARE(t.findChild<QLayout *>(QStringLiteral("verticalLayout"))->spacing(), 4);
    auto *grid = t.findChild<QGridLayout *>(QStringLiteral("gridLayout"));
    int row, column, rowSpan, columnSpan;
    // getItemPosition reports through its four pointers. The button has to be a direct item of
    // this grid for indexOf to find it; {6, 0, 1, 2} means row 6, column 0, one row high and two
    // columns wide.
    grid->getItemPosition(grid->indexOf(child<QWidget>(t, "UPDUVButton")), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QVector<int>({row, column, rowSpan, columnSpan}), QVector<int>({6, 0, 1, 2}));

    Wilcoxon w(f.window, &options);
    QCOMPARE(w.objectName(), QStringLiteral("Wilcoxon"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Wilcoxon Test"));
    QCOMPARE(w.size(), QSize(551, 525));
    QVERIFY(child<QPushButton>(w, "CalculateButton")->isDefault());
    // The same object name can mean different layouts in the two dialogs: "verticalLayout" is the
    // outermost one here but an inner one in StudentT.
    QCOMPARE(w.layout()->objectName(), QStringLiteral("verticalLayout"));
    for (const char *name : {"horizontalLayout1", "verticalLayout1", "gridLayout_3", "gridLayout_4", "verticalLayout2",
                             "horizontalLayout2"})
        QVERIFY2(w.findChild<QLayout *>(QLatin1String(name)), name);
    // The list has one row per column, column 0 first.
    QCOMPARE(groupList(w)->count(), 3);
}

void GroupTestDialogsTest::preselection()
{
    DataWindowFixture f(5, 10);
    TestOptions options;
    f.grid.setSelectionRange(DataTableCellRange(1, 2, 4, 3), DataTableCell(1, 2), true);
    {
        // The selection is read when the dialog is built, so it is set beforehand. The block
        // covers rows 1 to 4 of columns 2 and 3, and its left column, 2, becomes the current list
        // row.
        StudentT t(f.window, &options);
        QCOMPARE(groupList(t)->currentRow(), 2);
        QCOMPARE(groupList(t)->selectedItems().size(), 1);
        QVERIFY(groupList(t)->item(2)->isSelected());
    }
    f.grid.setSelectionRange(DataTableCellRange(3, 4, 3, 4), DataTableCell(3, 4), true);
    Wilcoxon w(f.window, &options);
    // A selection of the single cell in row 3, column 4 does not preselect column 4; the list
    // starts at row 0 instead.
    QCOMPARE(groupList(w)->currentRow(), 0);
    QVERIFY(groupList(w)->item(0)->isSelected());
}

void GroupTestDialogsTest::groupPicking()
{
    DataWindowFixture f(3, 10);
    loadSleep(f.window);
    TestOptions options;
    StudentT t(f.window, &options);
    t.show();
    // The double clicks below are aimed at item positions, which need a laid-out, exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    auto *g1 = child<QLabel>(t, "G1Label");
    auto *g2 = child<QLabel>(t, "G2Label");
    QVERIFY(g1->text().isEmpty() && g2->text().isEmpty());

    QListWidget *list = groupList(t);
    doubleClickRow(list, 0);
    QCOMPARE(g1->text(), QStringLiteral("drug1"));
    // nextGroup() tells which group the next double click fills: true for group 1, false for group
    // 2. It flips after each double click here, so the first one went to group 1 and the second
    // goes to group 2.
    QVERIFY(!t.nextGroup());
    // A pick drops the selection, so the next pick needs a fresh choice of row.
    QVERIFY(list->selectedItems().isEmpty());
    doubleClickRow(list, 1);
    QCOMPARE(g2->text(), QStringLiteral("drug2"));
    QVERIFY(t.nextGroup());
    // The third double click wraps round to group 1 and replaces drug1, while group 2 keeps column
    // 1.
    doubleClickRow(list, 2);
    QCOMPARE(g1->text(), QStringLiteral("copy"));
    QCOMPARE(t.record().group1Column, 2);
    QCOMPARE(t.record().group2Column, 1);

    // "Group 2:" right after "Group 1:" finds no selection.
    list->setCurrentRow(0);
    click(t, "G1Button");
    click(t, "G2Button");
    QCOMPARE(g1->text(), QStringLiteral("drug1"));
    QCOMPARE(g2->text(), QStringLiteral("drug2"));

    // One group: every pick fills group 1.
    click(t, "SGButton");
    list->setCurrentRow(1);
    // In single-group mode this button is hidden, but a click from code still reaches it. The pick
    // goes to group 1, and group 2 keeps its earlier column for a later return to a two-group
    // test.
    click(t, "G2Button");
    QCOMPARE(g1->text(), QStringLiteral("drug2"));
    doubleClickRow(list, 2);
    QCOMPARE(g1->text(), QStringLiteral("copy"));
    QCOMPARE(g2->text(), QStringLiteral("drug2"));
    QCOMPARE(t.record().group1Column, 2);
}

void GroupTestDialogsTest::testTypeTable_data()
{
    QTest::addColumn<bool>("wilcoxon");
    QTest::addColumn<QString>("radio");
    // The number is the TestType value: 0 paired, 1 unpaired, 2 unequal variance, 3 single group.
    // Both dialogs use 1 for their plain unpaired test, and 2 has no Wilcoxon button. The two
    // "enabled" columns are not looked at for Wilcoxon rows.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("single");
    QTest::addColumn<bool>("corrEnabled");
    QTest::addColumn<bool>("fEnabled");
    QTest::newRow("t paired") << false << "PDButton" << 0 << false << true << false;
    QTest::newRow("t equal") << false << "UPDEVButton" << 1 << false << false << true;
    QTest::newRow("t unequal") << false << "UPDUVButton" << 2 << false << false << true;
    QTest::newRow("t single") << false << "SGButton" << 3 << true << false << false;
    QTest::newRow("w paired") << true << "PDButton" << 0 << false << false << false;
    QTest::newRow("w unpaired") << true << "UPGButton" << 1 << false << false << false;
    QTest::newRow("w single") << true << "SGButton" << 3 << true << false << false;
}

void GroupTestDialogsTest::testTypeTable()
{
    QFETCH(bool, wilcoxon);
    QFETCH(QString, radio);
    QFETCH(int, type);
    QFETCH(bool, single);
    QFETCH(bool, corrEnabled);
    QFETCH(bool, fEnabled);
    DataWindowFixture f(3, 10);
    TestOptions options;
    // Start from the other end of the table, so that every change shows.
    options.testType = type == 3 ? TestType::Paired : TestType::SingleGroup;
    std::unique_ptr<GroupTestDialog> d;
    if (wilcoxon)
        d.reset(new Wilcoxon(f.window, &options));
    else
        d.reset(new StudentT(f.window, &options));
    d->findChild<QRadioButton *>(radio)->click();
    QCOMPARE(int(d->record().testType), type);
    // Qt makes radio buttons exclusive only among siblings of one parent, so the loop counts the
    // checked ones across the whole dialog: exactly one may remain, the one just clicked.
    int checked = 0;
    for (QRadioButton *r : d->findChildren<QRadioButton *>()) {
        checked += r->isChecked();
        QCOMPARE(r->isChecked(), r->objectName() == radio);
    }
    QCOMPARE(checked, 1);
    // The dialog is never shown here, so isVisible() would be false for everything. isVisibleTo()
    // asks whether the control would appear once the dialog does. The group 2 controls and the
    // test value controls are never offered together.
    for (const char *name : {"G2Button", "G2Label"})
        QCOMPARE(child<QWidget>(*d, name)->isVisibleTo(d.get()), !single);
    for (const char *name : {"TestValueLabel", "TestValueEdit"})
        QCOMPARE(child<QWidget>(*d, name)->isVisibleTo(d.get()), single);
    if (!wilcoxon) {
        auto *corr = child<QCheckBox>(*d, "CorrCheck");
        auto *fTest = child<QCheckBox>(*d, "FTestCheck");
        QCOMPARE(corr->isEnabled(), corrEnabled);
        QCOMPARE(fTest->isEnabled(), fEnabled);
        // A disabled box keeps its state.
        QVERIFY(corr->isChecked() && fTest->isChecked());
    }
}

void GroupTestDialogsTest::calculateRefusals()
{
    DataWindowFixture f(3, 10);
    loadSleep(f.window);
    TestOptions options;
    StudentT t(f.window, &options);
    auto *results = child<QTextEdit>(t, "ResultsTextEdit");
    BeepCounter beeps;
    // No group has been picked yet, so Calculate refuses with a beep.
    click(t, "CalculateButton");
    QCOMPARE(beeps.count, 1);
    pickGroups(t, 0, 1);
    click(t, "CalculateButton");
    QVERIFY(t.record().hasResults);
    QVERIFY(!results->toPlainText().isEmpty());
    // Comparing a column with itself is refused. The refusal also discards the previous results,
    // both in the record and in the pane, so that old numbers cannot be taken for the new groups.
    pickGroups(t, 1, 1);
    click(t, "CalculateButton");
    QCOMPARE(beeps.count, 2);
    QVERIFY(!t.record().hasResults);
    QVERIFY(results->toPlainText().isEmpty());
    // Print without results beeps; copy leaves the clipboard alone.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    click(t, "CopyToClipButton");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    // The counter goes from 2 to 3 across the copy and the print, so the copy stays silent and the
    // print beeps.
    click(t, "PrintResultsButton");
    QCOMPARE(beeps.count, 3);
    // A single group needs only group 1.
    click(t, "SGButton");
    // Group 1 and group 2 are still both column 1 from the refused attempt; with a single group
    // that no longer matters.
    click(t, "CalculateButton");
    QCOMPARE(beeps.count, 3);
    QVERIFY(t.record().hasResults);
}

void GroupTestDialogsTest::studentResultRows()
{
    QVector<GroupTestCase> cases = groupTestCases();
    // Matches on name and family together and returns a copy. When nothing matches it returns a
    // default case, which the has("r") check right after the call is there to catch.
    auto find = [&](const char *name) {
        for (const GroupTestCase &c : cases)
            if (c.name == QLatin1String(name) && c.family == QLatin1String("t"))
                return c;
        return GroupTestCase();
    };
    const GroupTestCase paired = find("sleep_paired");
    QVERIFY(paired.has("r"));
    DataWindowFixture f(3, 10);
    loadSleep(f.window);
    TestOptions options;
    StudentT t(f.window, &options);
    auto *results = child<QTextEdit>(t, "ResultsTextEdit");
    pickGroups(t, 0, 1);
    click(t, "CalculateButton");
    // Each table comes back as a list of rows with the cells joined by "|". The group information
    // is the first table and the test results the second.
    QVector<QStringList> tables = documentTables(results->document());
    QCOMPARE(tables.size(), 2);
    // A reference to the dialog's own record, so a later Calculate changes what it shows.
    const GroupTestRecord &rec = t.record();
    // The heading row starts with "|" because its first cell, above the row names, is blank.
    QCOMPARE(tables.at(0), QStringList({QStringLiteral("|drug1|drug2"),
                                        QStringLiteral("Count|10|10"),
                                        QStringLiteral("Mean|%1|%2").arg(num(rec.group1.center), num(rec.group2.center)),
                                        QStringLiteral("Variance|%1|%2").arg(num(rec.group1.variance), num(rec.group2.variance)),
                                        QStringLiteral("Std. Dev.|%1|%2").arg(num(rec.group1.standardDeviation),
                                                                              num(rec.group2.standardDeviation)),
                                        QStringLiteral("Std. Err|%1|%2").arg(num(rec.group1.standardError),
                                                                             num(rec.group2.standardError))}));
    // Differences are group 1 minus group 2: 0.75 - 2.33 = -1.58. Ten pairs give 10 - 1 = 9
    // degrees of freedom.
    QCOMPARE(tables.at(1), QStringList({QStringLiteral("Mean Difference|-1.58"), QStringLiteral("Degrees of Freedom|9"),
                                        QStringLiteral("t Value|") + num(rec.t),
                                        QStringLiteral("t Probability|") + num(rec.tProbability),
                                        QStringLiteral("Correlation|") + num(rec.r),
                                        QStringLiteral("Corr. Probability|") + num(rec.rProbability)}));
    // The shown digits are R's.
    QCOMPARE(num(rec.t), num(paired.value("t")));
    // Both sides go through num(), so they have to agree to the six digits shown, not to the last
    // bit.
    QCOMPARE(num(rec.r), num(paired.value("r")));
    QCOMPARE(num(rec.tProbability), QStringLiteral("0.00283289"));
    QCOMPARE(num(rec.group1.variance), QStringLiteral("3.20056"));

    // Unpaired with F Test: the F rows instead.
    click(t, "UPDEVButton");
    // The picked groups survive a change of test type, so there is no need to pick again.
    click(t, "CalculateButton");
    tables = documentTables(results->document());
    QCOMPARE(tables.size(), 2);
    // Four rows are common to the t tests (difference, degrees of freedom, t and its probability);
    // the two F rows follow at indexes 4 and 5.
    QCOMPARE(tables.at(1).size(), 6);
    QCOMPARE(tables.at(1).at(4), QStringLiteral("F Value|") + num(t.record().f));
    QCOMPARE(tables.at(1).at(5), QStringLiteral("F Probability|") + num(t.record().fProbability));
    // Neither box: four rows; no group information: one table.
    child<QCheckBox>(t, "FTestCheck")->click();
    // Without group information the results table moves up from index 1 to index 0.
    child<QCheckBox>(t, "ShowGroupCheck")->click();
    click(t, "CalculateButton");
    tables = documentTables(results->document());
    QCOMPARE(tables.size(), 1);
    QCOMPARE(tables.at(0).size(), 4);
    // The first heading line is bold, the others are not.
    const QTextBlock first = results->document()->firstBlock();
    QCOMPARE(first.text(), QStringLiteral("Student t Test for unpaired data with equal variance"));
    // 75 is bold on Qt's 0 to 99 weight scale. The heading lines are separate text blocks, so the
    // first fragment of each carries that line's weight.
    QCOMPARE(first.begin().fragment().charFormat().fontWeight(), 75);
    QCOMPARE(first.next().text(), QStringLiteral("Group 1:  drug1"));
    QVERIFY(first.next().begin().fragment().charFormat().fontWeight() < 75);
    // Paired with Correlation off: four rows too.
    click(t, "PDButton");
    // The box is enabled only for paired data, so the click has an effect only after PDButton.
    child<QCheckBox>(t, "CorrCheck")->click();
    click(t, "CalculateButton");
    QCOMPARE(documentTables(results->document()).at(0).size(), 4);
}

void GroupTestDialogsTest::wilcoxonResults()
{
    // Twelve rows for ten values: the two blank rows leave room to add an incomplete pair later.
    DataWindowFixture f(3, 12);
    loadSleep(f.window);
    TestOptions options;
    options.testType = TestType::Unpaired;
    Wilcoxon w(f.window, &options);
    auto *results = child<QTextEdit>(w, "ResultsTextEdit");
    pickGroups(w, 0, 1);
    click(w, "CalculateButton");
    const GroupTestRecord &rec = w.record();
    QVERIFY(rec.hasResults);
    QVector<QStringList> tables = documentTables(results->document());
    QCOMPARE(tables.size(), 2);
    // The blank rows are not counted. With ten values the median is the mean of the middle two:
    // (0.0 + 0.7) / 2 = 0.35 and (1.6 + 1.9) / 2 = 1.75.
    QCOMPARE(tables.at(0), QStringList({QStringLiteral("|drug1|drug2"), QStringLiteral("Count|10|10"),
                                        QStringLiteral("Median|0.35|1.75")}));
    QCOMPARE(tables.at(1), QStringList({QStringLiteral("Median Difference|") + num(rec.difference),
                                        QStringLiteral("Sum of Group 1 ranks|") + num(rec.group1.rankSum),
                                        QStringLiteral("Sum of Group 2 ranks|") + num(rec.group2.rankSum),
                                        QStringLiteral("Group1 U|") + num(rec.group1.uStatistic),
                                        QStringLiteral("Group2 U|") + num(rec.group2.uStatistic),
                                        QStringLiteral("P Value|") + num(rec.rankProbability),
                                        QStringLiteral("P Value method?|normal approximation")}));
    QCOMPARE(results->document()->firstBlock().text(), QStringLiteral("Wilcoxon-Mann-Whitney Rank Sum Test"));

    // Paired: the signed-rank rows, and the discarded row in the heading.
    f->worksheet()->setCellValue(10, 0, 5.0);
    // Row 10 now has a value for drug 1 only, so the paired test must drop it. Row 11, blank in
    // both columns, is not reported as discarded.
    click(w, "PDButton");
    click(w, "CalculateButton");
    QVERIFY(rec.hasResults);
    tables = documentTables(results->document());
    // The equal pair in row 4 gets no rank, though it is not among the discarded points either.
    // The other nine differences are all negative, so the ranks 1 to 9 add up to 45, shown with a
    // minus sign, and the positive sum is 0.
    QCOMPARE(tables.at(1), QStringList({QStringLiteral("Median Difference|") + num(rec.difference),
                                        QStringLiteral("Sum of positive ranks|0"),
                                        QStringLiteral("Sum of negative ranks|-45"),
                                        QStringLiteral("P Value|") + num(rec.rankProbability),
                                        QStringLiteral("P Value method?|normal approximation")}));
    QVERIFY(results->toPlainText().contains(QStringLiteral("Discarded points:  1\n")));

    // A single group: one group column and the test value in the heading.
    click(w, "SGButton");
    child<QLineEdit>(w, "TestValueEdit")->setText(QStringLiteral("0.25"));
    click(w, "CalculateButton");
    QVERIFY(rec.hasResults);
    // The edit's text reaches the record through Calculate. 0.25 has an exact binary form, so the
    // comparison is exact.
    QCOMPARE(rec.testValue, 0.25);
    tables = documentTables(results->document());
    QCOMPARE(tables.at(0).at(0), QStringLiteral("|drug1"));
    // Matching from the start of the text also proves that no "Group 2:" line stands between the
    // group and the test value, although group 2 is still picked.
    QVERIFY(results->toPlainText().startsWith(
        QStringLiteral("Wilcoxon Rank Sign Test for a single group\nGroup 1:  drug1\nTest Value:  0.25\n")));
}

void GroupTestDialogsTest::probabilityTexts()
{
    // The limit is strict: 0.00005 and 0.00009999 lie below 0.0001 and give the "less than" text,
    // while 0.0001 itself is written as a number. Larger values get six significant digits, so
    // 0.123456789 becomes 0.123457.
    QCOMPARE(GroupTestDialog::probabilityText(0.00005, 345), QStringLiteral("< .0001"));
    QCOMPARE(GroupTestDialog::probabilityText(0.0001, 345), QStringLiteral("0.0001"));
    QCOMPARE(GroupTestDialog::probabilityText(0.00009999, 362), QStringLiteral("< .0001"));
    QCOMPARE(GroupTestDialog::probabilityText(0.123456789, 345), QStringLiteral("0.123457"));
    // The not-available marker is a number like any other.
    QCOMPARE(GroupTestDialog::numberText(1.79e308), QStringLiteral("1.79e+308"));
}

void GroupTestDialogsTest::clipboard()
{
    DataWindowFixture f(3, 10);
    loadSleep(f.window);
    TestOptions options;
    StudentT t(f.window, &options);
    pickGroups(t, 0, 1);
    click(t, "CalculateButton");
    // Cleared first, so whatever is found afterwards was put there by the copy button.
    QApplication::clipboard()->clear();
    click(t, "CopyToClipButton");
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    // The custom format carries just one space, a marker; the results themselves travel as plain
    // text.
    QCOMPARE(data->data(QStringLiteral("corvalumetry/text-table")), QByteArray(" "));
    // Written from R's t.test(extra ~ group, data = sleep, paired = TRUE)
    // and cor.test in 6 digits.
    const QString expected = QStringLiteral(
        "Student t Test for paired data\r\n"
        "Group 1:  drug1\r\n"
        "Group 2:  drug2\r\n"
        "\r\n"
        "\tdrug1\tdrug2\r\n"
        "Count\t10\t10\r\n"
        "Mean\t0.75\t2.33\r\n"
        "Variance\t3.20056\t4.009\r\n"
        "Std. Dev.\t1.78901\t2.00225\r\n"
        "Std. Err\t0.565735\t0.633167\r\n"
        "\r\n"
        "\r\n"
        "Mean Difference\t-1.58\r\n"
        "Degrees of Freedom\t9\r\n"
        "t Value\t-4.06213\r\n"
        "t Probability\t0.00283289\r\n"
        "Correlation\t0.79517\r\n"
        "Corr. Probability\t0.005965");
    // Cells are parted by tabs and lines by CR LF, with no line end after the last row. Trailing
    // zeros are dropped, hence 4.009 and 0.005965.
    QCOMPARE(data->text(), expected);
}

void GroupTestDialogsTest::columnNamesArePlainText()
{
    DataWindowFixture f(3, 10);
    // A name that would turn into bold text and an image if it were ever read as HTML.
    loadSleep(f.window, QStringLiteral("<b>x</b> & <img src=\"a.png\">"));
    TestOptions options;
    options.testType = TestType::SingleGroup;
    StudentT t(f.window, &options);
    auto *results = child<QTextEdit>(t, "ResultsTextEdit");
    groupList(t)->setCurrentRow(0);
    click(t, "G1Button");
    QCOMPARE(child<QLabel>(t, "G1Label")->textFormat(), Qt::PlainText);
    click(t, "CalculateButton");
    const QString text = results->toPlainText();
    QVERIFY(text.contains(QStringLiteral("Group 1:  <b>x</b> & <img src=\"a.png\">")));
    QCOMPARE(documentTables(results->document()).at(0).at(0), QStringLiteral("|<b>x</b> & <img src=\"a.png\">"));
    // toHtml() escapes a literal "<", so "<img" could appear only if the name had been parsed into
    // a real image.
    QVERIFY(!results->toHtml().contains(QStringLiteral("<img")));
}

void GroupTestDialogsTest::printToPdf()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("results.pdf"));
    QString title;
    // Takes the place of the print dialog: it points the printer at a PDF file and returns true,
    // as if the user had accepted. It also records the parent, which must be the test dialog.
    ResultPrintDialog::setRunner([&](QPrinter &printer, QWidget *parent) {
        title = parent ? parent->objectName() : QString();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    DataWindowFixture f(3, 10);
    loadSleep(f.window);
    TestOptions options;
    Wilcoxon w(f.window, &options);
    pickGroups(w, 0, 1);
    click(w, "CalculateButton");
    click(w, "PrintResultsButton");
    QCOMPARE(title, QStringLiteral("Wilcoxon"));
    QProcess pdftotext;
    // Needs the pdftotext tool on the path; "-" sends the text to standard output. If the tool
    // cannot be started, waitForFinished returns false and the test fails there.
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // simplified() folds runs of white space into one space, so "Group 1:  drug1" is looked for
    // with a single space and the layout of the page does not matter.
    for (const char *piece : {"Wilcoxon Rank Sign Test for paired data", "Group 1: drug1", "Group 2: drug2",
                              "Median", "Sum of positive ranks", "Sum of negative ranks", "-45",
                              "normal approximation"})
        QVERIFY2(text.simplified().contains(QLatin1String(piece)), piece);

    // A declined dialog prints nothing.
    QFile::remove(pdf);
    // The earlier PDF was removed just above, so a file found after this print could only come
    // from the declined one.
    ResultPrintDialog::setRunner([](QPrinter &, QWidget *) { return false; });
    click(w, "PrintResultsButton");
    QVERIFY(!QFile::exists(pdf));
}

void GroupTestDialogsTest::optionsThroughOkAndEscape()
{
    DataWindowFixture f(3, 10);
    TestOptions options;
    // A copy, to compare against after the cancelled dialog.
    const TestOptions start = options;
    {
        StudentT t(f.window, &options);
        QVERIFY(child<QRadioButton>(t, "PDButton")->isChecked());
        QCOMPARE(child<QLineEdit>(t, "TestValueEdit")->text(), QStringLiteral("0"));
        click(t, "UPDUVButton");
        child<QCheckBox>(t, "FTestCheck")->click();
        child<QLineEdit>(t, "TestValueEdit")->setText(QStringLiteral("2.5"));
        // Escape rejects the dialog, so neither the changed choices nor the window position may be
        // stored.
        QTest::keyClick(&t, Qt::Key_Escape);
        QCOMPARE(t.result(), int(QDialog::Rejected));
    }
    QCOMPARE(options, start);
    QVERIFY(StudentT::savedGeometry().isEmpty());
    {
        StudentT t(f.window, &options);
        // Each box only while its test type enables it.
        child<QCheckBox>(t, "CorrCheck")->click();
        // The order counts: CorrCheck had to be clicked while paired data was still chosen, and
        // FTestCheck can be clicked only after this switch to an unpaired test.
        click(t, "UPDUVButton");
        child<QCheckBox>(t, "FTestCheck")->click();
        child<QLineEdit>(t, "TestValueEdit")->setText(QStringLiteral("2.5"));
        // Gives the saved geometry a position that the reopened dialog below can be recognised by.
        t.move(40, 50);
        click(t, "OKButton");
        QCOMPARE(t.result(), int(QDialog::Accepted));
    }
    QCOMPARE(options.testType, TestType::UnequalVariance);
    QVERIFY(!options.fTest && !options.correlation && options.showGroupInfo);
    QCOMPARE(options.testValue, 2.5);
    QVERIFY(!StudentT::savedGeometry().isEmpty());
    {
        // No unequal-variance rank test: unpaired, written back at once.
        Wilcoxon w(f.window, &options);
        // Holds before any button is clicked: building the dialog already changes the shared
        // options.
        QCOMPARE(options.testType, TestType::Unpaired);
        QVERIFY(child<QRadioButton>(w, "UPGButton")->isChecked());
        QCOMPARE(child<QLineEdit>(w, "TestValueEdit")->text(), QStringLiteral("2.5"));
        // Wilcoxon has no boxes for these two, but its record carries the values along, so that
        // its OK writes them back unchanged.
        QVERIFY(!w.record().fTest && !w.record().correlation);
        child<QCheckBox>(w, "ShowGroupCheck")->click();
        click(w, "OKButton");
    }
    // The Student t choices survive the Wilcoxon OK.
    QCOMPARE(options.testType, TestType::Unpaired);
    QVERIFY(!options.showGroupInfo && !options.fTest && !options.correlation);
    {
        StudentT t(f.window, &options);
        // The earlier unequal-variance choice was replaced when Wilcoxon opened, so Student t now
        // starts on the equal-variance test.
        QVERIFY(child<QRadioButton>(t, "UPDEVButton")->isChecked());
        QVERIFY(!child<QCheckBox>(t, "FTestCheck")->isChecked());
        QVERIFY(!child<QCheckBox>(t, "ShowGroupCheck")->isChecked());
        // The position comes from the Student t OK further up; each dialog class keeps its own
        // saved geometry, so the Wilcoxon OK in between did not disturb it.
        QCOMPARE(t.pos(), QPoint(40, 50));
        t.reject();
    }
    // A null window rejects at once.
    StudentT none(nullptr, &options);
    QCOMPARE(none.result(), int(QDialog::Rejected));
}

void GroupTestDialogsTest::commandsUseTheApplicationsOptions()
{
    DataWindowFixture f(3, 10);
    loadSleep(f.window);
    // A reference to the one application-wide record that both commands use. It is reset here and
    // again at the end, so no other test sees these choices.
    TestOptions &shared = AppRecord<TestOptions>::get();
    shared = TestOptions();
    QStringList seen;
    // The commands hand their dialog to this runner, which acts as the user: pick, calculate,
    // switch to a single group, accept. The cast is valid because both dialogs derive from
    // GroupTestDialog.
    SmallDialogRunner::setRunner([&](QDialog &d) {
        seen << d.objectName();
        auto &dialog = static_cast<GroupTestDialog &>(d);
        pickGroups(d, 0, 1);
        click(d, "CalculateButton");
        seen << QString::number(dialog.record().hasResults);
        click(d, "SGButton");
        d.accept();
        return d.result();
    });
    studentTCommand(f.window);
    QCOMPARE(shared.testType, TestType::SingleGroup);
    // This dialog opens on the single group stored by the first command, so both picks go to group
    // 1 and drug2 stays. Calculate needs no second group, hence the second "1" in the list.
    wilcoxonCommand(f.window);
    QCOMPARE(seen, QStringList({QStringLiteral("StudentT"), QStringLiteral("1"), QStringLiteral("Wilcoxon"),
                                QStringLiteral("1")}));
    shared = TestOptions();
}

// The test class with Q_OBJECT lives in a .cpp file, so its generated moc code has to be included
// here, after the class definition.
ZP_CORE_TEST_MAIN(GroupTestDialogsTest)
#include "tst_GroupTestDialogs.moc"
