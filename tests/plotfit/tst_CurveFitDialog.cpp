// "Curve Fit Selections" on real plots of the running program: the rows
// each plot type lists, the prompts of a check and of Select All, Define
// Function turning weighting on, and what OK writes.
#include "app/ZPApplication.h"
#include "core/ColumnSelectionDialog.h"
#include "core/DialogGeometry.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/PolynomialOrder.h"
#include "dialogs/WgtSmoothValue.h"
#include "fit/FitKinds.h"
#include "fit/GeneralFit.h"
#include "fit/GeneralFitTable.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotfit/CurveFitDialog.h"
#include "plotfit/GeneralFitDialog.h"
#include "plotfit/GeneralFitDialogForm.h"
#include "plot/PlotFitServices.h"
#include "plotwindow/PlotWindow.h"
#include "support/RecordingPromptService.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <memory>

namespace {

// Column c row r holds 10 c + r + 1.
DataWindow *dataWindow(int columns, int rows)
{
    // The call can yield null, which is passed on, so each test checks the returned pointer with
    // QVERIFY before using it.
    DataWindow *d = ZPApplication::instance()->createDataWindow(columns, rows, NewWindowFlag::Shown);
    if (!d)
        return nullptr;
    // The r % 3 term adds 0, 0.25 or 0.5 in turn: column 2, row 4 gets 20 + 5 + 0.25 = 25.25. The
    // term is the same in every column, so two columns differ by a constant and one plotted
    // against another gives a straight line of slope 1.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            d->worksheet()->setCellValue(r, c, 10 * c + r + 1 + (r % 3) * 0.25);
    return d;
}

// The entries go straight into the plot's data selection and no rebuild is triggered here. A test
// that needs computed fits has to emit rebuildThePlot itself.
PlotWindow *plotOf(int plotType, const QVector<PlotDataSelectionEntry> &entries)
{
    ZPApplication *app = ZPApplication::instance();
    PlotWindow *w = app->createPlotWindow(app->plotSettings, app->generalFits, plotType, NewWindowFlag::Shown);
    if (!w)
        return nullptr;
    for (const PlotDataSelectionEntry &e : entries)
        w->plot()->dataSelection.entries.append(e);
    return w;
}

// The order of the columns matters: for a plot type that takes X, the first one is the X column
// and the rest become the variables. Columns also named in flagged are appended with flag 1, which
// the Bubble case uses for its size columns.
PlotDataSelectionEntry entryOf(DataWindow *d, const QVector<int> &columns, const QVector<int> &flagged = {})
{
    PlotDataSelectionEntry e(d->windowId());
    for (int c : columns)
        e.appendColumn(c, flagged.contains(c) ? 1 : 0);
    // The last row is an inclusive index, so a window of 6 rows gives 5.
    e.lastRow = d->worksheet()->rowCount() - 1;
    return e;
}

// The label is in the plot's item order (a removed one may keep its slot).
bool showsLabel(const Plot &plot, int label)
{
    // The search starts at index 1 of the order. A matching itemIndex alone is not enough: the
    // entry must also be in use and be a label.
    for (int e = 1; e < plot.items.order.size(); ++e) {
        const PListObject &entry = plot.items.order.at(e);
        if (!entry.isFree() && entry.isLabel() && entry.itemIndex == label)
            return true;
    }
    return false;
}

// Column 1 of the table holds the check box and the column name, column 0 the view icon. Changing
// the check state through this item reaches the dialog the way a user's click on the box would,
// prompts included.
QTableWidgetItem *nameCell(CurveFitDialog &d, int row)
{
    return d.variableTable()->item(row, 1);
}

// The spin box of a value prompt set to value, then accepted.
int acceptSpin(QDialog &dialog, int value)
{
    // A dialog without a spin box is accepted as it stands. The result is read after accept() and
    // handed back as the runner's answer, in place of a modal loop.
    if (QSpinBox *spin = dialog.findChild<QSpinBox *>())
        spin->setValue(value);
    dialog.accept();
    return dialog.result();
}

} // namespace

