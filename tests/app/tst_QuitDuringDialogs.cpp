#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "data/DataTable.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "files/TextFileInputFormat.h"
#include "support/ModalDialogDriver.h"
#include "support/ScriptedExitPrompt.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }

QTemporaryDir &configFolder()
{
    static QTemporaryDir dir;
    return dir;
}
ScriptedDocumentDialogs *dialogs() { return ScriptedDocumentDialogs::installed(); }

// How the quit comes while the dialog is open.
enum class QuitBy { Signal, MainWindowClose };

// The dialogs, each opened by its menu command.
enum class Dialog { TextImport, AddRows, Sort };

} // namespace

Q_DECLARE_METATYPE(QuitBy)
Q_DECLARE_METATYPE(Dialog)

// The session ends (SIGTERM) or the main window is closed while a modal
// dialog of a command runs its own event loop: the quit waits for the
// dialog, closes it as cancelled, and runs once the command has returned,
// so that the command never touches a window the quit deleted (the
// sanitizers see any such use).
class QuitDuringDialogsTest : public QObject
{
    Q_OBJECT
public:
    static void initMain()
    {
        // The preferences the quits write go to a folder of this run.
        qputenv("XDG_CONFIG_HOME", configFolder().path().toLocal8Bit());
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void quitInsideADialog_data();
    void quitInsideADialog();
    void quitWhileBusyWaitsForTheCommand();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindowFixture> m_fixture;
    ScriptedExitPrompt *m_exitPrompt = nullptr;
};

void QuitDuringDialogsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    app()->catchTerminationSignals();
    // The real dialogs run modally, as in the program.
    SmallDialogRunner::setRunner(nullptr);
    TextFileInputFormat::setExecHook(nullptr);
}

void QuitDuringDialogsTest::init()
{
    dialogs()->clear();
    app()->quitting = false;
    // Every kind is asked about, so that the quit never waits on a Save dialog.
    for (int i = 0; i < 6; ++i)
        app()->appFolders.exitSaveChoices[i] = 1;
    m_fixture = std::make_unique<MainWindowFixture>();
    m_exitPrompt = ScriptedExitPrompt::install();
}

void QuitDuringDialogsTest::cleanup()
{
    m_fixture.reset();
    app()->quitting = false;
    app()->setBusy(false);
    app()->clearAbort();
    app()->setExitPrompt(nullptr);
}

void QuitDuringDialogsTest::quitInsideADialog_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<QuitBy>("by");
    QTest::newRow("SIGTERM in the text import dialog") << Dialog::TextImport << QuitBy::Signal;
    QTest::newRow("SIGTERM in the Add Rows dialog") << Dialog::AddRows << QuitBy::Signal;
    QTest::newRow("SIGTERM in the Sort dialog") << Dialog::Sort << QuitBy::Signal;
    QTest::newRow("main window closed in the text import dialog") << Dialog::TextImport << QuitBy::MainWindowClose;
    QTest::newRow("main window closed in the Sort dialog") << Dialog::Sort << QuitBy::MainWindowClose;
}

void QuitDuringDialogsTest::quitInsideADialog()
{
    QFETCH(Dialog, dialog);
    QFETCH(QuitBy, by);

    DataWindow *data = nullptr;
    if (dialog != Dialog::TextImport) {
        data = app()->createDataWindow(3, 10, NewWindowFlag::Shown);
        QVERIFY(data);
        for (int r = 0; r < 5; ++r)
            data->worksheet()->setCellValue(r, 0, 5 - r);
        data->setModifiedFlag(true);
        // Settled without saving when the quit asks.
        m_exitPrompt->answerWith(ScriptedExitPrompt::Answer::None);
    }
    const QPointer<DataWindow> guard(data);
    const int exits = app()->exitRequests();
    MainWindow *main = m_fixture->window();

    bool shown = false;
    bool quitWaited = false;
    whenModalShown<QDialog>([&](QDialog *open) {
        shown = true;
        const QPointer<QDialog> d(open);
        if (by == QuitBy::Signal)
            ::raise(SIGTERM);
        else
            QVERIFY(!main->close());
        // The quit closes the dialog and waits; the window is still there.
        QTRY_VERIFY_WITH_TIMEOUT(!d || !d->isVisible(), 10000);
        quitWaited = app()->exitRequests() == exits && (dialog == Dialog::TextImport || guard);
    });

    switch (dialog) {
    case Dialog::TextImport: {
        const QString path = m_dir.filePath(QStringLiteral("growth.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("time\tcount\n1\t20\n2\t41\n");
        f.close();
        dialogs()->answer(path);
        app()->File_Open();
        break;
    }
    case Dialog::AddRows:
        app()->Data_AddRows();
        break;
    case Dialog::Sort:
        data->dataTable()->setSelectionRange(DataTableCellRange(0, 0, 4, 1), DataTableCell(0, 0), false);
        app()->Function_AscendingSort();
        break;
    }
    QVERIFY(shown);
    QVERIFY(quitWaited);
    // Nothing the cancelled command began is left, and the quit ran after it.
    QTRY_COMPARE_WITH_TIMEOUT(app()->exitRequests(), exits + 1, 10000);
    QVERIFY(!guard);
    QCOMPARE(DataWindow::liveCount, 0);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    if (data)
        QCOMPARE(m_exitPrompt->count(), 1);
}

void QuitDuringDialogsTest::quitWhileBusyWaitsForTheCommand()
{
    DataWindow *data = app()->createDataWindow(2, 5, NewWindowFlag::Shown);
    const QPointer<DataWindow> guard(data);
    const int exits = app()->exitRequests();
    app()->setBusy(true);
    ::raise(SIGTERM);
    // The busy command is asked to stop, and its window stays until it has.
    QTRY_VERIFY(app()->isAbortRequested());
    QTest::qWait(200);
    QVERIFY(guard);
    QCOMPARE(app()->exitRequests(), exits);
    app()->setBusy(false);
    QTRY_COMPARE_WITH_TIMEOUT(app()->exitRequests(), exits + 1, 10000);
    QVERIFY(!guard);
}

ZP_TEST_MAIN(QuitDuringDialogsTest)
#include "tst_QuitDuringDialogs.moc"
