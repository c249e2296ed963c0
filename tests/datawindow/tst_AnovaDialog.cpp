/*
 * Drives the analysis dialog in its three forms, ANOVA, Kruskal-Wallis and Friedman, by pressing
 * its buttons from code. Worksheet columns appear in a variable list and move from there to the
 * dependent and factor lists; Calculate picks a design from them, runs the engine and shows a
 * report, which can then be copied or printed. The tests check each stage: layout, list moves, the
 * choice of design, the numbers, the clipboard and the PDF. No dialog waits for a user, because
 * prompts are recorded and nested dialogs and the print dialog go to functions set by the test.
 * Those functions and the saved window position are static and shared by all dialogs, so they are
 * reset after each test.
 */
#include "core/AppServices.h"
#include "core/TextHelpers.h"
#include "data/ColumnInfo.h"
#include "data/Worksheet.h"
#include "datawindow/Anova.h"
#include "datawindow/AnovaReport.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowMenuCommands.h"
#include "datawindow/DunnetControl.h"
#include "datawindow/ResultReport.h"
#include "datawindow/SmallDialogRunner.h"
#include "support/BeepCounter.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/DocumentTables.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>

#include <cstring>

namespace {

// The recorder is shared by all tests and collects the numbers of the messages raised; init
// empties it so that each test sees only its own.
RecordingPromptService *prompts()
{
    return RecordingPromptService::installed();
}

// R's PlantGrowth: the dried weights of plants under a control and two
// treatments, ten plants each.
const QVector<QVector<double>> kPlants{
    {4.17, 5.58, 5.18, 6.11, 4.50, 4.61, 5.17, 4.53, 5.33, 5.14},
    {4.81, 4.17, 4.41, 3.59, 5.87, 3.83, 6.03, 4.89, 4.32, 4.69},
    {6.31, 5.12, 5.54, 5.50, 5.37, 5.29, 4.92, 6.15, 5.80, 5.26}};

// Fills columns 0 to 2 with one group each, ten rows deep. Columns beyond these keep their default
// name and stay empty.
void loadPlants(DataWindow *w)
{
    Worksheet &s = *w->worksheet();
    const char *names[] = {"ctrl", "trt1", "trt2"};
    for (int c = 0; c < 3; ++c) {
        s.columnInfo(c)->setName(QLatin1String(names[c]));
        for (int r = 0; r < kPlants.at(c).size(); ++r)
            s.setCellValue(r, c, kPlants.at(c).at(r));
    }
}

// Seven columns of twelve rows for the designs: three groups g1-g3 (g1's
// values all different, so that as a factor each level is one row), the
// factors A (two levels of six rows) and B (two levels of three rows in
// each A level), a response y, a column "short" of five values, a text
// column and an empty one.
enum DesignColumn { G1, G2, G3, FactorA, FactorB, Response, Short, Text, Empty, DesignColumns };

void loadDesigns(DataWindow *w)
{
    Worksheet &s = *w->worksheet();
    // Must list the names in the order of DesignColumn, because the enumerator is used as the
    // index; DesignColumns itself is the number of columns, nine.
    const char *names[] = {"g1", "g2", "g3", "A", "B", "y", "short", "label", "empty"};
    (void)s.changeColumnTypeRaw(Text, AbstractDataColumn::TextType, false);
    for (int c = 0; c < DesignColumns; ++c)
        s.columnInfo(c)->setName(QLatin1String(names[c]));
    for (int r = 0; r < 12; ++r) {
        s.setCellValue(r, G1, 3.0 + r * 0.7);
        s.setCellValue(r, G2, 5.0 + (r * 7 % 5));
        s.setCellValue(r, G3, 4.0 + (r * 3 % 7) * 0.5);
        // Rows 0-5 get level 1 and rows 6-11 level 2. B below changes every three rows, so each of
        // the four combinations of A and B holds exactly three rows.
        s.setCellValue(r, FactorA, r < 6 ? 1 : 2);
        s.setCellValue(r, FactorB, (r % 6) < 3 ? 1 : 2);
        s.setCellValue(r, Response, 10.0 + (r * 5 % 11));
        // Only rows 0 to 4 are filled, with 2 to 6, which leaves this column shorter than the
        // twelve rows of the others.
        if (r < 5)
            s.setCellValue(r, Short, 2.0 + r);
        s.setCellText(r, Text, QStringLiteral("t%1").arg(r));
    }
}

// Finds a widget by type and object name together and gives null if either does not match. The
// object names of the dialog are therefore part of what these tests rely on.
template <class W>
W *child(QDialog &d, const char *name)
{
    return d.findChild<W *>(QLatin1String(name));
}

QListWidget *variables(QDialog &d)
{
    return child<QListWidget>(d, "varGroupList");
}

QStringList texts(QListWidget *list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all << list->item(i)->text();
    return all;
}

// The variable list hides a row whose column has been moved to another list and keeps it in place,
// so a row number stays equal to the column number.
QVector<int> hiddenRows(QListWidget *list)
{
    QVector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isHidden())
            rows << i;
    return rows;
}

// Selects the rows of the list in the given order.
void selectRows(QListWidget *list, const QVector<int> &rows)
{
    // The rows are selected one at a time after clearing, because the dialog adds columns in the
    // order they were selected, not in list order.
    list->clearSelection();
    for (int row : rows)
        list->item(row)->setSelected(true);
}

// Goes through the button's own click, which does nothing when the button is disabled, so a test
// also depends on the enabled state being right.
void click(QDialog &d, const char *name)
{
    QAbstractButton *button = child<QAbstractButton>(d, name);
    QVERIFY2(button, name);
    button->click();
}

// The rows as dependents, then as factors, each with its Add button.
void choose(QDialog &d, const QVector<int> &factors, const QVector<int> &dependents)
{
    // An empty list skips the click. A new dialog opens with one row already selected, and Add
    // would move that row.
    if (!dependents.isEmpty()) {
        selectRows(variables(d), dependents);
        click(d, "dependentAdd");
    }
    if (!factors.isEmpty()) {
        selectRows(variables(d), factors);
        click(d, "factorAdd");
    }
}

QTextEdit *resultsView(QDialog &d)
{
    return child<QTextEdit>(d, "results");
}

// Gives the text the clipboard should hold for a report. Trailing line feeds are cut first, while
// the line ends are still single line feeds; for example "a\nb\n" becomes "a\nb" and then gets its
// platform line ends.
QString plainClipboardForm(const QString &report)
{
    QString text = report;
    chopTrailingLineFeeds(text);
    toPlatformLineEnds(text);
    return text;
}

} // namespace