// Qt Test runs init() and cleanup() around every test and every data row, so each one starts with
// a new main window fixture and builds its own data and plot windows.
class CurveFitDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsFollowThePlotType_data();
    void rowsFollowThePlotType();
    void fittedRowKeepsOrLosesItsFit();
    void polynomialPromptsUnlessShiftIsHeld();
    void selectAllAsksOnce();
    void weightingTurnedOnAsksForColumns();
    void okWithEmptyTableStillRemembers();
    void heightFollowsTheRows();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
    int m_prompts = 0;
};

void CurveFitDialogTest::init()
{
    // Registering the type lets the flags travel as a signal argument through Qt's meta-object
    // system, as the rebuild signal requires when a connection is queued.
    qRegisterMetaType<PlotRebuildFlags>();
    m_fixture = std::make_unique<MainWindowFixture>();
    m_prompts = 0;
    // An accepted dialog leaves its geometry behind, and a taller one from an earlier test would
    // change the height that heightFollowsTheRows() expects.
    DialogGeometry::clear();
    if (RecordingPromptService *p = RecordingPromptService::installed())
        p->clear();
}

void CurveFitDialogTest::cleanup()
{
    // The runners capture locals of their test by reference. Cleanup also runs after a failed
    // check has left a test early, so no runner survives to write into variables that are gone.
    SmallDialogRunner::setRunner({});
    m_fixture.reset();
}

// Which columns become rows and with which X column: the X slot of the
// types that take X is no row, a Bubble plot's size columns are none, and
// the walk stops at 99 rows across entries.
void CurveFitDialogTest::rowsFollowThePlotType_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QVector<QVector<int>>>("entries");
    QTest::addColumn<QVector<int>>("flagged");
    QTest::addColumn<QVector<int>>("rowColumns");
    QTest::addColumn<int>("xColumn");

    // The first column of the entry, 2, is the X column. That leaves 1 and 3 as rows, in the order
    // of the entry and not sorted.
    QTest::newRow("Scatter: the X column is not listed")
        << int(PlotType::Scatter) << 4 << QVector<QVector<int>>{{2, 1, 3}} << QVector<int>{} << QVector<int>{1, 3}
        << 2;
    QTest::newRow("Probability: every column listed, X 0")
        << int(PlotType::Probability) << 4 << QVector<QVector<int>>{{2, 1, 3}} << QVector<int>{}
        << QVector<int>{2, 1, 3} << 0;
    // Column 0 is X, and 2 and 4 carry the size flag, which leaves 1 and 3.
    QTest::newRow("Bubble: size columns are no variables")
        << int(PlotType::Bubble) << 5 << QVector<QVector<int>>{{0, 1, 2, 3, 4}} << QVector<int>{2, 4}
        << QVector<int>{1, 3} << 0;
    // Both entries start with X column 0. The first gives 60 rows, columns 1 to 60, and the second
    // is cut after 39 more, columns 61 to 99, so the limit counts across entries and not within
    // one.
    QVector<int> first{0}, second{0}, expected;
    for (int c = 1; c <= 60; ++c)
        first << c;
    for (int c = 61; c <= 120; ++c)
        second << c;
    for (int c = 1; c <= 99; ++c)
        expected << c;
    QTest::newRow("120 variables: the first 99")
        << int(PlotType::Scatter) << 121 << QVector<QVector<int>>{first, second} << QVector<int>{} << expected << 0;
}

