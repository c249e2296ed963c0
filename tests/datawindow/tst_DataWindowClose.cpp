#include "app/ZPApplication.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QPointer>

#include <memory>

namespace {

// A data window whose save succeeds or fails as the test says (the real
// one cannot write its document yet).
class ScriptedDataWindow : public DataWindow
{
public:
    ScriptedDataWindow()
        : DataWindow(3, 10)
    {
    }
    bool doSave() override
    {
        ++saveRequests;
        if (saveSucceeds)
            setModifiedFlag(false);
        return !saveSucceeds;
    }
    bool saveSucceeds = true;
    int saveRequests = 0;
};

enum Answer { NoAnswer, Save, Discard, Cancel };

QMessageBox::StandardButton buttonOf(int answer)
{
    switch (answer) {
    case Save: return QMessageBox::Save;
    case Discard: return QMessageBox::Discard;
    case Cancel: return QMessageBox::Cancel;
    default: return QMessageBox::NoButton;
    }
}

} // namespace

// Closing a data window: the save question by modified flag, save option,
// Shift and the application's quit, and the private copies the current plot
// gets of its data when (and only when) the close goes ahead.
class DataWindowCloseTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void closeMatrix_data();
    void closeMatrix();
    void aPlotsOwnCopyGivesNoFurtherCopies();
    void onlyTheCurrentPlotGetsCopies();
    void closingWithoutAFrame();
    void aSecondCloseBeforeDeletionCountsNothing();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
    ScriptedDataWindow *makeWindow();
    PlotWindow *makePlotOf(const QVector<int> &dataWindowIds, bool current);

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void DataWindowCloseTest::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    prompts()->clear();
    app()->quitting = false;
    DataWindow::setModifierQuery(DataWindow::ModifierQuery());
}

void DataWindowCloseTest::cleanup()
{
    DataWindow::setModifierQuery(DataWindow::ModifierQuery());
    app()->quitting = false;
    m_fixture.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(DataWindow::liveCount, 0);
    QCOMPARE(PlotWindow::liveCount, 0);
}

ScriptedDataWindow *DataWindowCloseTest::makeWindow()
{
    auto *w = new ScriptedDataWindow;
    app()->addWindow(w, true);
    return w;
}

PlotWindow *DataWindowCloseTest::makePlotOf(const QVector<int> &dataWindowIds, bool current)
{
    PlotWindow *p = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
    if (!p)
        return nullptr;
    for (int id : dataWindowIds)
        p->plot()->dataSelection.entries.append(PlotDataSelectionEntry{id});
    p->setCurrentPlot(current);
    return p;
}

void DataWindowCloseTest::closeMatrix_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("option");   // 0 ask, 1 save, 2 close without saving
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("quitting");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveSucceeds");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("saves");
    QTest::addColumn<bool>("plotCopied");

    // modified, option, shift, quitting, answer, save works -> closed, asked, saves, copied
    QTest::newRow("unmodified") << false << 0 << false << false << int(NoAnswer) << true << true << false << 0 << true;
    QTest::newRow("unmodified, save option") << false << 1 << false << false << int(NoAnswer) << true << true << false << 0 << true;
    QTest::newRow("ask, save") << true << 0 << false << false << int(Save) << true << true << true << 1 << true;
    QTest::newRow("ask, save fails") << true << 0 << false << false << int(Save) << false << false << true << 1 << false;
    QTest::newRow("ask, discard") << true << 0 << false << false << int(Discard) << true << true << true << 0 << true;
    QTest::newRow("ask, cancel") << true << 0 << false << false << int(Cancel) << true << false << true << 0 << false;
    QTest::newRow("ask, closed with Escape") << true << 0 << false << false << int(NoAnswer) << true << false << true << 0 << false;
    QTest::newRow("save option") << true << 1 << false << false << int(NoAnswer) << true << true << false << 1 << true;
    QTest::newRow("save option, save fails") << true << 1 << false << false << int(NoAnswer) << false << false << false << 1 << false;
    QTest::newRow("close without saving") << true << 2 << false << false << int(NoAnswer) << true << true << false << 0 << true;
    // Shift closes at once, without the question and without the copies.
    QTest::newRow("shift, ask") << true << 0 << true << false << int(NoAnswer) << true << true << false << 0 << false;
    QTest::newRow("shift, save option") << true << 1 << true << false << int(NoAnswer) << true << true << false << 0 << false;
    QTest::newRow("shift, unmodified") << false << 0 << true << false << int(NoAnswer) << true << true << false << 0 << false;
    // While the application quits Shift counts for nothing.
    QTest::newRow("quitting, shift, discard") << true << 0 << true << true << int(Discard) << true << true << true << 0 << true;
    QTest::newRow("quitting, shift, cancel") << true << 0 << true << true << int(Cancel) << true << false << true << 0 << false;
    QTest::newRow("quitting, ask, save") << true << 0 << false << true << int(Save) << true << true << true << 1 << true;
    QTest::newRow("quitting, close without saving") << true << 2 << true << true << int(NoAnswer) << true << true << false << 0 << true;
}