// Most tests build a window of their own and a dialog on it, so state passes between tests only
// through the static parts that init and cleanup reset.
class AnovaDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { prompts()->clear(); }
    void cleanup()
    {
        // The functions set by the tests capture local variables by reference and must not stay
        // installed after the test that owns those variables returns.
        ResultPrintDialog::setRunner({});
        SmallDialogRunner::setRunner({});
        // An accepted dialog leaves its geometry behind for the next one; clearing it lets the
        // tests run in any order.
        Anova::savedGeometry().clear();
    }
    void widgetTable_data();
    void widgetTable();
    void gridAndSettings();
    void openingState();
    void preselection();
    void listMoves();
    void factorLimits();
    void designTable_data();
    void designTable();
    void settingsBounded();
    void fallbacksShowInTheControls();
    void reportsAgreeWithR();
    void resultsViewHoldsTheBuiltReport();
    void copyAndPrintNeedResults();
    void printToPdf();
    void dunnettChooserOverTheDialog();
    void geometryThroughOkAndEscape();
    void commandsOpenTheirFamily();
};

// Makes one row for each widget in each family: 20 widgets from the table and two labels whose
// text changes, times three families, 66 rows in all.
void AnovaDialogTest::widgetTable_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");
    // Shown in: a ANOVA, k Kruskal-Wallis, f Friedman.
    const struct
    {
        const char *name;
        const char *className;
        const char *text;
        const char *shownIn;
    } rows[] = {
        {"dependentLabel", "QLabel", "Dependent(s):", "akf"},
        {"varGroupList", "QListWidget", "", "akf"},
        {"dependentAdd", "QPushButton", "Add  >>", "akf"},
        {"dependentRemove", "QPushButton", "<<  Remove", "akf"},
        {"factorAdd", "QPushButton", "Add  >>", "ak"},
        {"factorRemove", "QPushButton", "<<  Remove", "ak"},
        {"dependentList", "QListWidget", "", "akf"},
        {"repeatCheck", "QCheckBox", "Repeating Measures", "a"},
        {"repeatTitle", "QLabel", "Repeating Factor Name:", "a"},
        {"repeatTitleEdit", "QLineEdit", "", "a"},
        {"factorList", "QListWidget", "", "ak"},
        {"postHocLabel", "QLabel", "Post Hoc Test:", "a"},
        {"alphaLabel", "QLabel", "Alpha:", "a"},
        {"postHocCombo", "QComboBox", "", "a"},
        {"alphaCombo", "QComboBox", "", "a"},
        {"results", "QTextEdit", "", "akf"},
        {"copyToClipButton", "QPushButton", "Copy To Clipboard", "akf"},
        {"printButton", "QPushButton", "Print Results", "akf"},
        {"okButton", "QPushButton", "OK", "akf"},
        {"calculateButton", "QPushButton", "Calculate", "akf"},
    };
    // The position of a letter is the number of its family: a is 0, k is 1, f is 2. The same
    // number is later cast to AnovaTestFamily.
    const char families[] = "akf";
    for (int family = 0; family < 3; ++family) {
        for (const auto &row : rows)
            QTest::addRow("%c %s", families[family], row.name)
                << family << QString::fromLatin1(row.name) << QString::fromLatin1(row.className)
                << QString::fromLatin1(row.text) << (std::strchr(row.shownIn, families[family]) != nullptr);
        // The texts that follow the family.
        const char *columnLabel[] = {"Select ANOVA Variables:", "Select Kruskal-Wallis Variables:",
                                     "Select Friedman Variables:"};
        // Friedman has a text here too, although its factor label is hidden: the label is still
        // created, and only the flag at the end of the row says it is not shown.
        const char *factorLabel[] = {"Factor(s):", "Factor:", "Factor(s):"};
        QTest::addRow("%c columnLabel", families[family]) << family << QStringLiteral("columnLabel")
                                                          << QStringLiteral("QLabel")
                                                          << QString::fromLatin1(columnLabel[family]) << true;
        QTest::addRow("%c factorLabel", families[family]) << family << QStringLiteral("factorLabel")
                                                          << QStringLiteral("QLabel")
                                                          << QString::fromLatin1(factorLabel[family]) << (family != 2);
    }
}

void AnovaDialogTest::widgetTable()
{
    QFETCH(int, family);
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, text);
    QFETCH(bool, visible);
    DataWindowFixture f(3, 10);
    Anova d(f.window, AnovaTestFamily(family));
    const char *titles[] = {"ANOVA", "Kruskal-Wallis", "Friedman Test"};
    QCOMPARE(d.windowTitle(), QString::fromLatin1(titles[family]));
    QWidget *w = d.findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    // Lists, combo boxes and the results view have no property called text. The value is then
    // invalid and the empty text in their rows is not compared.
    const QVariant shown = w->property("text");
    if (shown.isValid())
        QCOMPARE(shown.toString(), text);
    // Asks whether the widget would appear if the dialog were shown, which works although the
    // dialog is not shown here.
    QCOMPARE(w->isVisibleTo(&d), visible);
    if (auto *list = qobject_cast<QListWidget *>(w)) {
        QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    }
}

