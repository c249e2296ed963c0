/*
 * Tests the slice command, which spreads the values of one column over new columns, one for each
 * combination of factor levels, with each value staying in its row. Most tests fill a
 * DataWindowFixture outside the undo stack, select the variable, install a canned dialog answer
 * with answerDialog() and call sliceCommand(). They then check the output columns, the undo stack,
 * the recorded prompts and the stored option flags. The last test drives a real SliceDialog
 * through its widgets. init() and cleanup() reset the shared prompts, flags and dialog hook around
 * each test.
 */
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "data/DataTable.h"
#include "data/DataTableModel.h"
#include "data/SortKey.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SliceCommand.h"
#include "datawindow/SliceDialog.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUndoStack>

#include <limits>

namespace {

// Records the messages by number instead of showing them, so a test can check that a refusal gave
// the expected one.
RecordingPromptService *prompts()
{
    return RecordingPromptService::installed();
}

using Fixture = DataWindowFixture;
using Type = AbstractDataColumn::Type;

// What the dialog answers: the factor columns and the options.
struct DialogAnswer
{
    // Worksheet column indexes, the outermost factor first.
    QVector<int> factors;
    SliceOptions options;
    bool accept = true;
    // Counts the times the dialog was asked for, which shows whether a refusal came before or
    // after it.
    int called = 0;
};

// The hook holds a reference to the answer, so the answer must outlive the sliceCommand() call
// that uses it. cleanup() removes the hook after the test.
void answerDialog(DialogAnswer &answer)
{
    SliceDialog::setPrompt([&answer](SliceOptions *options, const QVector<ColumnSelectionInfo> &columns, int,
                                     QVector<SortKey> &factors, QWidget *) {
        ++answer.called;
        // A cancelled dialog returns before options or factors are touched.
        if (!answer.accept)
            return false;
        *options = answer.options;
        factors.clear();
        // Each index is looked up in the column list handed to the dialog, so it must be a valid
        // position there; the key takes its name from that entry.
        for (int c : answer.factors)
            factors.append(SortKey(false, true, c, columns.at(c).name));
        return true;
    });
}

// Both corners are inclusive, and the first one becomes the current cell.
void select(Fixture &f, int r0, int c0, int r1, int c1)
{
    f.grid.setSelectionRange(DataTableCellRange(r0, c0, r1, c1), DataTableCell(r0, c0), false);
}

// A column's rows 0..rows-1 as "value" (valid), "-" (empty).
QStringList cells(const DataWindow &w, int c, int rows)
{
    QStringList out;
    const DataColumnPtr col = w.worksheet()->column(c);
    for (int r = 0; r < rows; ++r) {
        // Asked before the type, so that an empty text cell also gives "-" and not an empty
        // string.
        if (!col->hasValue(r))
            out << QStringLiteral("-");
        else if (col->type() == Type::TextType)
            out << col->text(r);
        else
            out << QString::number(col->value(r));
    }
    return out;
}

// The worked example: Y = 10..15 in column 0, factor A = a, b, a, b, a, b.
void fillExample(Fixture &f)
{
    // unrecorded() keeps the set-up off the undo stack, so the counts checked later cover the
    // command alone.
    f.unrecorded([](DataWindow *w) {
        w->worksheet()->column(0)->info.setName(QStringLiteral("Y"));
        w->worksheet()->column(1)->info.setName(QStringLiteral("A"));
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(1, Type::TextType, false));
        for (int r = 0; r < 6; ++r) {
            w->worksheet()->setCellValue(r, 0, 10 + r);
            w->worksheet()->setCellText(r, 1, r % 2 ? QStringLiteral("b") : QStringLiteral("a"));
        }
    });
}

// The options not named here keep the defaults of SliceOptions.
SliceOptions optionsOf(bool summary, bool names)
{
    SliceOptions o;
    o.showSummary = summary;
    o.useFactorNames = names;
    return o;
}

} // namespace

class SliceTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void workedExample_data();
    void workedExample();
    void threeByFourCombinationsInNestedOrder();
    void textVariableAndOutputAfterTheLastFilledColumn();
    void undoAndRedoAreByteIdentical_data();
    void undoAndRedoAreByteIdentical();
    void tooManyColumnsIsRefusedBeforeAnythingIsRecorded_data();
    void tooManyColumnsIsRefusedBeforeAnythingIsRecorded();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();

    void dialogAddsAndDeletesFactors();
};

void SliceTest::init()
{
    prompts()->clear();
    // Starting from true makes a stored false visible: the tests read flag 0 for the summary and
    // flag 3 for the factor names.
    for (bool &flag : appSettings().optionFlags)
        flag = true;
}

void SliceTest::cleanup()
{
    SliceDialog::setPrompt(nullptr);
}

void SliceTest::workedExample_data()
{
    QTest::addColumn<bool>("summary");
    QTest::addColumn<bool>("names");
    // The part of the output titles before "= a" and "= b": the factor's name, or F1 when names
    // are off.
    QTest::addColumn<QString>("prefix");
    QTest::newRow("all options") << true << true << QStringLiteral("A");
    QTest::newRow("factor numbers") << true << false << QStringLiteral("F1");
    QTest::newRow("no summary") << false << true << QStringLiteral("A");
}

void SliceTest::workedExample()
{
    QFETCH(bool, summary);
    QFETCH(bool, names);
    QFETCH(QString, prefix);
    Fixture f(10, 100);
    fillExample(f);
    select(f, 0, 0, 5, 0);
    DialogAnswer answer;
    answer.factors = {1};
    answer.options = optionsOf(summary, names);
    answerDialog(answer);
    sliceCommand(f.window);
    QCOMPARE(answer.called, 1);
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(f.stack()->undoText(), appText(121));

    // The output starts right of the factor in column 1. With a summary, that takes column 2 and
    // the level columns move to 3 and 4.
    int c = 2;
    if (summary) {
        QCOMPARE(f->worksheet()->columnName(c), QStringLiteral("Slice Results:"));
        QCOMPARE(f->worksheet()->columnType(c), int(Type::TextType));
        QCOMPARE(cells(*f.window, c, 8),
                 (QStringList{"Number of Factors:  1", "Factor 1: A", "Number of Values: 2", "-", "Factor 1 Values",
                              "a", "b", "-"}));
        ++c;
    }
    QCOMPARE(f->worksheet()->columnName(c), prefix + QStringLiteral("= a"));
    // Level a stands in rows 0, 2 and 4, so its column holds 10, 12 and 14 there and gaps between;
    // level b fills the other rows.
    QCOMPARE(cells(*f.window, c, 8), (QStringList{"10", "-", "12", "-", "14", "-", "-", "-"}));
    QCOMPARE(f->worksheet()->columnName(c + 1), prefix + QStringLiteral("= b"));
    QCOMPARE(cells(*f.window, c + 1, 8), (QStringList{"-", "11", "-", "13", "-", "15", "-", "-"}));
    QCOMPARE(f->worksheet()->columnType(c), f->worksheet()->columnType(0));
    QVERIFY(f->worksheet()->isColumnEmpty(c + 2));
    // The widest output ends in column 4, so the ten columns suffice and none is added.
    QCOMPARE(f->worksheet()->columnCount(), 10);
    // The selection returns to what it was.
    QCOMPARE(f->worksheet()->selectionRange(), DataTableCellRange(0, 0, 5, 0));
    QCOMPARE(f->worksheet()->currentCell(), DataTableCell(0, 0));
    // init() set both flags to true, so a false here was stored by the command.
    QCOMPARE(appSettings().optionFlags[0], summary);
    QCOMPARE(appSettings().optionFlags[3], names);
}

