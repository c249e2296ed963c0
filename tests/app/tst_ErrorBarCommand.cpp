// Plot > Error Bars... on a real Scatter plot of the running program: the
// variable table and the settings of one bar, run as a user runs them.
#include "app/ZPApplication.h"
#include "data/DataTable.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/ErrorBarVariableDialog.h"
#include "dialogs/ErrorSettingsDialog.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotWindow.h"
#include "support/PlotSelectionDriver.h"
#include "support/RecordingPromptService.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QBuffer>
#include <QDataStream>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>

#include <memory>

namespace {

// Joins the bars' stream output into one array, so two lists can be compared in a single check on
// whatever the stream operator of EBar writes. No count is written first, and an empty list gives
// an empty array.
QByteArray bytesOf(const QVector<EBar> &bars)
{
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    for (const EBar &e : bars)
        out << e;
    return b;
}

} // namespace

// Both tests build their own plot with scatterPlot(), install a runner that answers the dialogs in
// code, then call doSetErrorBars() and compare the bar records before and after.
class ErrorBarCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void okStoresRemembersAndRebuildsOnce();
    void cancelChangesNothing();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    // A Scatter plot of columns A, B, C of a new window, A as X.
    PlotWindow *scatterPlot();

    std::unique_ptr<MainWindowFixture> m_fixture;
    DataWindow *m_data = nullptr;
};

void ErrorBarCommandTest::init()
{
    // QSignalSpy keeps signal arguments as QVariants, so the flags type has to be known to the
    // meta-object system before a spy watches rebuildThePlot.
    qRegisterMetaType<PlotRebuildFlags>();
    m_fixture = std::make_unique<MainWindowFixture>();
}

void ErrorBarCommandTest::cleanup()
{
    // The runner is set through a static call and outlives the test function, while one of the
    // lambdas holds a reference to a local counter. Clearing it here keeps a later dialog from
    // reaching that dead variable.
    SmallDialogRunner::setRunner({});
    m_fixture.reset();
}

PlotWindow *ErrorBarCommandTest::scatterPlot()
{
    m_data = app()->createDataWindow(3, 8, NewWindowFlag::Shown);
    if (!m_data)
        return nullptr;
    // Column c holds 10c + 1 to 10c + 8: A is 1 to 8, B 11 to 18 and C 21 to 28.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 3; ++c)
            m_data->worksheet()->setCellValue(r, c, 10 * c + r + 1);
    m_data->worksheet()->clearUndoStack();
    m_data->dataTable()->setSelectionRange(DataTableCellRange(0, 0, 7, 2), DataTableCell(0, 0), false);
    // Registered ahead of Gallery_Scatter(), since the ticks and the button press must be ready by
    // the time that command shows its dialog.
    PlotSelectionDriver::whenShown([](const PlotSelectionDriver &dialog) {
        dialog.tick(0, PlotSelectionColumnRole::X);
        dialog.tick(1, PlotSelectionColumnRole::Y);
        dialog.tick(2, PlotSelectionColumnRole::Y);
        dialog.press("plotButton");
    });
    app()->Gallery_Scatter();
    return app()->plotWindowById(app()->currentPlotWindowId());
}

// The Y bar of the first variable turned on with a percentage of 12: the
// plot holds it, the defaults for new plots take the settings with their
// error bars cleared, the plot rebuilds once; the records change only in
// the edited fields, the completed column words and the window ids.
void ErrorBarCommandTest::okStoresRemembersAndRebuildsOnce()
{
    PlotWindow *w = scatterPlot();
    QVERIFY(w);
    Plot &plot = *w->plot();
    QCOMPARE(plot.settings.plotType, int(PlotType::Scatter));
    // A copy, because the command edits the plot's own list; the expected records are built from
    // it below.
    const QVector<EBar> before = plot.settings.errorBars;
    QVERIFY(!plot.hasErrorBars());

    int settingsRuns = 0;
    // One runner serves both dialogs, so it tells them apart by type. Anything unexpected is
    // rejected, and the checks after the command then report it.
    SmallDialogRunner::setRunner([&settingsRuns](QDialog &dialog) {
        if (qobject_cast<ErrorSettingsDialog *>(&dialog)) {
            ++settingsRuns;
            QLineEdit *pct = dialog.findChild<QLineEdit *>(QStringLiteral("pctValueEdit"));
            pct->setText(QStringLiteral("12"));
            // setText() does not emit textEdited, which Qt keeps for typing by the user, so the
            // signal is sent by hand.
            emit pct->textEdited(pct->text());
            dialog.accept();
            return dialog.result();
        }
        if (!qobject_cast<ErrorBarVariableDialog *>(&dialog))
            return int(QDialog::Rejected);
        auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("columnList"));
        if (!table || table->rowCount() != 2 || table->columnCount() != 3)
            return int(QDialog::Rejected);
        // Row 0 is the first Y variable, B, and column 1 its second bar, matching secondOn in the
        // expected record.
        table->item(0, 1)->setCheckState(Qt::Checked);
        dialog.accept();
        return dialog.result();
    });
    // Attached after the plot is built, so only rebuilds caused by the command are counted.
    QSignalSpy rebuilds(&plot, &Plot::rebuildThePlot);
    w->doSetErrorBars();
    QCOMPARE(settingsRuns, 1);
    QCOMPARE(rebuilds.count(), 1);
    QCOMPARE(rebuilds.at(0).at(0).toInt(), 0);
    QCOMPARE(rebuilds.at(0).at(1).value<PlotRebuildFlags>(), PlotRebuildFlags());

    QVector<EBar> expected = before;
    expected[0].secondOn = true;
    expected[0].second.percent = 12;
    // The window id and column words are expected in both variables and all four bars, even the
    // three that stay off.
    for (int v = 0; v < 2; ++v) {
        expected[v].trailingWord = m_data->windowId();
        for (ErrorBarSpec *b : {&expected[v].first, &expected[v].second})
            b->upperColumn = b->lowerColumn = 2;
    }
    QCOMPARE(bytesOf(plot.settings.errorBars), bytesOf(expected));
    QVERIFY(plot.hasErrorBars());

    for (const EBar &e : app()->plotSettings.errorBars)
        QVERIFY(!e.firstOn && !e.secondOn);
    // The defaults take the settings but not the plot's Scatter type.
    QCOMPARE(app()->plotSettings.plotType, int(PlotType::None));
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
}

void ErrorBarCommandTest::cancelChangesNothing()
{
    PlotWindow *w = scatterPlot();
    QVERIFY(w);
    Plot &plot = *w->plot();
    const QByteArray before = bytesOf(plot.settings.errorBars);
    // The settings dialog is accepted but the variable table is cancelled, so a bar already
    // checked and confirmed for the second variable must still be dropped.
    SmallDialogRunner::setRunner([](QDialog &dialog) {
        if (auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("columnList")))
            table->item(1, 0)->setCheckState(Qt::Checked);
        if (qobject_cast<ErrorSettingsDialog *>(&dialog))
            dialog.accept();
        else
            dialog.reject();
        return dialog.result();
    });
    QSignalSpy rebuilds(&plot, &Plot::rebuildThePlot);
    w->doSetErrorBars();
    QCOMPARE(rebuilds.count(), 0);
    QCOMPARE(bytesOf(plot.settings.errorBars), before);
}

ZP_TEST_MAIN(ErrorBarCommandTest)
#include "tst_ErrorBarCommand.moc"
