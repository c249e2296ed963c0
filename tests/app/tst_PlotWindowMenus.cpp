/*
 * Opens plot, data and layout windows in a running application and compares the plot-window menu,
 * the list of template candidates and the General fit menu with expected text. Most tests build
 * their windows with makePlot or a runScript string, then flatten a menu with entries so that its
 * order, data and separators are compared in one string. The windows last for one test, while the
 * application, its command actions and menu 18 are shared by all tests, so cleanup rebuilds the
 * fit menu. The last two tests also trigger a fit entry and answer its dialog through a runner
 * that must be removed afterwards.
 */
#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "calc/Calculator.h"
#include "calc/FormulaServices.h"
#include "commands/GeneralFitChoice.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "fit/FitKinds.h"
#include "fit/GeneralFit.h"
#include "fit/GeneralFitTable.h"
#include "datawindow/SmallDialogRunner.h"
#include "plot/Plot.h"
#include "plotfit/CurveFitDialog.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/Fixtures.h"
#include "support/RecordingPromptService.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QFile>
#include <QMenu>

#include <memory>

// The menus that list the plot windows, the plot script's template
// candidates and the General fit menu that follows the active plot.
class PlotWindowMenusTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void plotWindowMenu_data();
    void plotWindowMenu();
    void shortcutOnTheNewestPlot();
    void plotWindowList_data();
    void plotWindowList();
    void generalFitMenu_data();
    void generalFitMenu();
    void generalFitMenuFollowsTheActivePlot();
    void fitWhoseChiSquareOverflowsFromTheMenu();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    // Returns null if the window could not be created. The window is entered in m_windows under
    // its name, and a second plot with the same name replaces the first one there.
    PlotWindow *makePlot(const QString &name, int type = 1,
                         const GeneralFitTable &fits = GeneralFitTable());
    // Runs a script of windows: pX makes plot X, dX data window X, L the
    // layout window, +X raises X, -X hides X, xX closes X.
    void runScript(const QString &script);
    // "text:data" of each action, separators as "|", the two fixed
    // general-fit actions as "<146>" and "<147>".
    QString entries(const QMenu &menu) const;
    // An entry without "/slot" is appended with slot -1, which leaves the table to pick the first
    // free slot.
    static GeneralFitTable library(const QString &fitList);

    // Created in init and released in cleanup, before the live window counts are compared.
    std::unique_ptr<MainWindowFixture> m_fixture;
    // Guarded pointers, so a window that has been deleted reads as null here instead of dangling.
    QHash<QString, QPointer<WindowBase>> m_windows;
};

// Qt Test calls this before the first init, so no plot window of these tests has changed the menu
// yet.
void PlotWindowMenusTest::initTestCase()
{
    // At start-up the menu is built from the application's library, the
    // default one: the two fixed entries, the separator and "fit 1" in
    // slot 0.
    QMenu *fits = app()->menu(18);
    QVERIFY(fits);
    QCOMPARE(entries(*fits), QStringLiteral("<146> <147> | fit 1:0"));
    QCOMPARE(fits->actions().at(0), app()->action(146));
    QCOMPARE(fits->actions().at(1), app()->action(147));
    QCOMPARE(app()->generalFitActions.size(), 1);
}

void PlotWindowMenusTest::init()
{
    // Prompts left by an earlier test would upset the overflow test, which compares the whole list
    // of recorded prompt numbers.
    RecordingPromptService::installed()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
}

void PlotWindowMenusTest::cleanup()
{
    m_windows.clear();
    m_fixture.reset();
    // Menu 18 still shows the fits of the last active plot. Rebuilding it from the application's
    // own library keeps them out of the next test.
    app()->rebuildGeneralFitMenu(app()->generalFits);
    // The counts are read after the fixture is gone, so a window that outlives its test fails that
    // test.
    QCOMPARE(DataWindow::liveCount, 0);
    QCOMPARE(PlotWindow::liveCount, 0);
}

PlotWindow *PlotWindowMenusTest::makePlot(const QString &name, int type, const GeneralFitTable &fits)
{
    PlotWindow *w = app()->createPlotWindow(app()->plotSettings, fits, type, NewWindowFlag::Shown);
    if (w) {
        w->setWindowName(name);
        m_windows.insert(name, w);
    }
    return w;
}