void AnovaDialogTest::gridAndSettings()
{
    DataWindowFixture f(3, 10);
    Anova d(f.window, AnovaTestFamily::Variance);
    QCOMPARE(d.objectName(), QStringLiteral("Anova"));
    QCOMPARE(d.size(), QSize(775, 502));
    QVERIFY(child<QPushButton>(d, "calculateButton")->isDefault());
    auto *grid = qobject_cast<QGridLayout *>(d.layout());
    QVERIFY(grid);
    QCOMPARE(grid->objectName(), QStringLiteral("gridLayout"));

    const struct
    {
        const char *name;
        int row, column, rowSpan, columnSpan;
        bool top;
    } cells[] = {
        {"columnLabel", 0, 0, 1, 1, false},    {"dependentLabel", 0, 2, 1, 1, false},
        {"varGroupList", 1, 0, 3, 1, false},   {"verticalLayout", 1, 1, 3, 1, false},
        {"dependentList", 1, 2, 1, 1, false},  {"verticalLayout_4", 1, 3, 1, 2, false},
        {"factorLabel", 2, 2, 1, 1, false},    {"postHocLabel", 2, 3, 1, 1, false},
        {"alphaLabel", 2, 4, 1, 1, false},     {"factorList", 3, 2, 1, 1, false},
        {"postHocCombo", 3, 3, 1, 1, true},    {"alphaCombo", 3, 4, 1, 1, true},
        {"results", 4, 0, 1, 5, false},        {"horizontalLayout_2", 5, 0, 1, 5, false},
    };
    for (const auto &cell : cells) {
        // Searches the grid by object name because the order in which items were added is not part
        // of what is checked. Both widgets and nested layouts count.
        int index = -1;
        for (int i = 0; i < grid->count(); ++i) {
            QLayoutItem *item = grid->itemAt(i);
            // The cast gives both branches of the conditional a common type. An item with neither
            // widget nor layout yields null and is passed over below.
            QObject *o = item->widget() ? static_cast<QObject *>(item->widget()) : item->layout();
            if (o && o->objectName() == QLatin1String(cell.name))
                index = i;
        }
        QVERIFY2(index >= 0, cell.name);
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(QVector<int>({row, column, rowSpan, columnSpan}),
                 QVector<int>({cell.row, cell.column, cell.rowSpan, cell.columnSpan}));
        // Only the two combo boxes are aligned to the top of their cells; the others fill theirs.
        QCOMPARE(bool(grid->itemAt(index)->alignment() & Qt::AlignTop), cell.top);
    }
    // Spare height goes to the variable row and the results in the ratio 1 to 3, and the rows of
    // labels and buttons get none of it.
    QCOMPARE(QVector<int>({grid->rowStretch(0), grid->rowStretch(1), grid->rowStretch(4), grid->rowStretch(5)}),
             QVector<int>({0, 1, 3, 0}));
    QCOMPARE(QVector<int>({grid->columnStretch(0), grid->columnStretch(1), grid->columnStretch(2),
                           grid->columnStretch(3), grid->columnStretch(4)}),
             QVector<int>({1, 0, 1, 0, 0}));

    // The button column and the options column, top to bottom.
    auto *moves = d.findChild<QVBoxLayout *>(QStringLiteral("verticalLayout"));
    QCOMPARE(moves->count(), 5);
    QCOMPARE(moves->itemAt(0)->widget()->objectName(), QStringLiteral("dependentAdd"));
    QCOMPARE(moves->itemAt(1)->widget()->objectName(), QStringLiteral("dependentRemove"));
    // The stretching spacer keeps the dependent buttons at the top of the column and the factor
    // buttons at the bottom, each pair beside its own list.
    QCOMPARE(moves->itemAt(2)->spacerItem()->sizeHint(), QSize(20, 5));
    QCOMPARE(moves->itemAt(2)->expandingDirections(), Qt::Vertical);
    QCOMPARE(moves->itemAt(3)->widget()->objectName(), QStringLiteral("factorAdd"));
    QCOMPARE(moves->itemAt(4)->widget()->objectName(), QStringLiteral("factorRemove"));
    auto *options = d.findChild<QVBoxLayout *>(QStringLiteral("verticalLayout_4"));
    QCOMPARE(options->itemAt(0)->layout()->objectName(), QStringLiteral("verticalLayout_2"));
    QCOMPARE(options->itemAt(1)->spacerItem()->sizeHint(), QSize(20, 18));
    auto *repeat = d.findChild<QVBoxLayout *>(QStringLiteral("verticalLayout_2"));
    QCOMPARE(repeat->itemAt(0)->widget()->objectName(), QStringLiteral("repeatCheck"));
    QCOMPARE(repeat->itemAt(1)->widget()->objectName(), QStringLiteral("repeatTitle"));
    QCOMPARE(repeat->itemAt(2)->widget()->objectName(), QStringLiteral("repeatTitleEdit"));
    auto *buttons = d.findChild<QHBoxLayout *>(QStringLiteral("horizontalLayout_2"));
    QCOMPARE(buttons->count(), 7);
    QCOMPARE(buttons->itemAt(0)->widget()->objectName(), QStringLiteral("copyToClipButton"));
    QCOMPARE(buttons->itemAt(1)->spacerItem()->sizeHint(), QSize(10, 20));
    // This gap is fixed, while the spacer at position 3 stretches and so pushes OK and Calculate
    // to the right edge.
    QCOMPARE(buttons->itemAt(1)->expandingDirections(), Qt::Orientations());
    QCOMPARE(buttons->itemAt(2)->widget()->objectName(), QStringLiteral("printButton"));
    QCOMPARE(buttons->itemAt(3)->spacerItem()->sizeHint(), QSize(40, 20));
    QCOMPARE(buttons->itemAt(3)->expandingDirections(), Qt::Horizontal);
    QCOMPARE(buttons->itemAt(4)->widget()->objectName(), QStringLiteral("okButton"));
    QCOMPARE(buttons->itemAt(5)->spacerItem()->sizeHint(), QSize(10, 20));
    QCOMPARE(buttons->itemAt(6)->widget()->objectName(), QStringLiteral("calculateButton"));

    QCOMPARE(variables(d)->minimumSize(), QSize(200, 200));
    QCOMPARE(child<QListWidget>(d, "dependentList")->minimumSize(), QSize(200, 0));
    auto *factors = child<QListWidget>(d, "factorList");
    // The factor list takes two columns at most, so its height is capped and it does not grow with
    // the dialog.
    QCOMPARE(factors->maximumHeight(), 42);
    QCOMPARE(factors->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(factors->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    auto *results = resultsView(d);
    QCOMPARE(results->minimumSize(), QSize(0, 200));
    QVERIFY(results->isReadOnly());
    // The shown text cannot be selected with the mouse or the keyboard, so the report leaves the
    // dialog through the Copy and Print buttons.
    QCOMPARE(results->textInteractionFlags(), Qt::NoTextInteraction);
    QVERIFY(!results->document()->isUndoRedoEnabled());

    auto items = [](QComboBox *combo) {
        QStringList all;
        for (int i = 0; i < combo->count(); ++i)
            all << combo->itemText(i);
        return all;
    };
    // The order matters beyond the display: the row number is what the engine receives as its post
    // test, from 0 for none to 7 for Dunnett.
    QCOMPARE(items(child<QComboBox>(d, "postHocCombo")),
             QStringList({"No Post Test", "Tukey HSD", "S-N-K", "Bonferroni", "Holm", "Scheffe", "Fisher's LSD",
                          "Dunnett"}));
    // Row 1, .05, is the setting a new dialog starts with.
    QCOMPARE(items(child<QComboBox>(d, "alphaCombo")), QStringList({".1", ".05", ".01"}));
}

void AnovaDialogTest::openingState()
{
    DataWindowFixture f(4, 10);
    loadPlants(f.window);
    Anova d(f.window, AnovaTestFamily::Variance);
    QCOMPARE(child<QComboBox>(d, "postHocCombo")->currentText(), QStringLiteral("No Post Test"));
    QCOMPARE(child<QComboBox>(d, "alphaCombo")->currentText(), QStringLiteral(".05"));
    QVERIFY(!child<QCheckBox>(d, "repeatCheck")->isChecked());
    QVERIFY(child<QLineEdit>(d, "repeatTitleEdit")->text().isEmpty());
    // The window has four columns and loadPlants names three, so the last one appears under its
    // default name.
    QCOMPARE(texts(variables(d)), QStringList({"ctrl", "trt1", "trt2", "D"}));
    QVERIFY(child<QListWidget>(d, "dependentList")->count() == 0 && child<QListWidget>(d, "factorList")->count() == 0);
    QVERIFY(resultsView(d)->toPlainText().isEmpty());
    QVERIFY(!d.engine().hasResults);
    // The preselected row enables both Add buttons, nothing to remove yet.
    QVERIFY(child<QPushButton>(d, "dependentAdd")->isEnabled());
    // A new dialog already has a selected variable, so both Add buttons work at once; Remove needs
    // a selection in its own list, and those lists are empty.
    QVERIFY(child<QPushButton>(d, "factorAdd")->isEnabled());
    QVERIFY(!child<QPushButton>(d, "dependentRemove")->isEnabled());
    QVERIFY(!child<QPushButton>(d, "factorRemove")->isEnabled());
    // A null window rejects at once.
    Anova none(nullptr, AnovaTestFamily::Variance);
    // The result is set while the dialog is being built, without the dialog ever being run.
    QCOMPARE(none.result(), int(QDialog::Rejected));
}

void AnovaDialogTest::preselection()
{
    DataWindowFixture f(5, 10);
    // A selection of one single cell, in column 4, is not taken as a choice of column: the dialog
    // starts at the first variable.
    f.grid.setSelectionRange(DataTableCellRange(2, 4, 2, 4), DataTableCell(2, 4), true);
    {
        Anova d(f.window, AnovaTestFamily::Variance);
        QCOMPARE(variables(d)->currentRow(), 0);
        QCOMPARE(variables(d)->selectedItems().size(), 1);
        QVERIFY(variables(d)->item(0)->isSelected());
    }
    // A block over rows 1-6 and columns 3-4 does count, and its first column, 3, becomes the one
    // selected variable.
    f.grid.setSelectionRange(DataTableCellRange(1, 3, 6, 4), DataTableCell(1, 3), true);
    Anova d(f.window, AnovaTestFamily::KruskalWallis);
    QCOMPARE(variables(d)->currentRow(), 3);
    QCOMPARE(variables(d)->selectedItems().size(), 1);
    QVERIFY(variables(d)->item(3)->isSelected());
}

void AnovaDialogTest::listMoves()
{
    DataWindowFixture f(DesignColumns, 12);
    loadDesigns(f.window);
    Anova d(f.window, AnovaTestFamily::Variance);
    QListWidget *vars = variables(d);
    auto *dependents = child<QListWidget>(d, "dependentList");
    auto *factors = child<QListWidget>(d, "factorList");

    // Three selected: the factor list takes the first two, in the order
    // they were selected; the third stays, and nothing stays selected.
    selectRows(vars, {FactorB, G2, FactorA});
    click(d, "factorAdd");
    // B was selected first and g2 second, so they fill the two places in that order, although g2
    // stands higher in the variable list.
    QCOMPARE(texts(factors), QStringList({"B", "g2"}));
    QCOMPARE(hiddenRows(vars), QVector<int>({G2, FactorB}));
    // Adding clears the selection, also that of the row left over, and without a selection both
    // Add buttons turn off.
    QVERIFY(vars->selectedItems().isEmpty() && factors->selectedItems().isEmpty());
    QVERIFY(!child<QPushButton>(d, "factorAdd")->isEnabled());
    QVERIFY(!child<QPushButton>(d, "dependentAdd")->isEnabled());
    // At the limit the button stays off and a direct call moves nothing.
    selectRows(vars, {FactorA});
    QVERIFY(child<QPushButton>(d, "dependentAdd")->isEnabled());
    QVERIFY(!child<QPushButton>(d, "factorAdd")->isEnabled());
    // Called directly because a click on a disabled button would not get here; the limit has to
    // hold in the method itself. The refused row stays selected.
    d.factorAdd();
    QCOMPARE(factors->count(), 2);
    QVERIFY(vars->item(FactorA)->isSelected());

    // Dependents in the order added; a removed one comes back at its row.
    selectRows(vars, {Response, G1, G3});
    click(d, "dependentAdd");
    // The order of selection decides again: y comes first although its row is below g1 and g3.
    QCOMPARE(texts(dependents), QStringList({"y", "g1", "g3"}));
    QCOMPARE(hiddenRows(vars), QVector<int>({G1, G2, G3, FactorB, Response}));
    QVERIFY(!child<QPushButton>(d, "dependentRemove")->isEnabled());
    // Position 1 of the dependent list is g1, which returns to its own row in the variable list
    // and not to the end.
    selectRows(dependents, {1});
    QVERIFY(child<QPushButton>(d, "dependentRemove")->isEnabled());
    click(d, "dependentRemove");
    QCOMPARE(texts(dependents), QStringList({"y", "g3"}));
    QCOMPARE(hiddenRows(vars), QVector<int>({G2, G3, FactorB, Response}));
    QCOMPARE(vars->item(G1)->text(), QStringLiteral("g1"));
    QVERIFY(!child<QPushButton>(d, "dependentRemove")->isEnabled());
    // Two removed at once: exactly those two.
    selectRows(dependents, {1, 0});
    // The rows were selected as 1, then 0. Removing one shifts the positions of the others, and
    // the result must not depend on which goes first.
    click(d, "dependentRemove");
    QCOMPARE(dependents->count(), 0);
    QCOMPARE(hiddenRows(vars), QVector<int>({G2, FactorB}));

    // Select All takes the hidden rows too: they are not added twice.
    vars->selectAll();
    click(d, "dependentAdd");
    // Exactly the seven columns not yet in use move over, in list order; g2 and B are factors at
    // this point and are left out.
    QCOMPARE(texts(dependents), QStringList({"g1", "g3", "A", "y", "short", "label", "empty"}));
    // All nine columns are now in one of the two lists, so no variable remains visible.
    QCOMPARE(hiddenRows(vars).size(), DesignColumns);
    // The factor list's Remove frees a place for the Add button.
    selectRows(factors, {0});
    QVERIFY(child<QPushButton>(d, "factorRemove")->isEnabled());
    // Takes out B, the first factor. With one factor left the list is below its limit and B can be
    // added again, this time behind g2.
    click(d, "factorRemove");
    QCOMPARE(texts(factors), QStringList({"g2"}));
    QVERIFY(!vars->item(FactorB)->isHidden());
    selectRows(vars, {FactorB});
    QVERIFY(child<QPushButton>(d, "factorAdd")->isEnabled());
    // The lists hand the engine the column indexes, whatever the order.
    click(d, "factorAdd");
    QCOMPARE(texts(factors), QStringList({"g2", "B"}));
}

void AnovaDialogTest::factorLimits()
{
    DataWindowFixture f(DesignColumns, 12);
    loadDesigns(f.window);
    Anova d(f.window, AnovaTestFamily::KruskalWallis);
    // Kruskal-Wallis compares groups along one factor, so its list holds one entry where ANOVA
    // allows two.
    QCOMPARE(d.factorLimit(), 1);
    selectRows(variables(d), {FactorA});
    QVERIFY(child<QPushButton>(d, "factorAdd")->isEnabled());
    click(d, "factorAdd");
    selectRows(variables(d), {FactorB});
    QVERIFY(child<QPushButton>(d, "dependentAdd")->isEnabled());
    // Only the factor button reacts to the limit; the same selection can still be added as a
    // dependent.
    QVERIFY(!child<QPushButton>(d, "factorAdd")->isEnabled());
    selectRows(variables(d), {FactorB, Response});
    d.factorAdd();
    QCOMPARE(texts(child<QListWidget>(d, "factorList")), QStringList({"A"}));
    QVERIFY(variables(d)->item(FactorB)->isSelected());
    Anova two(f.window, AnovaTestFamily::Variance);
    QCOMPARE(two.factorLimit(), 2);
}

// Each row gives a choice of columns and states which message appears, which design reaches the
// engine, the first line of the report and whether the repeated measures box remains checked. An
// empty title means that no results are expected.
void AnovaDialogTest::designTable_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QVector<int>>("factors");
    QTest::addColumn<QVector<int>>("dependents");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("message");     // 0 none
    QTest::addColumn<int>("design");      // given to the engine, 0 none
    QTest::addColumn<QString>("title");   // the report's first line
    QTest::addColumn<bool>("checkedAfter");
    // The titles match the design numbers: 1 and 2 are one-way, plain and repeated, 3 and 4
    // two-way, plain and repeated, 5 is Kruskal-Wallis and 6 Friedman.
    const QString oneWay = QStringLiteral("One Way ANOVA");
    const QString oneWayRm = QStringLiteral("One Way ANOVA --- Repeated Measures");
    const QString twoWay = QStringLiteral("Two Way ANOVA");
    const QString twoWayRm = QStringLiteral("Two Way ANOVA --- Repeated Measures");
    const QString kw = QStringLiteral("Kruskal-Wallis Rank Sum Test");
    const QString fr = QStringLiteral("Friedman ANOVA by ranks for repeated measures");
    using V = QVector<int>;
    QTest::newRow("a, one column") << 0 << V() << V{G1} << false << 41 << 0 << QString() << false;
    // A choice refused before the engine runs leaves design 0 and does not touch the box.
    QTest::newRow("a, nothing") << 0 << V() << V() << true << 41 << 0 << QString() << true;
    // Without a factor column each dependent column is one group.
    QTest::newRow("a, two columns") << 0 << V() << V{G1, G2} << false << 0 << 1 << oneWay << false;
    QTest::newRow("a, two columns, repeated") << 0 << V() << V{G1, G2} << true << 0 << 2 << oneWayRm << true;
    QTest::newRow("a, factor only") << 0 << V{FactorA} << V() << false << 42 << 0 << QString() << false;
    // With a factor and a single response the groups come from the factor's values in one column,
    // so there are no repeated columns: the box is cleared and no message appears.
    QTest::newRow("a, factor and response, box ignored")
        << 0 << V{FactorA} << V{Response} << true << 0 << 1 << oneWay << false;
    // One factor and several columns make a two-way design: the factor column gives one factor,
    // the choice of columns the other.
    QTest::newRow("a, factor and three columns") << 0 << V{FactorA} << V{G1, G2, G3} << false << 0 << 3 << twoWay
                                                 << false;
    QTest::newRow("a, factor and three columns, repeated")
        << 0 << V{FactorA} << V{G1, G2, G3} << true << 0 << 4 << twoWayRm << true;
    QTest::newRow("a, two factors only") << 0 << V{FactorA, FactorB} << V() << false << 43 << 0 << QString() << false;
    QTest::newRow("a, two factors and response, box ignored")
        << 0 << V{FactorA, FactorB} << V{Response} << true << 0 << 3 << twoWay << false;
    // With two factor columns just one response is accepted; a second one gives message 44.
    QTest::newRow("a, two factors and two responses")
        << 0 << V{FactorA, FactorB} << V{Response, G1} << false << 44 << 0 << QString() << false;
    // The engine's warnings: the run goes on without repeated measures.
    QTest::newRow("a, unequal repeated columns") << 0 << V() << V{G1, Short} << true << 47 << 1 << oneWay << false;
    // The values of g1 are all different, so as a factor each level has a single row. After
    // message 53 the run continues as a plain two-way analysis and the box is cleared.
    QTest::newRow("a, one row per cell, repeated") << 0 << V{G1} << V{G2, G3} << true << 53 << 3 << twoWay << false;
    QTest::newRow("k, one column") << 1 << V() << V{G1} << false << 42 << 0 << QString() << false;
    // Two columns are enough for Kruskal-Wallis, whereas Friedman below asks for three.
    QTest::newRow("k, two columns") << 1 << V() << V{G1, G2} << false << 0 << 5 << kw << false;
    QTest::newRow("k, factor only") << 1 << V{FactorA} << V() << false << 42 << 0 << QString() << false;
    QTest::newRow("k, factor and response") << 1 << V{FactorA} << V{Response} << false << 0 << 5 << kw << false;
    QTest::newRow("k, factor and two columns") << 1 << V{FactorA} << V{G1, G2} << false << 60 << 0 << QString()
                                               << false;
    // Groups of different length are accepted here, with 12 and 5 values; the Friedman test, which
    // ranks within each row, refuses them with message 58.
    QTest::newRow("k, unequal columns") << 1 << V() << V{G1, Short} << false << 0 << 5 << kw << false;
    QTest::newRow("f, two columns") << 2 << V() << V{G1, G2} << false << 59 << 0 << QString() << false;
    QTest::newRow("f, three columns") << 2 << V() << V{G1, G2, G3} << false << 0 << 6 << fr << false;
    // The engine's refusals keep the design it was given.
    QTest::newRow("f, unequal columns") << 2 << V() << V{G1, G2, Short} << false << 58 << 6 << QString() << false;
    QTest::newRow("a, text response") << 0 << V{FactorA} << V{Text} << false << 45 << 1 << QString() << false;
    // Both this row and the one above pass the choice of design and are stopped by the engine, so
    // design 1 is set although there are no results.
    QTest::newRow("a, empty column") << 0 << V() << V{G1, Empty} << false << 46 << 1 << QString() << false;
}

void AnovaDialogTest::designTable()
{
    QFETCH(int, family);
    QFETCH(QVector<int>, factors);
    QFETCH(QVector<int>, dependents);
    QFETCH(bool, checked);
    QFETCH(int, message);
    QFETCH(int, design);
    QFETCH(QString, title);
    QFETCH(bool, checkedAfter);
    DataWindowFixture f(DesignColumns, 12);
    loadDesigns(f.window);
    Anova d(f.window, AnovaTestFamily(family));
    // The box is set after the columns are chosen, so it has the wanted state when Calculate reads
    // it.
    choose(d, factors, dependents);
    auto *box = child<QCheckBox>(d, "repeatCheck");
    box->setChecked(checked);
    click(d, "calculateButton");
    QCOMPARE(prompts()->numbers(), message ? QVector<int>{message} : QVector<int>());
    QCOMPARE(int(d.engine().design), design);
    // Results exist exactly where a title is expected; a warning such as 47 or 53 still ends in a
    // report.
    QCOMPARE(d.engine().hasResults, !title.isEmpty());
    QCOMPARE(resultsView(d)->document()->firstBlock().text(), title);
    QCOMPARE(box->isChecked(), checkedAfter);
    // The next Calculate starts from nothing and gives the same.
    prompts()->clear();
    // The messages are not compared again: where the first run cleared the box, the second one
    // already starts without repeated measures and still has to reach the same design.
    click(d, "calculateButton");
    QCOMPARE(int(d.engine().design), design);
    QCOMPARE(resultsView(d)->document()->firstBlock().text(), title);
}

// The combo rows go to the engine as numbers and are held within its range: no current row becomes
// 0, and row 8 becomes 7.
void AnovaDialogTest::settingsBounded()
{
    DataWindowFixture f(3, 10);
    loadPlants(f.window);
    Anova d(f.window, AnovaTestFamily::Variance);
    choose(d, {}, {0, 1, 2});
    auto *alpha = child<QComboBox>(d, "alphaCombo");
    auto *post = child<QComboBox>(d, "postHocCombo");
    alpha->setCurrentIndex(2);
    post->setCurrentIndex(3);
    click(d, "calculateButton");
    QCOMPARE(d.engine().alphaIndex, 2);
    QCOMPARE(d.engine().postTest, 3);
    // Row 2 of the alpha combo is .01, hence 99% limits in the report.
    QVERIFY(resultsView(d)->toPlainText().contains(QStringLiteral("99% C")));
    // No current item: the lowest settings.
    alpha->setCurrentIndex(-1);
    post->setCurrentIndex(-1);
    click(d, "calculateButton");
    QCOMPARE(d.engine().alphaIndex, 0);
    QCOMPARE(d.engine().postTest, 0);
    // An index past the list: the last post test, Dunnett's, which asks
    // for its control group.
    alpha->setCurrentIndex(1);
    // The combo holds rows 0 to 7, so the added item is row 8, one past the last post test.
    post->addItem(QStringLiteral("beyond"));
    post->setCurrentIndex(8);
    int asked = 0;
    // Takes the place of showing the chooser and accepts it at once, without changing what it has
    // selected; counting the calls proves that it was asked for once.
    SmallDialogRunner::setRunner([&](QDialog &dialog) {
        ++asked;
        dialog.accept();
        return dialog.result();
    });
    click(d, "calculateButton");
    QCOMPARE(asked, 1);
    QCOMPARE(d.engine().postTest, 7);
    QVERIFY(resultsView(d)->toPlainText().contains(QStringLiteral("Dunnett's Multiple Comparison")));
}

// When the engine drops a setting it cannot use, the dialog must show the value really used.
// Otherwise the controls would contradict the report beside them.
void AnovaDialogTest::fallbacksShowInTheControls()
{
    DataWindowFixture f(DesignColumns, 12);
    loadDesigns(f.window);
    Anova d(f.window, AnovaTestFamily::Variance);
    auto *post = child<QComboBox>(d, "postHocCombo");
    auto *box = child<QCheckBox>(d, "repeatCheck");
    // A two-way analysis has no post test.
    choose(d, {FactorA, FactorB}, {Response});
    // Tukey is chosen for a two-way run. The engine works with no post test, and the combo is set
    // back to its first row.
    post->setCurrentIndex(1);
    click(d, "calculateButton");
    QVERIFY(d.engine().hasResults);
    QCOMPARE(d.engine().postTest, 0);
    QCOMPARE(post->currentText(), QStringLiteral("No Post Test"));
    QVERIFY(!resultsView(d)->toPlainText().contains(QStringLiteral("Tukey")));
    // A one-way run keeps Tukey in the combo.
    selectRows(child<QListWidget>(d, "factorList"), {0, 1});
    click(d, "factorRemove");
    selectRows(variables(d), {G1, G2});
    // The dependent list now reads y, g1, g2; removing its first entry below leaves the two
    // columns wanted for the one-way run.
    click(d, "dependentAdd");
    selectRows(child<QListWidget>(d, "dependentList"), {0});
    click(d, "dependentRemove");
    QCOMPARE(texts(child<QListWidget>(d, "dependentList")), QStringList({"g1", "g2"}));
    post->setCurrentIndex(1);
    box->setChecked(true);
    // Blanks and the tab around the name must be trimmed before the name is used as that of factor
    // A.
    child<QLineEdit>(d, "repeatTitleEdit")->setText(QStringLiteral("  visit \t"));
    click(d, "calculateButton");
    QCOMPARE(d.engine().design, AnovaDesign::OneWayRepeated);
    QCOMPARE(d.engine().repeatedFactorName, QStringLiteral("visit"));
    QCOMPARE(d.engine().factorAName, QStringLiteral("visit"));
    QCOMPARE(post->currentIndex(), 1);
    QVERIFY(box->isChecked());
    QVERIFY(resultsView(d)->toPlainText().contains(QStringLiteral("Tukey's All Pairs Comparison")));
    // Unequal columns (message 47): run one-way, the box cleared.
    selectRows(variables(d), {Short});
    click(d, "dependentAdd");
    // The columns now have 12, 12 and 5 values, which cannot be matched row by row. Dropping the
    // repeated measures keeps Tukey, since the design is still one-way.
    click(d, "calculateButton");
    QCOMPARE(prompts()->numbers(), QVector<int>({47}));
    QVERIFY(!box->isChecked());
    QCOMPARE(d.engine().design, AnovaDesign::OneWay);
    QCOMPARE(post->currentIndex(), 1);
    QVERIFY(resultsView(d)->document()->firstBlock().text() == QStringLiteral("One Way ANOVA"));
}

// Feeds one data set through each of the three families and looks for the expected lines in the
// copied report. The order of the lines is not checked, only that each is there in full.
void AnovaDialogTest::reportsAgreeWithR()
{
    // The numbers of R's anova(lm(weight ~ group, PlantGrowth)),
    // TukeyHSD, kruskal.test and friedman.test(matrix(weight, ncol = 3)),
    // in the report's digits.
    DataWindowFixture f(3, 10);
    loadPlants(f.window);
    f.window->setWindowName(QStringLiteral("Plants"));
    // The numbers can be retraced from the data. The group means are 5.032, 4.661 and 5.526, so
    // trt2 vs trt1 is 0.865. F is 1.88317 / 0.38859593 = 4.846. The second Friedman figure is 9 *
    // 4.2 / (20 - 4.2) = 2.3924, with (3 - 1) * (10 - 1) = 18 as its second degree of freedom.
    const struct
    {
        AnovaTestFamily family;
        QStringList lines;
    } cases[] = {
        {AnovaTestFamily::Variance,
         {"One Way ANOVA", "Data Table:  Plants", "Factor A:  3 Groups", "ctrl, trt1, trt2",
          "Source\tDF\tSS\tMS\tF\tP", "Total\t29\t14.25843\t0.49167\t\t",
          "A\t2\t3.76634\t1.88317\t4.8460879\t0.01591", "Error\t27\t10.49209\t0.38859593\t\t",
          // R's trt1-ctrl is our ctrl vs trt1: the larger mean first.
          "Tukey's All Pairs Comparison", "Comparison\tMean Difference\t|q|\tP\t95% CL",
          "trt2 vs trt1\t0.865\t4.388\t0.01201\t0.17378 to 1.5562",
          "trt2 vs ctrl\t0.494\t2.506\t0.198\t-0.19722 to 1.1852",
          "ctrl vs trt1\t0.371\t1.882\t0.3909\t-0.32022 to 1.0622"}},
        {AnovaTestFamily::KruskalWallis,
         {"Kruskal-Wallis Rank Sum Test", "Kruskal-Wallis statistic\t7.9882287", "P value\t0.018424"}},
        {AnovaTestFamily::Friedman,
         {"Friedman ANOVA by ranks for repeated measures", "Number of subjects:  10", "Friedman statistic\t4.2",
          "P value\t0.12246", "FsubF statistic\t2.3924051", "FsubF P Value\t0.11985", "DF\t2, 18"}},
    };
    for (const auto &c : cases) {
        Anova d(f.window, c.family);
        choose(d, {}, {0, 1, 2});
        if (c.family == AnovaTestFamily::Variance)
            child<QComboBox>(d, "postHocCombo")->setCurrentIndex(1);
        click(d, "calculateButton");
        QVERIFY(d.engine().hasResults);
        // Emptied first, so that a copy that does nothing cannot pass on the text of the previous
        // case.
        QApplication::clipboard()->clear();
        click(d, "copyToClipButton");
        // Whole lines are compared, tabs included, so a number with extra digits or a missing
        // column would be noticed.
        const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        for (const QString &line : c.lines)
            QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + lines.join(QLatin1Char('\n'))));
    }
    QCOMPARE(prompts()->count(), 0);
}

