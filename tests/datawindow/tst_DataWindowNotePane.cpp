/*
 * Checks the frame, grid and note heights of a DataWindow as its posted note is shown, resized and
 * hidden. Each test gets a new main window from the fixture, makes one window of a given frame
 * size, notes the grid's height and compares it after every step. The splitter exists only while
 * the note is shown, so a test has to show the note before it asks for the splitter. The expected
 * sums rest on the note's stored height being 36 more than its editor's and on a handle of 5.
 */
#include "app/ZPApplication.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "datawindow/DataWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QMdiSubWindow>
#include <QSplitter>

#include <memory>

// The posted note below the grid: the window grows by the note and shrinks
// back, the grid keeps its height, and the note's height is remembered
// between showings.
class DataWindowNotePaneTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showAndHideRestoreTheHeight_data();
    void showAndHideRestoreTheHeight();
    void aResizedNoteKeepsItsHeight();
    void maximisedFrameKeepsItsSize();
    void noteIsHiddenAtFirst();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    DataWindow *makeWindow(const QSize &frameSize);

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void DataWindowNotePaneTest::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
}

void DataWindowNotePaneTest::cleanup()
{
    // The order matters: the fixture goes first, then the deletions it may have put off are
    // delivered by hand, since no event loop runs here to do it. Only then can the count of live
    // windows be expected to be zero.
    m_fixture.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(DataWindow::liveCount, 0);
}

DataWindow *DataWindowNotePaneTest::makeWindow(const QSize &frameSize)
{
    DataWindow *w = app()->createDataWindow(4, 20, NewWindowFlag::Shown);
    // The size is given to the frame in the document area, not to the DataWindow inside it.
    // Pending events are handled before returning, so that callers read heights from a finished
    // layout.
    app()->subWindowFor(w)->resize(frameSize);
    QCoreApplication::processEvents();
    return w;
}

void DataWindowNotePaneTest::showAndHideRestoreTheHeight_data()
{
    QTest::addColumn<int>("frameHeight");
    QTest::addColumn<int>("grows");

    // The default note of 300 pixels: 300 - 36 for the note and the 5 of
    // the handle above it.
    QTest::newRow("325") << 325 << 269;
    QTest::newRow("500") << 500 << 269;
}

void DataWindowNotePaneTest::showAndHideRestoreTheHeight()
{
    QFETCH(int, frameHeight);
    QFETCH(int, grows);

    DataWindow *w = makeWindow(QSize(520, frameHeight));
    QWidget *frame = app()->subWindowFor(w);
    QCOMPARE(frame->height(), frameHeight);
    QCOMPARE(w->noteHeight(), 300);
    const int dataHeight = w->dataPart()->height();
    w->setModifiedFlag(false);

    w->showPostedNote();
    QVERIFY(w->isNoteShown());
    QVERIFY(w->noteSplitter());
    // With the 325 row the frame becomes 325 + 264 + 5 = 594, and the grid's height below stays as
    // it was.
    QCOMPARE(frame->height(), frameHeight + grows);
    QCOMPARE(frame->width(), 520);
    QCOMPARE(w->dataPart()->height(), dataHeight);
    QCOMPARE(w->noteEditor()->height(), 300 - 36);
    QVERIFY(w->noteEditor()->isVisible());
    // Showing twice changes nothing.
    w->showPostedNote();
    QCOMPARE(frame->height(), frameHeight + grows);

    w->hidePostedNote();
    QVERIFY(!w->isNoteShown());
    QVERIFY(!w->noteSplitter());
    QCOMPARE(frame->height(), frameHeight);
    QCOMPARE(w->dataPart()->height(), dataHeight);
    QVERIFY(w->noteEditor()->isHidden());
    // The stored height stays 300 after hiding: it is not replaced by the editor's own 264.
    QCOMPARE(w->noteHeight(), 300);
    w->hidePostedNote();
    QCOMPARE(frame->height(), frameHeight);
}

void DataWindowNotePaneTest::aResizedNoteKeepsItsHeight()
{
    DataWindow *w = makeWindow(QSize(520, 400));
    QWidget *frame = app()->subWindowFor(w);
    const int dataHeight = w->dataPart()->height();
    w->showPostedNote();
    w->noteEditor()->editor()->setPlainText(QStringLiteral("n = 12"));

    // The user drags the handle 60 pixels up.
    QSplitter *splitter = w->noteSplitter();
    const QList<int> sizes = splitter->sizes();
    // Entry 0 is the grid and entry 1 the note. The sum stays the same, so the splitter takes the
    // sizes as they are and the frame does not grow.
    splitter->setSizes({sizes.at(0) - 60, sizes.at(1) + 60});
    QCOMPARE(w->noteEditor()->height(), 264 + 60);

    w->hidePostedNote();
    QCOMPARE(w->noteHeight(), 300 + 60);
    QCOMPARE(w->dataPart()->height(), dataHeight - 60);
    // The shown frame was 400 + 269 = 669. Hiding takes off the note's present 324 and the
    // handle's 5, which leaves 340.
    QCOMPARE(frame->height(), 400 - 60);
    QCOMPARE(*w->postedNoteText(), QStringLiteral("n = 12"));

    // The next showing gives the note its new height and keeps the grid's.
    w->showPostedNote();
    QCOMPARE(w->noteEditor()->height(), 264 + 60);
    QCOMPARE(w->dataPart()->height(), dataHeight - 60);
    QCOMPARE(frame->height(), 400 - 60 + 264 + 60 + 5);
    QCOMPARE(w->noteEditor()->editor()->toPlainText(), QStringLiteral("n = 12"));
}

void DataWindowNotePaneTest::maximisedFrameKeepsItsSize()
{
    DataWindow *w = makeWindow(QSize(520, 400));
    auto *frame = qobject_cast<QMdiSubWindow *>(app()->subWindowFor(w));
    QVERIFY(frame);
    frame->showMaximized();
    QCoreApplication::processEvents();
    const QSize maximised = frame->size();
    const int total = w->dataPart()->height();

    w->showPostedNote();
    QCOMPARE(frame->size(), maximised);
    // A maximised frame cannot grow, so the note and its handle take their 269 from the grid, and
    // hiding gives them back.
    QCOMPARE(w->dataPart()->height(), total - 264 - 5);
    QCOMPARE(w->noteEditor()->height(), 264);

    w->hidePostedNote();
    QCOMPARE(frame->size(), maximised);
    QCOMPARE(w->dataPart()->height(), total);
    QCOMPARE(w->noteHeight(), 300);
}

void DataWindowNotePaneTest::noteIsHiddenAtFirst()
{
    DataWindow *w = makeWindow(QSize(520, 400));
    QVERIFY(!w->isNoteShown());
    QVERIFY(w->noteEditor()->isHidden());
    QVERIFY(!w->noteHasFocus());
    // The toggle alternates.
    w->togglePostedNote();
    QVERIFY(w->isNoteShown());
    w->togglePostedNote();
    QVERIFY(!w->isNoteShown());
}

ZP_TEST_MAIN(DataWindowNotePaneTest)
#include "tst_DataWindowNotePane.moc"
