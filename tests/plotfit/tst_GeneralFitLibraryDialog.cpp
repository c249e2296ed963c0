/*
 * Opens the fit library dialog on a small GeneralFitTable, drives it through its widgets and
 * checks the table, the refit flag and the plot's stored results afterwards. The dialog edits list
 * rows that carry an entry, a slot and an edited mark in item roles, and the table changes only on
 * OK. A row's position and its slot are separate things. Stored results belong to a slot through
 * their fit code, which is 10 plus the slot, so reordering is harmless while reusing or redefining
 * a slot must drop results. The dialog takes the table and the flag by pointer, so both are
 * declared before it.
 */
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/FormulaServices.h"
#include "core/AppServices.h"
#include "core/WindowBase.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "fit/GeneralFitTable.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotfit/GeneralFitDialog.h"
#include "plotfit/GeneralFitLibraryDialog.h"

#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"
#include "support/ModalDialogDriver.h"

#include <QBuffer>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Writes the table through writeGeneralFitTable, so a single comparison of two results covers all
// that the record stores. QDataStream and QBuffer put the bytes straight into the array, so it is
// complete without closing the buffer.
QByteArray recordBytes(const GeneralFitTable &table)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    writeGeneralFitTable(out, table);
    return bytes;
}

// Entries by name in slots 0, 1, ...
GeneralFitTable libraryOf(const QStringList &names)
{
    GeneralFitTable table;
    for (const QString &name : names) {
        GeneralFit fit(name);
        // The same equation for all entries: editedEntryLosesItsResults compares against this
        // exact text to see whether the library was touched.
        fit.equation = QStringLiteral("m1 * M0; m1=1");
        // The -1 leaves the choice of slot to the table, which gives 0, 1, ... in order when it
        // starts empty.
        table.appendFit(fit, -1);
    }
    return table;
}

QStringList names(const QListWidget *list)
{
    QStringList out;
    for (int r = 0; r < list->count(); ++r)
        out << list->item(r)->text();
    return out;
}

// "name@slot" of each entry in order.
QStringList slotsOf(const GeneralFitTable &table)
{
    QStringList out;
    for (int i = 0; i < table.count(); ++i)
        out << QStringLiteral("%1@%2").arg(table.entries().at(i).name).arg(table.slotOfEntry(i));
    return out;
}

// Counts application beeps while it is in scope. The hook captures this, so the destructor has to
// clear it, and an instance must not be copied or moved.
struct BeepCounter
{
    BeepCounter() { setAppBeepHook([this] { ++count; }); }
    ~BeepCounter() { setAppBeepHook({}); }
    int count = 0;
};

// A plot over one data window whose column 1 carries computed fits of the
// general fit codes 10 to 12.
struct PlotWithFits
{
    // Selects column 0 and column 1 down to row 3 and leaves three ready-made fit records on
    // column 1, so a dialog given this plot has results it can invalidate.
    PlotWithFits() : data(2, 4), plot(std::make_unique<Plot>(PlotSettings(PlotType::Scatter), GeneralFitTable(),
                                                            PlotType::Scatter, nullptr))
    {
        shell.add(WindowKind::Data, data->windowId(), data.window);
        PlotDataSelectionEntry e(data->windowId());
        e.appendColumn(0);
        e.appendColumn(1);
        e.lastRow = 3;
        plot->dataSelection.entries.append(e);
        for (int code : {10, 11, 12}) {
            ColumnCurveFit fit(code);
            // The numbers are never calculated. A non-zero stamp together with a filled resultX is
            // what computedCodes() takes as computed.
            fit.resultsStamp = 100;
            fit.resultX = {1, 2};
            fit.resultY = {3, 4};
            fits().append(fit);
        }
    }
    // Returns the worksheet's live list, looked up at each call, so whatever the dialog does to
    // the records shows at once. Column 1 must have a result list, as the pointer is dereferenced
    // unchecked.
    QVector<ColumnCurveFit> &fits() const { return *data->worksheet()->columnFitResults(1); }
    // The codes whose results are still there.
    QVector<int> computedCodes() const
    {
        // A record that was removed and one that was only reset both drop out here, so the tests
        // hold whichever way the dialog discards results.
        QVector<int> out;
        for (const ColumnCurveFit &fit : fits())
            if (fit.resultsStamp != 0 && !fit.resultX.isEmpty())
                out << fit.kind;
        return out;
    }