// Builds the expected report a second time from the dialog's own engine, outside the dialog, and
// compares it with the view and with the clipboard. It checks that the report arrives unchanged,
// while the numbers themselves are checked against R above.
void AnovaDialogTest::resultsViewHoldsTheBuiltReport()
{
    DataWindowFixture f(3, 10);
    loadPlants(f.window);
    // Marks the window as modified, so that the check of the name further down can tell the plain
    // name from a title with a marker.
    f.window->setModifiedFlag(true);
    for (AnovaTestFamily family :
         {AnovaTestFamily::Variance, AnovaTestFamily::KruskalWallis, AnovaTestFamily::Friedman}) {
        Anova d(f.window, family);
        choose(d, {}, {0, 1, 2});
        if (family == AnovaTestFamily::Variance)
            child<QComboBox>(d, "postHocCombo")->setCurrentIndex(4);
        click(d, "calculateButton");
        QVERIFY(d.engine().hasResults);

        // The same report as the builders write it, left-aligned tables in
        // the default font at 10 points.
        const AnovaReport report(d.engine(), f.window->name);
        QTextEdit built;
        QTextCursor cursor = built.textCursor();
        // The function passed in writes the body of the report at the cursor, choosing the builder
        // that belongs to the family.
        writeResultReport(cursor, [&](QTextCursor &at) {
            if (family == AnovaTestFamily::Variance)
                report.anovaReport(at, Qt::AlignLeft);
            else if (family == AnovaTestFamily::KruskalWallis)
                report.kruskalWallisReport(at, Qt::AlignLeft);
            else
                report.friedmanReport(at, Qt::AlignLeft);
        });
        QTextDocument *shown = resultsView(d)->document();
        QCOMPARE(shown->toPlainText(), built.document()->toPlainText());
        // Tables are compared on their own, because equal plain text would not show a difference
        // in how the cells are laid out.
        QCOMPARE(documentTables(shown), documentTables(built.document()));
        // Rules out that the comparison above passed only because both sides had no tables.
        QVERIFY(!documentTables(shown).isEmpty());
        for (QTextFrame *frame : shown->rootFrame()->childFrames())
            if (auto *table = qobject_cast<QTextTable *>(frame))
                QCOMPARE(table->format().alignment(), Qt::AlignLeft);
        QCOMPARE(shown->firstBlock().begin().fragment().charFormat().fontPointSize(), 10.0);
        // The window's name without the modified marker.
        QCOMPARE(shown->firstBlock().next().text(), QStringLiteral("Data Table:  ") + f.window->name);

        // Copy: the plain report with the platform's line ends and the
        // marker of a table of results.
        QString plain;
        if (family == AnovaTestFamily::Variance)
            plain = report.anovaReportText();
        else if (family == AnovaTestFamily::KruskalWallis)
            plain = report.kruskalWallisReportText();
        else
            plain = report.friedmanReportText();
        QCOMPARE(d.reportText(), plain);
        // Puts a known text on the clipboard, which the click has to replace.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        click(d, "copyToClipButton");
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->text(), plainClipboardForm(plain));
        QVERIFY(data->text().contains(QStringLiteral("\r\n")));
        // The trailing line feeds are gone, so pasting does not add an empty line at the end.
        QVERIFY(!data->text().endsWith(QLatin1Char('\n')));
        // A second format beside the text marks the clipboard content as a table of results; its
        // data is a single blank.
        QCOMPARE(data->data(QStringLiteral("corvalumetry/text-table")), QByteArray(" "));
    }
}