void DataWindowCloseTest::closeMatrix()
{
    QFETCH(bool, modified);
    QFETCH(int, option);
    QFETCH(bool, shift);
    QFETCH(bool, quitting);
    QFETCH(int, answer);
    QFETCH(bool, saveSucceeds);
    QFETCH(bool, closed);
    QFETCH(bool, asked);
    QFETCH(int, saves);
    QFETCH(bool, plotCopied);

    ScriptedDataWindow *w = makeWindow();
    w->setWindowName(QStringLiteral("Trial 7"));
    w->saveSucceeds = saveSucceeds;
    const int id = w->windowId();
    PlotWindow *plot = makePlotOf({id, id}, true);
    QVERIFY(plot);
    app()->raiseDocumentWindow(w);
    w->setModifiedFlag(modified);
    w->closeOption = 1;   // what a refused close must give back
    const QPointer<DataWindow> watch(w);

    if (answer != NoAnswer)
        prompts()->answerWith(buttonOf(answer));
    else
        prompts()->answerByClosing();
    if (shift)
        DataWindow::setModifierQuery([] { return Qt::KeyboardModifiers(Qt::ShiftModifier); });
    app()->quitting = quitting;
    const int liveBefore = DataWindow::liveCount;

    QCOMPARE(w->closeWindow(option), closed);

    QCOMPARE(prompts()->count(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(prompts()->last().number, 153);
        QCOMPARE(prompts()->last().text, QStringLiteral("Save changes in \"Trial 7\" before closing?"));
    }
    QCOMPARE(w->saveRequests, saves);
    QCOMPARE(app()->dataWindowById(id) == nullptr, closed);
    if (!closed)
        QCOMPARE(w->closeOption, 1);

    // The plot draws from one private copy (both entries) or, when the
    // window stayed open or Shift left the plot alone, from the window.
    Plot *p = plot->plot();
    QCOMPARE(p->privateDataWindows.size(), plotCopied ? 1 : 0);
    QCOMPARE(DataWindow::liveCount, liveBefore - (closed ? 1 : 0) + (plotCopied ? 1 : 0));
    if (plotCopied) {
        DataWindow *copy = p->privateDataWindows.first();
        QVERIFY(copy);
        QVERIFY(copy->isPlotDataCopy());
        QVERIFY(!app()->isWindowFrameVisible(copy));
        QCOMPARE(p->dataSelection.entriesNaming(copy->windowId()), 2);
        QCOMPARE(p->dataSelection.entriesNaming(id), 0);
    } else {
        QCOMPARE(p->dataSelection.entriesNaming(id), 2);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(bool(watch), !closed);
}

void DataWindowCloseTest::aPlotsOwnCopyGivesNoFurtherCopies()
{
    ScriptedDataWindow *w = makeWindow();
    PlotWindow *plot = makePlotOf({w->windowId()}, true);
    QVERIFY(plot);
    QVERIFY(w->closeWindow(2));
    Plot *p = plot->plot();
    QCOMPARE(p->privateDataWindows.size(), 1);
    DataWindow *copy = p->privateDataWindows.first();
    const int live = DataWindow::liveCount;

    // The copy closing (as the plot does when it goes) copies nothing.
    QVERIFY(copy->closeWindow(2));
    QCOMPARE(DataWindow::liveCount, live - 1);
    QCOMPARE(p->dataSelection.entriesNaming(copy->windowId()), 1);
}

void DataWindowCloseTest::onlyTheCurrentPlotGetsCopies()
{
    ScriptedDataWindow *w = makeWindow();
    ScriptedDataWindow *other = makeWindow();
    PlotWindow *notCurrent = makePlotOf({w->windowId()}, false);
    PlotWindow *elsewhere = makePlotOf({other->windowId()}, true);
    QVERIFY(notCurrent && elsewhere);
    const int live = DataWindow::liveCount;

    QVERIFY(w->closeWindow(2));
    QCOMPARE(DataWindow::liveCount, live - 1);
    QVERIFY(notCurrent->plot()->privateDataWindows.isEmpty());
    QVERIFY(elsewhere->plot()->privateDataWindows.isEmpty());
    QCOMPARE(elsewhere->plot()->dataSelection.entriesNaming(other->windowId()), 1);
}

void DataWindowCloseTest::closingWithoutAFrame()
{
    // Without a frame there is nothing to close: the answer is true and the
    // window stays, with its option.
    {
        DataWindow loose(2, 10);
        loose.setModifiedFlag(true);
        loose.closeOption = 0;
        QVERIFY(loose.closeWindow(2));
        QCOMPARE(loose.closeOption, 0);
        QCOMPARE(prompts()->count(), 0);
    }
    // A window that never closed keeps its place in the count.
    --DataWindow::liveCount;
}

void DataWindowCloseTest::aSecondCloseBeforeDeletionCountsNothing()
{
    ScriptedDataWindow *w = makeWindow();
    ScriptedDataWindow *other = makeWindow();
    const int live = DataWindow::liveCount;
    const QPointer<DataWindow> watch(w);
    QVERIFY(w->closeWindow(2));
    QCOMPARE(DataWindow::liveCount, live - 1);
    // Still there until the event loop deletes it; closing it again (as a
    // plot does with its copies while everything closes) changes nothing.
    QVERIFY(watch);
    QVERIFY(w->closeWindow(0));
    QCOMPARE(DataWindow::liveCount, live - 1);
    QCOMPARE(app()->dataWindowById(other->windowId()), other);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!watch);
}

ZP_TEST_MAIN(DataWindowCloseTest)
#include "tst_DataWindowClose.moc"