    // Declared first, so it is built before the data window it lists and destroyed after both the
    // window and the plot.
    FakeAppShell shell;
    DataWindowFixture data;
    std::unique_ptr<Plot> plot;
};

void click(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void select(QListWidget *list, int row)
{
    // ClearAndSelect makes the row current and the only selected one. Both matter, since Remove
    // goes by the selection.
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

} // namespace

class GeneralFitLibraryDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void opensOnTheLibrary();
    void fullLibraryOnlyBeeps();
    void duplicateGoesBelowWithoutASlot();
    void newRowAboveAnOldOneKeepsTheOldSlot();
    void draggedRowsKeepTheirSlots();
    void freedSlotTakenByANewRowLosesItsResults();
    void editedEntryLosesItsResults();
    void nameTakenAsTyped();
    void pendingNameEditAppliedFirst();
    void removeTakesTheSelection();
    void cancelChangesNothing();
    void geometryKeptOnOk();

private:
    // Handed out by address in init(), so these are members that outlive each test function.
    Calculator m_calculator;
    CalcEqnList m_list;
};

// Runs once before the first test. The rows carry GeneralFit values inside QVariants, and those
// depend on the metatype.
void GeneralFitLibraryDialogTest::initTestCase()
{
    registerGeneralFitMetaType();
}

// Runs before each test: sets the formula services anew and drops prompts recorded by the test
// before.
void GeneralFitLibraryDialogTest::init()
{
    setFormulaServices(&m_calculator, &m_list);
    RecordingPromptService::installed()->clear();
}

void GeneralFitLibraryDialogTest::opensOnTheLibrary()
{
    GeneralFitTable table = libraryOf({"A", "B"});
    // Puts B in slot 5 while it stays in row 1, so the SlotRole check below would fail if the
    // dialog stored row numbers.
    table.assignSlot(1, 5);
    bool refit = false;
    GeneralFitLibraryDialog dialog(nullptr, &table, &refit);
    const GeneralFitLibraryDialogForm &ui = dialog.form();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("General Curve Fits"));
    QCOMPARE(dialog.size(), QSize(388, 327));
    QCOMPARE(names(ui.fitList), (QStringList{"A", "B"}));
    const QListWidgetItem *b = ui.fitList->item(1);
    QCOMPARE(b->data(GeneralFitLibraryDialog::EntryRole).value<GeneralFit>(), table.entries().at(1));
    QCOMPARE(b->data(GeneralFitLibraryDialog::EditedRole).toBool(), false);
    QCOMPARE(b->data(GeneralFitLibraryDialog::SlotRole).toInt(), 5);
    QCOMPARE(ui.fitList->currentRow(), 0);
    QCOMPARE(ui.nameEdit->text(), QStringLiteral("A"));

    // No selected row: no name and only New.
    ui.fitList->clearSelection();
    QCOMPARE(ui.nameEdit->text(), QString());
    QVERIFY(!ui.deleteFit->isEnabled() && !ui.duplicateFit->isEnabled() && !ui.editFit->isEnabled());
    QVERIFY(ui.addFit->isEnabled());
    // The button is disabled now, so the click must add nothing.
    click(ui.duplicateFit);
    QCOMPARE(ui.fitList->count(), 2);
    // With nothing selected New appends at the end, though row 0 may still be the current one. The
    // new row is then selected, which enables Edit again.
    click(ui.addFit);
    QCOMPARE(names(ui.fitList), (QStringList{"A", "B", "New Fit"}));
    QVERIFY(ui.editFit->isEnabled());
}

// Thirty entries are the limit. New and Duplicate each answer with one beep and leave the list
// alone.
void GeneralFitLibraryDialogTest::fullLibraryOnlyBeeps()
{
    QStringList thirty;
    for (int i = 0; i < 30; ++i)
        thirty << QStringLiteral("fit %1").arg(i + 1);
    GeneralFitTable table = libraryOf(thirty);
    bool refit = false;
    GeneralFitLibraryDialog dialog(nullptr, &table, &refit);
    // Made after the dialog, so only beeps from the two clicks are counted.
    BeepCounter beeps;
    click(dialog.form().addFit);
    click(dialog.form().duplicateFit);
    QCOMPARE(beeps.count, 2);
    QCOMPARE(names(dialog.form().fitList), thirty);
}

