/*
 * Runs the Gallery's commands in a real main window and checks the plot windows, data windows,
 * messages and recorded drawing that result. For each test, init puts a recording stub in place of
 * the plot recalculator, so tests of selections and window handling draw nothing. Tests that look
 * at the drawing put the saved recalculator back first and compare the display list with positions
 * worked out from the plot's own settings. A selection comes either from a driver working the real
 * dialog or from a replaced prompt that logs its request, and both must be set up before the
 * command runs. The hooks are global, so cleanup takes them out, then closes the windows and
 * checks that none is left.
 */
#include "app/ZPApplication.h"
#include "axes/CategoryOptionsPrompt.h"
#include "axes/GeneratedLabels.h"
#include "core/AppServices.h"
#include "core/DocumentHeader.h"
#include "calc/Calculator.h"
#include "calc/FunctionPlotDialog.h"
#include "calc/FunctionPlotForm.h"
#include "commands/PlotCreation.h"
#include "dialogs/PlotSelectionPrompt.h"
#include "data/AbstractDataColumn.h"
#include "data/DataTable.h"
#include "data/DataTableModel.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "objects/GroupObject.h"
#include "plot/DisplayBytes.h"
#include "plot/BubbleSizes.h"
#include "plot/DisplayCommandCursor.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotWindow.h"
#include "support/DisplayListTrace.h"
#include "stats/NormalDistribution.h"
#include "support/PlotSelectionDriver.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QBuffer>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUndoStack>

#include <cmath>
#include <memory>

// The Gallery's plot-creation commands: which data windows they offer, the
// selection they plot, the type checks, replacing a plot, the private
// copies of superseded plots and the clean-up of a plot that fails.
class PlotCreationTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before and cleanup after every test function and every data row, so each
    // row starts with a new main window and the stub recalculator.
    void init();
    void cleanup();
    void doubleYLegendsLieOnThePage();

    void withoutDataNothingIsOffered();
    void everyGalleryTypeHasItsBuilder();
    void scatterFromTheSelectedColumns();
    void replotThroughTheDialog();
    void replotRenamesTheAxisTitles();
    void theProgramsRebuildPlotsTheSelectedRows();
    void histogramOfTheSelectedColumn();
    void boxPlotOfTheSelectedColumns();
    // Qt Test calls a slot ending in _data first, then runs the slot of the same name once for
    // each row it added. QFETCH names and types must match the addColumn calls, or the row fails.
    void ticksNearTheLargestDoubles_data();
    void ticksNearTheLargestDoubles();
    void percentilePlotOfTheSelectedColumn();
    void probabilityOfTheSelectedColumns();
    void pieOfTheSelectedColumns();
    void columnTypesPlotTheCategories_data();
    void columnTypesPlotTheCategories();
    void columnWorkedExample();
    void polarOfTheSelectedColumns();
    void fillPlotOfTheSelectedColumns();
    void highLowPlotOfTheSelectedColumns();
    void bubblePlotOfTheSelectedColumns();
    void stackAndFloatingPlotsOfTheSelectedColumns_data();
    void stackAndFloatingPlotsOfTheSelectedColumns();
    void dotPlotOfEqualValues();
    void summaryColumnsRiseAndFallFromTheBase();
    void summaryFailuresLeaveNoPlot_data();
    void summaryFailuresLeaveNoPlot();
    void boxPlotShowsItsDots_data();
    void boxPlotShowsItsDots();
    void textColumnsAreChecked_data();
    void textColumnsAreChecked();
    void aPlotWithItsOwnDataOffersOnlyThat();
    void replacingKeepsTheWindow_data();
    void replacingKeepsTheWindow();
    void supersededPlotsKeepHiddenCopies();
    void templateCopiesFitsWhereTheTemplateHasThem();
    void aFailedPlotLeavesNothingBehind_data();
    void aFailedPlotLeavesNothingBehind();

    void functionPlotOfTheSine_data();
    void functionPlotOfTheSine();
    void replotKeepsTheFunctionWindow();
    void failingFunctionLeavesNoWindow_data();
    void failingFunctionLeavesNoWindow();
    void extractDataGivesBackTheCopies();
    void extractButtonWithoutCopiesShowsTheSources();
    void textPlotDrawsItsTitle();
    void templateTakesTheFrontPlot_data();
    void templateTakesTheFrontPlot();

private:
    // One call of the stub recalculator, with the arguments as the program passed them.
    struct Recalc
    {
        // The mode the program asked for. The tests expect 1 for a new Scatter plot, 3 for a
        // replot of the same type and for a plot from a template, and 4 for a replot that changes
        // the type or the function.
        int mode;
        // Whether the RecalcFits flag was set, as it must be when a template hands its curve fits
        // on.
        bool fits;
        // The plot's type read during the call, so it shows that the type was already set when the
        // rebuild was asked for.
        int type;
    };

    ZPApplication *app() const { return ZPApplication::instance(); }
    // The recorder holds the messages raised since it was last cleared. A count of 0 is how the
    // tests state that a command went through without a message, and numbers() lists the message
    // numbers in order.
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
    // A shown data window of numbers (row r of column c holds 10 c + r).
    DataWindow *data(int columns, int rows = 5);
    // A shown data window naming a category a row in its text column 0,
    // with that many value columns after it (row r of column c holds
    // 10 c + r + 1).
    DataWindow *categoryData(const QStringList &names, int variables);
    // Ticks column 0 as X and the next ones as Y when the plot dialog
    // opens; with secondList the last one goes to the second list.
    static void tickCategories(int variables, bool secondList = false);
    // A selection of one entry over the window's columns, as the dialog
    // writes it.
    static PlotDataSelection entryOf(int windowId, const QVector<int> &columns, qint32 groupWord = 0);
    // The variable selection step answers with that selection and choice.
    void answerWith(const PlotDataSelection &selection, int choice);
    // The Function Plot dialog is filled in so and left through New Plot
    // or Replot.
    struct FunctionAnswer
    {
        // Has no default, so every test sets it. The text goes into the dialog's edit field
        // unchanged.
        QString formula;
        // The limits and the number of points are texts because they are typed into line edits.
        // With these defaults X runs from 0 to 6.28 in 99 steps, both ends included.
        QString xMin = QStringLiteral("0");
        QString xMax = QStringLiteral("6.28");
        QString points = QStringLiteral("100");
        bool degrees = false;
        bool replot = false;
    };
    void answerFunction(const FunctionAnswer &answer);
    // A shown data window of named columns; NaN leaves a cell empty.
    DataWindow *namedColumns(const QVector<QPair<QString, QVector<double>>> &columns, int rows);
    // The plot window that Gallery made of all the window's rows, every
    // column a Y, or with firstIsX the first one the X.
    PlotWindow *galleryPlot(DataWindow *d, void (ZPApplication::*command)(), bool firstIsX = false);
    // The data window that the plot draws from alone.
    static DataWindow *generatedWindow(const PlotWindow *w);

    // Holds the main window and is made anew for each test. It must go before cleanup compares the
    // live window counts.
    std::unique_ptr<MainWindowFixture> m_fixture;
    // The program's own recalculator, read in init before the stub replaces it. Tests that need
    // real labels and drawing put it back at their start.
    Plot::Recalculator m_savedRecalculator = nullptr;
    // The requests answerWith's prompt received, oldest first. It stays empty when the real dialog
    // is driven instead, or when a command stops before it asks.
    QVector<PlotSelectionRequest> m_requests;
    int m_beeps = 0;
    // How many Function Plot dialogs closed as accepted. It tells a formula that fails when it
    // runs from one the dialog itself turned down.
    int m_functionsAccepted = 0;
    // Static because the stub recalculator captures nothing and so can't reach members of the test
    // object.
    static QVector<Recalc> s_recalcs;
    // What the stub returns: 0 stands for a rebuild that worked, another value makes the program
    // treat the plot as failed.
    static int s_failWith;
};

QVector<PlotCreationTest::Recalc> PlotCreationTest::s_recalcs;
int PlotCreationTest::s_failWith = 0;

// Sets up the window, the counters and the global hooks. The saved recalculator has to be read
// before setRecalculator is called, or cleanup would put the stub back and the drawing tests would
// draw nothing.
void PlotCreationTest::init()
{
    // The recorder is shared by the tests, so messages of an earlier one would otherwise count in
    // this one.
    prompts()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
    m_requests.clear();
    m_beeps = 0;
    m_functionsAccepted = 0;
    s_recalcs.clear();
    s_failWith = 0;
    setAppBeepHook([this] { ++m_beeps; });
    m_savedRecalculator = Plot::recalculator();
    // The stub only logs the call and answers with s_failWith. No ticks, legends or display list
    // come from it, which is why tests of the drawing replace it.
    Plot::setRecalculator([](Plot &plot, int mode, PlotRebuildFlags flags, int) {
        s_recalcs.append({mode, flags.testFlag(PlotRebuildFlag::RecalcFits), plot.plotType()});
        return s_failWith;
    });
    // Pinned so that an older plot stays visible when a new one supersedes it. The test of hidden
    // old plots turns it on for itself.
    app()->autoHideOldPlots = false;
}

// Puts the global hooks back first, since the prompt, runner and beep hooks reach into this test
// object. The fixture then goes with its windows, and only after that can the live counts be 0. A
// window that outlives its test is reported against that test.
void PlotCreationTest::cleanup()
{
    PlotSelectionPrompt::setPrompt(nullptr);
    SmallDialogRunner::setRunner(nullptr);
    Plot::setRecalculator(m_savedRecalculator);
    setAppBeepHook(nullptr);
    app()->autoHideOldPlots = false;
    m_fixture.reset();
    QCOMPARE(DataWindow::liveCount, 0);
    QCOMPARE(PlotWindow::liveCount, 0);
}

// Cell values tell their place: row 3 of column 1 holds 13. Beyond ten rows the ranges of
// neighbouring columns overlap, so with 300 rows column 1 runs from 10 to 309 and column 2 from 20
// to 319.
DataWindow *PlotCreationTest::data(int columns, int rows)
{
    DataWindow *d = app()->createDataWindow(columns, rows, NewWindowFlag::Shown);
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r)
            d->worksheet()->setCellValue(r, c, 10 * c + r);
    }
    // Filling the cells must not count as something the user can undo.
    d->worksheet()->clearUndoStack();
    return d;
}

// The lists may be shorter than rows, and the cells below them stay empty, but no list may be
// longer. A list such as {4, NaN, NaN} gives a column with one value.
DataWindow *PlotCreationTest::namedColumns(const QVector<QPair<QString, QVector<double>>> &columns, int rows)
{
    DataWindow *d = app()->createDataWindow(columns.size(), rows, NewWindowFlag::Shown);
    for (int c = 0; c < columns.size(); ++c) {
        // The name is set directly in the column's info. The tick labels, legends and axis titles
        // that the tests read back are expected to show it.
        d->worksheet()->column(c)->info.name = columns[c].first;
        const QVector<double> &v = columns[c].second;
        for (int r = 0; r < v.size(); ++r)
            if (!std::isnan(v[r]))
                d->worksheet()->setCellValue(r, c, v[r]);
    }
    d->worksheet()->clearUndoStack();
    return d;
}

// Selects the whole sheet, arms the dialog driver, then runs the command, which has finished with
// the dialog when it returns. The result is the current plot window, so after a command that
// failed it is null or an earlier plot, and the caller must check.
PlotWindow *PlotCreationTest::galleryPlot(DataWindow *d, void (ZPApplication::*command)(), bool firstIsX)
{
    const int last = d->worksheet()->rowCount() - 1;
    const int columns = d->worksheet()->columnCount();
    // The range is given as first row, first column, last row, last column, then the active cell.
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, last, columns - 1), DataTableCell(0, 0), false);
    // The columns ticked in the dialog, as a user would.
    PlotSelectionDriver::whenShown([columns, firstIsX](const PlotSelectionDriver &dialog) {
        for (int c = 0; c < columns; ++c)
            dialog.tick(c, firstIsX && c == 0 ? PlotSelectionColumnRole::X : PlotSelectionColumnRole::Y);
        dialog.press("plotButton");
    });
    (app()->*command)();
    return app()->plotWindowById(app()->currentPlotWindowId());
}

// Makes one column more than variables, since column 0 holds the names. For the names B, A, B and
// one variable, column 1 holds 11, 12 and 13, so repeated names still have values that can be told
// apart.
DataWindow *PlotCreationTest::categoryData(const QStringList &names, int variables)
{
    DataWindow *d = app()->createDataWindow(variables + 1, names.size(), NewWindowFlag::Shown);
    Worksheet &w = *d->worksheet();
    (void)w.changeColumnTypeRaw(0, AbstractDataColumn::TextType, false);
    for (int r = 0; r < names.size(); ++r) {
        w.setCellText(r, 0, names.at(r));
        for (int c = 1; c <= variables; ++c)
            w.setCellValue(r, c, 10 * c + r + 1);
    }
    w.clearUndoStack();
    return d;
}

// Arms the driver for the next plot dialog only by registering it, so it must be called before the
// Gallery command.
void PlotCreationTest::tickCategories(int variables, bool secondList)
{
    // For 3 variables with secondList, column 0 is ticked as X, columns 1 and 2 as Y and column 3
    // in the second list.
    PlotSelectionDriver::whenShown([variables, secondList](const PlotSelectionDriver &dialog) {
        dialog.tick(0, PlotSelectionColumnRole::X);
        for (int c = 1; c <= variables; ++c)
            dialog.tick(c, secondList && c == variables ? PlotSelectionColumnRole::Second : PlotSelectionColumnRole::Y);
        dialog.press("plotButton");
    });
}

// The order of the columns is kept and matters: the first is X, the next ones are the Y columns in
// turn. With {0, 2, 1} column 2 is the first Y, which the template test relies on. The rows are
// left as appendEntry sets them.
PlotDataSelection PlotCreationTest::entryOf(int windowId, const QVector<int> &columns, qint32 groupWord)
{
    PlotDataSelection s;
    s.appendEntry(windowId);
    for (int c : columns)
        s.entries[0].appendColumn(c);
    s.entries[0].groupWord = groupWord;
    return s;
}

// Replaces the dialog by a prompt that logs the request and gives the answer at once. A choice of
// 0 asks for a new plot, 1 for replacing the front one. The selection is captured by value and the
// prompt stays in place, so later commands get the same answer until answerWith is called again.
void PlotCreationTest::answerWith(const PlotDataSelection &selection, int choice)
{
    PlotSelectionPrompt::setPrompt([this, selection, choice](const PlotSelectionRequest &request,
                                                             PlotDataSelection &out, int &replaceChoice) {
        m_requests.append(request);
        out = selection;
        replaceChoice = choice;
        // True stands for a dialog that was accepted, not cancelled.
        return true;
    });
}