// Factor 1 with 3 levels (numbers, shown as the grid shows them), factor 2
// with 4 (texts): 12 columns, factor 1 outermost. The combination (3, z)
// occurs in no row and still gets its column; rows whose factor cell is
// masked, empty or not a number go nowhere.
void SliceTest::threeByFourCombinationsInNestedOrder()
{
    Fixture f(5, 100);
    const double g[] = {2.5, 0.125, -1};
    const char *const h[] = {"w", "x", "y", "z"};
    f.unrecorded([&](DataWindow *w) {
        w->worksheet()->column(1)->info.setName(QStringLiteral("G"));
        w->worksheet()->column(2)->info.setName(QStringLiteral("H"));
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(0, Type::LongType, false));
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(2, Type::TextType, false));
        int r = 0;
        // Both loops run downwards, so the levels occur in descending order and ascending output
        // proves a sort. The first row gets 203 with G = 2.5 and H = z. Skipping one of the twelve
        // pairs leaves 11 rows, 0 to 10.
        for (int i = 2; i >= 0; --i) {
            for (int j = 3; j >= 0; --j) {
                if (i == 0 && j == 3)
                    continue;
                w->worksheet()->setCellValue(r, 0, 100 * i + j);
                w->worksheet()->setCellValue(r, 1, g[2 - i]);
                w->worksheet()->setCellText(r, 2, QString::fromLatin1(h[j]));
                ++r;
            }
        }
        // rows 11..14: left out
        for (int k = 0; k < 4; ++k) {
            // 999 with G = 2.5 and H = w would fall into an existing combination, so a row let
            // through by mistake would raise that column's count to 2.
            w->worksheet()->setCellValue(11 + k, 0, 999);
            w->worksheet()->setCellValue(11 + k, 1, 2.5);
            w->worksheet()->setCellText(11 + k, 2, QStringLiteral("w"));
        }
        // Each of the four rows is spoilt in one way: row 11 by a masked factor, 12 by an empty
        // one, 13 by a NaN, and 14 by a masked value in the variable itself.
        w->worksheet()->column(1)->setMasked(11);
        w->worksheet()->column(2)->clearHasValue(12);
        w->worksheet()->column(1)->setValueRaw(13, std::numeric_limits<double>::quiet_NaN());
        w->worksheet()->column(0)->setMasked(14);
    });
    // The selection runs past the last filled row, 14; the empty rows must add no level.
    select(f, 0, 0, 20, 0);
    DialogAnswer answer;
    answer.factors = {1, 2};
    answer.options.showSummary = false;
    answerDialog(answer);
    sliceCommand(f.window);

    const QAbstractItemModel *model = f->dataTable()->tableModel();
    // The titles are compared with the text the model displays, so the test does not depend on how
    // numbers are formatted.
    auto shown = [&](int row, int column) { return model->data(model->index(row, column)).toString(); };
    // g sorted ascending: -1 (row 8..10), 0.125 (rows 4..7), 2.5 (rows 0..3)
    const int firstRowOfLevel[] = {8, 4, 0};
    QCOMPARE(f->worksheet()->columnCount(), 3 + 12);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The second factor varies fastest: i = 1 and j = 2 give column 3 + 4 + 2 = 9, titled
            // with 0.125 and y, whose one value is 102.
            const int c = 3 + i * 4 + j;
            QCOMPARE(f->worksheet()->columnName(c),
                     QStringLiteral("G= %1, H= %2").arg(shown(firstRowOfLevel[i], 1), QString::fromLatin1(h[j])));
            QCOMPARE(f->worksheet()->columnType(c), int(Type::LongType));
            // the value 100 * i + j (i counted from the smallest level) in
            // its own row, nothing else
            const AbstractDataColumn &col = *f->worksheet()->column(c);
            int count = 0;
            for (int r = 0; r < f->worksheet()->rowCount(); ++r) {
                if (!col.hasValue(r))
                    continue;
                ++count;
                QCOMPARE(col.value(r), f->worksheet()->column(0)->value(r));
                QCOMPARE(col.value(r), double(100 * i + j));
            }
            // Column 6, for the smallest G and z, exists but stays empty.
            QCOMPARE(count, (i == 0 && j == 3) ? 0 : 1);
        }
    }
}

