#include "core/AppShell.h"
#include "core/WindowBase.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"
#include "support/Fixtures.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <memory>

// Opening an xlsx workbook as the user does: through the open command and
// the document kinds the application installs.
class WorkbookOpenTest : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QStandardPaths::setTestModeEnabled(true); }

private slots:
    void init()
    {
        prompts()->clear();
        m_fixture = std::make_unique<MainWindowFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        QCOMPARE(DataWindow::liveCount, 0);
    }
    void opensEverySheetWithValues();
    void damagedWorkbookIsReported();

private:
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void WorkbookOpenTest::opensEverySheetWithValues()
{
    QVERIFY(!openDocumentFile(sourcePath(QStringLiteral("tests/exchange/samples/openpyxl_formats.xlsx")), OpenFlags()));
    // "Measured" and "Styled"; the blank sheet between them makes none.
    QCOMPARE(DataWindow::liveCount, 2);
    auto *front = qobject_cast<DataWindow *>(appShell()->frontWindow(WindowKind::Data, WindowFilter::AllWindows));
    QVERIFY(front);
    QCOMPARE(front->name, QStringLiteral("Styled"));
    QVERIFY(front->modified);
    QCOMPARE(prompts()->count(), 0);
}

void WorkbookOpenTest::damagedWorkbookIsReported()
{
    const QString path = fixturePath(QStringLiteral("exchange"), QStringLiteral("corrupt_deflate.xlsx"));
    QVERIFY(openDocumentFile(path, OpenFlags()));
    QCOMPARE(prompts()->numbers(), QVector<int>{18});
    QVERIFY(prompts()->last().text.contains(QStringLiteral("corrupt_deflate.xlsx")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(DataWindow::liveCount, 0);
}

ZP_TEST_MAIN(WorkbookOpenTest)
#include "tst_WorkbookOpen.moc"