// A prompt is set up although none may come: the empty request list shows that the command stops
// before the selection step. The user hears one beep and gets no message.
void PlotCreationTest::withoutDataNothingIsOffered()
{
    answerWith(PlotDataSelection(), 0);
    app()->Gallery_Scatter();
    QCOMPARE(m_beeps, 1);
    QVERIFY(m_requests.isEmpty());
    QCOMPARE(PlotWindow::liveCount, 0);
    QCOMPARE(prompts()->count(), 0);
}

// Every type the Gallery offers draws: none answers "not yet implemented".
// Template and Text are no Gallery types.
void PlotCreationTest::everyGalleryTypeHasItsBuilder()
{
    // Relies on the Gallery's types lying without gaps between Line and Bubble. A type added past
    // Bubble would not be tested until the end of the range is moved.
    for (int type = PlotType::Line; type <= PlotType::Bubble; ++type) {
        if (type == PlotType::Template || type == PlotType::Text)
            continue;
        QVERIFY2(PlotCreation::isPlotTypeBuilt(type), qPrintable(QString::number(type)));
    }
    // The opposite case, so that an isPlotTypeBuilt that answered true to everything would fail.
    QVERIFY(!PlotCreation::isPlotTypeBuilt(PlotType::Template));
}

// Works the real dialog over the stub recalculator, so it checks which data are offered, what
// selection the plot keeps and how the rebuild is asked for, but nothing drawn.
void PlotCreationTest::scatterFromTheSelectedColumns()
{
    // Made first, so it lies behind the next one. The dialog must list the windows front to back,
    // which puts this one second.
    DataWindow *behind = data(2);
    DataWindow *d = data(4, 300);
    // Rows 0 to 199 of columns 1 and 2 selected; those two ticked in the
    // dialog, which offers the front window first.
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 1, 199, 2), DataTableCell(0, 1), false);
    PlotSelectionDriver::whenShown([&](const PlotSelectionDriver &dialog) {
        QCOMPARE(dialog.dialog->offeredWindowIds(), QVector<int>({d->windowId(), behind->windowId()}));
        QVERIFY(dialog.button("plotButton")->isEnabled());
        // There is no plot in front that could be replaced, so Plot is the one way on.
        QVERIFY(!dialog.button("replotButton")->isEnabled());
        dialog.tick(1, PlotSelectionColumnRole::X);
        dialog.tick(2, PlotSelectionColumnRole::Y);
        dialog.press("plotButton");
    });
    app()->Gallery_Scatter();
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(PlotWindow::liveCount, 1);
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(app()->frontDocumentWindow(), w);
    QCOMPARE(w->plotType(), 2);
    const PlotDataSelection &s = w->plot()->dataSelection;
    QCOMPARE(s.count(), 1);
    QCOMPARE(s.entries[0].dataWindowId, d->windowId());
    QCOMPARE(int(s.entries[0].columnCount), 2);
    QCOMPARE(int(s.entries[0].columns[0]), 1);
    QCOMPARE(int(s.entries[0].columns[1]), 2);
    // The rows come from the table's selection, not from the sheet: 0 to 199 of 300, and
    // rangeFromSelection says so.
    QCOMPARE(s.entries[0].firstRow, 0);
    QCOMPARE(s.entries[0].lastRow, 199);
    QCOMPARE(int(s.entries[0].rangeFromSelection), 1);
    QCOMPARE(s_recalcs.size(), 1);
    QCOMPARE(s_recalcs.first().mode, 1);
    QCOMPARE(s_recalcs.first().fits, false);
    QCOMPARE(s_recalcs.first().type, 2);
    // The repeat-gallery command is the Scatter plot now.
    QCOMPARE(app()->action(47), app()->action(50));
    QCOMPARE(app()->action(50)->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    QVERIFY(app()->action(49)->shortcut().isEmpty());
}

// Gallery > Scatter with a Scatter plot in front: the dialog opens on the
// front plot's columns; Replot gives the same window the new columns, Plot
// makes a second window.
void PlotCreationTest::replotThroughTheDialog()
{
    DataWindow *d = data(4, 20);
    // Columns 0 and 1 as X and Y, then Plot. This first plot is what the second dialog has to open
    // on.
    PlotSelectionDriver::whenShownPlotXY(0, 1);
    app()->Gallery_Scatter();
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    QCOMPARE(app()->frontDocumentWindow(), w);

    PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) {
        auto *replot = qobject_cast<QPushButton *>(dialog.button("replotButton"));
        QVERIFY(replot->isEnabled() && replot->isDefault());
        QVERIFY(dialog.button("plotButton")->isEnabled());
        QTableWidget *t = dialog.table();
        // The table's rows are the data columns and its columns the roles, X then Y. So item (0,
        // 0) is data column 0 as X and item (1, 1) data column 1 as Y.
        QCOMPARE(t->item(0, 0)->checkState(), Qt::Checked);
        QCOMPARE(t->item(1, 1)->checkState(), Qt::Checked);
        QCOMPARE(dialog.button("addButton")->text(), QStringLiteral("Update"));
        // A tick is a toggle: column 1 was ticked already and goes off, column 3 goes on. The
        // selection changes from columns 0 and 1 to 0 and 3.
        dialog.tick(1, PlotSelectionColumnRole::Y);
        dialog.tick(3, PlotSelectionColumnRole::Y);
        dialog.press("replotButton");
    });
    app()->Gallery_Scatter();
    QCOMPARE(PlotWindow::liveCount, 1);
    QCOMPARE(app()->plotWindowById(app()->currentPlotWindowId()), w);
    const PlotDataSelection &s = w->plot()->dataSelection;
    QCOMPARE(s.count(), 1);
    QCOMPARE(int(s.entries[0].columnCount), 2);
    QCOMPARE(int(s.entries[0].columns[1]), 3);
    // Mode 3: the type stayed Scatter and only the data changed.
    QCOMPARE(s_recalcs.last().mode, 3);

    // Nothing is ticked here. The new Line plot has column 3 as its Y because the dialog opened on
    // the replotted window's columns.
    PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) { dialog.press("plotButton"); });
    app()->Gallery_Line();
    QCOMPARE(PlotWindow::liveCount, 2);
    PlotWindow *second = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(second != w);
    QCOMPARE(second->plotType(), int(PlotType::Line));
    QCOMPARE(int(second->plot()->dataSelection.entries[0].columns[1]), 3);

    // Cancel makes and changes nothing.
    const int recalcs = s_recalcs.size();
    PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) { dialog.dialog->reject(); });
    app()->Gallery_Scatter();
    QCOMPARE(PlotWindow::liveCount, 2);
    // A cancelled dialog must not even ask for a rebuild.
    QCOMPARE(s_recalcs.size(), recalcs);
    Q_UNUSED(d);
}

// Replot with another Y column through the program's rebuild: the Y axis
// title names it, as the legend and the plot title do, where the user put
// it; the X title stays.
void PlotCreationTest::replotRenamesTheAxisTitles()
{
    // The titles and legends are made by the program's own rebuild, so the stub goes out. From
    // here on s_recalcs stays empty.
    Plot::setRecalculator(m_savedRecalculator);
    DataWindow *d = namedColumns({{QStringLiteral("Time"), {1, 2, 3, 4}},
                                  {QStringLiteral("Speed"), {5, 7, 6, 8}},
                                  {QStringLiteral("Mass"), {2, 3, 5, 4}}},
                                 4);
    d->setWindowName(QStringLiteral("Run 1"));
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, 3, 2), DataTableCell(0, 0), false);
    PlotSelectionDriver::whenShownPlotXY(0, 1);
    app()->Gallery_Scatter();
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    PlotItemList &items = w->plot()->items;
    // Finds a title by the marker word in its variable field, not by its text, since the text is
    // what changes. A missing title gives a text of its own, so a failure tells it from an empty
    // one.
    const auto titleText = [&items](int word) {
        for (int i = 0; i < items.labels.size(); ++i) {
            const PlotLabel &label = items.labels.at(i);
            if (items.isLabelSlotUsed(i) && label.kind == PlotLabel::FreeText && label.variable == word)
                return label.text.text();
        }
        return QStringLiteral("(none)");
    };
    // The legend texts in the order of the label slots, unused slots left out.
    const auto legendTexts = [&items] {
        QStringList texts;
        for (int i = 0; i < items.labels.size(); ++i)
            if (items.isLabelSlotUsed(i) && items.labels.at(i).kind == PlotLabel::LegendEntry)
                texts << items.labels.at(i).text.text();
        return texts;
    };
    QCOMPARE(titleText(GeneratedLabels::YTitleWord), QStringLiteral("Speed"));
    QCOMPARE(titleText(GeneratedLabels::XTitleWord), QStringLiteral("Time"));
    // The user moves the Y title.
    int yTitle = -1;
    // Keeps the slot's index, not its text, because the checks after the replot look at this same
    // slot.
    for (int i = 0; i < items.labels.size(); ++i)
        if (items.isLabelSlotUsed(i) && items.labels.at(i).variable == GeneratedLabels::YTitleWord)
            yTitle = i;
    QVERIFY(yTitle >= 0);
    // Any shift would do. The new position is read back so that the later comparison uses exactly
    // what was stored.
    items.labels[yTitle].position += QPointF(-80, 160);
    const QPointF moved = items.labels.at(yTitle).position;

    // Column 1 goes off and column 2 on, so the Y data change from Speed to Mass while X stays
    // Time.
    PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) {
        dialog.tick(1, PlotSelectionColumnRole::Y);
        dialog.tick(2, PlotSelectionColumnRole::Y);
        dialog.press("replotButton");
    });
    app()->Gallery_Scatter();
    QCOMPARE(app()->plotWindowById(app()->currentPlotWindowId()), w);
    QCOMPARE(int(w->plot()->dataSelection.entries[0].columns[1]), 2);
    QCOMPARE(titleText(GeneratedLabels::YTitleWord), QStringLiteral("Mass"));
    QCOMPARE(titleText(GeneratedLabels::XTitleWord), QStringLiteral("Time"));
    QCOMPARE(legendTexts(), QStringList{QStringLiteral("Mass")});
    // The same slot still holds the title at the moved place. A rebuild that deleted the label and
    // made a new one at the standard place would fail here.
    QCOMPARE(items.labels.at(yTitle).position, moved);
    QCOMPARE(items.labels.at(yTitle).variable, qint16(GeneratedLabels::YTitleWord));
}

void PlotCreationTest::doubleYLegendsLieOnThePage()
{
    // X, Y1 and Y2 through the program's rebuild: each legend holds its
    // column's entry, on the page.
    Plot::setRecalculator(m_savedRecalculator);
    DataWindow *d = data(3, 20);
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, 19, 2), DataTableCell(0, 0), false);
    PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) {
        dialog.tick(0, PlotSelectionColumnRole::X);
        dialog.tick(1, PlotSelectionColumnRole::Y);
        dialog.tick(2, PlotSelectionColumnRole::Second);
        dialog.press("plotButton");
    });
    app()->Gallery_DoubleY();
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    const PlotItemList &items = w->plot()->items;
    const QRectF page = w->plot()->settings.dimensions.pageRect;
    QStringList legends;
    // The label kind goes into the text with the name, so the result shows which legend each entry
    // belongs to as well as that it exists.
    for (int i = 0; i < items.labels.size(); ++i) {
        const PlotLabel &label = items.labels[i];
        const bool legend = label.kind == PlotLabel::LegendEntry || label.kind == PlotLabel::Y2LegendEntry;
        if (!items.isLabelSlotUsed(i) || !legend)
            continue;
        legends << QStringLiteral("%1 %2").arg(label.kind).arg(label.text.text());
        const QRectF bounds = items.labelPageBounds(i, 0);
        QVERIFY2(page.contains(bounds), qPrintable(legends.last()));
    }
    // Sorted because the order of the label slots is not what is tested. Column B, ticked as Y,
    // comes under kind 1, and column C, from the second list, under kind 7.
    legends.sort();
    QCOMPARE(legends, QStringList({QStringLiteral("1 B"), QStringLiteral("7 C")}));
}

void PlotCreationTest::theProgramsRebuildPlotsTheSelectedRows()
{
    Plot::setRecalculator(m_savedRecalculator);
    QVERIFY(Plot::recalculator());
    DataWindow *d = data(3, 300);
    // X from 10 to 209, Y from 20 to 219; the rows below are left out.
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 1, 199, 2), DataTableCell(0, 1), false);
    PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) {
        dialog.tick(1, PlotSelectionColumnRole::X);
        dialog.tick(2, PlotSelectionColumnRole::Y);
        dialog.press("plotButton");
    });
    app()->Gallery_Scatter();
    QCOMPARE(prompts()->count(), 0);
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    const ALimits &x = w->plot()->settings.axes.xAxis.limits;
    const ALimits &y = w->plot()->settings.axes.yAxis.limits;
    // The upper bound shows that the rows below the selection were left out: with all 300 rows X
    // would reach 10 + 299 = 309, and Y 20 + 299 = 319.
    QVERIFY2(x.workingMinimum <= 10 && x.workingMaximum >= 209 && x.workingMaximum < 309,
             qPrintable(QStringLiteral("%1 %2").arg(x.workingMinimum).arg(x.workingMaximum)));
    QVERIFY2(y.workingMinimum <= 20 && y.workingMaximum >= 219 && y.workingMaximum < 319,
             qPrintable(QStringLiteral("%1 %2").arg(y.workingMinimum).arg(y.workingMaximum)));
    QVERIFY(!w->plot()->displayList.bytes().isEmpty());
}