void SliceTest::textVariableAndOutputAfterTheLastFilledColumn()
{
    // Text variable in column 2, factor in column 0, data in column 3: the
    // output starts at column 4, in new columns.
    Fixture f(4, 10);
    f.unrecorded([](DataWindow *w) {
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(2, Type::TextType, false));
        for (int r = 0; r < 4; ++r) {
            w->worksheet()->setCellValue(r, 0, r % 2);
            w->worksheet()->setCellText(r, 2, QStringLiteral("t%1").arg(r));
            w->worksheet()->setCellValue(r, 3, 7);
        }
    });
    // Two columns are selected; the leftmost, the text column 2, is the one sliced. Column 3 only
    // pushes the output to the right.
    select(f, 0, 2, 3, 3);
    DialogAnswer answer;
    answer.factors = {0};
    answer.options.showSummary = false;
    answerDialog(answer);
    sliceCommand(f.window);
    QCOMPARE(f->worksheet()->columnCount(), 6);
    QCOMPARE(f->worksheet()->columnType(4), int(Type::TextType));
    QCOMPARE(cells(*f.window, 4, 4), (QStringList{"t0", "-", "t2", "-"}));
    QCOMPARE(cells(*f.window, 5, 4), (QStringList{"-", "t1", "-", "t3"}));
}

void SliceTest::undoAndRedoAreByteIdentical_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("autoSize");
    // Three factor and variable columns, a summary and 3 x 4 combinations need 16 columns. 20 have
    // room for them, while 4 and 6 must grow.
    QTest::newRow("into empty columns") << 20 << true;
    QTest::newRow("partly new columns") << 4 << true;
    QTest::newRow("no auto size") << 6 << false;
}

// The output lands on empty columns with types, titles and widths of their
// own, and on new rows and columns; undo gives every one of them back.
void SliceTest::undoAndRedoAreByteIdentical()
{
    QFETCH(int, columns);
    QFETCH(bool, autoSize);
    Fixture f(columns, 100);
    f.unrecorded([&](DataWindow *w) {
        // Of any 12 consecutive rows, each has a different pair of r % 3 and r % 4, so rows 85 to
        // 96 cover the 12 combinations once each.
        for (int r = 0; r < 97; ++r) {
            w->worksheet()->setCellValue(r, 0, r * 0.5);
            w->worksheet()->setCellValue(r, 1, r % 3);
            w->worksheet()->setCellValue(r, 2, r % 4);
        }
        // Row 90 lies inside the selection, so a masked cell is part of what undo and redo have to
        // reproduce.
        w->worksheet()->column(0)->setMasked(90);
        for (int c = 3; c < w->worksheet()->columnCount(); ++c) {
            QVERIFY(!w->worksheet()->changeColumnTypeRaw(c, c % 2 ? Type::TextType : Type::FloatType, false));
            w->worksheet()->column(c)->info.setName(QStringLiteral("old %1").arg(c));
        }
    });
    f.grid.setColumnWidth(4, 33);
    select(f, 85, 0, 99, 0);
    DialogAnswer answer;
    answer.factors = {1, 2};
    answer.options.autoSize = autoSize;
    answerDialog(answer);
    // Taken after the set-up and before the command, as the state that both undos must return to.
    const QByteArray before = f.allBytes();
    sliceCommand(f.window);
    // However many columns, rows, titles and widths change, the command is one step on the stack.
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f->worksheet()->columnCount(), qMax(columns, 3 + 13));
    // rows 85..96 hold values: 85 + max(12, 4 * 2 + 1 + 3 + 4) rows, grown in blocks of 100
    QCOMPARE(f->worksheet()->rowCount(), 200);
    const QByteArray after = f.allBytes();
    f.stack()->undo();
    QCOMPARE(f.allBytes(), before);
    f.stack()->redo();
    QCOMPARE(f.allBytes(), after);
    // The second undo shows that redo leaves behind all that undo needs.
    f.stack()->undo();
    QCOMPARE(f.allBytes(), before);
}

void SliceTest::tooManyColumnsIsRefusedBeforeAnythingIsRecorded_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("factors");
    QTest::addColumn<bool>("summary");
    QTest::addColumn<bool>("refused");
    // the output starts right of the last factor: column 2 for one
    // factor, a summary and a column per level
    QTest::newRow("1000 fit") << 997 << 1 << true << false;
    QTest::newRow("1001 do not") << 998 << 1 << true << true;
    // 11 rows hold 11 combinations at most, but the count is 1331, because combinations that do
    // not occur get columns too.
    QTest::newRow("11 x 11 x 11") << 11 << 3 << false << true;
    // 1300^3 wraps to a negative count in 32 bits
    QTest::newRow("1300 x 1300 x 1300") << 1300 << 3 << false << true;
}