void PlotWindowMenusTest::runScript(const QString &script)
{
    const QStringList tokens = script.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        const QChar op = token.at(0);
        const QString name = token.mid(1);
        // Looked up for every token, though only "+", "-" and "x" use it. For a name not yet
        // created it is null, and the "x" branch checks for that.
        WindowBase *w = m_windows.value(name);
        if (op == QLatin1Char('p')) {
            QVERIFY(makePlot(name));
        } else if (op == QLatin1Char('d')) {
            DataWindow *d = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
            QVERIFY(d);
            d->setWindowName(name);
            m_windows.insert(name, d);
        } else if (op == QLatin1Char('L')) {
            QVERIFY(app()->createNewLayoutWin(true));
        } else if (op == QLatin1Char('+')) {
            app()->raiseDocumentWindow(w);
        } else if (op == QLatin1Char('-')) {
            app()->hideWindow(w);
        } else if (op == QLatin1Char('x')) {
            QVERIFY(w && w->closeWindow(WinSaveOption::CloseWithoutSaving));
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown token ") + token));
        }
    }
    // Runs pending deleteLater calls now, because no event loop turns between the script and the
    // checks. A closed window waiting for deletion would otherwise still exist when the menus are
    // filled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString PlotWindowMenusTest::entries(const QMenu &menu) const
{
    QStringList out;
    for (const QAction *a : menu.actions()) {
        if (a->isSeparator())
            out << QStringLiteral("|");
        else if (a == app()->action(146) || a == app()->action(147))
            out << QStringLiteral("<%1>").arg(a == app()->action(146) ? 146 : 147);
        else
            out << a->text() + QLatin1Char(':') + a->data().toString();
    }
    return out.join(QLatin1Char(' '));
}

GeneralFitTable PlotWindowMenusTest::library(const QString &fitList)
{
    // "name/slot" entries separated by spaces, appended in order.
    GeneralFitTable table;
    for (const QString &entry : fitList.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char('/'));
        // "Hill/4" gives the name Hill and slot 4; "Boltzmann" has no second part and falls back
        // to "-1".
        table.appendFit(GeneralFit(parts.at(0)), parts.value(1, QStringLiteral("-1")).toInt());
    }
    return table;
}

void PlotWindowMenusTest::plotWindowMenu_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no plot windows") << "dD L" << "";
    QTest::newRow("newest first") << "pP1 pP2 pP3" << "P3:0 P2:1 P1:2";
    QTest::newRow("the front window does not matter") << "pP1 pP2 pP3 +P1" << "P3:0 P2:1 P1:2";
    QTest::newRow("hidden windows are listed") << "pP1 pP2 pP3 -P3" << "P3:0 P2:1 P1:2";
    // The numbers close up after a close: P1 moves from 2 to 1 once P2 is gone.
    QTest::newRow("a closed window leaves the list") << "pP1 pP2 pP3 xP2" << "P3:0 P1:1";
    // Only plots are counted, so P1 gets number 1 although a layout and a data window were created
    // between it and P2.
    QTest::newRow("neither data nor layout windows") << "dD1 pP1 L dD2 pP2" << "P2:0 P1:1";
}

void PlotWindowMenusTest::plotWindowMenu()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    runScript(script);

    QMenu menu;
    // Filling with false must leave command 161 with the action it had, and the entries without a
    // key. This pointer is compared again after the fill.
    const QAction *before = app()->action(161);
    app()->fillPlotWindowMenu(&menu, false);
    QCOMPARE(entries(menu), expected);
    // Each entry's data is its window's plot-window number.
    for (const QAction *a : menu.actions()) {
        const PlotWindow *w = app()->plotWindowFromTop(a->data().toInt());
        QVERIFY(w);
        QCOMPARE(w->name, a->text());
        // Checks the way back as well: from the number to the window, then from the window's id to
        // the same number.
        QCOMPARE(app()->plotWindowNumber(w->plotWindowId), a->data().toInt());
        QVERIFY(a->shortcut().isEmpty());
    }
    QCOMPARE(app()->action(161), before);

    // The menu is appended to, not replaced.
    app()->fillPlotWindowMenu(&menu, false);
    // The expected text holds one space fewer than it has entries, as the names contain none.
    // "P3:0 P2:1 P1:2" has two spaces, so three entries, and six after the second fill. The empty
    // text needs its own case because the formula would give one.
    QCOMPARE(menu.actions().size(), 2 * (expected.isEmpty() ? 0 : expected.count(QLatin1Char(' ')) + 1));
}