// Gallery > Histogram counts the column; over a fixed X axis of 0 to 10 by
// 1 the values 0 .. 0.999 crowd the first bin, so the 10 bins double to 20
// and then to 40, and four bars of 250 stand over the first four.
void PlotCreationTest::histogramOfTheSelectedColumn()
{
    Plot::setRecalculator(m_savedRecalculator);
    DataWindow *d = app()->createDataWindow(1, 1000, NewWindowFlag::Shown);
    // A false answer is taken as success here, hence the negation.
    QVERIFY(!d->worksheet()->changeColumnTypeRaw(0, AbstractDataColumn::FloatType, false));
    for (int r = 0; r < 1000; ++r)
        d->worksheet()->setCellValue(r, 0, r / 1000.0);
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, 999, 0), DataTableCell(0, 0), false);
    PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) {
        dialog.tick(0, PlotSelectionColumnRole::Y);
        dialog.press("plotButton");
    });
    app()->Gallery_Histogram();
    QCOMPARE(prompts()->count(), 0);
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    QCOMPARE(w->plotType(), int(PlotType::Histogram));
    Plot &plot = *w->plot();
    QVERIFY(plot.settings.generalOptions.binsInUse > 0);

    // Limits alone could be replaced by automatic ones at the next rebuild, so they are marked as
    // fixed and the tick step is fixed with them. Changed settings take effect only through the
    // rebuildThePlot signal below.
    Axis &x = plot.settings.axes.xAxis;
    x.limits.minimum = 0;
    x.limits.maximum = 10;
    x.limits.setMinMaxFixed();
    x.majorTics.tickMode = ATics::FixedInterval;
    x.majorTics.step = 1;
    emit plot.rebuildThePlot(0);
    // With 40 bins over 0 to 10 each is 0.25 wide, so the thousand values from 0 to 0.999 fall
    // into the first four, 250 in each.
    QCOMPARE(int(plot.settings.generalOptions.binsInUse), 40);

    const PlotDimensions &dim = plot.settings.dimensions;
    const double yMax = plot.settings.axes.yAxis.limits.maximum;
    // The axis maximum is read from the plot because the builder chooses it. It must hold a bar of
    // 250, and from 500 on the bars would fill no more than half the frame.
    QVERIFY2(yMax >= 250 && yMax < 500, qPrintable(QString::number(yMax)));
    QVector<QRectF> bars;
    // The cursor is given a pointer and a size, so the bytes are kept in a local variable for as
    // long as it reads them.
    const QByteArray bytes = plot.displayList.commands();
    DisplayCommandCursor c(bytes.constData(), bytes.size());
    while (c.next())
        if (c.opcode() == int(DisplayOp::VariableFill))
            bars.append(DisplayBytes::rectAt(c.operands()));
    QCOMPARE(bars.size(), 4);
    const double bottom = dim.frameTop + dim.yAxisLength;
    for (int m = 0; m < 4; ++m) {
        // Bin edges are rounded from m times the bin width, not added up from rounded widths. So
        // the right edge of one bar is exactly the left edge of the next, and rounding errors
        // don't grow along the axis.
        QCOMPARE(bars[m].left(), dim.frameLeft + std::floor(m * dim.xAxisLength / 40 + 0.5));
        QCOMPARE(bars[m].right(), dim.frameLeft + std::floor((m + 1) * dim.xAxisLength / 40 + 0.5));
        QCOMPARE(bars[m].bottom(), bottom);
        // The height is the count as a share of the axis maximum, rounded to a whole unit and
        // taken off the bottom, because page Y grows downwards.
        QCOMPARE(bars[m].top(), bottom - std::floor(250 / yMax * dim.yAxisLength + 0.5));
    }
}

namespace {

// The X tick labels of a plot that show a text, left to right.
QStringList xTickTexts(const Plot &plot)
{
    // Pairs each text with its X position, so that sorting gives the order on the page whatever
    // slots the labels are in. Labels without text are left out.
    QVector<QPair<double, QString>> ticks;
    const PlotItemList &items = plot.items;
    for (int i = 0; i < items.labels.size(); ++i)
        if (items.isLabelSlotUsed(i) && items.labels[i].kind == PlotLabel::XTickLabel
            && !items.labels[i].text.text().isEmpty())
            ticks.append({items.labels[i].position.x(), items.labels[i].text.text()});
    std::sort(ticks.begin(), ticks.end());
    QStringList out;
    for (const auto &t : ticks)
        out << t.second;
    return out;
}

// Where the builders put a figure: along X by its slot, along Y by the
// frame values and the Y limits of the plot.
struct FigurePlace
{
    // Works out the slot, the gap and the scale once, from the settings as they are now. Make one
    // after the last rebuild: a later change of limits or lengths would leave these three behind.
    // wholeUnits is for builders that cut the axis lengths to whole units first, as the tests
    // expect of Box but not of Percentile.
    FigurePlace(const PlotSettings &s, int figures, bool wholeUnits) : d(s.dimensions), y(s.axes.yAxis.limits)
    {
        const double xl = wholeUnits ? std::trunc(d.xAxisLength) : d.xAxisLength;
        // A single figure takes the whole axis. From two on the axis is divided, and cut again to
        // whole units if asked: 1000 over 3 figures gives slots of 333.
        slot = figures >= 2 ? (wholeUnits ? std::trunc(xl / figures) : xl / figures) : xl;
        // The column offset is a percentage of the slot, half of it on either side. With a slot of
        // 1000 and an offset of 20 the gap is 100, so the figure is 800 wide.
        gap = s.generalOptions.columnOffset * slot / 200;
        factor = (wholeUnits ? std::trunc(d.yAxisLength) : d.yAxisLength) / (y.maximum - y.minimum);
    }
    // Halves go up also for negative values: -2.5 gives -2, where std::round would give -3.
    static double round(double v) { return std::floor(v + 0.5); }
    double left(int i) const { return d.frameLeft + round(i * slot + gap); }
    double right(int i) const { return d.frameLeft + round((i + 1) * slot - gap); }
    // Page Y grows downwards, so a value's distance from the axis minimum is taken off the bottom
    // of the frame. With the frame bottom at 1000, a minimum of 0 and a factor of 5, the value 40
    // lies at 800.
    double at(double v) const { return d.frameTop + d.yAxisLength - round((v - y.minimum) * factor); }
    QRectF box(int i, double low, double high) const
    {
        // The high value gives the top edge, so the rectangle has a positive height without being
        // normalised.
        return QRectF(QPointF(left(i), at(high)), QPointF(right(i), at(low)));
    }
    // References into the plot's settings, which must outlive this object.
    const PlotDimensions &d;
    const ALimits &y;
    double slot = 0, gap = 0, factor = 0;
};

using Segment = QPair<QPointF, QPointF>;

QVector<Segment> segmentsOf(const DisplayListTrace &t)
{
    // Keeps only the end points. Colour, pattern and clipping are dropped, so two segments are
    // equal when they run between the same points in the same direction.
    QVector<Segment> out;
    for (const DisplayListTrace::Line &l : t.lines)
        out.append({l.from, l.to});
    return out;
}

// The texts of a plot's X tick labels in order, the empty end labels left
// out.
QStringList xTickTextsByOrder(const Plot &plot)
{
    // Reads the texts by their order in the tick group, not by position as xTickTexts does. It
    // therefore also suits the bar types, whose categories run up the page, and it shows
    // duplicates or a wrong order in the group itself.
    const PlotItemList &items = plot.items;
    QStringList out;
    const int group = GeneratedLabels::findGroup(items, items.findMainGroup(), GroupObject::XTicks);
    for (int c : items.children(group)) {
        // Two steps of indexing: the child number leads to an entry of the order list, whose
        // itemIndex is a label slot only if the entry is a label. The type must be checked first.
        const PListObject &e = items.order.at(c);
        if (e.itemType == PListObject::LabelItem && !items.labels.at(e.itemIndex).text.text().isEmpty())
            out << items.labels.at(e.itemIndex).text.text();
    }
    return out;
}

QVector<QRectF> barsOf(const Plot &plot)
{
    // The filled rectangles in the order they were recorded. Some tests rely on that order to
    // match a bar with its category or column.
    QVector<QRectF> bars;
    const QByteArray bytes = plot.displayList.commands();
    DisplayCommandCursor c(bytes.constData(), bytes.size());
    while (c.next())
        if (c.opcode() == int(DisplayOp::VariableFill))
            bars.append(DisplayBytes::rectAt(c.operands()));
    return bars;
}

} // namespace

void PlotCreationTest::ticksNearTheLargestDoubles_data()
{
    QTest::addColumn<int>("type");
    // The axis that carries the values depends on the type: the histogram has them along X, the
    // other two along Y.
    QTest::addColumn<int>("kind");   // of the labels along the values
    QTest::newRow("Box") << int(PlotType::Box) << int(PlotLabel::YTickLabel);
    QTest::newRow("Histogram") << int(PlotType::Histogram) << int(PlotLabel::XTickLabel);
    QTest::newRow("Summary Column") << int(PlotType::SummaryColumn) << int(PlotLabel::YTickLabel);
}

// Values from 9e307 to 1.7e308, next to the largest double: the axis along
// them is labelled at its inner ticks too, every label once, in order, no
// two of them drawn over each other, and the labels and the plot drawn
// within the page.
void PlotCreationTest::ticksNearTheLargestDoubles()
{
    QFETCH(int, type);
    QFETCH(int, kind);
    Plot::setRecalculator(m_savedRecalculator);
    QVector<double> values;
    // The last value is 9e307 + 8e307 = 1.7e308, and the largest double is about 1.8e308. A sum of
    // two of the values, or an axis end rounded up too far, would already be infinite.
    for (int i = 0; i < 9; ++i)
        values.append(9e307 + i * 1e307);
    DataWindow *d = namedColumns({{QStringLiteral("A"), values}}, 9);
    void (ZPApplication::*command)() = type == PlotType::Box         ? &ZPApplication::Gallery_Box
                                       : type == PlotType::Histogram ? &ZPApplication::Gallery_Histogram
                                                                     : &ZPApplication::Gallery_Summary;
    PlotWindow *w = galleryPlot(d, command);
    QVERIFY(w);
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(w->plotType(), type);
    const Plot &plot = *w->plot();
    const PlotItemList &items = plot.items;
    QVector<QPair<QRectF, QString>> labels;
    for (int i = 0; i < items.labels.size(); ++i)
        if (items.isLabelSlotUsed(i) && items.labels[i].kind == kind && !items.labels[i].text.text().isEmpty())
            labels.append({items.labelPageBounds(i, 0), items.labels[i].text.text()});
    QStringList texts;
    for (const auto &l : labels)
        texts << l.second;
    // Three or more labels mean at least one between the two ends of the axis.
    QVERIFY2(labels.size() >= 3, qPrintable(texts.join(QStringLiteral(" | "))));
    const QRectF page = plot.settings.dimensions.pageRect;
    for (int a = 0; a < labels.size(); ++a) {
        // Tested by the label's centre, not its whole bounds, so a label may reach a little past
        // the edge.
        QVERIFY2(labels[a].first.isValid() && page.contains(labels[a].first.center()), qPrintable(labels[a].second));
        for (int b = a + 1; b < labels.size(); ++b) {
            // Equal texts would mean that the number format drops the digits in which neighbouring
            // ticks differ.
            QVERIFY2(labels[a].second != labels[b].second, qPrintable(texts.join(QStringLiteral(" | "))));
            QVERIFY2(!labels[a].first.intersects(labels[b].first),
                     qPrintable(labels[a].second + QStringLiteral(" over ") + labels[b].second));
        }
    }
    // The axis itself stays finite.
    const Axis &axis = kind == PlotLabel::YTickLabel ? plot.settings.axes.yAxis : plot.settings.axes.xAxis;
    // An overflow in the limits or in the step would show up as infinity or NaN here, even if some
    // labels still looked right.
    QVERIFY(std::isfinite(axis.limits.minimum) && std::isfinite(axis.limits.maximum));
    QVERIFY(std::isfinite(axis.limits.majorStep) && axis.limits.majorStep > 0);
}