void CurveFitDialogTest::rowsFollowThePlotType()
{
    QFETCH(int, plotType);
    QFETCH(int, columns);
    QFETCH(QVector<QVector<int>>, entries);
    QFETCH(QVector<int>, flagged);
    QFETCH(QVector<int>, rowColumns);
    QFETCH(int, xColumn);
    // Six rows make 5 the last valid row index, which every listed variable must end up with, even
    // though the first entry is given 50 below.
    DataWindow *d = dataWindow(columns, 6);
    QVERIFY(d);
    QVector<PlotDataSelectionEntry> selection;
    for (const QVector<int> &cols : entries)
        selection << entryOf(d, cols, flagged);
    // Rows past the window's end are brought inside it.
    selection[0].lastRow = 50;
    PlotWindow *w = plotOf(plotType, selection);
    QVERIFY(w);
    bool changed = true;
    CurveFitDialog dialog(w->plot(), FitKind::Linear, &changed);
    // The dialog's own row list and the table widget must agree, since the checks below use one
    // index for both.
    QCOMPARE(dialog.rowCount(), rowColumns.size());
    QCOMPARE(dialog.variableTable()->rowCount(), rowColumns.size());
    for (int i = 0; i < rowColumns.size(); ++i) {
        QCOMPARE(dialog.variable(i).yColumn, rowColumns.at(i));
        QCOMPARE(dialog.variable(i).xColumn, xColumn);
        QCOMPARE(dialog.variable(i).dataWindowId, d->windowId());
        QCOMPARE(dialog.variable(i).lastRow, 5);
        QCOMPARE(nameCell(dialog, i)->text(), d->worksheet()->columnName(rowColumns.at(i)));
        QCOMPARE(nameCell(dialog, i)->checkState(), Qt::Unchecked);
        // A row without a fit can be checked by its name, but its icon cell has no flags at all,
        // so it is not even enabled.
        QVERIFY(nameCell(dialog, i)->flags() & Qt::ItemIsUserCheckable);
        QCOMPARE(dialog.variableTable()->item(i, 0)->flags(), Qt::ItemFlags(Qt::NoItemFlags));
    }
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("fitLabel"))->text(), QStringLiteral("Linear Fit:"));
    // The dialog is never shown, so isVisible() would be false for every child. isHidden() is true
    // only for a widget that was hidden explicitly, as the button is for a built-in kind.
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("defineButton"))->isHidden());
    // A cell signal one past the last row touches the last row, nothing
    // beyond the rows' storage.
    nameCell(dialog, rowColumns.size() - 1)->setCheckState(Qt::Checked);
    // In the 99-row case this names row 99 while the last valid index is 98.
    dialog.doVariableCellChanged(rowColumns.size(), 1);
    dialog.doVariableCellPressed(rowColumns.size(), 0);
    QVERIFY(dialog.isTouched(rowColumns.size() - 1));
    dialog.accept();
    QVERIFY(changed);
    // OK stores the fit in the worksheet column itself, so it is looked up there and not in the
    // plot.
    QVERIFY(d->worksheet()->column(rowColumns.last())->hasCurveFit(FitKind::Linear));
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
}

