/*
 * Checks that a Help command ends either in an address handed to an opener or in a prompt to the
 * user, and that names leading out of a folder are refused. Each test gets a new temporary program
 * folder, so a page exists only after the test writes it, either as an empty file or through the
 * help folder writer. The opener installed before each test stores addresses in a list and starts
 * nothing, while a recording service collects the prompts; the tests compare both. Opener,
 * launcher and folder are set through static calls and would outlast a test, so they are reset
 * after each one.
 */
#include "app/ZPApplication.h"
#include "commands/HelpFolderWriter.h"
#include "commands/HelpPages.h"
#include "datawindow/DataWindow.h"
#include "dialogs/PlotSelectionDialog.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotTypes.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

// The Help commands open only the program's own documents, inside its
// folders, and say so when one is missing; the web site must be a web
// address.
class HelpPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void documentPath_data();
    void documentPath();
    void helpCommandsOpenTheirPages_data();
    void helpCommandsOpenTheirPages();
    void aMissingPageIsReported();
    void aPageNothingOpensIsReported_data();
    void aPageNothingOpensIsReported();
    void theWrittenHelpFolderServesTheHelpMenu();
    void theSpecialFormatPageIsWritten();
    void theVariableSelectionPageIsWritten();
    void aNameLeavingTheFolderIsRefused();
    void webSite_data();
    void webSite();
    void theMakersWebSite();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
    void writeFile(const QString &relative);

    std::unique_ptr<QTemporaryDir> m_program;
    QList<QUrl> m_opened;
};

void HelpPagesTest::init()
{
    prompts()->clear();
    m_opened.clear();
    m_program = std::make_unique<QTemporaryDir>();
    QVERIFY(m_program->isValid());
    HelpPages::setProgramFolder(m_program->path());
    // Returning true reports the address as opened, so the callers see success and no launcher
    // process is needed. The lambda captures this object and fills m_opened, which is why cleanup
    // takes it out again.
    HelpPages::setOpener([this](const QUrl &url) {
        m_opened << url;
        return true;
    });
}

void HelpPagesTest::cleanup()
{
    // The settings are undone before the temporary folder is deleted, so HelpPages is not left
    // pointing at a folder that is gone.
    HelpPages::setOpener(nullptr);
    HelpPages::setLauncherProgram(QString());
    HelpPages::setProgramFolder(QString());
    m_program.reset();
}

// The name is appended to the program folder as it stands, so it must begin with a slash. A
// failing QVERIFY in here marks the test as failed but returns only from this helper; the calling
// test goes on.
void HelpPagesTest::writeFile(const QString &relative)
{
    const QString path = m_program->path() + relative;
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    // Opening for writing creates the file, and the destructor closes it. It stays empty, because
    // these tests ask only whether a page is there and which address is opened.
    QVERIFY(f.open(QIODevice::WriteOnly));
}

void HelpPagesTest::documentPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("expected");
    QTest::newRow("page") << "/opt/zp/help" << "/index.htm" << "/opt/zp/help/index.htm";
    QTest::newRow("no leading slash") << "/opt/zp/help" << "a/b.htm" << "/opt/zp/help/a/b.htm";
    // The dots are resolved before the check: "/a/../b.htm" becomes "/b.htm", which is still below
    // the folder, so it is accepted in its resolved form.
    QTest::newRow("inner dots stay inside") << "/opt/zp/help" << "/a/../b.htm" << "/opt/zp/help/b.htm";
    QTest::newRow("folder with trailing slash") << "/opt/zp/help/" << "/index.htm" << "/opt/zp/help/index.htm";
    QTest::newRow("parent") << "/opt/zp/help" << "/../zp.conf" << "";
    QTest::newRow("far up") << "/opt/zp/help" << "/../../../etc/passwd" << "";
    // This resolves to /opt/zp/helpers/x.htm, which starts with the same characters as
    // /opt/zp/help. Comparing bare prefixes would let it through; the match has to end at a path
    // separator.
    QTest::newRow("sibling with common prefix") << "/opt/zp/help" << "/../helpers/x.htm" << "";
    // The folder is not a document, so names that resolve to exactly the folder are turned down
    // like those that leave it.
    QTest::newRow("the folder itself") << "/opt/zp/help" << "/" << "";
    QTest::newRow("dot") << "/opt/zp/help" << "/." << "";
    QTest::newRow("empty name") << "/opt/zp/help" << "" << "";
    QTest::newRow("empty folder") << "" << "/index.htm" << "";
}

