#include "app/ZPApplication.h"
#include "plotwindow/PlotWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <memory>

// The limit of 50 plot windows as the application meets it: a refused
// window leaves nothing behind, not even a used number.
class PlotWindowLimitTest : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QStandardPaths::setTestModeEnabled(true); }

private slots:
    void init();
    void cleanup();
    void refusedWindowLeavesNothingHalfMade_data();
    void refusedWindowLeavesNothingHalfMade();

private:
    ZPApplication *app() const { return qobject_cast<ZPApplication *>(qApp); }
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void PlotWindowLimitTest::init()
{
    prompts()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
}

void PlotWindowLimitTest::cleanup()
{
    m_fixture.reset();
    QCOMPARE(PlotWindow::liveCount, 0);
}

void PlotWindowLimitTest::refusedWindowLeavesNothingHalfMade_data()
{
    QTest::addColumn<bool>("copy");
    QTest::newRow("new plot") << false;
    QTest::newRow("copy of a plot") << true;
}

void PlotWindowLimitTest::refusedWindowLeavesNothingHalfMade()
{
    QFETCH(bool, copy);
    app()->askBeforeDisposingPlots = true;
    QVector<PlotWindow *> windows;
    while (PlotWindow::canOpenAnother(0)) {
        PlotWindow *w = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::ReportLimit);
        QVERIFY(w);
        // Modified, so that none is thrown away unasked.
        w->setModifiedFlag(true);
        windows << w;
    }
    QCOMPARE(app()->plotWindowCount(), 50);
    const int lastId = windows.last()->plotWindowId;
    prompts()->clear();

    // Asked whether to save the oldest, the user says Save; plot documents
    // cannot be written, so it stays, and the 51st is refused.
    prompts()->answerWith(QMessageBox::Save);
    PlotWindow *refused =
        copy ? app()->createPlotWindowCopy(windows.last(), NewWindowFlag::ReportLimit)
             : app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::ReportLimit);
    QCOMPARE(refused, nullptr);
    QVERIFY(prompts()->numbers().contains(3));
    QCOMPARE(prompts()->last().text, QStringLiteral("Sorry, too many plot windows."));
    QCOMPARE(PlotWindow::liveCount, 50);
    QCOMPARE(app()->plotWindowCount(), 50);
    for (PlotWindow *w : windows)
        QVERIFY(app()->hasPlotWindow(w->plotWindowId));

    // Room made, the next window takes the next number: none went to the
    // refused one.
    windows.first()->setModifiedFlag(false);
    QVERIFY(windows.first()->closeWindow(WinSaveOption::CloseWithoutSaving));
    PlotWindow *next = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::ReportLimit);
    QVERIFY(next);
    QCOMPARE(next->plotWindowId, lastId + 1);
    QCOMPARE(next->name, QStringLiteral("Plot %1").arg(lastId));
}

ZP_TEST_MAIN(PlotWindowLimitTest)
#include "tst_PlotWindowLimit.moc"
