/*
 * Triggers the Find, Find Again, Page Setup and Print actions on a fixture main window and checks
 * their effect on the data window in front and on the application's settings. Scripted callbacks
 * replace the dialogs, so no test waits for a user, and counters record prompts and beeps. The
 * callbacks and settings live outside the test object: init or the test itself puts them in place,
 * and cleanup must take them back before the next test.
 */
#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "core/AppSettings.h"
#include "core/AppServices.h"
#include "core/FindText.h"
#include "core/TextPageSettings.h"
#include "data/DataGridAccess.h"
#include "datawindow/DataWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QPrinter>
#include <QProcess>
#include <QScopedValueRollback>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int PageSetupAction = 15;
constexpr int PrintAction = 17;
constexpr int FindAction = 41;
constexpr int FindAgainAction = 42;

} // namespace

// The Find, Find Again, Page Setup and Print entries reach the data window
// in front, with the application's own find and page settings.
class FindPrintCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void findEntriesSearchTheFrontWindow();
    void pageSetupAndPrintUseTheApplicationsPageSettings();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    DataWindow *makeWindow();

    std::unique_ptr<MainWindowFixture> m_fixture;
    int m_prompts = 0;
    int m_beeps = 0;
};

void FindPrintCommandsTest::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    RecordingPromptService::installed()->clear();
    m_prompts = 0;
    m_beeps = 0;
    FindText::setPrompt([this](FindSettings &record, QWidget *) {
        ++m_prompts;
        // New columns show 7 as 7.0000: a part of the text.
        record.findText = QStringLiteral("7");
        record.wholeWords = false;
        return true;
    });
    setAppBeepHook([this] { ++m_beeps; });
}

void FindPrintCommandsTest::cleanup()
{
    m_fixture.reset();
    // These callbacks capture this object or locals of a test. Qt Test runs cleanup after a failed
    // check too, so none of them outlives what it refers to.
    FindText::setPrompt(nullptr);
    setAppBeepHook(nullptr);
    DataWindow::setPrintDialog(nullptr);
    DataWindow::setPageSetupDialog(nullptr);
    // The commands write into settings that outlast the fixture; without the reset a search text
    // or a landscape page would carry over into the next test.
    appSettings().findText.clear();
    appSettings().findWholeWords = true;
    app()->textPageSettings = PageSettings();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

DataWindow *FindPrintCommandsTest::makeWindow()
{
    DataWindow *w = app()->createDataWindow(3, 20, NewWindowFlag::Shown);
    QApplication::setActiveWindow(m_fixture->window());
    // Filling the cells should leave no undo steps; the rollback restores the flag when the
    // function returns.
    const QScopedValueRollback<bool> recording(w->worksheet()->undoRecordingOff, true);
    // Column 1 gets the last digit of the row number, so in 20 rows the value 7 stands in just two
    // cells, rows 7 and 17.
    for (int r = 0; r < 20; ++r)
        w->worksheet()->setCellValue(r, 1, r % 10);
    return w;
}

void FindPrintCommandsTest::findEntriesSearchTheFrontWindow()
{
    // Both windows hold the same values, so a search that went to the one behind would show up as
    // an unmoved current cell in front.
    makeWindow();
    DataWindow *front = makeWindow();
    QVERIFY(app()->action(FindAction)->isEnabled());
    app()->action(FindAction)->trigger();
    QCOMPARE(m_prompts, 1);
    QCOMPARE(appSettings().findText, QStringLiteral("7"));
    QCOMPARE(front->worksheet()->currentCell(), DataTableCell(7, 1));
    app()->action(FindAgainAction)->trigger();
    // Still 1: Find Again reuses the stored search and does not ask again.
    QCOMPARE(m_prompts, 1);
    QCOMPARE(front->worksheet()->currentCell(), DataTableCell(17, 1));
    // Round again to the first 7.
    app()->action(FindAgainAction)->trigger();
    QCOMPARE(front->worksheet()->currentCell(), DataTableCell(7, 1));
    QCOMPARE(m_beeps, 0);
}

void FindPrintCommandsTest::pageSetupAndPrintUseTheApplicationsPageSettings()
{
    DataWindow *front = makeWindow();
    DataWindow::setPageSetupDialog([](QPrinter &printer, QWidget *) {
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    app()->action(PageSetupAction)->trigger();
    // The record the application keeps and writes to its preferences.
    QCOMPARE(&appTextPageSettings(), &app()->textPageSettings);
    QCOMPARE(app()->textPageSettings.pageSizeId(), int(QPageSize::A4));
    // 1 is the value of QPageLayout::Landscape.
    QCOMPARE(app()->textPageSettings.orientation(), 1);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("front.pdf"));
    QWidget *parent = nullptr;
    DataWindow::setPrintDialog([&](QPrinter &printer, QWidget *p) {
        parent = p;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    app()->action(PrintAction)->trigger();
    QCOMPARE(parent, front);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    // Needs the pdfinfo program on the path; if it cannot start, this returns false and the test
    // fails here.
    QVERIFY(info.waitForFinished(60000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // The line break in the pattern keeps a count such as 12 from passing as 1.
    QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("(A4)")), qPrintable(out));
    // Landscape: wider than high.
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(out);
    QVERIFY(size.hasMatch());
    QVERIFY(size.captured(1).toDouble() > size.captured(2).toDouble());
}

ZP_TEST_MAIN(FindPrintCommandsTest)
#include "tst_FindPrintCommands.moc"