void HelpPagesTest::documentPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, relative);
    QFETCH(QString, expected);
    QCOMPARE(HelpPages::documentPath(folder, relative), expected);
}

void HelpPagesTest::helpCommandsOpenTheirPages_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("relative");
    QTest::newRow("help") << "Help_OpenHelp" << "/help/index.htm";
    QTest::newRow("tutorial") << "Help_Tutorial" << "/help/tutorials/guidedtr/guided_tour_overview.htm";
    // The manual lies beside the help folder, not in it, and its name has a space. The test
    // compares the local path taken back from the address, so the space must survive the way into
    // a QUrl and out.
    QTest::newRow("manual") << "Help_Manual" << "/Manuals/Corvalumetry Manual.pdf";
    QTest::newRow("formula entry") << "Help_FormulaEntry" << "/help/wkfentry/idh_formulasyntax.htm";
    QTest::newRow("general fit") << "Help_GenFitHelp" << "/help/wkcfits/curve_fit_definition_dialog.htm";
    QTest::newRow("special format") << "Help_TextSpecialFormat" << "/help/filemenu/special_format_examples.htm";
    QTest::newRow("variables") << "Help_VariableSelection" << "/help/gallery/variable_selection_dialog.htm";
}

void HelpPagesTest::helpCommandsOpenTheirPages()
{
    QFETCH(QString, slot);
    QFETCH(QString, relative);
    writeFile(relative);
    // invokeMethod returns false when the application has no invokable method of that name, so a
    // renamed slot fails here. Application and test share a thread, so the call is direct and
    // m_opened is already filled on the next line.
    QVERIFY(QMetaObject::invokeMethod(app(), qPrintable(slot)));
    QCOMPARE(m_opened.size(), 1);
    QVERIFY(m_opened.at(0).isLocalFile());
    QCOMPARE(m_opened.at(0).toLocalFile(), m_program->path() + relative);
    QCOMPARE(prompts()->count(), 0);
}

