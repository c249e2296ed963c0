#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "datawindow/DataWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QMimeData>
#include <QUrl>

// The main window: its tool bar, its document area and dropped files.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toolBar();
    void toolButtonGroups();
    void toolButtonsReachTheApplication();
    void documentArea();
    void localPathsOfDroppedUrls_data();
    void localPathsOfDroppedUrls();
    void dropQueuesFilesAfterThoseWaiting();
    void dragWithoutUrlsIsNotAccepted();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
    MainWindow *window() const { return m_fixture->window(); }

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void MainWindowTest::init()
{
    prompts()->clear();
    app()->pendingFiles.clear();
    app()->filesPending = false;
    m_fixture = std::make_unique<MainWindowFixture>();
}

void MainWindowTest::cleanup()
{
    m_fixture.reset();
    app()->pendingFiles.clear();
    app()->filesPending = false;
}

void MainWindowTest::toolBar()
{
    const QStringList texts = {"New",   "Open...",    "Save", "Print...", "",     "Cut",     "Copy",
                               "Paste", "Clear",      "Find...", "Find Again", "", "Undo ", "Redo ",
                               "",      "Group",      "UnGroup", "Bring To Front", "Send To Back", "",
                               "Corvalumetry Help"};
    for (int button = 1; button <= 21; ++button) {
        QAction *a = window()->toolButton(button);
        QVERIFY(a);
        QCOMPARE(a->text(), texts.at(button - 1));
        QVERIFY(!a->icon().isNull());
        // The spacers are never enabled.
        QCOMPARE(a->isEnabled(), !texts.at(button - 1).isEmpty());
    }
    QCOMPARE(window()->toolButton(0), nullptr);
    QCOMPARE(window()->toolButton(22), nullptr);
    // Numbers outside the tool bar are ignored.
    window()->setToolButtonEnabled(0, true);
    window()->setToolButtonVisible(22, false);
    app()->setToolButtonEnabled(6, false);
    QVERIFY(!window()->toolButton(6)->isEnabled());
    app()->setToolButtonEnabled(6, true);
    QVERIFY(window()->toolButton(6)->isEnabled());
}

void MainWindowTest::toolButtonGroups()
{
    auto visible = [this] {
        QString out;
        for (int button = 1; button <= 21; ++button)
            out += window()->toolButton(button)->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    };
    QCOMPARE(visible(), QStringLiteral("111111111111111111111"));
    app()->showEditButtons(false);
    QCOMPARE(visible(), QStringLiteral("111100000111111111111"));
    app()->showFindButtons(false);
    QCOMPARE(visible(), QStringLiteral("111100000001111111111"));
    app()->showUndoButtons(false);
    QCOMPARE(visible(), QStringLiteral("111100000000001111111"));
    app()->showArrangeButtons(false);
    QCOMPARE(visible(), QStringLiteral("111100000000000000011"));
    app()->showEditButtons(true);
    QCOMPARE(visible(), QStringLiteral("111111111000000000011"));
}

void MainWindowTest::toolButtonsReachTheApplication()
{
    // The help index is not installed beside the test, which is said with
    // its path; the object commands find no plot and do nothing.
    window()->toolButton(21)->trigger();
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(prompts()->last().number, 96);
    window()->toolButton(16)->trigger();
    QCOMPARE(prompts()->count(), 1);
    window()->toolButton(5)->trigger();   // a spacer has no command
    QCOMPARE(prompts()->count(), 1);
}

void MainWindowTest::documentArea()
{
    QVERIFY(window()->documentArea());
    QCOMPARE(window()->centralWidget(), window()->documentArea());
    QCOMPARE(window()->documentAreaGeometry(), window()->documentArea()->geometry());
    QCOMPARE(window()->activeSubWindow(), nullptr);
    QCOMPARE(app()->activeWindowKind(), WindowKind::NoKind);

    DataWindow *d = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    QMdiSubWindow *frame = window()->activeSubWindow();
    QVERIFY(frame);
    QCOMPARE(frame->widget(), d);
    QVERIFY(frame->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(frame->windowIcon().cacheKey() != 0, true);
    QCOMPARE(app()->subWindowFor(d), frame);
}

void MainWindowTest::localPathsOfDroppedUrls_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("two files and a web link")
        << QList<QUrl>{QUrl::fromLocalFile("/tmp/a.yda"), QUrl::fromLocalFile("/tmp/b c.ypc"),
                       QUrl("https://example.org/c.yda")}
        << QStringList{"/tmp/a.yda", "/tmp/b c.ypc"};
    QTest::newRow("only a web link") << QList<QUrl>{QUrl("http://example.org/")} << QStringList{};
    QTest::newRow("none") << QList<QUrl>{} << QStringList{};
}

void MainWindowTest::localPathsOfDroppedUrls()
{
    QFETCH(QList<QUrl>, urls);
    QTEST(MainWindow::localFilePaths(urls), "paths");
}

void MainWindowTest::dropQueuesFilesAfterThoseWaiting()
{
    // Start-up has not finished: the paths wait, after those queued earlier.
    app()->pendingFiles = {QStringLiteral("/tmp/first.yda")};
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a.yda"), QUrl("https://example.org/b.yda"),
                  QUrl::fromLocalFile("/tmp/c.ypl")});
    // A drop reaches the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(app()->pendingFiles,
             QVector<QString>({"/tmp/first.yda", "/tmp/a.yda", "/tmp/c.ypl"}));
    QVERIFY(app()->filesPending);

    // A drop of web links only queues nothing.
    app()->filesPending = false;
    QMimeData links;
    links.setUrls({QUrl("https://example.org/d.yda")});
    QDragEnterEvent linkEnter(QPoint(20, 20), Qt::CopyAction, &links, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &linkEnter);
    QDropEvent linkDrop(QPointF(20, 20), Qt::CopyAction, &links, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &linkDrop);
    QVERIFY(linkDrop.isAccepted());
    QCOMPARE(app()->pendingFiles.size(), 3);
    QVERIFY(!app()->filesPending);
}

void MainWindowTest::dragWithoutUrlsIsNotAccepted()
{
    QMimeData text;
    text.setText(QStringLiteral("1 2 3"));
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QCoreApplication::sendEvent(window(), &enter);
    QVERIFY(!enter.isAccepted());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a.yda")});
    QDragEnterEvent fileEnter(QPoint(20, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    fileEnter.setAccepted(false);
    QCoreApplication::sendEvent(window(), &fileEnter);
    QVERIFY(fileEnter.isAccepted());

    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &drop);
    QVERIFY(app()->pendingFiles.isEmpty());
}

ZP_TEST_MAIN(MainWindowTest)
#include "tst_MainWindow.moc"