void GeneralFitLibraryDialogTest::duplicateGoesBelowWithoutASlot()
{
    GeneralFitTable table;
    table.setDefault();
    GeneralFit &first = table.entry(0);
    // Settings beyond name and equation, so the comparison with the copy covers the whole entry.
    first.usePartials = true;
    first.weightData = true;
    first.allowableError = 0.25;
    table.appendFit(GeneralFit(QStringLiteral("other")));
    bool refit = false;
    GeneralFitLibraryDialog dialog(nullptr, &table, &refit);
    const GeneralFitLibraryDialogForm &ui = dialog.form();
    click(ui.duplicateFit);
    QCOMPARE(names(ui.fitList), (QStringList{"fit 1", "fit 1 Copy", "other"}));
    QCOMPARE(ui.fitList->currentRow(), 1);
    QVERIFY(ui.fitList->item(1)->isSelected());
    const QListWidgetItem *copy = ui.fitList->item(1);
    // The copy must equal its source in everything but the name.
    GeneralFit expected = table.entries().at(0);
    expected.name = QStringLiteral("fit 1 Copy");
    QCOMPARE(copy->data(GeneralFitLibraryDialog::EntryRole).value<GeneralFit>(), expected);
    // A slot of -1 means none yet; the row gets a real one only on OK.
    QCOMPARE(copy->data(GeneralFitLibraryDialog::SlotRole).toInt(), -1);
    QCOMPARE(copy->data(GeneralFitLibraryDialog::EditedRole).toBool(), false);
    QCOMPARE(ui.nameEdit->text(), QStringLiteral("fit 1 Copy"));
}

// A (slot 0) and B (slot 1); duplicating A puts its copy above B. B must
// keep slot 1, or its fits (code 11) would run the copy's equation.
void GeneralFitLibraryDialogTest::newRowAboveAnOldOneKeepsTheOldSlot()
{
    PlotWithFits rig;
    GeneralFitTable table = libraryOf({"A", "B"});
    bool refit = false;
    GeneralFitLibraryDialog dialog(rig.plot.get(), &table, &refit);
    click(dialog.form().duplicateFit);
    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(slotsOf(table), (QStringList{"A@0", "A Copy@2", "B@1"}));
    // The copy took slot 2, the lowest free one, and code 12 belongs to that slot. Its old results
    // came from another definition, so they are dropped and a refit is asked for, while codes 10
    // and 11 stand.
    QCOMPARE(rig.computedCodes(), (QVector<int>{10, 11}));
    QVERIFY(refit);
}

void GeneralFitLibraryDialogTest::draggedRowsKeepTheirSlots()
{
    PlotWithFits rig;
    GeneralFitTable table = libraryOf({"A", "B"});
    bool refit = false;
    GeneralFitLibraryDialog dialog(rig.plot.get(), &table, &refit);
    // What an internal move of the list does with a drop.
    QListWidget *list = dialog.form().fitList;
    QVERIFY(list->model()->moveRow(QModelIndex(), 1, QModelIndex(), 0));
    QCOMPARE(names(list), (QStringList{"B", "A"}));
    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    QCOMPARE(slotsOf(table), (QStringList{"B@1", "A@0"}));
    // No slot changed its definition, so all results stay, even those of code 12, whose slot 2 has
    // no entry in this library.
    QCOMPARE(rig.computedCodes(), (QVector<int>{10, 11, 12}));
    QVERIFY(!refit);
}