void HelpPagesTest::theWrittenHelpFolderServesTheHelpMenu()
{
    QString message;
    QVERIFY2(HelpFolderWriter::write(m_program->path(), &message), qPrintable(message));
    // The order matters below: m_opened holds the index page at 0, the tutorial at 1 and the
    // manual at 2.
    for (const char *slot : {"Help_OpenHelp", "Help_Tutorial", "Help_Manual"})
        QVERIFY(QMetaObject::invokeMethod(app(), slot));
    QCOMPARE(m_opened.size(), 3);
    QCOMPARE(prompts()->count(), 0);

    QFile manual(m_opened.at(2).toLocalFile());
    QVERIFY(manual.open(QIODevice::ReadOnly));
    // A PDF file begins with these five bytes, so an empty or plain text file under the manual's
    // name would fail.
    QCOMPARE(manual.read(5), QByteArray("%PDF-"));

    // The index lists what the live menus show: every title, and every
    // command that has a key together with that key.
    QFile index(m_opened.at(0).toLocalFile());
    QVERIFY(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    int keyed = 0;
    for (QAction *entry : app()->menuBar->actions()) {
        QMenu *menu = entry->menu();
        // Each entry of the menu bar must carry a menu; a bare action there would have no title to
        // look up in the index.
        QVERIFY(menu);
        QVERIFY2(html.contains(QStringLiteral("<h2>%1</h2>").arg(menu->title().toHtmlEscaped())),
                 qPrintable(menu->title()));
        for (QAction *a : menu->actions()) {
            // Entries that open a submenu are passed over without going into them, so only the
            // direct entries of each menu are compared.
            if (a->isSeparator() || a->menu() || a->shortcut().isEmpty())
                continue;
            // Both texts go in through one arg call, so a percent sign with a digit in a menu text
            // is not taken for a place to fill. Trimming and escaping must match what the writer
            // does, or the row is not found.
            const QString row = QStringLiteral("<tr><td>%1</td><td class=\"key\">%2</td></tr>")
                                    .arg(a->text().trimmed().toHtmlEscaped(),
                                         a->shortcut().toString(QKeySequence::NativeText).toHtmlEscaped());
            QVERIFY2(html.contains(row), qPrintable(row));
            ++keyed;
        }
    }
    // Without this the loops could pass having compared nothing, for instance if the actions had
    // lost their shortcuts.
    QVERIFY(keyed > 20);
}

void HelpPagesTest::theSpecialFormatPageIsWritten()
{
    // Missing before the folder is written: the button's message.
    app()->Help_TextSpecialFormat();
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(prompts()->last().number, 96);
    // Cleared so that the count of 0 below speaks for the second call alone.
    prompts()->clear();

    QString message;
    QVERIFY2(HelpFolderWriter::write(m_program->path(), &message), qPrintable(message));
    app()->Help_TextSpecialFormat();
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(m_opened.size(), 1);
    QFile page(m_opened.at(0).toLocalFile());
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // Every item character of the language, and the date codes by their
    // menu texts.
    for (const char *item : {"<code>v</code> (<code>V</code>)", "<code>fN</code> (<code>FN</code>)",
                             "<code>t</code> (<code>T</code>)", "<code>k</code> (<code>K</code>)", "<code>w</code>",
                             "<code>s</code>", "<code>uX</code>", "<code>c</code>", "<code>\\</code>",
                             "<code>N( ... )</code>", "m/d/y H:M:S", "y/month/d", "M:S.S"})
        QVERIFY2(html.contains(QLatin1String(item)), item);
}

// The Help button of the variable selection dialog: "Bad File Path" until
// the help folder is written, then its page, which names every plot
// type's roles and the dialog's messages.
void HelpPagesTest::theVariableSelectionPageIsWritten()
{
    DataWindow *d = app()->createDataWindow(2, 3, NewWindowFlag::Shown);
    PlotDataSelection selection;
    int result = 0;
    // A new dialog is built for each press and destroyed when the lambda returns, so the second
    // press cannot profit from anything the first dialog kept. The click is delivered straight to
    // the button, without running the dialog modally.
    auto pressHelp = [&] {
        PlotSelectionDialog dialog(PlotType::Scatter, {d->windowId()}, &selection, nullptr, &result, true, false,
                                   false, false);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("helpButton")), Qt::LeftButton);
    };
    pressHelp();
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(prompts()->last().number, 96);
    prompts()->clear();

    QString message;
    QVERIFY2(HelpFolderWriter::write(m_program->path(), &message), qPrintable(message));
    pressHelp();
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.at(0).toLocalFile(), m_program->path() + QStringLiteral("/help/gallery/variable_selection_dialog.htm"));
    QFile page(m_opened.at(0).toLocalFile());
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // Each row is matched whole, as plot type, roles and note. An empty last cell is part of the
    // match, so a note added to the Scatter Plot row would fail here.
    for (const char *row : {"<tr><td>Scatter Plot</td><td>X, Y</td><td></td></tr>",
                            "<tr><td>Double XY Plot</td><td>X1, X2, Y1, Y2</td><td>groups on X1 and groups on X2</td></tr>",
                            "<tr><td>Box Plot</td><td>Y, Marker</td><td></td></tr>",
                            "<tr><td>Pie Plot</td><td>X, Y</td><td>one group, one Y column</td></tr>",
                            "<tr><td>Polar Plot</td><td>X, Y (as angle and radius: Theta, R)</td><td></td></tr>",
                            "Only 99 variables may be selected for plotting at one time."})
        QVERIFY2(html.contains(QLatin1String(row)), row);
    QVERIFY(!html.contains(QStringLiteral("Function Plot")));
    d->setModifiedFlag(false);
    d->doClose(true);
}

void HelpPagesTest::aMissingPageIsReported()
{
    // Through the menu entry, as the user chooses it.
    app()->action(1)->trigger();
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(prompts()->last().number, 96);
    // The prompt names the full path that was tried, not just the page.
    QCOMPARE(prompts()->last().text, QStringLiteral("Bad File Path: %1/help/index.htm").arg(m_program->path()));
    // A folder of that name is no page either.
    QVERIFY(QDir().mkpath(m_program->path() + QStringLiteral("/help/index.htm")));
    app()->Help_OpenHelp();
    QVERIFY(m_opened.isEmpty());
    // The prompts were not cleared in between, so the second report raises the count from 1 to 2.
    QCOMPARE(prompts()->count(), 2);
}

void HelpPagesTest::aPageNothingOpensIsReported_data()
{
    QTest::addColumn<QString>("launcher");
    QTest::addColumn<bool>("reported");
    // The desktop's opener as a real process: its exit status tells.
    QTest::newRow("opens it") << "/bin/true" << false;
    // The two failures differ: /bin/false starts and ends with a nonzero status, while the next
    // row's program cannot be started at all. Both must lead to the same message.
    QTest::newRow("finds nothing to open it") << "/bin/false" << true;
    QTest::newRow("is not there") << "/nonexistent/xdg-open" << true;
}