void SliceTest::tooManyColumnsIsRefusedBeforeAnythingIsRecorded()
{
    QFETCH(int, rows);
    QFETCH(int, factors);
    QFETCH(bool, summary);
    QFETCH(bool, refused);
    Fixture f(4, 1400);
    f.unrecorded([&](DataWindow *w) {
        for (int r = 0; r < rows; ++r) {
            w->worksheet()->setCellValue(r, 0, r);
            // For the 11-row case, r * k modulo 11 runs through 0 to 10 once for each k, so each
            // factor has 11 levels in an order of its own. In the other cases each row is a level.
            for (int k = 1; k <= factors; ++k)
                w->worksheet()->setCellValue(r, k, factors == 3 && rows == 11 ? (r * k) % 11 : r);
        }
    });
    select(f, 0, 0, rows - 1, 0);
    DialogAnswer answer;
    for (int k = 1; k <= factors; ++k)
        answer.factors.append(k);
    answer.options.showSummary = summary;
    answer.options.autoSize = false;
    answerDialog(answer);
    const QByteArray before = f.bytes();
    sliceCommand(f.window);
    if (refused) {
        // The refusal gives message 0 and comes before anything reaches the stack, so there is no
        // step to undo.
        QCOMPARE(prompts()->numbers(), QVector<int>{0});
        QCOMPARE(f.stack()->count(), 0);
        QCOMPARE(f.bytes(), before);
    } else {
        QCOMPARE(prompts()->count(), 0);
        QCOMPARE(f->worksheet()->columnCount(), 1000);
    }
}

void SliceTest::refusalsChangeNothing_data()
{
    QTest::addColumn<int>("setup");   // 0 example, 1 empty variable, 2 no row valid in all
    QTest::addColumn<bool>("singleCell");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("withFactor");
    // A single cell and an empty variable are turned down before the dialog opens; a missing
    // factor and the lack of a valid row are found after OK.
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QVector<int>>("messages");
    // The single cell is the one refusal here without either a dialog or a message.
    QTest::newRow("single cell") << 0 << true << true << true << 0 << QVector<int>{};
    QTest::newRow("cancel") << 0 << false << false << true << 1 << QVector<int>{};
    QTest::newRow("no factor") << 0 << false << true << false << 1 << QVector<int>{31};
    QTest::newRow("variable empty") << 1 << false << true << true << 0 << QVector<int>{30};
    QTest::newRow("no valid row") << 2 << false << true << true << 1 << QVector<int>{30};
}

void SliceTest::refusalsChangeNothing()
{
    QFETCH(int, setup);
    QFETCH(bool, singleCell);
    QFETCH(bool, accept);
    QFETCH(bool, withFactor);
    QFETCH(int, dialogs);
    QFETCH(QVector<int>, messages);
    Fixture f(6, 100);
    fillExample(f);
    f.unrecorded([&](DataWindow *w) {
        if (setup == 1)
            QVERIFY(!w->worksheet()->clearRowRangeRaw(0, 99, 0, 0, BlockOptions()));
        if (setup == 2) {
            // Masks the factor in rows 0, 2 and 4 and the variable in rows 1, 3 and 5: each column
            // keeps valid cells, but no row is valid in both.
            for (int r = 0; r < 6; r += 2)
                w->worksheet()->column(1)->setMasked(r);
            for (int r = 1; r < 6; r += 2)
                w->worksheet()->column(0)->setMasked(r);
        }
    });
    if (singleCell)
        f.grid.setSelectionRange(DataTableCellRange(1, 0, 1, 0), DataTableCell(1, 0), false);
    else
        select(f, 0, 0, 5, 0);
    DialogAnswer answer;
    answer.accept = accept;
    if (withFactor)
        answer.factors = {1};
    answer.options.showSummary = false;
    answerDialog(answer);
    const QByteArray before = f.allBytes();
    sliceCommand(f.window);
    // Without a window the command must do nothing; the checks below would notice a further dialog
    // or message.
    sliceCommand(nullptr);
    QCOMPARE(answer.called, dialogs);
    QCOMPARE(prompts()->numbers(), messages);
    QCOMPARE(f.stack()->count(), 0);
    QCOMPARE(f.allBytes(), before);
    // The options are stored on OK only.
    QCOMPARE(appSettings().optionFlags[0], !(accept && dialogs == 1));
}