// Gallery > Box of A = 1..9 and B = 1, 2, 3, 4, 100: box 0 from 3 to 7
// with its median at 5 and whiskers to 1 and 9; box 1 from 2 to 4, median
// 3, whiskers to 1 and 4, and 100 marked over its centre.
void PlotCreationTest::boxPlotOfTheSelectedColumns()
{
    Plot::setRecalculator(m_savedRecalculator);
    // NaN marks a cell that namedColumns leaves empty, so column B has five values in a sheet of
    // nine rows.
    const double none = std::nan("");
    DataWindow *d = namedColumns({{QStringLiteral("A"), {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                                  {QStringLiteral("B"), {1, 2, 3, 4, 100, none, none, none, none}}},
                                 9);
    PlotWindow *w = galleryPlot(d, &ZPApplication::Gallery_Box);
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(w);
    QCOMPARE(w->plotType(), int(PlotType::Box));
    const Plot &plot = *w->plot();
    const PlotSettings &s = plot.settings;
    QCOMPARE(xTickTexts(plot), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(int(s.axes.yAxis.position.scaleType), int(AxisPosition::LinearScale));
    QVERIFY(s.axes.yAxis.limits.minimum <= 1 && s.axes.yAxis.limits.maximum >= 100);

    // Two boxes, with the lengths cut to whole units. Made after the plot was built, since it
    // takes the slot and scale from the final limits.
    const FigurePlace p(s, 2, true);
    const DisplayListTrace t = DisplayListTrace::of(plot.displayList);
    QVector<QRectF> fills;
    for (const DisplayListTrace::Shape &f : t.shapes)
        if (f.opcode == int(DisplayOp::VariableFill))
            fills.append(f.rect);
    // The order counts as well: box 0 is filled before box 1, and nothing else is filled in this
    // way.
    QCOMPARE(fills, QVector<QRectF>({p.box(0, 3, 7), p.box(1, 2, 4)}));

    // Each box's median line, then its whiskers with their caps.
    const QVector<Segment> lines = segmentsOf(t);
    const auto has = [&](const Segment &l) { return lines.contains(l); };
    const auto across = [&](int i, double v) { return Segment({p.left(i), p.at(v)}, {p.right(i), p.at(v)}); };
    // The lower whisker stands at the box's centre, the upper one at the
    // centre rounded.
    const auto whisker = [&](int i, double hinge, double end, bool upper) {
        // The centre can fall on a half: edges at 100 and 201 give 150.5. The lower whisker keeps
        // it and the upper one is rounded to 151, so the two may stand half a unit apart.
        const double centre = (p.right(i) - p.left(i)) / 2 + p.left(i);
        const double c = upper ? FigurePlace::round(centre) : centre;
        return Segment({c, p.at(hinge)}, {c, p.at(end)});
    };
    QVERIFY(has(across(0, 5)));
    QVERIFY(has(across(1, 3)));
    QVERIFY(has(whisker(0, 3, 1, false)));
    QVERIFY(has(whisker(0, 7, 9, true)));
    QVERIFY(has(whisker(1, 2, 1, false)));
    // The hinge and the end are both 4, so this whisker has no length, but it must be recorded all
    // the same.
    QVERIFY(has(whisker(1, 4, 4, true)));

    QCOMPARE(plot.markPoints.size(), 1);
    const PlotMarkPoint &mark = plot.markPoints.first();
    // An outlier's mark carries 99 in place of the number of its box.
    QCOMPARE(mark.variable, qint16(99));
    // Box 1 takes the slot from 1 to 2, so its centre is at 1.5 slots, counted from the slots and
    // not from the rounded edges of the box.
    QCOMPARE(mark.x, p.d.frameLeft + FigurePlace::round(1.5 * p.slot));
    QCOMPARE(mark.y, p.at(100));
}

// Gallery > Percentile of C = 1..21: a column from 2 to 20, the median at
// 11 drawn solid, the quartiles at 6 and 16 dashed.
void PlotCreationTest::percentilePlotOfTheSelectedColumn()
{
    Plot::setRecalculator(m_savedRecalculator);
    QVector<double> values;
    // With 21 values there are 20 steps between them, so the percentiles come out whole: 5 % is
    // one step in from each end, giving 2 and 20, a quarter is five steps, giving 6 and 16, and
    // half is ten, giving 11.
    for (int v = 1; v <= 21; ++v)
        values.append(v);
    DataWindow *d = namedColumns({{QStringLiteral("C"), values}}, 21);
    PlotWindow *w = galleryPlot(d, &ZPApplication::Gallery_Percentile);
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(w);
    QCOMPARE(w->plotType(), int(PlotType::Percentile));
    const Plot &plot = *w->plot();
    QCOMPARE(xTickTexts(plot), QStringList({QStringLiteral("C")}));

    // One figure, so its slot is the whole X axis, and the lengths are not cut to whole units.
    const FigurePlace p(plot.settings, 1, false);
    const DisplayListTrace t = DisplayListTrace::of(plot.displayList);
    QVector<QRectF> fills;
    for (const DisplayListTrace::Shape &f : t.shapes)
        if (f.opcode == int(DisplayOp::VariableFill))
            fills.append(f.rect);
    QCOMPARE(fills, QVector<QRectF>({p.box(0, 2, 20)}));
    // The lines across the column, Y and line pattern: the median, the
    // quartiles, then the bottom of the outline at the 5th percentile.
    QVector<QPair<double, int>> across;
    // Takes just the level lines that run from the column's left edge to its right edge. Frame and
    // tick lines don't have these ends.
    for (const DisplayListTrace::Line &l : t.lines)
        if (l.from.y() == l.to.y() && l.from.x() == p.left(0) && l.to.x() == p.right(0))
            across.append({l.from.y(), l.linePattern});
    // The recorded order is part of the check: median, upper quartile, lower quartile, bottom.
    // Pattern 0 is the solid line, 3 the dashed one.
    QCOMPARE(across, (QVector<QPair<double, int>>{{p.at(11), 0}, {p.at(16), 3}, {p.at(6), 3}, {p.at(2), 0}}));
    QVERIFY(plot.markPoints.isEmpty());
}

// Gallery > Probability: the values 3, 1, 4, 2 of column A are drawn in
// the order 1, 2, 3, 4 at the normal quantiles of 12.5, 37.5, 62.5 and
// 87.5 % (the normal scale is the default), the single value of column B
// at quantile 0; on the percent scale at those percentages and 50 %.
void PlotCreationTest::probabilityOfTheSelectedColumns()
{
    Plot::setRecalculator(m_savedRecalculator);
    DataWindow *d = app()->createDataWindow(2, 4, NewWindowFlag::Shown);
    const double a[] = {3, 1, 4, 2};
    for (int r = 0; r < 4; ++r)
        d->worksheet()->setCellValue(r, 0, a[r]);
    // Column B has a value in its first row only, the smallest case the plotting positions have to
    // handle.
    d->worksheet()->setCellValue(0, 1, 2.5);
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, 3, 1), DataTableCell(0, 0), false);
    PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) {
        dialog.tick(0, PlotSelectionColumnRole::Y);
        dialog.tick(1, PlotSelectionColumnRole::Y);
        dialog.press("plotButton");
    });
    app()->Gallery_Prob();
    QCOMPARE(prompts()->count(), 0);
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    QCOMPARE(w->plotType(), int(PlotType::Probability));
    Plot &plot = *w->plot();
    QCOMPARE(int(plot.settings.generalOptions.probabilityScale), 1);

    // The moves and clipped lines recorded, as text.
    const auto path = [&plot] {
        QStringList out;
        const QByteArray bytes = plot.displayList.commands();
        DisplayCommandCursor c(bytes.constData(), bytes.size());
        while (c.next()) {
            const bool move = c.opcode() == int(DisplayOp::MoveTo);
            if (!move && c.opcode() != int(DisplayOp::ClippedLineTo))
                continue;
            const QPointF p = DisplayBytes::pointAt(c.operands());
            out << QStringLiteral("%1 %2,%3").arg(move ? "M" : "L").arg(p.x()).arg(p.y());
        }
        return out.join(' ');
    };
    // Where the builder places (x, y): the axes' limits over the frame.
    const auto at = [&plot](double x, double y) {
        const PlotDimensions &dim = plot.settings.dimensions;
        const ALimits &lx = plot.settings.axes.xAxis.limits, &ly = plot.settings.axes.yAxis.limits;
        const double h = std::floor((x - lx.minimum) * dim.xAxisLength / (lx.maximum - lx.minimum) + 0.5);
        const double k = std::floor((y - ly.minimum) * dim.yAxisLength / (ly.maximum - ly.minimum) + 0.5);
        return QStringLiteral("%1,%2").arg(dim.frameLeft + h).arg(dim.frameTop + dim.yAxisLength - k);
    };
    // Rounded to four places, which is why the comparison allows 5e-5, half a unit of the last
    // place.
    const double quantiles[] = {-1.1503, -0.3186, 0.3186, 1.1503};
    QStringList line;
    for (int i = 0; i < 4; ++i) {
        // The plotting position of the value of rank i among n is (i + 0.5) / n: 0.125, 0.375,
        // 0.625 and 0.875 for four values. Y is i + 1 because the sorted values are 1 to 4.
        const double q = normalQuantile((i + 0.5) / 4);
        QVERIFY(std::fabs(q - quantiles[i]) < 5e-5);
        line << QStringLiteral("%1 %2").arg(i == 0 ? "M" : "L", at(q, i + 1));
    }
    QVERIFY2(path().contains(line.join(' ')), qPrintable(path()));
    // One value has the position 0.5 / 1, half way, where the normal quantile is 0. It gives a
    // move, as there is no second point to draw a line to.
    QVERIFY2(path().contains(QStringLiteral("M %1").arg(at(0, 2.5))), qPrintable(path()));

    // Scale 0 is the percent scale. The X limits must follow to 0 and 100 at the rebuild, though
    // they were set for quantiles before.
    plot.settings.generalOptions.probabilityScale = 0;
    emit plot.rebuildThePlot(0);
    QCOMPARE(plot.settings.axes.xAxis.limits.minimum, 0.0);
    QCOMPARE(plot.settings.axes.xAxis.limits.maximum, 100.0);
    line.clear();
    for (int i = 0; i < 4; ++i)
        line << QStringLiteral("%1 %2").arg(i == 0 ? "M" : "L", at(12.5 + 25 * i, i + 1));
    QVERIFY2(path().contains(line.join(' ')), qPrintable(path()));
    QVERIFY2(path().contains(QStringLiteral("M %1").arg(at(50, 2.5))), qPrintable(path()));
}

// Gallery > Pie over a column of names and one of values: seven equal
// values give whole-degree slices of 51 and 52 degrees in turn, clockwise
// from 12 o'clock, one legend entry each.
void PlotCreationTest::pieOfTheSelectedColumns()
{
    Plot::setRecalculator(m_savedRecalculator);
    DataWindow *d = app()->createDataWindow(2, 7, NewWindowFlag::Shown);
    Worksheet &sheet = *d->worksheet();
    QVERIFY(!sheet.changeColumnTypeRaw(0, AbstractDataColumn::TextType, false));
    const QStringList days = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int r = 0; r < 7; ++r) {
        sheet.setCellText(r, 0, days.at(r));
        sheet.setCellValue(r, 1, 3.5);
    }
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, 6, 1), DataTableCell(0, 0), false);
    PlotSelectionDriver::whenShownPlotXY(0, 1);
    app()->Gallery_Pie();
    QCOMPARE(prompts()->count(), 0);
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    QCOMPARE(w->plotType(), int(PlotType::Pie));
    const PieInfo &pie = w->plot()->settings.pie;
    QCOMPARE(pie.sliceCount, qint16(7));
    // The ends of the slices are rounded, not their spans: multiples of 360 / 7 = 51.43 give 51,
    // 103, 154, 206, 257, 309 and 360. The differences are 51 and 52 in turn and add up to 360
    // exactly, so no gap is left in the circle.
    QCOMPARE(pie.spanAngles.mid(0, 7), QVector<double>({51, 52, 51, 52, 51, 52, 51}));
    QCOMPARE(pie.startAngles.mid(0, 7), QVector<double>({0, 51, 103, 154, 206, 257, 309}));
    // The first slice starts at the top of the circle. The point is in page units and holds for
    // the dimensions a new plot starts with.
    QCOMPARE(pie.startEdgePoints.at(0), QPointF(3200, 1210));
    const PlotItemList &items = w->plot()->items;
    QStringList legend;
    for (int i = 0; i < items.labels.size(); ++i)
        if (items.isLabelSlotUsed(i) && items.labels.at(i).kind == PlotLabel::LegendEntry)
            legend.append(items.labels.at(i).text.text());
    legend.sort();
    // Both lists are sorted, since the order of the label slots is not tested here.
    QStringList sorted = days;
    sorted.sort();
    QCOMPARE(legend, sorted);
}

void PlotCreationTest::columnTypesPlotTheCategories_data()
{
    QTest::addColumn<int>("plotType");
    QTest::newRow("Column") << int(PlotType::Column);
    QTest::newRow("Horizontal Bar") << int(PlotType::HorizontalBar);
    QTest::newRow("Double Y Column") << int(PlotType::DoubleYColumn);
    QTest::newRow("Double Y Bar") << int(PlotType::DoubleYBar);
}

// Each column type makes a real plot of the window's columns: the first
// names the categories, the others stand as bars side by side.
void PlotCreationTest::columnTypesPlotTheCategories()
{
    QFETCH(int, plotType);
    Plot::setRecalculator(m_savedRecalculator);
    categoryData({"a", "b", "c", "d", "e"}, 3);
    // The two double Y types need a column in the second list, so the last value column goes
    // there.
    tickCategories(3, plotType == PlotType::DoubleYColumn || plotType == PlotType::DoubleYBar);
    app()->Gallery_PlotSelected(plotType, false);
    QCOMPARE(prompts()->count(), 0);
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    QCOMPARE(w->plotType(), plotType);
    const Plot &plot = *w->plot();
    QCOMPARE(xTickTextsByOrder(plot), QStringList({"a", "b", "c", "d", "e"}));
    const QVector<QRectF> bars = barsOf(plot);
    // Five categories times three variables, whichever axis the last variable belongs to.
    QCOMPARE(bars.size(), 15);
    // The bars of a category share its slot less the column offset.
    const PlotDimensions &dim = plot.settings.dimensions;
    const bool turned = plotType == PlotType::HorizontalBar || plotType == PlotType::DoubleYBar;
    // The bar types swap the axes on the page, yet the slot still comes from xAxisLength, which
    // then runs upwards. Only the side of the bar that is measured changes.
    const double slot = dim.xAxisLength / 5;
    const double width = slot * (1 - plot.settings.generalOptions.columnOffset / 100.0) / 3;
    for (const QRectF &bar : bars) {
        const double across = turned ? bar.height() : bar.width();
        // Both edges of a bar are rounded, so its width may differ from the computed one by up to
        // a unit.
        QVERIFY2(std::fabs(across - width) <= 1, qPrintable(QStringLiteral("%1 %2").arg(across).arg(width)));
    }
}

// Categories "a".."e", three value columns, a column offset of 20 %: the
// slot is xl / 5, each bar 0.8 xl / 15 wide, the half gap round(xl / 50).
// Names B, A, B combined by their first occurrence read B, A.
void PlotCreationTest::columnWorkedExample()
{
    Plot::setRecalculator(m_savedRecalculator);
    categoryData({"a", "b", "c", "d", "e"}, 3);
    tickCategories(3);
    app()->Gallery_Column();
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    Plot &plot = *w->plot();
    plot.settings.generalOptions.columnOffset = 20;
    emit plot.rebuildThePlot(0);
    const PlotDimensions &dim = plot.settings.dimensions;
    const double xl = dim.xAxisLength;
    // The slot is xl / 5, of which 80 % is left for three bars: 0.8 xl / 15 each. Half the offset,
    // 10 % of the slot, is xl / 50.
    const double width = 0.8 * xl / 15;
    const double gap = std::floor(xl / 50 + 0.5);
    const QVector<QRectF> bars = barsOf(plot);
    QCOMPARE(bars.size(), 15);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Bars are recorded category by category, with the variables of one category side by
            // side.
            const QRectF &bar = bars.at(3 * i + j);
            const double left = std::floor(i * xl / 5 + j * width + gap + 0.5);
            QCOMPARE(bar.left(), dim.frameLeft + left);
            // The right edge is taken from the left edge already rounded. With a left of 10.3 and
            // a width of 26.4 the edges are 10 and floor(36.9) = 36, where rounding the exact
            // right edge of 36.7 would give 37.
            QCOMPARE(bar.right(), dim.frameLeft + std::floor(left + width + 0.5));
            QCOMPARE(bar.bottom(), dim.frameTop + dim.yAxisLength);
        }
    }
    QCOMPARE(xTickTextsByOrder(plot), QStringList({"a", "b", "c", "d", "e"}));

    // Answers the question about repeated names without a dialog. The earlier chooser goes back
    // right after the command, before the checks, because a failing check leaves the function and
    // cleanup doesn't restore it.
    const CategoryOptionsPrompt::Chooser previous = CategoryOptionsPrompt::setChooser([](int &choice) {
        choice = CategoryData::FirstOccurrence;
        return true;
    });
    categoryData({"B", "A", "B"}, 1);
    tickCategories(1);
    app()->Gallery_Column();
    CategoryOptionsPrompt::setChooser(previous);
    PlotWindow *merged = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(merged && merged != w);
    QCOMPARE(xTickTextsByOrder(*merged->plot()), QStringList({"B", "A"}));
    // The rows hold 11, 12 and 13. Had B been given its last value 13, the mean 12 or the sum 24,
    // its bar would not be lower than A's 12.
    const QVector<QRectF> two = barsOf(*merged->plot());
    QCOMPARE(two.size(), 2);
    // B stands for its first row (11), A for its own (12).
    QVERIFY(two.at(0).height() < two.at(1).height());
}