void PlotWindowMenusTest::shortcutOnTheNewestPlot()
{
    // At first the command is the Select Plot list's placeholder.
    QCOMPARE(app()->action(161), app()->menu(20)->actions().value(0));
    QMenu empty;
    app()->fillPlotWindowMenu(&empty, true);
    QVERIFY(empty.actions().isEmpty());

    // P1 is raised so that the front plot and the newest plot differ; otherwise the test could not
    // tell which of them gets the command.
    runScript(QStringLiteral("pP1 pP2 pP3 +P1"));
    // Held by pointer so that the menu can be destroyed in the middle of the test.
    auto menu = std::make_unique<QMenu>();
    app()->fillPlotWindowMenu(menu.get(), true);
    QCOMPARE(entries(*menu), QStringLiteral("P3:0 P2:1 P1:2"));
    // The newest plot, not the front one, takes command 161 and its key.
    QAction *first = menu->actions().at(0);
    QCOMPARE(app()->action(161), first);
    QCOMPARE(first->shortcut(), app()->keySequence(app()->shortcutKeyIndex(161)));

    // A second menu takes the command over.
    QMenu context;
    app()->fillPlotWindowMenu(&context, true);
    QCOMPARE(app()->action(161), context.actions().at(0));
    context.clear();
    // The command does not fall back to the first menu's entry, although that menu still exists.
    QVERIFY(!app()->action(161));

    // Once the menu's entries are gone the command has no action left that
    // would be used after its deletion, e.g. when shortcuts are applied.
    app()->fillPlotWindowMenu(menu.get(), true);
    menu.reset();
    QVERIFY(!app()->action(161));
    // There is no result to compare here; the check is that applying shortcuts gets through while
    // command 161 has no action.
    app()->setShortcutAssignments(QHash<int, int>());
}

void PlotWindowMenusTest::plotWindowList_data()
{
    // Plot types in creation order; the windows are named T0, T1, ...
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QString>("expected");

    QTest::newRow("none") << QList<int>() << "";
    // T1 and T2 have types 16 and 21 and drop out; the other two come newest first.
    QTest::newRow("text and function left out") << QList<int>{2, 16, 21, 1} << "T3 T0";
    QTest::newRow("only text") << QList<int>{16} << "";
    QList<int> all;
    QStringList allNames;
    // Types are created in rising order, so the index in a name equals the type. Prepending gives
    // the newest-first order, from T29 down to T0 without T16 and T21.
    for (int t = 0; t <= 29; ++t) {
        all << t;
        if (t != 16 && t != 21)
            allNames.prepend(QStringLiteral("T%1").arg(t));
    }
    QTest::newRow("every plot type") << all << allNames.join(QLatin1Char(' '));
}

void PlotWindowMenusTest::plotWindowList()
{
    QFETCH(QList<int>, types);
    QFETCH(QString, expected);
    // A layout window is open in every row, so the list also has to leave it out.
    QVERIFY(app()->createNewLayoutWin(true));
    for (int i = 0; i < types.size(); ++i)
        QVERIFY(makePlot(QStringLiteral("T%1").arg(i), types.at(i)));

    const QVector<QPair<QString, int>> candidates = app()->plotWindowList();
    QStringList names;
    for (const auto &c : candidates) {
        names << c.first;
        // The second value of a candidate is a window id, unlike the menu entries, whose data is a
        // position from the top.
        const PlotWindow *w = app()->plotWindowById(c.second);
        QVERIFY(w);
        QCOMPARE(w->name, c.first);
    }
    QCOMPARE(names.join(QLatin1Char(' ')), expected);
}

void PlotWindowMenusTest::generalFitMenu_data()
{
    QTest::addColumn<QString>("fitList");
    QTest::addColumn<QString>("expected");

    const QString fixed = QStringLiteral("<146> <147> |");
    QTest::newRow("empty library") << "" << fixed;
    // The order is that of appending, not of slots: Boltzmann has slot 0 but stays second.
    QTest::newRow("entries in library order with their slots")
        << "Hill/4 Boltzmann Gauss/7" << fixed + " Hill:4 Boltzmann:0 Gauss:7";
    // The second entry takes the first free slot.
    QTest::newRow("a slot taken twice") << "A/3 B/3" << fixed + " A:3 B:0";
}