// A computed fit starts checked with its view icon; OK without touching it
// keeps its results, unchecked it goes with its equation label.
void CurveFitDialogTest::fittedRowKeepsOrLosesItsFit()
{
    DataWindow *d = dataWindow(3, 8);
    QVERIFY(d);
    // Column 0 is X, so table row 0 stands for column 1 and row 1 for column 2, the one that gets
    // the fit.
    PlotWindow *w = plotOf(PlotType::Scatter, {entryOf(d, {0, 1, 2})});
    QVERIFY(w);
    Plot &plot = *w->plot();
    d->worksheet()->column(2)->curveFits.append(ColumnCurveFit(FitKind::Linear));
    // The fit appended above is bare. The rebuild computes it before the emit returns, which the
    // nonzero stamp and the label id confirm.
    emit plot.rebuildThePlot(0, PlotRebuildFlag::RecalcFits);
    const ColumnCurveFit &fit = d->worksheet()->column(2)->curveFitAt(0);
    QVERIFY(fit.resultsStamp != 0);
    // The id and the coefficients are copied because fit refers into the column's list, and the
    // last dialog of this test empties that list.
    const int label = fit.itemId;
    QVERIFY(label >= 0 && showsLabel(plot, label));
    const QVector<double> coefficients = fit.coefficients;

    int menus = 0;
    // Only a menu with exactly seven actions counts. Of the three presses below, the one on row 0
    // finds no fit and the one on column 1 hits the name, so just the press on the icon of row 1
    // adds to the count.
    CurveFitDialog::setMenuRunner([&menus](QMenu *menu, const QPoint &) { menus += menu->actions().size() == 7; });
    {
        // The flag starts true so that the false found after OK must have been written by the
        // dialog.
        bool changed = true;
        CurveFitDialog dialog(&plot, FitKind::Linear, &changed);
        QCOMPARE(nameCell(dialog, 0)->checkState(), Qt::Unchecked);
        QCOMPARE(nameCell(dialog, 1)->checkState(), Qt::Checked);
        QVERIFY(dialog.hasFit(1));
        QVERIFY(!dialog.variableTable()->item(1, 0)->icon().isNull());
        QCOMPARE(dialog.variableTable()->item(1, 0)->flags(), Qt::ItemFlags(Qt::ItemIsEnabled));
        dialog.doVariableCellPressed(0, 0);
        dialog.doVariableCellPressed(1, 1);
        dialog.doVariableCellPressed(1, 0);
        QCOMPARE(menus, 1);
        dialog.accept();
        QVERIFY(!changed);
    }
    // The runner refers to the local counter, and cleanup() of this class resets only the small
    // dialog runner, so the menu runner has to be removed here.
    CurveFitDialog::setMenuRunner({});
    // One fit with the same stamp state and coefficients shows that OK neither added a second fit
    // nor reset the untouched one.
    QCOMPARE(d->worksheet()->column(2)->curveFits.size(), 1);
    QVERIFY(d->worksheet()->column(2)->curveFitAt(0).resultsStamp != 0);
    QCOMPARE(d->worksheet()->column(2)->curveFitAt(0).coefficients, coefficients);

    bool changed = true;
    CurveFitDialog dialog(&plot, FitKind::Linear, &changed);
    nameCell(dialog, 1)->setCheckState(Qt::Unchecked);
    dialog.accept();
    // Removing a fit does not count as a change for this flag, although the worksheet and the
    // plot's labels are altered.
    QVERIFY(!changed);
    QVERIFY(d->worksheet()->column(2)->curveFits.isEmpty());
    QVERIFY(!showsLabel(plot, label));
}

