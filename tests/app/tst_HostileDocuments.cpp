#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "files/DocumentFiles.h"
#include "files/LayoutDocument.h"
#include "plotwindow/LayoutWindow.h"
#include "support/HostileDocuments.h"
#include "support/RecordingPromptService.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QBuffer>
#include <QFile>
#include <QMdiSubWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Plot, layout and data documents with one field forged into what a
// damaged or hostile file holds, opened through File > Open's dispatcher
// with the windows shown, activated and painted: each is refused as
// damage with its message, every open window and the layout left as they
// were, or opened with the value bounded.
class HostileDocumentsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openedThroughTheDispatcher();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void HostileDocumentsTest::init()
{
    prompts()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
    app()->createNewLayoutWin(false);
}

void HostileDocumentsTest::cleanup()
{
    m_fixture.reset();
}

void HostileDocumentsTest::openedThroughTheDispatcher()
{
    const QVector<HostileDocuments::Case> cases = HostileDocuments::cases(app());
    // Every forged field was found in what the program writes.
    QCOMPARE(cases.size(), 24);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The layout the damaged layout must leave alone: one item, changed.
    LayoutWindow *layout = app()->layoutWindow();
    QVERIFY(layout);
    layout->plot()->makeLayoutObject(-1, PlotItemList::kRoot, false);
    layout->setModifiedFlag(true);

    int n = 0;
    for (const HostileDocuments::Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("case%1.%2").arg(n++).arg(c.suffix));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        settle();
        if (c.outcome == HostileDocuments::Outcome::Refused) {
            // With the page changed (the save question would come first)
            // and unchanged: the message alone, and the page as it was.
            for (const bool modified : {true, false}) {
                prompts()->clear();
                layout->setModifiedFlag(modified);
                const QSet<QWidget *> before = HostileDocuments::registeredFrames(app());
                const QByteArray layoutBefore = HostileDocuments::layoutBytes(app());
                const bool failed = openDocumentFile(path, OpenFlags());
                settle();
                QVERIFY2(failed, c.name);
                QVERIFY2(prompts()->numbers() == QVector<int>{18} || prompts()->numbers() == QVector<int>{12},
                         c.name);
                QVERIFY2(HostileDocuments::registeredFrames(app()) == before, c.name);
                QVERIFY2(HostileDocuments::layoutBytes(app()) == layoutBefore, c.name);
                QVERIFY2(layout->modified == modified, c.name);
            }
            continue;
        }
        prompts()->clear();
        // A sound layout replaces the layout without a question.
        layout->setModifiedFlag(false);
        const QSet<QWidget *> before = HostileDocuments::registeredFrames(app());
        const bool failed = openDocumentFile(path, OpenFlags());
        settle();
        QVERIFY2(!failed, c.name);
        QVERIFY2(prompts()->numbers().isEmpty(), c.name);
        // Each new window (or the layout) shown, activated and painted.
        QSet<QWidget *> opened = HostileDocuments::registeredFrames(app()) - before;
        if (c.suffix == QLatin1String("ypl"))
            opened.insert(app()->subWindowFor(layout));
        QVERIFY2(!opened.isEmpty(), c.name);
        for (QWidget *frame : qAsConst(opened)) {
            QVERIFY2(frame, c.name);
            frame->show();
            if (auto *sub = qobject_cast<QMdiSubWindow *>(frame))
                app()->mainWindow->setActiveSubWindow(sub);
            QCoreApplication::processEvents();
            QVERIFY2(!frame->grab().isNull(), c.name);
        }
        for (QWidget *frame : qAsConst(opened)) {
            WindowBase *w = app()->windowBaseFor(frame);
            if (w && w != layout)
                w->closeWindow(WinSaveOption::CloseWithoutSaving);
        }
    }
}

ZP_TEST_MAIN(HostileDocumentsTest)
#include "tst_HostileDocuments.moc"