void AnovaDialogTest::copyAndPrintNeedResults()
{
    DataWindowFixture f(3, 10);
    loadPlants(f.window);
    Anova d(f.window, AnovaTestFamily::Variance);
    BeepCounter beeps;
    int printed = 0;
    // Counts the requests to print and answers false, as if the user had cancelled, so nothing is
    // printed.
    ResultPrintDialog::setRunner([&](QPrinter &, QWidget *) {
        ++printed;
        return false;
    });
    // Nothing calculated yet.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    click(d, "copyToClipButton");
    click(d, "printButton");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    // The two clicks together beep once, and the print function has not been reached.
    QCOMPARE(beeps.count, 1);
    // A run, then one that fails: its results are gone.
    choose(d, {}, {0, 1});
    click(d, "calculateButton");
    QVERIFY(d.engine().hasResults);
    click(d, "printButton");
    // With results present the same button does reach the print function.
    QCOMPARE(printed, 1);
    selectRows(child<QListWidget>(d, "dependentList"), {0});
    // Takes ctrl out and leaves one column, too few for any ANOVA design, so the next run ends
    // with message 41.
    click(d, "dependentRemove");
    click(d, "calculateButton");
    QCOMPARE(prompts()->numbers(), QVector<int>({41}));
    // A failed run also discards the results of the run before it, so that copying or printing
    // cannot pass on a report that no longer fits the chosen columns.
    QVERIFY(!d.engine().hasResults);
    QVERIFY(resultsView(d)->toPlainText().isEmpty());
    click(d, "copyToClipButton");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    click(d, "printButton");
    QCOMPARE(beeps.count, 2);
    QCOMPARE(printed, 1);
    // A text column stops the engine (message 45): no results either.
    (void)f->worksheet()->changeColumnTypeRaw(2, AbstractDataColumn::TextType, false);
    f->worksheet()->setCellText(0, 2, QStringLiteral("x"));
    // Adds ctrl and the column just turned into text to the trt1 that is still in the list.
    selectRows(variables(d), {0, 2});
    click(d, "dependentAdd");
    click(d, "calculateButton");
    // The recorder was not cleared in between, so the earlier 41 is still listed.
    QCOMPARE(prompts()->numbers(), QVector<int>({41, 45}));
    QVERIFY(!d.engine().hasResults);
    click(d, "copyToClipButton");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
}