void HelpPagesTest::aPageNothingOpensIsReported()
{
    QFETCH(QString, launcher);
    QFETCH(bool, reported);
    writeFile(QStringLiteral("/help/index.htm"));
    // Takes out the opener set by init, which would otherwise report success before the launcher
    // came into play.
    HelpPages::setOpener(nullptr);
    HelpPages::setLauncherProgram(launcher);
    app()->action(1)->trigger();
    const QString page = m_program->path() + QStringLiteral("/help/index.htm");
    // Waiting for a prompt count of 0 would succeed at once, before the process had ended. So the
    // wait is for the process object to go, and only then is the count read.
    if (!reported) {
        // The opener ends well: nothing to say, and no process is left.
        QTRY_COMPARE(app()->findChildren<QProcess *>().size(), 0);
        QCOMPARE(prompts()->count(), 0);
        return;
    }
    // The launcher's result arrives through the event loop, which QTRY_COMPARE keeps running until
    // the value matches or its time is up.
    QTRY_COMPARE(prompts()->count(), 1);
    QCOMPARE(prompts()->last().text,
             QStringLiteral("No program could open the help page \"%1\". Open it in a web browser.").arg(page));
    QTRY_COMPARE(app()->findChildren<QProcess *>().size(), 0);
}

void HelpPagesTest::aNameLeavingTheFolderIsRefused()
{
    // The file exists one level above the help folder, so the refusal comes from where it lies and
    // not from its absence.
    writeFile(QStringLiteral("/secret.txt"));
    QString path;
    QCOMPARE(HelpPages::openDocument(HelpPages::helpFolder(), QStringLiteral("/../secret.txt"), &path),
             HelpPages::Refused);
    QVERIFY(path.isEmpty());
    QVERIFY(m_opened.isEmpty());
    writeFile(QStringLiteral("/help/page.htm"));
    // The same call with a name inside the folder succeeds and fills the path, which shows that
    // the refusal above was about the name.
    QCOMPARE(HelpPages::openDocument(HelpPages::helpFolder(), QStringLiteral("/page.htm"), &path),
             HelpPages::Opened);
    QCOMPARE(path, m_program->path() + QStringLiteral("/help/page.htm"));
}

void HelpPagesTest::webSite_data()
{
    // The result travels as an int, so the enum need not be registered as a meta type for the test
    // table.
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("expected");
    QTest::newRow("https") << "https://corvalumetry.example.org/" << int(HelpPages::Opened);
    QTest::newRow("http") << "http://corvalumetry.example.org/start" << int(HelpPages::Opened);
    QTest::newRow("local file") << "file:///etc/passwd" << int(HelpPages::Refused);
    QTest::newRow("script") << "javascript:alert(1)" << int(HelpPages::Refused);
    // The scheme alone is not enough: an address without a host is refused too.
    QTest::newRow("no host") << "https://" << int(HelpPages::Refused);
    QTest::newRow("plain path") << "/usr/bin/xterm" << int(HelpPages::Refused);
    QTest::newRow("empty") << "" << int(HelpPages::Refused);
}

void HelpPagesTest::webSite()
{
    QFETCH(QString, address);
    QFETCH(int, expected);
    QCOMPARE(int(HelpPages::openWebSite(address)), expected);
    // A refused address must not reach the opener at all, so the list stays empty for every result
    // but Opened.
    QCOMPARE(m_opened.size(), expected == HelpPages::Opened ? 1 : 0);
    if (!m_opened.isEmpty())
        QCOMPARE(m_opened.at(0), QUrl(address));
}

void HelpPagesTest::theMakersWebSite()
{
    app()->action(4)->trigger();
    QCOMPARE(m_opened.size(), 1);
    // The address comes from the application's text table, entry 894. Checking the scheme as well
    // catches a table entry changed to something other than https.
    QCOMPARE(m_opened.at(0), QUrl(app()->miscString(894)));
    QCOMPARE(m_opened.at(0).scheme(), QStringLiteral("https"));
    QCOMPARE(prompts()->count(), 0);
}

ZP_TEST_MAIN(HelpPagesTest)
#include "tst_HelpPages.moc"