void GeneralFitLibraryDialogTest::freedSlotTakenByANewRowLosesItsResults()
{
    PlotWithFits rig;
    GeneralFitTable table = libraryOf({"A", "B", "C"});
    bool refit = false;
    GeneralFitLibraryDialog dialog(rig.plot.get(), &table, &refit);
    const GeneralFitLibraryDialogForm &ui = dialog.form();
    select(ui.fitList, 1);
    click(ui.deleteFit);
    QCOMPARE(names(ui.fitList), (QStringList{"A", "C"}));
    // With B gone, row 1 is C, and New will insert below it.
    select(ui.fitList, 1);
    click(ui.addFit);
    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    // The new entry is last in the list but gets slot 1, the lowest free one, rather than 3.
    QCOMPARE(slotsOf(table), (QStringList{"A@0", "C@2", "New Fit@1"}));
    // B's results under code 11 must not pass for the new fit's.
    QCOMPARE(rig.computedCodes(), (QVector<int>{10, 12}));
    QVERIFY(refit);
}

void GeneralFitLibraryDialogTest::editedEntryLosesItsResults()
{
    PlotWithFits rig;
    GeneralFitTable table = libraryOf({"A", "B"});
    bool refit = false;
    GeneralFitLibraryDialog dialog(rig.plot.get(), &table, &refit);
    const GeneralFitLibraryDialogForm &ui = dialog.form();
    select(ui.fitList, 1);

    // Cancelled in the definition dialog: the row stays as it was.
    whenModalShown<GeneralFitDialog>([](GeneralFitDialog *d) {
        d->form().eqnEdit->setPlainText(QStringLiteral("m1 * M0 * M0; m1=2"));
        d->reject();
    });
    click(ui.editFit);
    QCOMPARE(ui.fitList->item(1)->data(GeneralFitLibraryDialog::EditedRole).toBool(), false);

    whenModalShown<GeneralFitDialog>([](GeneralFitDialog *d) {
        d->form().eqnEdit->setPlainText(QStringLiteral("m1 * M0 * M0; m1=2"));
        pressStandardButton(d, QDialogButtonBox::Ok);
    });
    click(ui.editFit);
    const QListWidgetItem *b = ui.fitList->item(1);
    // Accepting the definition marks the row as edited. That mark, and not a change of slot, is
    // what costs B its results on OK.
    QCOMPARE(b->data(GeneralFitLibraryDialog::EditedRole).toBool(), true);
    QCOMPARE(b->data(GeneralFitLibraryDialog::EntryRole).value<GeneralFit>().equation,
             QStringLiteral("m1 * M0 * M0; m1=2"));
    QCOMPARE(b->text(), QStringLiteral("B"));
    // Nothing reaches the library before OK.
    QCOMPARE(table.entries().at(1).equation, QStringLiteral("m1 * M0; m1=1"));

    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    QCOMPARE(table.entries().at(1).equation, QStringLiteral("m1 * M0 * M0; m1=2"));
    QCOMPARE(slotsOf(table), (QStringList{"A@0", "B@1"}));
    // B still owns slot 1, yet code 11 was computed with the old equation and is dropped. A's code
    // 10 is untouched.
    QCOMPARE(rig.computedCodes(), (QVector<int>{10, 12}));
    QVERIFY(refit);
}

void GeneralFitLibraryDialogTest::nameTakenAsTyped()
{
    GeneralFitTable table = libraryOf({"A", "B"});
    bool refit = false;
    GeneralFitLibraryDialog dialog(nullptr, &table, &refit);
    QLineEdit *name = dialog.form().nameEdit;
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    // Return finishes the edit, so the empty text reaches row 0 at once.
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(dialog.form().fitList->item(0)->text(), QString());
    select(dialog.form().fitList, 1);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("A"));
    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    // Empty and repeated names are kept.
    QCOMPARE(slotsOf(table), (QStringList{"@0", "A@1"}));
    // An empty name is never found, although the entry in slot 0 now has one.
    QCOMPARE(table.slotOfName(QString()), -1);
    QCOMPARE(table.slotOfName(QStringLiteral("A")), 1);
}