// Gallery > Polar of the angles 0, 90, 180, 270 with the radii 1 to 4
// (angle and radius, the default): the marks lie right of, above, left of
// and below the centre of the square frame, at (r - Ymin) L / (2 (Ymax -
// Ymin)) from it; clockwise, the second one lies below.
void PlotCreationTest::polarOfTheSelectedColumns()
{
    Plot::setRecalculator(m_savedRecalculator);
    DataWindow *d = namedColumns({{QStringLiteral("Angle"), {0, 90, 180, 270}},
                                  {QStringLiteral("Radius"), {1, 2, 3, 4}}},
                                 4);
    PlotWindow *w = galleryPlot(d, &ZPApplication::Gallery_Polar, true);
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(w);
    QCOMPARE(w->plotType(), int(PlotType::Polar));
    Plot &plot = *w->plot();
    const PlotSettings &s = plot.settings;
    QCOMPARE(int(s.generalOptions.polarDataType), int(GeneralPlotOptions::RadiusAnglePolarData));
    const PlotDimensions &dim = s.dimensions;
    // The frame has to be square, since check uses one length for both directions.
    QCOMPARE(dim.xAxisLength, dim.yAxisLength);

    // Each mark at the whole unit nearest to where the radius puts it.
    const auto check = [&](int direction) {
        const ALimits &y = s.axes.yAxis.limits;
        const double L = dim.yAxisLength;
        const double cx = dim.frameLeft + L / 2, cy = dim.frameTop + L / 2;
        // Page Y grows downwards, so 90 degrees lies at a smaller Y counter-clockwise and at a
        // larger one clockwise.
        const double down = direction == 1 ? 1 : -1;
        const double dirs[4][2] = {{1, 0}, {0, down}, {-1, 0}, {0, -down}};
        QCOMPARE(plot.markPoints.size(), 4);
        for (int i = 0; i < 4; ++i) {
            // Half the frame stands for the whole range of radii. With limits of 0 and 4 and L =
            // 800, radius 2 lies 2 * 800 / 8 = 200 from the centre.
            const double R = (i + 1 - y.minimum) * L / (2 * (y.maximum - y.minimum));
            const PlotMarkPoint &m = plot.markPoints.at(i);
            // A mark at a whole unit is at most half a unit off. The extra 1e-9 allows for
            // rounding in the floating-point sums.
            QVERIFY2(std::fabs(m.x - (cx + dirs[i][0] * R)) <= 0.5 + 1e-9
                         && std::fabs(m.y - (cy + dirs[i][1] * R)) <= 0.5 + 1e-9,
                     qPrintable(QStringLiteral("mark %1 at %2,%3, centre %4,%5, R %6")
                                    .arg(i).arg(m.x).arg(m.y).arg(cx).arg(cy).arg(R)));
        }
        QVERIFY(plot.markPoints.at(1).y < cy == (direction != 1));
    };
    QVERIFY(s.axes.yAxis.limits.minimum <= 1 && s.axes.yAxis.limits.maximum >= 4);
    check(0);
    // One variable, one legend entry.
    QStringList legend;
    for (int i = 0; i < plot.items.labels.size(); ++i)
        if (plot.items.isLabelSlotUsed(i) && plot.items.labels[i].kind == PlotLabel::LegendEntry)
            legend << plot.items.labels[i].text.text();
    QCOMPARE(legend, QStringList{QStringLiteral("Radius")});
    // The curve runs through the marks, cut at the circle of the frame.
    const DisplayListTrace t = DisplayListTrace::of(plot.displayList);
    // Serves as the count and as the position reached: a line counts when it ends at mark 1, then
    // at mark 2, then at mark 3. So three means that the marks are joined in order.
    int curve = 0;
    for (const DisplayListTrace::Line &l : t.lines)
        curve += l.ovalClipped && l.to == QPointF(plot.markPoints.at(curve + 1).x, plot.markPoints.at(curve + 1).y);
    QCOMPARE(curve, 3);

    plot.settings.generalOptions.polarDirection = 1;
    emit plot.rebuildThePlot(0);
    check(1);
}

// Gallery > Fill of X = 1, 2, 3, Y1 = 1, 2, 3 and Y2 = 1, 1, 1: the first
// area from the Y minimum up to Y1, the second from Y1 up to Y1 + Y2,
// whose largest sum 4 the Y axis reaches.
void PlotCreationTest::fillPlotOfTheSelectedColumns()
{
    Plot::setRecalculator(m_savedRecalculator);
    DataWindow *d = namedColumns({{QStringLiteral("X"), {1, 2, 3}},
                                  {QStringLiteral("Y1"), {1, 2, 3}},
                                  {QStringLiteral("Y2"), {1, 1, 1}}},
                                 3);
    PlotWindow *w = galleryPlot(d, &ZPApplication::Gallery_Fill, true);
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(w);
    QCOMPARE(w->plotType(), int(PlotType::Fill));
    const Plot &plot = *w->plot();
    const PlotSettings &s = plot.settings;
    const ALimits &x = s.axes.xAxis.limits, &y = s.axes.yAxis.limits;
    QVERIFY2(y.maximum >= 4 && y.minimum <= 1, qPrintable(QStringLiteral("%1..%2").arg(y.minimum).arg(y.maximum)));

    const PlotDimensions &dim = s.dimensions;
    // Places a pair of values as placedOnFrame does, over this plot's limits.
    const auto at = [&](double vx, double vy) {
        return QPointF(dim.frameLeft + FigurePlace::round((vx - x.minimum) * dim.xAxisLength / (x.maximum - x.minimum)),
                       dim.frameTop + dim.yAxisLength
                           - FigurePlace::round((vy - y.minimum) * dim.yAxisLength / (y.maximum - y.minimum)));
    };
    const double base = y.minimum;
    // Along Y1 from left to right, down to the axis minimum at the last X, back to the first X and
    // closed at the start.
    const QVector<QPointF> first{at(1, 1), at(2, 2), at(3, 3), at(3, base), at(1, base), at(1, 1)};
    // Along the sums 2, 3 and 4, then back along Y1 from right to left and closed. The second area
    // thus shares its lower edge with the first one's upper edge, so no gap can show between them.
    const QVector<QPointF> second{at(1, 2), at(2, 3), at(3, 4), at(3, 3), at(2, 2), at(1, 1), at(1, 2)};
    QVector<QVector<QPointF>> outlines;
    // Only the outlines are compared. Polygons recorded with another opcode are passed over.
    for (const DisplayListTrace::Polygon &p : DisplayListTrace::of(plot.displayList).polygons)
        if (p.opcode == int(DisplayOp::FramePoly))
            outlines.append(p.points);
    QCOMPARE(outlines, (QVector<QVector<QPointF>>{first, second}));
}

// Where an XY-like builder places (x, y): the axes' limits over the frame
// values, halves up.
QPointF placedOnFrame(const PlotSettings &s, double x, double y)
{
    // With limits of 0 to 10, a frame from (200, 100) and lengths of 1000 and 500, the pair (2.5,
    // 2.5) gives X 200 + 250 = 450 and Y 100 + 500 - 125 = 475.
    const PlotDimensions &d = s.dimensions;
    const ALimits &lx = s.axes.xAxis.limits, &ly = s.axes.yAxis.limits;
    const double h = std::floor((x - lx.minimum) * d.xAxisLength / (lx.maximum - lx.minimum) + 0.5);
    const double k = std::floor((y - ly.minimum) * d.yAxisLength / (ly.maximum - ly.minimum) + 0.5);
    return QPointF(d.frameLeft + h, d.frameTop + d.yAxisLength - k);
}

// Gallery > High/Low of one day with high, low, open and close of 12, 8,
// 9 and 11: a line from 8 to 12 with marks at both ends, and ticks at 9
// and 11 towards larger X.
void PlotCreationTest::highLowPlotOfTheSelectedColumns()
{
    Plot::setRecalculator(m_savedRecalculator);
    DataWindow *d = namedColumns({{QStringLiteral("Day"), {1}},
                                  {QStringLiteral("High"), {12}},
                                  {QStringLiteral("Low"), {8}},
                                  {QStringLiteral("Open"), {9}},
                                  {QStringLiteral("Close"), {11}}},
                                 1);
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, 0, 4), DataTableCell(0, 0), false);
    PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) {
        // The order of the Y columns gives them their meaning: high, low, open, close. There is no
        // other mark of which is which.
        dialog.tick(0, PlotSelectionColumnRole::X);
        for (int c = 1; c <= 4; ++c)
            dialog.tick(c, PlotSelectionColumnRole::Y);
        dialog.press("plotButton");
    });
    app()->Gallery_HiLo();
    QCOMPARE(prompts()->count(), 0);
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    QCOMPARE(w->plotType(), int(PlotType::HighLow));
    const Plot &plot = *w->plot();
    const PlotSettings &s = plot.settings;

    const QPointF low = placedOnFrame(s, 1, 8), high = placedOnFrame(s, 1, 12);
    // The tick's length follows the marker size of the first variable. It must be more than 0, or
    // the open and close ticks would shrink to points and the comparison would prove little.
    const double tick = s.variables[0].style.markerSize * s.dimensions.internalLength(100, false) / 300;
    const auto tickAt = [&](double v) {
        const QPointF from = placedOnFrame(s, 1, v);
        return Segment(from, QPointF(std::floor(from.x() + tick + 0.5), from.y()));
    };
    QVERIFY(tick > 0);
    // The glyph's lines in the first variable's colour (the axes and
    // ticks of the frame are recorded too).
    QVector<Segment> lines;
    const DisplayListTrace trace = DisplayListTrace::of(plot.displayList);
    for (const DisplayListTrace::Line &l : trace.linesOfColor(s.variables[0].style.lineColor))
        lines.append({l.from, l.to});
    // Recorded in this order: the line from low up to high, then the open tick, then the close
    // tick.
    QCOMPARE(lines, (QVector<Segment>{{low, high}, tickAt(9), tickAt(11)}));
    QCOMPARE(plot.markPoints.size(), 2);
    QCOMPARE(QPointF(plot.markPoints[0].x, plot.markPoints[0].y), low);
    QCOMPARE(QPointF(plot.markPoints[1].x, plot.markPoints[1].y), high);
}

// Gallery > Bubble of sizes 25, 50 and 100, with a maximum size of 40 on
// a size axis from 0 to 100: diameters 20, 28 and 40 by area, 10, 20 and
// 40 by diameter; the size legend lists 0, 20, ... 100 with theirs.
void PlotCreationTest::bubblePlotOfTheSelectedColumns()
{
    Plot::setRecalculator(m_savedRecalculator);
    DataWindow *d = namedColumns({{QStringLiteral("X"), {10, 20, 30}},
                                  {QStringLiteral("Y"), {1, 2, 3}},
                                  {QStringLiteral("Size"), {25, 50, 100}}},
                                 3);
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, 2, 2), DataTableCell(0, 0), false);
    PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) {
        dialog.tick(0, PlotSelectionColumnRole::X);
        dialog.tick(1, PlotSelectionColumnRole::Y);
        dialog.tick(2, PlotSelectionColumnRole::Second);
        dialog.press("plotButton");
    });
    app()->Gallery_Bubble();
    QCOMPARE(prompts()->count(), 0);
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    QCOMPARE(w->plotType(), int(PlotType::Bubble));
    Plot &plot = *w->plot();
    PlotSettings &s = plot.settings;
    QCOMPARE(plot.pointList.entries.size(), 3);

    s.generalOptions.bubbleMaximumSize = 40;
    // The bubble sizes use the second Y axis as their scale. It is fixed at 0 to 100 by 20, so the
    // legend has six known values.
    Axis &sizes = s.axes.y2Axis;
    sizes.limits.minimum = 0;
    sizes.limits.maximum = 100;
    sizes.limits.setMinMaxFixed();
    sizes.majorTics.tickMode = ATics::FixedInterval;
    sizes.majorTics.step = 20;
    // Gives each size legend entry as its text, its diameter, kept in the label's secondIndex, and
    // the marker size the plot derives from that diameter.
    const auto legend = [&plot] {
        QStringList out;
        const PlotItemList &items = plot.items;
        for (int i = 0; i < items.labels.size(); ++i)
            if (items.isLabelSlotUsed(i) && items.labels[i].kind == PlotLabel::Y2LegendEntry)
                out << QStringLiteral("%1 d%2 h%3")
                           .arg(items.labels[i].text.text())
                           .arg(items.labels[i].secondIndex)
                           .arg(plot.bubbleDiameter(items.labels[i].variable, items.labels[i].secondIndex));
        return out;
    };
    // Builds the same texts from the expected diameters, for the values 0, 20, 40 and so on up to
    // 100.
    const auto expected = [&](std::initializer_list<int> diameters) {
        QStringList out;
        int value = 0;
        for (int d : diameters) {
            out << QStringLiteral("%1 d%2 h%3").arg(value).arg(d).arg(legendMarkerHalfSize(s, 0, d));
            value += 20;
        }
        return out;
    };
    // Scale 1 sizes the bubbles by area, 0 by diameter. Both run on the same plot, so the second
    // pass also shows that a rebuild replaces the sizes and the legend of the first.
    for (const int scale : {1, 0}) {
        s.generalOptions.bubbleScale = qint16(scale);
        emit plot.rebuildThePlot(0);
        QCOMPARE(plot.rebuildState.bubbleLegendValues, (QVector<double>{0, 20, 40, 60, 80, 100}));
        QVector<double> diameters;
        for (int i = 0; i < plot.pointList.entries.size(); ++i) {
            const PlotPointEntry &e = plot.pointList.entries[i];
            QCOMPARE(e.position, placedOnFrame(s, 10 * (i + 1), i + 1));
            diameters << e.size;
        }
        if (scale == 1) {
            // By area the diameter goes with the square root: 40 * sqrt(0.25) = 20, 40 * sqrt(0.5)
            // = 28.3, taken as 28, and 40 for the full size.
            QCOMPARE(diameters, (QVector<double>{20, 28, 40}));
            // The fractions are cut, not rounded: for 20 the diameter is 40 * sqrt(0.2) = 17.9 and
            // gives 17, for 60 it is 30.98 and gives 30.
            QCOMPARE(legend(), expected({0, 17, 25, 30, 35, 40}));
        } else {
            // By diameter the size is in proportion: 25 of 100 gives 10 of 40, and 50 gives 20.
            QCOMPARE(diameters, (QVector<double>{10, 20, 40}));
            QCOMPARE(legend(), expected({0, 8, 16, 24, 32, 40}));
        }
    }
}

void PlotCreationTest::stackAndFloatingPlotsOfTheSelectedColumns_data()
{
    using Rows = QVector<QVector<double>>;
    QTest::addColumn<int>("plotType");
    QTest::addColumn<Rows>("categories");   // the values of the variables, a row a category
    QTest::addColumn<Rows>("pieces");       // category, variable, from and to value, as recorded
    // The stack from the last variable: 3 from 0 to 3, -1 from 0 to -1,
    // then 2 from 3 to 5.
    const Rows stack{{0, 2, 0, 3}, {0, 1, 0, -1}, {0, 0, 3, 5}};
    QTest::newRow("Stack Column") << int(PlotType::StackColumn) << Rows{{2, -1, 3}} << stack;
    QTest::newRow("Stack Bar") << int(PlotType::StackBar) << Rows{{2, -1, 3}} << stack;
    // 2, 5 and 8 sorted: [2, 5] as the variable valued 2, [5, 8] as the
    // one valued 5; equal values draw nothing for their category.
    const Rows floating{{0, 1, 2, 5}, {0, 0, 5, 8}};
    QTest::newRow("Floating Column") << int(PlotType::FloatingColumn) << Rows{{5, 2, 8}, {3, 3, 3}} << floating;
    QTest::newRow("Floating Bar") << int(PlotType::FloatingBar) << Rows{{5, 2, 8}, {3, 3, 3}} << floating;
}