// A polynomial check asks for the order preset to the remembered one,
// and to the row's own once touched; with Shift held the remembered
// order is taken without asking. Cancel keeps the row's order.
void CurveFitDialogTest::polynomialPromptsUnlessShiftIsHeld()
{
    DataWindow *d = dataWindow(4, 8);
    QVERIFY(d);
    PlotWindow *w = plotOf(PlotType::Scatter, {entryOf(d, {0, 1, 2, 3})});
    QVERIFY(w);
    // The value 3 differs from the 2 a new plot starts with, as selectAllAsksOnce() sees it, so a
    // preset of 3 must come from this plot's settings.
    w->plot()->settings.polynomialOrder = 3;
    QVector<int> presets;
    int answer = 5;
    bool accept = true;
    // The preset is recorded before the runner decides, so cancelled prompts are listed too. The
    // answer and the accept switch are captured by reference, which lets the test change them
    // between two checks.
    SmallDialogRunner::setRunner([&](QDialog &dialog) {
        if (!qobject_cast<PolynomialOrder *>(&dialog))
            return int(QDialog::Rejected);
        presets << dialog.findChild<QSpinBox *>()->value();
        if (!accept)
            return int(QDialog::Rejected);
        return acceptSpin(dialog, answer);
    });
    bool changed = false;
    CurveFitDialog dialog(w->plot(), FitKind::Polynomial, &changed);
    QCOMPARE(dialog.rowCount(), 3);
    nameCell(dialog, 0)->setCheckState(Qt::Checked);
    // The prompt opened at 3 and was answered with 5, which becomes both the row's order and the
    // order remembered for later rows.
    QCOMPARE(presets, (QVector<int>{3}));
    QCOMPARE(dialog.rowSettings(0).order, 5);
    QCOMPARE(dialog.rememberedOrder(), 5);
    // Touched: the row's own order is the preset; Cancel keeps it.
    nameCell(dialog, 0)->setCheckState(Qt::Unchecked);
    accept = false;
    answer = 7;
    nameCell(dialog, 0)->setCheckState(Qt::Checked);
    // One more entry, not two: unchecking the row asked nothing, and checking it again opened the
    // prompt at the row's own 5.
    QCOMPARE(presets, (QVector<int>{3, 5}));
    QCOMPARE(dialog.rowSettings(0).order, 5);
    // Cancel gives up the new order only; the check mark stays.
    QCOMPARE(nameCell(dialog, 0)->checkState(), Qt::Checked);

    // The check has to fall between the press and the release of Shift, as the dialog looks at the
    // key at the moment the row is checked. The list of presets stays at two entries and row 1
    // takes the remembered 5.
    QTest::keyPress(&dialog, Qt::Key_Shift, Qt::ShiftModifier);
    nameCell(dialog, 1)->setCheckState(Qt::Checked);
    QTest::keyRelease(&dialog, Qt::Key_Shift);
    QCOMPARE(presets.size(), 2);
    QCOMPARE(dialog.rowSettings(1).order, 5);
    dialog.accept();
    QVERIFY(changed);
    QCOMPARE(d->worksheet()->column(1)->curveFitAt(0).order, 5);
    QCOMPARE(d->worksheet()->column(2)->curveFitAt(0).order, 5);
    // Row 2 was never checked, so column 3 stays without a fit, while the plot's remembered order
    // has gone from 3 to 5.
    QVERIFY(!d->worksheet()->column(3)->hasCurveFit(FitKind::Polynomial));
    QCOMPARE(w->plot()->settings.polynomialOrder, 5);
}