void AnovaDialogTest::printToPdf()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("anova.pdf"));
    QWidget *parent = nullptr;
    // Stands in for the print dialog: it notes the parent it is given, directs the printer to a
    // PDF file and returns true to go ahead.
    ResultPrintDialog::setRunner([&](QPrinter &printer, QWidget *over) {
        parent = over;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    DataWindowFixture f(3, 10);
    loadPlants(f.window);
    f.window->setWindowName(QStringLiteral("Plants"));
    Anova d(f.window, AnovaTestFamily::Variance);
    choose(d, {}, {0, 1, 2});
    child<QComboBox>(d, "postHocCombo")->setCurrentIndex(1);
    click(d, "calculateButton");
    click(d, "printButton");
    // The print dialog must belong to the analysis dialog, not to the data window behind it.
    QCOMPARE(parent, &d);
    // Reads the page back with the external tool pdftotext, which has to be installed. The dash
    // sends the text to standard output, and the wait is limited to 30 seconds.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(30000));
    // Runs of blanks are reduced to one, so the pieces below have a single blank where the report
    // has two, as in "Data Table: Plants".
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    for (const char *piece : {"One Way ANOVA", "Data Table: Plants", "Factor A: 3 Groups", "ctrl, trt1, trt2",
                              "Analysis of Variance Results", "4.8460879", "0.01591", "Tukey's All Pairs Comparison",
                              "trt2 vs trt1", "0.17378 to 1.5562"})
        QVERIFY2(text.contains(QLatin1String(piece)), qPrintable(QLatin1String(piece) + QLatin1String(" in ") + text));
}

void AnovaDialogTest::dunnettChooserOverTheDialog()
{
    DataWindowFixture f(3, 10);
    loadPlants(f.window);
    Anova d(f.window, AnovaTestFamily::Variance);
    choose(d, {}, {0, 1, 2});
    auto *post = child<QComboBox>(d, "postHocCombo");
    // Row 7 is Dunnett's test, which compares each group with one control and so has to ask which
    // group that is.
    post->setCurrentIndex(7);
    QWidget *over = nullptr;
    QStringList groups;
    // Plays the user in the chooser. The cast relies on the chooser being the one dialog that
    // Calculate opens through this runner.
    SmallDialogRunner::setRunner([&](QDialog &dialog) {
        over = dialog.parentWidget();
        auto &control = static_cast<DunnetControl &>(dialog);
        for (int i = 0; i < control.variableList()->count(); ++i)
            groups << control.variableList()->item(i)->text();
        // Picks trt1, the second group, which must arrive in the engine as control group 1.
        control.variableList()->setCurrentRow(1);
        control.accept();
        return dialog.result();
    });
    click(d, "calculateButton");
    // The chooser opens over the analysis dialog, so it cannot end up hidden behind it.
    QCOMPARE(over, &d);
    QCOMPARE(groups, QStringList({"ctrl", "trt1", "trt2"}));
    QCOMPARE(d.engine().controlGroup, 1);
    QCOMPARE(d.engine().postTest, 7);
    QCOMPARE(post->currentIndex(), 7);
    const QString shown = resultsView(d)->toPlainText();
    QVERIFY(shown.contains(QStringLiteral("Dunnett's Multiple Comparison")));
    // The control group's name first.
    QVERIFY2(shown.contains(QStringLiteral("trt1 vs ctrl")) && shown.contains(QStringLiteral("trt1 vs trt2")),
             qPrintable(shown));
    // Cancelled: no comparisons, and the combo says so.
    SmallDialogRunner::setRunner([](QDialog &dialog) {
        dialog.reject();
        return dialog.result();
    });
    click(d, "calculateButton");
    // Cancelling the chooser does not cancel the analysis: the ANOVA itself is still reported,
    // only without comparisons.
    QVERIFY(d.engine().hasResults);
    QCOMPARE(d.engine().postTest, 0);
    QCOMPARE(post->currentIndex(), 0);
    QVERIFY(!resultsView(d)->toPlainText().contains(QStringLiteral("Dunnett")));
}

// Only leaving through OK saves the position, and the saved position is shared by the three
// families. Each dialog is closed in its own block before the next one opens.
void AnovaDialogTest::geometryThroughOkAndEscape()
{
    DataWindowFixture f(3, 10);
    {
        Anova d(f.window, AnovaTestFamily::Variance);
        d.move(40, 50);
        QTest::keyClick(&d, Qt::Key_Escape);
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }
    QVERIFY(Anova::savedGeometry().isEmpty());
    {
        Anova d(f.window, AnovaTestFamily::KruskalWallis);
        d.move(60, 70);
        // Saves the position 60, 70 from a Kruskal-Wallis dialog; the Friedman dialog that follows
        // opens there.
        click(d, "okButton");
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    const QByteArray saved = Anova::savedGeometry();
    QVERIFY(!saved.isEmpty());
    {
        Anova d(f.window, AnovaTestFamily::Friedman);
        QCOMPARE(d.pos(), QPoint(60, 70));
        d.move(200, 220);
        QTest::keyClick(&d, Qt::Key_Escape);
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }
    // The move to 200, 220 was given up with Escape, so the stored bytes are unchanged and the
    // next dialog opens at 60, 70 again.
    QCOMPARE(Anova::savedGeometry(), saved);
    Anova d(f.window, AnovaTestFamily::Variance);
    QCOMPARE(d.pos(), QPoint(60, 70));
}

void AnovaDialogTest::commandsOpenTheirFamily()
{
    DataWindowFixture f(3, 10);
    loadPlants(f.window);
    QStringList seen;
    // Called by each command in place of running the dialog. It notes the title, works the dialog
    // as a user would and then rejects it, so that the command returns.
    SmallDialogRunner::setRunner([&](QDialog &dialog) {
        auto &d = static_cast<Anova &>(dialog);
        seen << d.objectName() + QLatin1Char(' ') + d.windowTitle();
        // Adds an entry only if the parent is wrong, which would make the list differ from the one
        // expected below.
        if (d.parentWidget() != f.window)
            seen << QStringLiteral("not over the window");
        choose(d, {}, {0, 1, 2});
        click(d, "calculateButton");
        seen << QString::number(d.engine().hasResults);
        d.reject();
        return d.result();
    });
    anovaCommand(f.window);
    kruskalWallisCommand(f.window);
    friedmanCommand(f.window);
    // Two entries for each command, the name with the title and then 1 for having results, in the
    // order of the calls.
    QCOMPARE(seen, QStringList({"Anova ANOVA", "1", "Anova Kruskal-Wallis", "1", "Anova Friedman Test", "1"}));
    // Without a window nothing opens.
    seen.clear();
    // A command without a window must return before it reaches the runner, which would have added
    // an entry.
    anovaCommand(nullptr);
    kruskalWallisCommand(nullptr);
    friedmanCommand(nullptr);
    QVERIFY(seen.isEmpty());
}

ZP_CORE_TEST_MAIN(AnovaDialogTest)
#include "tst_AnovaDialog.moc"