// Gallery > Stack and Floating, Column and Bar: the worked examples as
// real plots, one column a category, values mapped linearly on the plot's
// Y axis; the bar types turned, categories up the page.
void PlotCreationTest::stackAndFloatingPlotsOfTheSelectedColumns()
{
    using Rows = QVector<QVector<double>>;
    QFETCH(int, plotType);
    QFETCH(Rows, categories);
    QFETCH(Rows, pieces);
    Plot::setRecalculator(m_savedRecalculator);
    const int n = categories.size();
    const int variables = categories.first().size();
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << QString(QChar('a' + i));
    DataWindow *d = categoryData(names, variables);
    // Overwrites the numbers categoryData put in with those of the data row. Only its names and
    // the layout of the sheet are used.
    for (int r = 0; r < n; ++r)
        for (int v = 0; v < variables; ++v)
            d->worksheet()->setCellValue(r, v + 1, categories[r][v]);
    d->worksheet()->clearUndoStack();
    tickCategories(variables);
    app()->Gallery_PlotSelected(plotType, false);
    QCOMPARE(prompts()->count(), 0);
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    QCOMPARE(w->plotType(), plotType);
    const Plot &plot = *w->plot();
    const PlotSettings &s = plot.settings;
    QCOMPARE(xTickTextsByOrder(plot), names);

    const PlotDimensions &dim = s.dimensions;
    const ALimits &y = s.axes.yAxis.limits;
    const bool turned = plotType == PlotType::StackBar || plotType == PlotType::FloatingBar;
    const auto whole = [](double v) { return std::floor(v + 0.5); };
    // One column a category, so the slot isn't divided by the number of variables as it is for the
    // side-by-side types.
    const double slot = dim.xAxisLength / n;
    const double gap = s.generalOptions.columnOffset * slot / 200;
    // The distance of a value from the minimum end of the value axis, in whole page units.
    const auto along = [&](double v) {
        return whole((v - y.minimum) * dim.yAxisLength / (y.maximum - y.minimum));
    };
    // Puts a distance along the categories and one along the values on the page. For the bar types
    // the two change places: the categories run up from the bottom over xAxisLength, the values to
    // the right.
    const auto place = [&](double a, double b) {
        return turned ? QPointF(dim.frameLeft + b, dim.frameTop + dim.xAxisLength - a)
                      : QPointF(dim.frameLeft + a, dim.frameTop + dim.yAxisLength - b);
    };
    const auto describe = [](int variable, const QRectF &r) {
        return QStringLiteral("v%1 %2,%3 %4,%5").arg(variable).arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
    };
    QStringList expected;
    for (const QVector<double> &p : pieces) {
        const double left = whole(p[0] * slot + gap);
        // Rounding may carry the last column past the end of the axis, so its right edge is held
        // at the axis length.
        const double right = std::min(whole((p[0] + 1) * slot - gap), dim.xAxisLength);
        // The corners can come in either order, for instance for the piece from 0 to -1 or when
        // the plot is turned, so the rectangle is normalised before it is compared.
        expected << describe(int(p[1]), QRectF(place(left, along(p[2])), place(right, along(p[3]))).normalized());
    }
    QStringList got;
    for (const DisplayListTrace::Shape &sh : DisplayListTrace::of(plot.displayList).shapes)
        if (sh.opcode == int(DisplayOp::VariableFill))
            got << describe(sh.variable, sh.rect);
    // Compares number, order and variable of the pieces as well as their place. An extra rectangle
    // for the category of three equal values would fail here.
    QCOMPARE(got, expected);
}

// Gallery > Dot of 5, 5, 5: with scatter duplicate points three dots at
// the column's centre and one marker width either side; drawn as a line,
// one dot at the centre and a line of half-length half width x 3 / 3.
void PlotCreationTest::dotPlotOfEqualValues()
{
    Plot::setRecalculator(m_savedRecalculator);
    DataWindow *d = namedColumns({{QStringLiteral("A"), {5, 5, 5}}}, 3);
    PlotWindow *w = galleryPlot(d, &ZPApplication::Gallery_Dot);
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(w);
    QCOMPARE(w->plotType(), int(PlotType::Dot));
    Plot &plot = *w->plot();
    PlotSettings &s = plot.settings;
    s.generalOptions.dotVariableOffset = 20;
    s.generalOptions.dotScatterDuplicates = true;
    s.variables[0].style.markerType = 1;
    s.variables[0].style.markerSize = 12;
    emit plot.rebuildThePlot(0);

    const PlotDimensions &dim = s.dimensions;
    // With an axis of 1000 the gap is 100, the column runs from 100 to 900 and its centre is 500.
    const double slot = std::trunc(dim.xAxisLength);
    const double gap = 20 * slot / 200;
    const double left = FigurePlace::round(gap), right = FigurePlace::round(slot - gap);
    const double centre = FigurePlace::round((right - left) / 2 + left);
    // Marker size code 12: 9 points across.
    const double marker = dim.internalLength(9, false);
    const ALimits &y = s.axes.yAxis.limits;
    const double at5 = dim.frameTop + dim.yAxisLength
        - FigurePlace::round((5 - y.minimum) * std::trunc(dim.yAxisLength) / (y.maximum - y.minimum));
    const auto mark = [&](double x) { return PlotMarkPoint(dim.frameLeft + FigurePlace::round(x), at5, 0); };
    // The first dot stands at the centre, the second one marker width to the left and the third
    // one to the right. Each place is rounded after the shift.
    QCOMPARE(plot.markPoints, QVector<PlotMarkPoint>({mark(centre), mark(centre - marker), mark(centre + marker)}));

    s.generalOptions.dotDuplicatesAsLine = true;
    emit plot.rebuildThePlot(0);
    // The dots that lay beside the centre must be gone, since the line now stands for the
    // duplicates.
    QCOMPARE(plot.markPoints, QVector<PlotMarkPoint>({mark(centre)}));
    // Half the column's width is slot / 2 - gap, 400 for a slot of 1000. All three values are
    // equal, so the line takes the full share of 3 / 3.
    const double half = FigurePlace::round((slot / 2 - gap) * 3 / 3);
    const QVector<Segment> lines = segmentsOf(DisplayListTrace::of(plot.displayList));
    QVERIFY(lines.contains(Segment({dim.frameLeft + centre - half, at5}, {dim.frameLeft + centre + half, at5})));
}

// Gallery > Summary Column of three columns with means 2, 4 and -1, the
// Y axis fixed at -2..5: three columns of equal width, the third falling
// below the base line at 0, which runs across the frame.
void PlotCreationTest::summaryColumnsRiseAndFallFromTheBase()
{
    Plot::setRecalculator(m_savedRecalculator);
    DataWindow *d = namedColumns({{QStringLiteral("A"), {1, 2, 3}},
                                  {QStringLiteral("B"), {3, 4, 5}},
                                  {QStringLiteral("C"), {-2, -1, 0}}},
                                 3);
    PlotWindow *w = galleryPlot(d, &ZPApplication::Gallery_Summary);
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(w);
    QCOMPARE(w->plotType(), int(PlotType::SummaryColumn));
    Plot &plot = *w->plot();
    PlotSettings &s = plot.settings;
    QCOMPARE(xTickTexts(plot), QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    Axis &y = s.axes.yAxis;
    y.limits.minimum = -2;
    y.limits.maximum = 5;
    y.limits.setMinMaxFixed();
    emit plot.rebuildThePlot(0);
    // Fixed limits must come through the rebuild unchanged, because the places below are computed
    // with -2 and a range of 7.
    QCOMPARE(y.limits.minimum, -2.0);
    QCOMPARE(y.limits.maximum, 5.0);

    const QVector<QRectF> bars = barsOf(plot);
    QCOMPARE(bars.size(), 3);
    const PlotDimensions &dim = s.dimensions;
    // With an axis of 700 units each value step is 100: the base at 0 lies 200 above the bottom,
    // the mean 4 lies 600 above it and the mean -1 lies 100.
    const auto at = [&](double v) {
        return dim.frameTop + dim.yAxisLength - FigurePlace::round((v + 2) * dim.yAxisLength / 7);
    };
    const double base = at(0);
    QCOMPARE(bars[0].top(), at(2));
    QCOMPARE(bars[1].top(), at(4));
    QCOMPARE(bars[2].bottom(), at(-1));
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(std::fabs(bars[i].width() - bars[0].width()) <= 1, "the columns are equally wide");
        // The two rising columns stand on the base line with their lower edge, the falling one
        // hangs from it with its upper edge.
        QCOMPARE(i < 2 ? bars[i].bottom() : bars[i].top(), base);
    }
    QVERIFY(bars[0].right() < bars[1].left() && bars[1].right() < bars[2].left());
    const QVector<Segment> lines = segmentsOf(DisplayListTrace::of(plot.displayList));
    QVERIFY(lines.contains(Segment({dim.frameLeft, base}, {dim.frameLeft + dim.xAxisLength, base})));
}

void PlotCreationTest::summaryFailuresLeaveNoPlot_data()
{
    // The statistic is the number of the summary display to ask for, and the message is the number
    // of the prompt expected when it can't be worked out.
    QTest::addColumn<int>("statistic");
    QTest::addColumn<bool>("dates");
    QTest::addColumn<int>("message");
    QTest::newRow("a date column") << 0 << true << 116;
    QTest::newRow("the standard deviation of one value") << 9 << false << 84;
}

// A Summary Column plot whose statistics fail says why, once, and the new
// plot goes again.
void PlotCreationTest::summaryFailuresLeaveNoPlot()
{
    QFETCH(int, statistic);
    QFETCH(bool, dates);
    QFETCH(int, message);
    Plot::setRecalculator(m_savedRecalculator);
    const double none = std::nan("");
    DataWindow *d = namedColumns({{QStringLiteral("A"), {1, 2, 3}}, {QStringLiteral("B"), {4, none, none}}}, 3);
    if (dates)
        QVERIFY(!d->worksheet()->changeColumnTypeRaw(1, AbstractDataColumn::TimeType, false));
    // The new plot is made with the application's settings, so the statistic is set there. The old
    // value goes back before the checks, since a failing check leaves the function at once and
    // later tests would plot another statistic.
    const qint16 saved = app()->plotSettings.generalOptions.summaryDisplay;
    app()->plotSettings.generalOptions.summaryDisplay = qint16(statistic);
    galleryPlot(d, &ZPApplication::Gallery_Summary);
    app()->plotSettings.generalOptions.summaryDisplay = saved;
    // The exact list also shows that the message came once, not once for each column or each try.
    QCOMPARE(prompts()->numbers(), QVector<int>{message});
    QCOMPARE(PlotWindow::liveCount, 0);
    // The source data window is the one that stays.
    QCOMPARE(DataWindow::liveCount, 1);
}

void PlotCreationTest::boxPlotShowsItsDots_data()
{
    QTest::addColumn<bool>("scatter");
    QTest::newRow("close values side by side") << true;
    QTest::newRow("every value at the centre") << false;
}

// Gallery > Box with overlay markers: every value a dot in its box's
// column, and no outlier marks of their own. Each cluster starts at the
// box's centre; values close on the axis (1 to 5 on an axis to 100) stand
// side by side a marker apart, unless overlapping points are not
// scattered.
void PlotCreationTest::boxPlotShowsItsDots()
{
    QFETCH(bool, scatter);
    Plot::setRecalculator(m_savedRecalculator);
    const double none = std::nan("");
    DataWindow *d = namedColumns({{QStringLiteral("A"), {1, 2, 3, 4, 5}},
                                  {QStringLiteral("B"), {1, 2, 3, 4, 100}},
                                  {QStringLiteral("C"), {7, 8, none, none, none}}},
                                 5);
    // The whole settings are saved because two members change. They go back before the first check
    // for the same reason as in the other tests: a failure leaves the function early.
    const PlotSettings saved = app()->plotSettings;
    app()->plotSettings.boxShowsPoints = true;
    app()->plotSettings.generalOptions.dotScatterOverlapping = scatter;
    PlotWindow *w = galleryPlot(d, &ZPApplication::Gallery_Box);
    app()->plotSettings = saved;
    QVERIFY(w);
    const Plot &plot = *w->plot();
    QVERIFY(plot.settings.boxShowsPoints);
    const FigurePlace p(plot.settings, 3, true);
    QVector<QRectF> fills;
    for (const DisplayListTrace::Shape &f : DisplayListTrace::of(plot.displayList).shapes)
        if (f.opcode == int(DisplayOp::VariableFill))
            fills.append(f.rect);
    QCOMPARE(fills.size(), 3);
    QVector<int> perBox(3);
    QVector<QVector<double>> offsets(3);
    for (const PlotMarkPoint &m : plot.markPoints) {
        // This also shows that there are no separate outlier marks, which would carry 99: the
        // value 100 of column B is an ordinary dot.
        QVERIFY(m.variable >= 0 && m.variable < 3);
        ++perBox[m.variable];
        // Taken relative to the frame's left edge, because the centre is rounded before the
        // frame's position is added.
        const double left = p.left(m.variable) - p.d.frameLeft;
        const double centre =
            p.d.frameLeft + FigurePlace::round((p.right(m.variable) - p.d.frameLeft - left) / 2 + left);
        QVERIFY(std::fabs(fills[m.variable].center().x() - centre) <= 0.5);
        QVERIFY(m.x >= p.left(m.variable) && m.x <= p.right(m.variable));
        offsets[m.variable].append(m.x - centre);
    }
    // A dot for each filled cell. The three empty cells of column C give none.
    QCOMPARE(perBox, (QVector<int>{5, 5, 2}));
    bool spread = false;
    for (const QVector<double> &o : qAsConst(offsets)) {
        // Every cluster has a dot exactly at the centre, whether or not the others are moved
        // aside.
        QVERIFY(o.contains(0.0));
        // Whole spacings to either side of the centre.
        double spacing = 0;
        // The smallest distance from the centre is taken as the spacing, and the others must be
        // multiples of it within a unit of rounding: offsets of 0, -30, 30 and -60 have a spacing
        // of 30. Without scattering the offsets are 0 and the spacing stays 0.
        for (double x : o)
            if (x != 0 && (spacing == 0 || std::fabs(x) < spacing))
                spacing = std::fabs(x);
        spread = spread || spacing > 0;
        for (double x : o)
            QVERIFY(spacing == 0 || std::fabs(x - std::round(x / spacing) * spacing) <= 1);
    }
    QCOMPARE(spread, scatter);
}