void SliceTest::dialogAddsAndDeletesFactors()
{
    Fixture f(5, 10);
    const QVector<ColumnSelectionInfo> infos = f->worksheet()->columnSelectionInfos(0, -1);
    QVector<SortKey> factors;
    SliceOptions options;
    // Off at first, so that the minimise box starts disabled and the click below has a visible
    // effect.
    options.autoSize = false;
    options.useFactorNames = false;
    // Column 0 is the variable. The rows of the list match the column indexes, which the checks
    // below rely on.
    SliceDialog dialog(&options, infos, 0, factors);
    QListWidget *list = dialog.factorList();
    auto check = [&](const char *name) { return dialog.findChild<QCheckBox *>(QLatin1String(name)); };

    // Set-up: the variable's row hidden, row 1 current and selected; the
    // minimise box follows the auto-size box.
    QVERIFY(list->isRowHidden(0));
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(list->item(1)->isSelected());
    QVERIFY(!check("minimizeEmptyColumnsCheckBox")->isEnabled());
    check("autoSizeCheckBox")->click();
    QVERIFY(check("minimizeEmptyColumnsCheckBox")->isEnabled());
    // A button for an empty place needs a selected row and the factors before it, so at first just
    // the first one can be used.
    QVERIFY(dialog.factorButton(0)->isEnabled());
    QVERIFY(!dialog.factorButton(1)->isEnabled());

    // Factors 1..3 on columns 1, 2 (double click) and 3; each add clears
    // the list's selection.
    dialog.factorButton(0)->click();
    QVERIFY(list->selectedItems().isEmpty());
    // Factor 1 is now set, so its button stays enabled without a selection: another click deletes.
    // The next button waits for a selected row.
    QVERIFY(dialog.factorButton(0)->isEnabled());
    QVERIFY(!dialog.factorButton(1)->isEnabled());
    list->setCurrentRow(2, QItemSelectionModel::ClearAndSelect);
    // Calls the handler directly in place of a mouse event; it adds the current column, like a
    // click on the next free button.
    dialog.itemDoubleClicked(list->item(2));
    list->setCurrentRow(3, QItemSelectionModel::ClearAndSelect);
    QVERIFY(dialog.factorButton(2)->isEnabled());
    dialog.factorButton(2)->click();
    QCOMPARE(dialog.factorLabel(2)->text(), f->worksheet()->columnName(3));

    // Deleting factor 1 moves factors 2 and 3 up, labels too.
    dialog.factorButton(0)->click();
    QCOMPARE(dialog.factorLabel(0)->text(), f->worksheet()->columnName(2));
    QCOMPARE(dialog.factorLabel(1)->text(), f->worksheet()->columnName(3));
    QCOMPARE(dialog.factorLabel(2)->text(), QString());
    QVERIFY(!dialog.factorButton(2)->isEnabled());

    dialog.accept();
    // What is left after the deletion comes back in order: columns 2 and 3.
    QCOMPARE(factors.size(), 2);
    QCOMPARE(factors.at(0).column, 2);
    QCOMPARE(factors.at(1).column, 3);
    QCOMPARE(factors.at(1).name, f->worksheet()->columnName(3));
    // True through the click on the box. The factor names stay off as passed in, and the summary
    // keeps its default.
    QVERIFY(options.autoSize);
    QVERIFY(!options.useFactorNames);
    QVERIFY(options.showSummary);
}

// The class is declared in a .cpp file, so the .moc file that goes with Q_OBJECT has to be
// included after it.
ZP_CORE_TEST_MAIN(SliceTest)
#include "tst_Slice.moc"