// A name typed and not yet finished counts before New, Remove and OK.
void GeneralFitLibraryDialogTest::pendingNameEditAppliedFirst()
{
    GeneralFitTable table = libraryOf({"A", "B"});
    bool refit = false;
    GeneralFitLibraryDialog dialog(nullptr, &table, &refit);
    const GeneralFitLibraryDialogForm &ui = dialog.form();
    QLineEdit *name = ui.nameEdit;
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("first"));
    // QLineEdit sets this flag for typed text and clears it on setText, so it tells a pending edit
    // from a name the dialog filled in.
    QVERIFY(name->isModified());
    // Called directly, because clicking the button could take the focus from the name field and
    // finish the edit before newFit() runs.
    dialog.newFit();
    // The pending text went to A's row first; only then was the new row put below it and selected.
    QCOMPARE(names(ui.fitList), (QStringList{"first", "New Fit", "B"}));
    QVERIFY(!name->isModified());

    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("second"));
    dialog.accept();
    // accept() applied the second pending name to the new row, which then got slot 2, as 0 and 1
    // were in use.
    QCOMPARE(slotsOf(table), (QStringList{"first@0", "second@2", "B@1"}));
}

void GeneralFitLibraryDialogTest::removeTakesTheSelection()
{
    GeneralFitTable table = libraryOf({"A", "B", "C", "D"});
    bool refit = false;
    GeneralFitLibraryDialog dialog(nullptr, &table, &refit);
    QListWidget *list = dialog.form().fitList;
    select(list, 0);
    // Select without Clear adds row 2 to the selection, so A and C are selected while only C is
    // current.
    list->setCurrentRow(2, QItemSelectionModel::Select);
    click(dialog.form().deleteFit);
    QCOMPARE(names(list), (QStringList{"B", "D"}));
    pressStandardButton(&dialog, QDialogButtonBox::Ok);
    // The remaining entries keep slots 1 and 3; the gaps are not closed up.
    QCOMPARE(slotsOf(table), (QStringList{"B@1", "D@3"}));
    // Without a plot nothing asks for a refit.
    QVERIFY(!refit);
}

void GeneralFitLibraryDialogTest::cancelChangesNothing()
{
    PlotWithFits rig;
    GeneralFitTable table = libraryOf({"A", "B", "C"});
    // A slot away from the row number, so a renumbering on Cancel would show in the bytes.
    table.assignSlot(2, 7);
    const QByteArray before = recordBytes(table);
    bool refit = false;
    GeneralFitLibraryDialog dialog(rig.plot.get(), &table, &refit);
    const GeneralFitLibraryDialogForm &ui = dialog.form();
    QListWidget *list = ui.fitList;

    // Every kind of change follows: rename, add, duplicate, remove, move and edit. After the
    // removal the rows are the renamed A, the copy of the new fit, B and C; moving row 2 to the
    // top makes B the row that is edited.
    QTest::keyClicks(ui.nameEdit, QStringLiteral(" renamed"));
    click(ui.addFit);
    click(ui.duplicateFit);
    select(list, 1);
    click(ui.deleteFit);
    QVERIFY(list->model()->moveRow(QModelIndex(), 2, QModelIndex(), 0));
    select(list, 0);
    whenModalShown<GeneralFitDialog>([](GeneralFitDialog *d) {
        d->form().eqnEdit->setPlainText(QStringLiteral("m1 + M0"));
        pressStandardButton(d, QDialogButtonBox::Ok);
    });
    click(ui.editFit);
    QVERIFY(list->item(0)->data(GeneralFitLibraryDialog::EditedRole).toBool());

    pressStandardButton(&dialog, QDialogButtonBox::Cancel);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Compared as written bytes, so a changed slot or setting counts as well as a changed name.
    QCOMPARE(recordBytes(table), before);
    QVERIFY(!refit);
    QCOMPARE(rig.computedCodes(), (QVector<int>{10, 11, 12}));
}

void GeneralFitLibraryDialogTest::geometryKeptOnOk()
{
    GeneralFitTable table = libraryOf({"A"});
    bool refit = false;
    // The helper gets a factory instead of a dialog, so it can build new ones over the same table.
    // The lambdas capture table and refit by reference, and both must live until it returns.
    checkGeometryKeptOnAccept<GeneralFitLibraryDialog>(
        [&] { return std::make_unique<GeneralFitLibraryDialog>(nullptr, &table, &refit); },
        [](GeneralFitLibraryDialog *d) { pressStandardButton(d, QDialogButtonBox::Ok); },
        [](GeneralFitLibraryDialog *d) { pressStandardButton(d, QDialogButtonBox::Cancel); });
}

ZP_CORE_TEST_MAIN(GeneralFitLibraryDialogTest)
#include "tst_GeneralFitLibraryDialog.moc"