void PlotCreationTest::textColumnsAreChecked_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<bool>("twoEntries");
    QTest::addColumn<int>("textColumn");
    // The number of the message expected, or -1 where the plot must be made.
    QTest::addColumn<int>("message");

    QTest::newRow("text X, two Y, Scatter") << 2 << false << 0 << -1;
    QTest::newRow("text Y") << 2 << false << 1 << 125;
    QTest::newRow("text X in two entries of a group") << 1 << true << 0 << 126;
    QTest::newRow("text X, XY Probability") << 13 << false << 0 << 127;
}

void PlotCreationTest::textColumnsAreChecked()
{
    QFETCH(int, plotType);
    QFETCH(bool, twoEntries);
    QFETCH(int, textColumn);
    QFETCH(int, message);
    DataWindow *d = data(3);
    QVERIFY(!d->worksheet()->changeColumnTypeRaw(textColumn, AbstractDataColumn::TextType, false));
    PlotDataSelection s = entryOf(d->windowId(), {0, 1, 2});
    // The second entry uses the same data window and shares column 0 as X, so the text X then
    // belongs to two entries.
    if (twoEntries) {
        s.appendEntry(d->windowId());
        s.entries[1].appendColumn(0);
        s.entries[1].appendColumn(2);
    }
    answerWith(s, 0);
    app()->Gallery_PlotSelected(plotType, false);
    if (message == -1) {
        QCOMPARE(prompts()->count(), 0);
        QCOMPARE(PlotWindow::liveCount, 1);
        return;
    }
    QCOMPARE(prompts()->numbers(), QVector<int>{message});
    QCOMPARE(PlotWindow::liveCount, 0);
    // The types are checked before a rebuild is asked for, not found wrong during it.
    QVERIFY(s_recalcs.isEmpty());
}

// Two Line plots from one data window make the first fall back on a private copy. A Gallery
// command with that first plot in front must then offer the copy alone, and not the data window it
// came from.
void PlotCreationTest::aPlotWithItsOwnDataOffersOnlyThat()
{
    DataWindow *d = data(2);
    answerWith(entryOf(d->windowId(), {0, 1}), 0);
    app()->Gallery_Line();
    PlotWindow *first = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(first);
    // A second plot supersedes the first, which takes a copy of its data.
    app()->raiseDocumentWindow(d);
    app()->Gallery_Line();
    QCOMPARE(PlotWindow::liveCount, 2);
    QCOMPARE(first->plot()->privateDataWindows.size(), 1);
    const int copyId = first->plot()->privateDataWindows.first()->windowId();

    app()->raiseDocumentWindow(first);
    m_requests.clear();
    app()->Gallery_Scatter();
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(m_requests.first().windowIds, QVector<int>{copyId});
    QCOMPARE(m_requests.first().fromFrontPlot, true);
    // The request still comes from the front plot, but that plot may not be reused. A front plot
    // that draws from an open data window may be, as replacingKeepsTheWindow checks.
    QCOMPARE(m_requests.first().mayReuse, false);
    QCOMPARE(m_requests.first().templateInUse, false);
}

void PlotCreationTest::replacingKeepsTheWindow_data()
{
    QTest::addColumn<int>("newType");
    QTest::addColumn<int>("mode");
    QTest::newRow("same type") << 1 << 3;
    QTest::newRow("another type") << 20 << 4;
}

void PlotCreationTest::replacingKeepsTheWindow()
{
    QFETCH(int, newType);
    QFETCH(int, mode);
    DataWindow *d = data(3);
    answerWith(entryOf(d->windowId(), {0, 1}), 0);
    app()->Gallery_Line();
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    QCOMPARE(app()->frontDocumentWindow(), w);
    // Two settings changed by hand, to see which of them outlive the replot: fixed limits stay for
    // the same type and are freed for another, error bars are dropped in both cases.
    w->plot()->settings.axes.xAxis.limits.setMinMaxFixed();
    w->plot()->settings.errorBars[0].firstOn = true;

    // Replot from the front plot: the window stays, its data changes.
    answerWith(entryOf(d->windowId(), {0, 2}), 1);
    // Forgets the call for the first Line plot, so that the one recorded next is the replot's.
    s_recalcs.clear();
    app()->Gallery_PlotSelected(newType, false);
    QCOMPARE(m_requests.last().fromFrontPlot, true);
    QCOMPARE(m_requests.last().mayReuse, true);
    QCOMPARE(m_requests.last().windowIds, QVector<int>{d->windowId()});
    QCOMPARE(PlotWindow::liveCount, 1);
    QCOMPARE(w->plotType(), newType);
    QCOMPARE(int(w->plot()->dataSelection.entries[0].columns[1]), 2);
    QCOMPARE(s_recalcs.size(), 1);
    QCOMPARE(s_recalcs.first().mode, mode);
    QCOMPARE(w->plot()->settings.axes.xAxis.limits.isMinMaxFixed(), newType == 1);
    QVERIFY(!w->plot()->settings.errorBars[0].firstOn);
    QCOMPARE(app()->currentPlotWindowId(), w->plotWindowId);
}

void PlotCreationTest::supersededPlotsKeepHiddenCopies()
{
    DataWindow *d = data(2);
    answerWith(entryOf(d->windowId(), {0, 1}), 0);
    app()->Gallery_Scatter();
    PlotWindow *older = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(older);
    QVERIFY(older->plot()->privateDataWindows.isEmpty());

    // Turned on after the first plot was made, so the second one is what hides it.
    app()->autoHideOldPlots = true;
    app()->raiseDocumentWindow(d);
    app()->Gallery_Line();
    PlotWindow *newer = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(newer && newer != older);
    // The data window and one copy of it. The newer plot has no copy of its own.
    QCOMPARE(DataWindow::liveCount, 2);
    // The older plot draws from a hidden private copy; the newer one from
    // the data window itself.
    QCOMPARE(older->plot()->privateDataWindows.size(), 1);
    DataWindow *copy = older->plot()->privateDataWindows.first();
    QVERIFY(copy && copy != d);
    QVERIFY(copy->isPlotDataCopy());
    QVERIFY(!app()->isWindowFrameVisible(copy));
    // Row 3 of column 1 holds 10 * 1 + 3 in the source, so the copy has the values and not just
    // the layout.
    QCOMPARE(copy->worksheet()->column(1)->value(3), 13.0);
    // Both window numbers of the entry must change to the copy. One left behind would still tie
    // the old plot to the window the user goes on editing.
    QCOMPARE(older->plot()->dataSelection.entries[0].dataWindowId, copy->windowId());
    QCOMPARE(older->plot()->dataSelection.entries[0].secondWindowId, copy->windowId());
    QVERIFY(older->plot()->selfContained);
    QCOMPARE(newer->plot()->dataSelection.entries[0].dataWindowId, d->windowId());
    QVERIFY(!older->isCurrentPlot());
    QVERIFY(newer->isCurrentPlot());
    // The old plot is hidden as the preference asks.
    QVERIFY(!app()->isWindowFrameVisible(older));
    QVERIFY(app()->isWindowFrameVisible(newer));
    // The copy is not offered among the data windows.
    QCOMPARE(app()->previousDataWindowId(d->windowId(), true), -1);
}

void PlotCreationTest::templateCopiesFitsWhereTheTemplateHasThem()
{
    DataWindow *old = data(3);
    // Put on column 1 directly, without a fit being worked out. It only has to be there for the
    // template to hand on.
    old->worksheet()->column(1)->curveFits.append(ColumnCurveFit(2));
    answerWith(entryOf(old->windowId(), {0, 1, 2}), 0);
    app()->Gallery_Line();
    PlotWindow *templ = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(templ);
    templ->setWindowName(QStringLiteral("Template"));

    DataWindow *fresh = data(3);
    app()->raiseDocumentWindow(templ);
    // The Y columns are in another order than in the template, to show that fits go by position
    // among the Y columns and not by column number.
    answerWith(entryOf(fresh->windowId(), {0, 2, 1}), 0);
    s_recalcs.clear();
    app()->Gallery_Template();
    QCOMPARE(m_requests.last().templateInUse, true);
    QCOMPARE(m_requests.last().fromFrontPlot, false);
    QCOMPARE(PlotWindow::liveCount, 2);
    QCOMPARE(s_recalcs.size(), 1);
    QCOMPARE(s_recalcs.first().mode, 3);
    // The copied fits have no results for the new data yet, so the rebuild must be told to work
    // them out.
    QCOMPARE(s_recalcs.first().fits, true);
    // The template's first Y column (1) has a fit: the new plot's first Y
    // column (2) gets it; its second (1) stays without.
    QCOMPARE(fresh->worksheet()->column(2)->curveFits.size(), 1);
    QCOMPARE(fresh->worksheet()->column(2)->curveFits.first().kind, 2);
    QVERIFY(fresh->worksheet()->column(1)->curveFits.isEmpty());
}

void PlotCreationTest::aFailedPlotLeavesNothingBehind_data()
{
    QTest::addColumn<bool>("fromTemplate");
    QTest::newRow("new plot") << false;
    QTest::newRow("template") << true;
}

void PlotCreationTest::aFailedPlotLeavesNothingBehind()
{
    QFETCH(bool, fromTemplate);
    DataWindow *d = data(2);
    answerWith(entryOf(d->windowId(), {0, 1}), 0);
    if (fromTemplate) {
        app()->Gallery_Line();
        QVERIFY(app()->plotWindowById(app()->currentPlotWindowId()));
    }
    // What exists before the failing command, taken after the template's plot was made. The checks
    // compare with this state and not with zero.
    const int plots = PlotWindow::liveCount;
    const int dataWindows = DataWindow::liveCount;
    WindowBase *front = app()->frontDocumentWindow();
    const int current = app()->currentPlotWindowId();

    // Set only now, so the Line plot that serves as template was still made without an error.
    s_failWith = 1;
    if (fromTemplate)
        app()->Gallery_Template();
    else
        app()->Gallery_Scatter();
    // With a template the first call is the Line plot's own, the second the failing one.
    QCOMPARE(s_recalcs.size(), fromTemplate ? 2 : 1);
    QCOMPARE(PlotWindow::liveCount, plots);
    QCOMPARE(app()->plotWindowCount(), plots);
    QCOMPARE(app()->frontDocumentWindow(), front);
    // The plot that was current before the command must be so again, otherwise the next command
    // would work on a window that is gone.
    QCOMPARE(app()->currentPlotWindowId(), current);
    // Only the copies that the plot made before keeps are left.
    QCOMPARE(DataWindow::liveCount, dataWindows + (fromTemplate ? 1 : 0));
}

void PlotCreationTest::answerFunction(const FunctionAnswer &answer)
{
    // Stands in for the user at small dialogs. The answer is captured by value, so a test that
    // changes its copy has to call answerFunction again. A dialog of another kind is rejected, so
    // it can't hold up the test.
    SmallDialogRunner::setRunner([this, answer](QDialog &dialog) {
        auto *function = qobject_cast<FunctionPlotDialog *>(&dialog);
        if (!function)
            return int(QDialog::Rejected);
        const FunctionPlotForm &form = function->form();
        form.functionEdit->setPlainText(answer.formula);
        form.xMinEdit->setText(answer.xMin);
        form.xMaxEdit->setText(answer.xMax);
        form.numPointsEdit->setText(answer.points);
        (answer.degrees ? form.degreeButton : form.radianButton)->setChecked(true);
        // The dialog's own handlers are called, so its checks of the fields still run and may keep
        // it from being accepted. That is why the result is read back instead of assumed.
        if (answer.replot)
            function->doReplot();
        else
            function->doNewPlot();
        m_functionsAccepted += dialog.result() == QDialog::Accepted ? 1 : 0;
        return dialog.result();
    });
}

DataWindow *PlotCreationTest::generatedWindow(const PlotWindow *w)
{
    const QVector<QPointer<DataWindow>> &own = w->plot()->privateDataWindows;
    // Null also when there are several private windows, so a test that expects one can't pick up
    // the wrong one.
    return own.size() == 1 ? own.first().data() : nullptr;
}

void PlotCreationTest::functionPlotOfTheSine_data()
{
    QTest::addColumn<bool>("degrees");
    QTest::addColumn<QString>("formula");
    QTest::newRow("radians") << false << QStringLiteral("sin(X)");
    QTest::newRow("degrees") << true << QStringLiteral("sin(X)");
    // The statements run from the last to the first: the last leaves
    // column 1 as it is, the first then fills it.
    QTest::newRow("two statements") << false << QStringLiteral("sin(X); c0 = c0");
}

void PlotCreationTest::functionPlotOfTheSine()
{
    QFETCH(bool, degrees);
    QFETCH(QString, formula);
    Plot::setRecalculator(m_savedRecalculator);
    Calculator *calculator = app()->calculator;
    QVERIFY(calculator);
    // The calculator is put into the opposite mode to the one the dialog asks for. So the values
    // show that the dialog's mode was used, and the check of degrees further down that the
    // calculator's was put back.
    calculator->setDegreeMode(!degrees);
    FunctionAnswer answer;
    answer.formula = formula;
    answer.degrees = degrees;
    answerFunction(answer);
    app()->Gallery_Function();
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(PlotWindow::liveCount, 1);
    // The data window made for the function is the only one, as the test opens none itself.
    QCOMPARE(DataWindow::liveCount, 1);
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    QCOMPARE(w->plotType(), int(PlotType::Function));
    QVERIFY(w->isVisible());
    QCOMPARE(w->settings().generalOptions.functionText, formula);
    QCOMPARE(w->settings().generalOptions.functionPoints, 100);
    QCOMPARE(int(w->settings().generalOptions.functionAngleMode), degrees ? 1 : 0);
    QVERIFY(!w->plot()->displayList.bytes().isEmpty());
    // The calculator's own angle mode is back.
    QCOMPARE(calculator->degrees, !degrees);

    DataWindow *generated = generatedWindow(w);
    QVERIFY(generated);
    QVERIFY(generated->isPlotDataCopy());
    QVERIFY(!app()->isWindowFrameVisible(generated));
    // Filling the window must not leave steps the user could undo.
    QVERIFY(!generated->undoStack()->canUndo());
    const PlotDataSelection &s = w->plot()->dataSelection;
    QCOMPARE(s.count(), 1);
    QCOMPARE(s.entries[0].dataWindowId, generated->windowId());
    QCOMPARE(s.entries[0].secondWindowId, generated->windowId());
    QCOMPARE(int(s.entries[0].columnCount), 2);
    const Worksheet &sheet = *generated->worksheet();
    QCOMPARE(sheet.rowCount(), 100);
    const DataColumnPtr x = sheet.column(0);
    const DataColumnPtr y = sheet.column(1);
    QCOMPARE(x->type(), int(AbstractDataColumn::DoubleType));
    QCOMPARE(y->type(), int(AbstractDataColumn::DoubleType));
    const double toRadians = degrees ? Calculator::Pi / 180 : 1;
    // Its grid is built when it is first shown or asked for; the document it
    // writes is the same before and after.
    QVERIFY(!generated->hasWidgets());
    // The document as it would be saved, or nothing if writing fails. The emptiness check after
    // the first call keeps two failed writes from comparing as equal.
    const auto documentBytes = [generated] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        return writeDataDocument(out, generated) == DocumentResult::Ok ? buffer.data() : QByteArray();
    };
    const QByteArray before = documentBytes();
    QVERIFY(!before.isEmpty());
    generated->showTheWindow();
    QVERIFY(generated->hasWidgets());
    QVERIFY(generated->dataTable()->isVisible());
    QCOMPARE(generated->dataTable()->tableModel()->rowCount(), 100);
    QCOMPARE(documentBytes(), before);
    generated->hideTheWindow();
    for (int i = 0; i < 100; ++i) {
        // 100 points have 99 steps between them, so the last one, at i = 99, lies on the upper
        // limit 6.28.
        QCOMPARE(x->value(i), 6.28 / 99 * i);
        const double expected = std::sin(x->value(i) * toRadians);
        QVERIFY2(std::abs(y->value(i) - expected) <= 1e-14,
                 qPrintable(QStringLiteral("%1: %2 %3").arg(i).arg(y->value(i), 0, 'g', 17).arg(expected, 0, 'g', 17)));
    }
    // The mode was set differently for each row and the calculator belongs to the application, so
    // it is left in one known mode.
    calculator->setDegreeMode(true);
}