void PlotWindowMenusTest::generalFitMenu()
{
    QFETCH(QString, fitList);
    QFETCH(QString, expected);

    QMenu *fits = app()->menu(18);
    const QPointer<QAction> edit = app()->action(146);
    // Puts a known entry in the menu first, so that the next rebuild has something to remove. The
    // guarded pointers show which actions were deleted.
    app()->rebuildGeneralFitMenu(library(QStringLiteral("Old/1")));
    const QPointer<QAction> old = app()->generalFitActions.value(0);
    QVERIFY(old);

    app()->rebuildGeneralFitMenu(library(fitList));
    QCOMPARE(entries(*fits), expected);
    // The old entries are gone, the fixed ones stay the application's.
    QVERIFY(!old);
    QVERIFY(edit);
    const QList<QAction *> actions = fits->actions();
    // Three actions are not fits: the two fixed ones and the separator. Entry i of the list is
    // therefore menu action 3 + i, whatever its slot.
    QCOMPARE(app()->generalFitActions.size(), actions.size() - 3);
    for (int i = 0; i < app()->generalFitActions.size(); ++i) {
        QCOMPARE(app()->generalFitActions.at(i).data(), actions.at(3 + i));
        QVERIFY(actions.at(3 + i)->isCheckable());
        QVERIFY(!actions.at(3 + i)->isChecked());
    }
}

void PlotWindowMenusTest::generalFitMenuFollowsTheActivePlot()
{
    PlotWindow *p1 = makePlot(QStringLiteral("P1"), 1, library(QStringLiteral("A/0")));
    QMenu *fits = app()->menu(18);
    QCOMPARE(entries(*fits), QStringLiteral("<146> <147> | A:0"));
    PlotWindow *p2 = makePlot(QStringLiteral("P2"), 2, library(QStringLiteral("B/1 C/2")));
    QCOMPARE(entries(*fits), QStringLiteral("<146> <147> | B:1 C:2"));
    // Index 1 is the entry C. Its action should be deleted when raising P1 rebuilds the menu.
    const QPointer<QAction> c = app()->generalFitActions.value(1);

    app()->raiseDocumentWindow(p1);
    QCOMPARE(entries(*fits), QStringLiteral("<146> <147> | A:0"));
    QVERIFY(!c);

    // Other windows leave the menu as the last plot made it.
    DataWindow *d = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    QVERIFY(d);
    // Makes sure the data window really became active, as the comparison after it would otherwise
    // prove nothing.
    QCOMPARE(app()->activeWindowKind(), WindowKind::Data);
    QCOMPARE(entries(*fits), QStringLiteral("<146> <147> | A:0"));

    app()->raiseDocumentWindow(p2);
    QCOMPARE(entries(*fits), QStringLiteral("<146> <147> | B:1 C:2"));
    // The argument is the position in the list, not the slot: 1 checks C, which has slot 2, and
    // leaves B, which has slot 1, unchecked.
    app()->setGeneralFitActionChecked(1, true);
    QVERIFY(fits->actions().at(4)->isChecked());
    QVERIFY(!fits->actions().at(3)->isChecked());
    app()->setGeneralFitActionsEnabled(false);
    QVERIFY(!fits->actions().at(3)->isEnabled());
    QVERIFY(fits->actions().at(0)->isEnabled());
    app()->setGeneralFitActionsEnabled(true);

    // Choosing an entry runs the fit of its slot, code 10 + slot, on the
    // front plot: its curve fit dialog opens for that code.
    PlotDataSelectionEntry e(d->windowId());
    e.appendColumn(0);
    e.appendColumn(1);
    e.lastRow = 9;
    p2->plot()->dataSelection.entries.append(e);
    // Stays -1 if no curve fit dialog appears.
    int opened = -1;
    SmallDialogRunner::setRunner([&opened](QDialog &dialog) {
        if (auto *f = qobject_cast<CurveFitDialog *>(&dialog))
            opened = f->fitKind();
        return int(QDialog::Rejected);
    });
    QAction *c2 = fits->actions().at(4);
    // C sits in slot 2, so its code is 10 + 2 = 12.
    QCOMPARE(GeneralFitChoice::fromEntryData(c2->data().toInt()).fitCode, 12);
    c2->trigger();
    // The runner holds a reference to a local variable, so it has to be removed before the test
    // returns.
    SmallDialogRunner::setRunner({});
    QCOMPARE(opened, 12);
}

