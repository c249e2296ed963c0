#include "core/AppShell.h"
#include "core/WindowBase.h"
#include "data/DataTable.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"
#include "support/Fixtures.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QTemporaryDir>

#include <memory>

// Opening workbooks as the user does: through the open and merge commands
// and the document kinds the application installs.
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
    void binaryWorkbookOpensEverySheet();
    void worksheetFileOpensAndMerges();
    void binaryFailuresAreReported_data();
    void binaryFailuresAreReported();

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

// A compound file goes to the workbook reader whatever its suffix.
void WorkbookOpenTest::binaryWorkbookOpensEverySheet()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xl8"));
    QVERIFY(QFile::copy(sourcePath(QStringLiteral("tests/exchange/samples/lo_book97.xls")), path));
    QVERIFY(!openDocumentFile(path, OpenFlags()));
    // "Values" and "Last"; the empty sheet between them makes none.
    QCOMPARE(DataWindow::liveCount, 2);
    auto *front = qobject_cast<DataWindow *>(appShell()->frontWindow(WindowKind::Data, WindowFilter::AllWindows));
    QVERIFY(front);
    QCOMPARE(front->name, QStringLiteral("Last"));
    QCOMPARE(prompts()->count(), 0);
    // A whole workbook is not merged.
    QVERIFY(mergeDataFile(path, false));
    QCOMPARE(prompts()->numbers(), QVector<int>{18});
}

// A stand-alone worksheet opens in a window of its own, which takes the
// file's name but not as its document; Merge Data writes it into the front
// data window from its current cell.
void WorkbookOpenTest::worksheetFileOpensAndMerges()
{
    const QString path = fixturePath(QStringLiteral("exchange"), QStringLiteral("biff2_title.xls"));
    QVERIFY(!openDocumentFile(path, OpenFlags()));
    QCOMPARE(DataWindow::liveCount, 1);
    auto *opened = qobject_cast<DataWindow *>(appShell()->frontWindow(WindowKind::Data, WindowFilter::AllWindows));
    QVERIFY(opened);
    QCOMPARE(opened->worksheet()->columnName(0), QStringLiteral("Name"));
    QVERIFY(opened->hasFile);
    QVERIFY(!opened->canSaveInPlace);
    QVERIFY(opened->modified);

    opened->dataTable()->setCurrentCell(DataTableCell(10, 2), true, false);
    QVERIFY(!mergeDataFile(path, false));
    QCOMPARE(DataWindow::liveCount, 1);
    QCOMPARE(opened->worksheet()->columnName(2), QStringLiteral("Name"));
    QCOMPARE(opened->worksheet()->column(3)->value(10), 1.5);
    QCOMPARE(opened->worksheet()->column(1)->value(0), 1.5);
    QCOMPARE(prompts()->count(), 0);
}

void WorkbookOpenTest::binaryFailuresAreReported_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("encrypted") << QStringLiteral("filepass.xls");
    QTest::newRow("no workbook stream") << QStringLiteral("no_workbook.xls");
    QTest::newRow("worksheet cut short") << QStringLiteral("legacy_cut_body.xls");
}

// Each failure says so by ErrorStrings 18 with the file's name, and leaves
// no window behind.
void WorkbookOpenTest::binaryFailuresAreReported()
{
    QFETCH(QString, file);
    QVERIFY(openDocumentFile(fixturePath(QStringLiteral("exchange"), file), OpenFlags()));
    QCOMPARE(prompts()->numbers(), QVector<int>{18});
    QVERIFY(prompts()->last().text.contains(file));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(DataWindow::liveCount, 0);
}

ZP_TEST_MAIN(WorkbookOpenTest)
#include "tst_WorkbookOpen.moc"