void PlotCreationTest::replotKeepsTheFunctionWindow()
{
    FunctionAnswer answer;
    answer.formula = QStringLiteral("sin(X)");
    answerFunction(answer);
    app()->Gallery_Function();
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    // A guarded pointer, which turns null when the window is deleted. That is how the test sees
    // later that the old data went.
    QPointer<DataWindow> first = generatedWindow(w);
    QVERIFY(first);
    w->plot()->settings.axes.xAxis.limits.setMinMaxFixed();

    // With the Function plot in front the dialog may replot it.
    answer.formula = QStringLiteral("2*X");
    answer.points = QStringLiteral("250");
    answer.replot = true;
    answerFunction(answer);
    s_recalcs.clear();
    app()->Gallery_Function();
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(PlotWindow::liveCount, 1);
    QCOMPARE(app()->currentPlotWindowId(), w->plotWindowId);
    QCOMPARE(s_recalcs.size(), 1);
    QCOMPARE(s_recalcs.first().mode, 4);
    QVERIFY(!w->plot()->settings.axes.xAxis.limits.isMinMaxFixed());
    // The old data went with the old function.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    QCOMPARE(DataWindow::liveCount, 1);
    DataWindow *generated = generatedWindow(w);
    QVERIFY(generated);
    QCOMPARE(w->plot()->dataSelection.entries[0].dataWindowId, generated->windowId());
    // The sheet may have more rows than points: 250 points lie in 300 rows. The last value is in
    // row 249, where X is 6.28, and row 250 is empty.
    QCOMPARE(generated->worksheet()->rowCount(), 300);
    QCOMPARE(generated->worksheet()->column(1)->value(249), 2 * 6.28);
    QVERIFY(!generated->worksheet()->column(1)->hasValue(250));

    // A plot of another kind in front: New Function Plot makes a new one.
    DataWindow *d = data(2);
    answerWith(entryOf(d->windowId(), {0, 1}), 0);
    app()->Gallery_Line();
    answer.replot = false;
    answerFunction(answer);
    app()->Gallery_Function();
    // The replotted function, the Line plot and the new function. The four data windows are the
    // data of the two functions, the source window and the Line plot's copy.
    QCOMPARE(PlotWindow::liveCount, 3);
    // The Line plot was current and now keeps a copy of its data.
    QCOMPARE(DataWindow::liveCount, 4);
}

void PlotCreationTest::failingFunctionLeavesNoWindow_data()
{
    QTest::addColumn<bool>("replot");
    QTest::newRow("new plot") << false;
    QTest::newRow("replot") << true;
}

void PlotCreationTest::failingFunctionLeavesNoWindow()
{
    QFETCH(bool, replot);
    FunctionAnswer answer;
    answer.formula = QStringLiteral("sin(X)");
    if (replot) {
        answerFunction(answer);
        app()->Gallery_Function();
    }
    // Null in the row for a new plot, where nothing was made before, so the checks on it are made
    // only for the replot.
    PlotWindow *before = app()->plotWindowById(app()->currentPlotWindowId());
    QPointer<DataWindow> oldData = before ? generatedWindow(before) : nullptr;
    const int plots = PlotWindow::liveCount;
    const int dataWindows = DataWindow::liveCount;
    prompts()->clear();
    s_recalcs.clear();

    // The formula compiles, but its run fails on the generated window.
    answer.formula = QStringLiteral("c7");
    answer.replot = replot;
    answerFunction(answer);
    app()->Gallery_Function();
    // The dialog accepted the formula, and in the replot row also the first one. The failure
    // therefore comes from running it, not from the dialog.
    QCOMPARE(m_functionsAccepted, replot ? 2 : 1);
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(PlotWindow::liveCount, plots);
    QCOMPARE(DataWindow::liveCount, dataWindows);
    QVERIFY(s_recalcs.isEmpty());
    // A failed replot must leave the old plot whole: its formula and the very same data window,
    // not one built again.
    if (replot) {
        QCOMPARE(before->settings().generalOptions.functionText, QStringLiteral("sin(X)"));
        QVERIFY(oldData);
        QCOMPARE(generatedWindow(before), oldData.data());
    }
}

void PlotCreationTest::extractDataGivesBackTheCopies()
{
    DataWindow *d = data(3);
    answerWith(entryOf(d->windowId(), {0, 1, 2}), 0);
    app()->Gallery_Line();
    PlotWindow *older = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(older);
    // Without private copies there is nothing to extract.
    older->doExtractData();
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(DataWindow::liveCount, 1);
    QVERIFY(older->isCurrentPlot());

    app()->raiseDocumentWindow(d);
    app()->Gallery_Scatter();
    PlotWindow *newer = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(newer && newer != older);
    // Guarded, because the test goes on to close the plot and must see whether the window is still
    // there.
    QPointer<DataWindow> copy = generatedWindow(older);
    QVERIFY(copy && copy->isPlotDataCopy());
    QVERIFY(!app()->isWindowFrameVisible(copy));

    app()->raiseDocumentWindow(older);
    app()->Plot_ExtractData();
    QCOMPARE(prompts()->count(), 0);
    // The copy is an ordinary, modified, shown data window that the older
    // plot draws from; the plot holds no copies.
    QVERIFY(copy);
    QVERIFY(!copy->isPlotDataCopy());
    QVERIFY(copy->modified);
    QVERIFY(app()->isWindowFrameVisible(copy));
    QVERIFY(older->plot()->privateDataWindows.isEmpty());
    QVERIFY(!older->plot()->hasOwnDataWindows());
    QVERIFY(older->plot()->isOwnDataReleased());
    QCOMPARE(older->plot()->dataSelection.entries[0].dataWindowId, copy->windowId());
    // The window is now found among the ordinary data windows, where the copy of a superseded plot
    // is left out.
    QCOMPARE(app()->previousDataWindowId(copy->windowId(), true), d->windowId());
    // The older plot is the current one again; the newer one keeps what it
    // drew through copies of its own.
    QCOMPARE(app()->currentPlotWindowId(), older->plotWindowId);
    QVERIFY(!newer->isCurrentPlot());
    DataWindow *newerCopy = generatedWindow(newer);
    QVERIFY(newerCopy && newerCopy != d && newerCopy != copy);
    QCOMPARE(newer->plot()->dataSelection.entries[0].dataWindowId, newerCopy->windowId());
    // The source window, the extracted one and the copy the newer plot now keeps.
    QCOMPARE(DataWindow::liveCount, 3);

    // Edits of the extracted window undo as in any data window.
    const double before = copy->worksheet()->column(1)->value(2);
    // Row 2, column 1. The command goes through the undo stack, which a window of generated or
    // copied data has nothing on at first.
    copy->pushPgmSetDataValue(2, 1, 99);
    QCOMPARE(copy->worksheet()->column(1)->value(2), 99.0);
    QVERIFY(copy->undoStack()->canUndo());
    copy->undoStack()->undo();
    QCOMPARE(copy->worksheet()->column(1)->value(2), before);
    // The window is no longer the plot's: it stays when the plot closes.
    older->closeWindow(WinSaveOption::CloseWithoutSaving);
    QCoreApplication::processEvents();
    QVERIFY(copy);
}

void PlotCreationTest::extractButtonWithoutCopiesShowsTheSources()
{
    DataWindow *d = data(2);
    answerWith(entryOf(d->windowId(), {0, 1}), 0);
    app()->Gallery_Line();
    PlotWindow *w = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(w);
    app()->hideWindow(d);
    QVERIFY(!app()->isWindowFrameVisible(d));
    // The answer 1 means that a source window could be shown. The window comes back without a
    // message or a beep.
    QCOMPARE(w->plot()->showPlotData(), 1);
    QVERIFY(app()->isWindowFrameVisible(d));
    QCOMPARE(m_beeps, 0);

    // With no entries there is no window to show, so the answer is 0 and the user hears a beep.
    w->plot()->dataSelection.clearAll();
    QCOMPARE(w->plot()->showPlotData(), 0);
    QCOMPARE(m_beeps, 1);
}

void PlotCreationTest::textPlotDrawsItsTitle()
{
    Plot::setRecalculator(m_savedRecalculator);
    DataWindow *d = data(2);
    answerWith(entryOf(d->windowId(), {0, 1}), 0);
    app()->Gallery_Line();
    PlotWindow *line = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(line);

    app()->Gallery_Text();
    QCOMPARE(prompts()->count(), 0);
    auto *w = qobject_cast<PlotWindow *>(app()->frontDocumentWindow());
    QVERIFY(w && w != line);
    QCOMPARE(w->plotType(), int(PlotType::Text));
    // It is the current plot; the Line plot keeps its data through a copy.
    QCOMPARE(app()->currentPlotWindowId(), w->plotWindowId);
    QVERIFY(!line->isCurrentPlot());
    QVERIFY(generatedWindow(line));
    QVERIFY(w->plot()->isOwnDataReleased());

    Plot *plot = w->plot();
    const PlotItemList &items = plot->items;
    // The title is looked up by its kind, and if there were several the last slot would be taken.
    int title = -1;
    for (int i = 0; i < items.labels.size(); ++i) {
        if (items.isLabelSlotUsed(i) && items.labels[i].kind == PlotLabel::Title)
            title = i;
    }
    QVERIFY(title >= 0);
    QVERIFY(!items.labels[title].text.text().isEmpty());
    const QImage image = plot->grab().toImage();
    // The label's bounds are in page units, so they are mapped to the widget and cut to the image
    // before pixels are read.
    const QRect area = plot->mapPageToWidgetRect(items.labelPageBounds(title, 0)).toAlignedRect() & image.rect();
    QVERIFY(!area.isEmpty());
    // A pixel just outside the title's corner gives the background. A pixel counts as ink when it
    // is at least 65 grey levels darker, so faint smoothing at the edges of letters doesn't count.
    const QRgb background = image.pixel(area.topLeft() - QPoint(2, 2));
    int inked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            inked += qGray(image.pixel(x, y)) < qGray(background) - 64 ? 1 : 0;
    }
    // Ten pixels are enough to tell a drawn title from an empty area without depending on the
    // font.
    QVERIFY2(inked >= 10, qPrintable(QString::number(inked)));
}

void PlotCreationTest::templateTakesTheFrontPlot_data()
{
    // What lies in front when Template is chosen: a plot window, a data
    // window over a plot window, no plot window, a Text or a Function plot.
    QTest::addColumn<QString>("front");
    QTest::addColumn<bool>("made");
    QTest::newRow("Line plot in front") << QStringLiteral("plot") << true;
    QTest::newRow("data window over the plot") << QStringLiteral("data") << true;
    QTest::newRow("no plot window") << QStringLiteral("none") << false;
    QTest::newRow("Text plot in front") << QStringLiteral("text") << false;
    QTest::newRow("Function plot in front") << QStringLiteral("function") << false;
}

void PlotCreationTest::templateTakesTheFrontPlot()
{
    QFETCH(QString, front);
    QFETCH(bool, made);
    DataWindow *d = data(3);
    answerWith(entryOf(d->windowId(), {0, 1}), 0);
    if (front == QLatin1String("plot") || front == QLatin1String("data"))
        app()->Gallery_Line();
    if (front == QLatin1String("text"))
        app()->Gallery_Text();
    if (front == QLatin1String("function")) {
        FunctionAnswer answer;
        answer.formula = QStringLiteral("X");
        answerFunction(answer);
        app()->Gallery_Function();
    }
    // The same step makes two cases: for "data" a Line plot lies behind the raised window and
    // serves as the template, for "none" there is no plot at all.
    if (front == QLatin1String("data") || front == QLatin1String("none"))
        app()->raiseDocumentWindow(d);
    PlotWindow *templ = app()->plotWindowById(app()->currentPlotWindowId());
    const int plots = PlotWindow::liveCount;
    // Setting the scene has left requests, rebuilds and perhaps messages behind. They go, so the
    // checks see the Template command alone.
    m_requests.clear();
    s_recalcs.clear();
    prompts()->clear();
    answerWith(entryOf(d->windowId(), {0, 2}), 0);

    app()->Gallery_Template();
    if (!made) {
        QCOMPARE(prompts()->numbers(), QVector<int>{143});
        // A refused template gives its message before the user is asked for data.
        QVERIFY(m_requests.isEmpty());
        QCOMPARE(PlotWindow::liveCount, plots);
        return;
    }
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(m_requests.size(), 1);
    QVERIFY(m_requests.first().templateInUse);
    QCOMPARE(PlotWindow::liveCount, plots + 1);
    PlotWindow *copy = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(copy && copy != templ);
    QCOMPARE(copy->plotType(), int(PlotType::Line));
    // The new plot has the type of the template but the data just chosen: column 2 as Y, where the
    // template has column 1.
    QCOMPARE(int(copy->plot()->dataSelection.entries[0].columns[1]), 2);
    QCOMPARE(s_recalcs.size(), 1);
    QCOMPARE(s_recalcs.first().mode, 3);
}

ZP_TEST_MAIN(PlotCreationTest)
#include "tst_PlotCreation.moc"