// Select All (and Ctrl+A) checks every row with one prompt, none with
// Shift held; the weighted fit's factor goes through in percent.
void CurveFitDialogTest::selectAllAsksOnce()
{
    DataWindow *d = dataWindow(4, 8);
    QVERIFY(d);
    PlotWindow *w = plotOf(PlotType::Scatter, {entryOf(d, {0, 1, 2, 3})});
    QVERIFY(w);
    QVector<int> presets;
    // Every dialog that comes up in this test must contain a spin box, since its value is read
    // without a null check. The smoothing prompt is answered with 40 percent, any other with order
    // 6.
    SmallDialogRunner::setRunner([&](QDialog &dialog) {
        presets << dialog.findChild<QSpinBox *>()->value();
        return acceptSpin(dialog, qobject_cast<WgtSmoothValue *>(&dialog) ? 40 : 6);
    });
    {
        bool changed = false;
        CurveFitDialog dialog(w->plot(), FitKind::Polynomial, &changed);
        dialog.findChild<QPushButton *>(QStringLiteral("selectButton"))->click();
        // A single entry for three rows: the prompt opened once at the new plot's order 2, and its
        // answer 6 went to all of them.
        QCOMPARE(presets, (QVector<int>{2}));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(nameCell(dialog, i)->checkState(), Qt::Checked);
            QCOMPARE(dialog.rowSettings(i).order, 6);
        }
        dialog.findChild<QPushButton *>(QStringLiteral("deselectButton"))->click();
        QCOMPARE(nameCell(dialog, 2)->checkState(), Qt::Unchecked);
        QTest::keyPress(&dialog, Qt::Key_Shift, Qt::ShiftModifier);
        // The key goes to the table here and to the dialog itself further down, so the shortcut is
        // tried with either as the receiver.
        QTest::keyClick(dialog.variableTable(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyRelease(&dialog, Qt::Key_Shift);
        QCOMPARE(presets.size(), 1);
        QCOMPARE(nameCell(dialog, 2)->checkState(), Qt::Checked);
        QCOMPARE(presets.size(), 1);
    }
    presets.clear();
    bool changed = false;
    CurveFitDialog dialog(w->plot(), FitKind::Weighted, &changed);
    QTest::keyClick(&dialog, Qt::Key_A, Qt::ControlModifier);
    // The plot keeps the factor in thousandths, 666 by default, which the prompt shows rounded as
    // 67 percent. The answer 40 is remembered as 400, and each row holds it as the fraction 0.4.
    QCOMPARE(presets, (QVector<int>{67}));
    QCOMPARE(dialog.rememberedSmoothing(), 400);
    QCOMPARE(dialog.rowSettings(2).smoothingFactor, 0.4);
    dialog.accept();
    QVERIFY(changed);
    QCOMPARE(w->plot()->settings.smoothingFactor, 400);
    QCOMPARE(d->worksheet()->column(3)->curveFitAt(0).smoothingFactor, 0.4);
}

// Define Function turning weighting on unchecks every row; a check then
// asks for the weighting column, preset to the column right of Y or to
// the one a stored fit keeps.
void CurveFitDialogTest::weightingTurnedOnAsksForColumns()
{
    DataWindow *d = dataWindow(5, 8);
    QVERIFY(d);
    PlotWindow *w = plotOf(PlotType::Scatter, {entryOf(d, {0, 1, 2})});
    QVERIFY(w);
    Plot &plot = *w->plot();
    GeneralFit entry(QStringLiteral("Line"));
    entry.equation = QStringLiteral("m1 + m2*M0; m1 = 1; m2 = 1");
    // The table is emptied first so that the new entry is number 0. Its slot, and from that the
    // fit kind, can be asked for only after it has been appended.
    plot.generalFits = GeneralFitTable();
    plot.generalFits.appendFit(entry);
    const int kind = FitKind::FirstGeneral + plot.generalFits.slotOfEntry(0);
    ColumnCurveFit stored(kind);
    // Column 3, to the right of Y column 2, would be the usual preset. The stored 4 differs from
    // it, so the two sources can be told apart.
    stored.weightColumn = 4;
    d->worksheet()->column(2)->curveFits.append(stored);

    QVector<int> presets;
    // One runner serves both dialogs: the function editor gets its weighting box ticked, and the
    // column list is answered with column 3 after the row it opened on has been recorded.
    SmallDialogRunner::setRunner([&](QDialog &dialog) {
        if (auto *g = qobject_cast<GeneralFitDialog *>(&dialog)) {
            g->form().weightData->setChecked(true);
            g->accept();
            return g->result();
        }
        if (auto *c = qobject_cast<ColumnSelectionDialog *>(&dialog)) {
            presets << c->columnList()->currentRow();
            c->columnList()->setCurrentCell(3, 0);
            c->accept();
            return c->result();
        }
        return int(QDialog::Rejected);
    });
    bool changed = false;
    CurveFitDialog dialog(&plot, kind, &changed);
    // For a general kind the label is the entry's own name with a colon, and the define button is
    // available.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("fitLabel"))->text(), QStringLiteral("Line:"));
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("defineButton"))->isHidden());
    QCOMPARE(nameCell(dialog, 1)->checkState(), Qt::Checked);
    nameCell(dialog, 0)->setCheckState(Qt::Checked);
    QVERIFY(presets.isEmpty());   // no weighting yet: no column asked for
    dialog.findChild<QPushButton *>(QStringLiteral("defineButton"))->click();
    QVERIFY(dialog.weightsData());
    // The edit is written into the plot's own table at once, before OK of the curve fit dialog.
    QVERIFY(plot.generalFits.entryOfSlot(kind - FitKind::FirstGeneral).weightData);
    QCOMPARE(nameCell(dialog, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(nameCell(dialog, 1)->checkState(), Qt::Unchecked);
    nameCell(dialog, 0)->setCheckState(Qt::Checked);
    nameCell(dialog, 1)->setCheckState(Qt::Checked);
    // Row 0 has Y column 1 and no stored fit, so its preset is 1 + 1 = 2. Row 1 opens at the
    // stored 4. Both are then answered with 3.
    QCOMPARE(presets, (QVector<int>{2, 4}));
    QCOMPARE(dialog.rowSettings(0).weightColumn, 3);
    dialog.accept();
    QVERIFY(changed);
    QCOMPARE(d->worksheet()->column(1)->curveFitAt(0).weightColumn, 3);
    // The stored weighting column 4 has been replaced by the answer.
    QCOMPARE(d->worksheet()->column(2)->curveFitAt(0).weightColumn, 3);
}

// A selection whose window is gone lists nothing and says so; OK still
// writes the remembered order into the plot.
void CurveFitDialogTest::okWithEmptyTableStillRemembers()
{
    DataWindow *d = dataWindow(3, 8);
    QVERIFY(d);
    PlotDataSelectionEntry gone = entryOf(d, {0, 1});
    // The id matches no open window, so the entry's columns cannot be listed.
    gone.setWindow(9999);
    PlotWindow *w = plotOf(PlotType::Scatter, {gone});
    QVERIFY(w);
    SmallDialogRunner::setRunner([](QDialog &dialog) { return acceptSpin(dialog, 8); });
    bool changed = true;
    CurveFitDialog dialog(w->plot(), FitKind::Polynomial, &changed);
    QCOMPARE(dialog.rowCount(), 0);
    // The message comes up while the dialog is being constructed, before any call on it.
    QCOMPARE(RecordingPromptService::installed()->numbers(), (QVector<int>{132}));
    dialog.doVariableCellChanged(0, 1);
    // With no row to check, Select All still asks for the order, and the answer 8 becomes the
    // remembered one that OK writes.
    dialog.doSelectAll();
    dialog.accept();
    QVERIFY(!changed);
    QCOMPARE(w->plot()->settings.polynomialOrder, 8);
    QCOMPARE(w->plot()->settings.smoothingFactor, 666);
}

// Ten rows high with eleven or more rows, unless a restored geometry is
// taller; fewer rows, fewer lines.
void CurveFitDialogTest::heightFollowsTheRows()
{
    DataWindow *d = dataWindow(31, 4);
    QVERIFY(d);
    // The leading 0 in each list is the X column, so the plots have 11, 30 and 3 rows.
    QVector<int> eleven{0}, thirty{0}, three{0, 1, 2, 3};
    for (int c = 1; c <= 11; ++c)
        eleven << c;
    for (int c = 1; c <= 30; ++c)
        thirty << c;
    PlotWindow *a = plotOf(PlotType::Scatter, {entryOf(d, eleven)});
    PlotWindow *b = plotOf(PlotType::Scatter, {entryOf(d, three)});
    PlotWindow *c = plotOf(PlotType::Scatter, {entryOf(d, thirty)});
    QVERIFY(a && b && c);
    bool changed = false;
    int rh = 0;
    {
        CurveFitDialog dialog(a->plot(), FitKind::Linear, &changed);
        rh = dialog.variableTable()->rowHeight(0);
        QVERIFY(rh > 0);
        // Ten rows take eleven row heights plus a fixed 95. With a row height of 20 that is 20 *
        // 11 + 95 = 315, and three rows below give 20 * 4 + 95 = 175.
        QCOMPARE(dialog.height(), rh * 11 + 95);
        QCOMPARE(dialog.width(), 425);
    }
    {
        CurveFitDialog dialog(b->plot(), FitKind::Linear, &changed);
        QCOMPARE(dialog.height(), rh * 4 + 95);
        // An accepted dialog made taller: its geometry comes back.
        dialog.resize(dialog.width(), rh * 13 + 95 + rh / 2);
        dialog.accept();
    }
    // Thirty rows alone would give eleven row heights, but the saved geometry is taller and wins.
    // Its extra half row is dropped: with a row height of 20, the saved 365 becomes 355.
    CurveFitDialog dialog(c->plot(), FitKind::Linear, &changed);
    QCOMPARE(dialog.height(), rh * 13 + 95);
}

ZP_TEST_MAIN(CurveFitDialogTest)
#include "tst_CurveFitDialog.moc"