// Curve Fit > General > the fit, its dialog accepted for the plot's one
// variable: NIST's Misra1a from b1 = 2e154, where every residual squared is
// finite and their sum is not. The fit fails with its message, draws no
// curve and leaves no results and the calculator as they were.
void PlotWindowMenusTest::fitWhoseChiSquareOverflowsFromTheMenu()
{
    QFile file(sourcePath(QStringLiteral("tests/calc/fixtures/data/strd_nls/Misra1a.dat")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    DataWindow *d = app()->createDataWindow(2, 20, NewWindowFlag::Shown);
    QVERIFY(d);
    int rows = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Keeps lines with exactly two fields, y before x. Blank lines and lines starting with "#"
        // are skipped.
        const QList<QByteArray> yx = line.simplified().split(' ');
        if (line.startsWith('#') || yx.size() != 2)
            continue;
        // The fields are swapped on the way in: x goes to column 0 and y to column 1, the order in
        // which the selection below names the columns.
        d->worksheet()->setCellValue(rows, 0, yx.at(1).toDouble());
        d->worksheet()->setCellValue(rows, 1, yx.at(0).toDouble());
        ++rows;
    }
    QCOMPARE(rows, 14);

    GeneralFitTable fits;
    GeneralFit misra(QStringLiteral("Misra1a"));
    // The start values put the sum, not a single term, over the limit. At M0 = 760, for example,
    // the model gives 2e154*(1-exp(-0.38)), about 6.3e153. Its square, about 4e307, still fits
    // below the double maximum of about 1.8e308, but a sum over many such points can exceed it. A
    // smaller m1 would lose the overflow, and a much larger one would overflow in a single square.
    misra.equation = QStringLiteral("m1*(1-exp(-m2*M0)); m1 = 2e154; m2 = 5e-4");
    fits.appendFit(misra, 0);
    PlotWindow *p = makePlot(QStringLiteral("P"), 2, fits);
    QVERIFY(p);
    PlotDataSelectionEntry e(d->windowId());
    e.appendColumn(0);
    e.appendColumn(1);
    e.lastRow = rows - 1;
    p->plot()->dataSelection.entries.append(e);
    app()->raiseDocumentWindow(p);

    Calculator *calc = formulaCalculator();
    QVERIFY(calc);
    // Gives each register a different value, 3, 4, 5 and so on, so that a fit that leaves its
    // parameters behind shows up in the comparison at the end.
    for (int i = 0; i < Calculator::RegisterCount; ++i)
        calc->registers[i] = 3.0 + i;
    const QVector<double> registersBefore = calc->registerValues();
    bool accepted = false;
    SmallDialogRunner::setRunner([&accepted](QDialog &dialog) {
        auto *f = qobject_cast<CurveFitDialog *>(&dialog);
        // Any other dialog is rejected, which leaves accepted false and fails the test below.
        if (!f)
            return int(QDialog::Rejected);
        f->doSelectAll();
        f->accept();
        accepted = true;
        return f->result();
    });
    QMenu *menu = app()->menu(18);
    QCOMPARE(entries(*menu), QStringLiteral("<146> <147> | Misra1a:0"));
    menu->actions().at(3)->trigger();
    SmallDialogRunner::setRunner({});
    QVERIFY(accepted);

    RecordingPromptService *prompts = RecordingPromptService::installed();
    // Waits up to ten seconds, because the failure message need not have arrived when trigger
    // returns.
    QTRY_VERIFY_WITH_TIMEOUT(prompts->count() > 0, 10000);
    QCOMPARE(prompts->numbers(), QVector<int>{-1});
    QVERIFY2(prompts->last().text.contains(QStringLiteral("chi-square")), qPrintable(prompts->last().text));
    QVERIFY(prompts->last().text.contains(QStringLiteral("cannot be computed")));
    // The result is filed under the kind of the fit's slot, here the first general kind plus 0.
    const int kind = FitKind::FirstGeneral + fits.slotOfEntry(0);
    const int record = d->worksheet()->findColumnFitResult(1, kind, false);
    // Either no record exists for the y column, or one exists with stamp 0; both count as no
    // results.
    QVERIFY(record == -1 || d->worksheet()->columnFitResults(1)->at(record).resultsStamp == 0);
    QCOMPARE(calc->registerValues(), registersBefore);
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
ZP_TEST_MAIN(PlotWindowMenusTest)
#include "tst_PlotWindowMenus.moc"
