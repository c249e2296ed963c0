#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "calc/FormulaEntry.h"
#include "calc/MacroCalculator.h"
#include "data/DataTable.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"
#include "support/PlotSelectionDriver.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QApplication>
#include <QMdiSubWindow>

#include <memory>

// After every plot the user makes, replots or makes from a template, the
// plot window is the one in front: the active sub-window, with the keys
// and with its menus on the menu bar, even with the tool windows shown as
// at start-up.
class NewPlotInFrontTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyPlotCommandLeavesThePlotInFront_data();
    void everyPlotCommandLeavesThePlotInFront();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    DataWindow *data();
    // Gallery > Line through the variable selection dialog, driven as a
    // user does: the rows ticked (the first as X, the others as Y, each a
    // toggle), then the button.
    void galleryLine(DataWindow *d, const QVector<int> &ticks, const char *button);
    static bool hasFocusIn(const QWidget *window);

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void NewPlotInFrontTest::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    app()->autoHideOldPlots = false;
    // As at start-up: both tool windows shown.
    app()->showHideFormulaEntry(true);
    app()->showHideMacroCalculator(true);
    app()->mainWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app()->mainWindow));
}

void NewPlotInFrontTest::cleanup()
{
    m_fixture.reset();
    QCOMPARE(PlotWindow::liveCount, 0);
}

DataWindow *NewPlotInFrontTest::data()
{
    DataWindow *d = app()->createDataWindow(3, 6, NewWindowFlag::Shown);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 6; ++r)
            d->worksheet()->setCellValue(r, c, 10 * c + r + 1);
    d->worksheet()->clearUndoStack();
    return d;
}

void NewPlotInFrontTest::galleryLine(DataWindow *d, const QVector<int> &ticks, const char *button)
{
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, 5, 2), DataTableCell(0, 0), false);
    const QByteArray name(button);
    PlotSelectionDriver::whenShown([ticks, name](const PlotSelectionDriver &dialog) {
        QVERIFY(dialog.button(name.constData())->isEnabled());
        for (int i = 0; i < ticks.size(); ++i)
            dialog.tick(ticks.at(i), i == 0 ? PlotSelectionColumnRole::X : PlotSelectionColumnRole::Y);
        dialog.press(name.constData());
    });
    app()->Gallery_Line();
}

bool NewPlotInFrontTest::hasFocusIn(const QWidget *window)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == window || window->isAncestorOf(focus));
}

void NewPlotInFrontTest::everyPlotCommandLeavesThePlotInFront_data()
{
    QTest::addColumn<QString>("steps");
    // g: Gallery > Line with Plot; r: with Replot on the plot in front;
    // t: Gallery > Template Plot; f: a click in the formula entry window
    // first, as a user leaves it there.
    QTest::newRow("first plot") << "g";
    QTest::newRow("two plots in a row") << "gg";
    QTest::newRow("three plots, the formula window used between") << "gfgfg";
    QTest::newRow("replot") << "gr";
    QTest::newRow("template") << "gt";
}

void NewPlotInFrontTest::everyPlotCommandLeavesThePlotInFront()
{
    QFETCH(QString, steps);
    DataWindow *d = data();
    for (const QChar step : steps) {
        const int before = app()->plotWindowCount();
        const QString at = QStringLiteral("after step '%1'").arg(step);
        if (step == 'f') {
            FormulaEntry *formula = app()->formulaEntry();
            QVERIFY(formula);
            app()->activateDocumentWindow(formula);
            QTRY_VERIFY(app()->mainWindow->activeSubWindow() == formula->parentWidget());
            QTRY_VERIFY(hasFocusIn(formula));
            continue;
        }
        PlotWindow *front = app()->plotWindowFromTop(0);
        if (step == 'g') {
            // A new plot starts from the data window, as a user does.
            app()->activateDocumentWindow(d);
            galleryLine(d, {0, 1, 2}, "plotButton");
            QCOMPARE(app()->plotWindowCount(), before + 1);
        } else if (step == 'r') {
            // Replot starts from the plot; the dialog shows its columns,
            // and the last Y is ticked off.
            QVERIFY(front);
            app()->activateDocumentWindow(front);
            galleryLine(d, {}, "replotButton");
            QCOMPARE(app()->plotWindowCount(), before);
        } else if (step == 't') {
            QVERIFY(front);
            app()->activateDocumentWindow(front);
            d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, 5, 2), DataTableCell(0, 0), false);
            PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) {
                dialog.tick(0, PlotSelectionColumnRole::X);
                dialog.tick(2, PlotSelectionColumnRole::Y);
                dialog.press("plotButton");
            });
            app()->Gallery_Template();
            QCOMPARE(app()->plotWindowCount(), before + 1);
        }
        PlotWindow *plot = app()->plotWindowById(app()->currentPlotWindowId());
        QVERIFY2(plot, qPrintable(at));
        if (step == 'r')
            QCOMPARE(plot, front);
        // What is still pending runs first (the window manager's hand-back
        // of the main window after the dialog, in a real session).
        QTRY_VERIFY2(QApplication::activeWindow() == app()->mainWindow, qPrintable(at));
        QCoreApplication::processEvents();
        QVERIFY2(app()->mainWindow->activeSubWindow() == plot->parentWidget(), qPrintable(at));
        QVERIFY2(hasFocusIn(plot), qPrintable(at));
        QCOMPARE(app()->menuKind, qint32(WindowKind::Plot));
        QCOMPARE(app()->frontWindow(WindowKind::AnyKind, WindowFilter::SkipFloatingTools), plot);
    }
}

ZP_TEST_MAIN(NewPlotInFrontTest)
#include "tst_NewPlotInFront.moc"
