/*
 * Checks how the folder record picks its defaults, resolves paths and falls back when a folder is
 * missing. Each test gets a fresh temporary tree from init(), and folders() returns a record
 * pointing into it, so that the setters can be tried without touching real documents. Relative
 * paths are resolved against the base folder, which is why the base folder tests change it step by
 * step and the order of their calls matters.
 */
#include "core/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class AppFoldersTest : public QObject
{
    Q_OBJECT
public:
    // Qt Test calls this static function before it creates the application object. Test mode
    // redirects the standard configuration locations, which keeps the user's real settings out of
    // the run.
    static void initMain() { QStandardPaths::setTestModeEnabled(true); }

private slots:
    void init();
    void defaults();
    void resolvePath_data();
    void resolvePath();
    void preferencesFilePathCreatesTheFolder();
    void preferencesFilePathFailsWhenTheFolderCannotBeMade();
    void folderSetters_data();
    void folderSetters();
    void startFolder();
    void baseFolder();

private:
    // Replaced for each test and each data row; destroying the old object removes its folder with
    // everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &relative) const { return m_dir->path() + QLatin1Char('/') + relative; }
    AppFolders folders() const;
};

// Creates work/data/a.txt and an empty docs folder. The names "missing", "none" and "config" are
// left out on purpose, as tests need them not to exist.
void AppFoldersTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("work/data")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("docs")));
    QFile file(path(QStringLiteral("work/data/a.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// A record whose folders lie in the temporary folder.
AppFolders AppFoldersTest::folders() const
{
    // A new record starts with the real standard folders, so the ones the tests rely on are
    // overwritten here. Macro, style and script folders keep their defaults until a setter is
    // called.
    AppFolders f;
    f.defaultFolder = path(QStringLiteral("docs"));
    f.defaultFolderCopy = f.defaultFolder;
    f.openFolder = f.defaultFolder;
    f.currentFolder = f.defaultFolder;
    f.baseFolder = path(QStringLiteral("work"));
    // No part of this path below the temporary folder exists yet, so creating it means creating
    // several levels at once.
    f.preferencesFolder = path(QStringLiteral("config/Quenvar Software/Corvalumetry5.0"));
    return f;
}

void AppFoldersTest::defaults()
{
    const AppFolders f;
    // The expected values are asked from Qt, so the test holds on each platform. value(0) yields
    // an empty string if a location list is empty, where at(0) would assert.
    const QString documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
    const QString config = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation).value(0);
    QCOMPARE(f.defaultFolder, documents);
    QCOMPARE(f.defaultFolderCopy, documents);
    QCOMPARE(f.openFolder, documents);
    QCOMPARE(f.currentFolder, documents);
    QCOMPARE(f.baseFolder, documents);
    QCOMPARE(f.scriptFolder, documents);
    QVERIFY(f.startFolder.isEmpty());
    QCOMPARE(f.homeFolder, QStandardPaths::standardLocations(QStandardPaths::HomeLocation).value(0));
    QCOMPARE(f.applicationFolder, QCoreApplication::applicationDirPath());
    QCOMPARE(f.helpFolder, f.applicationFolder + QStringLiteral("/help"));
    QCOMPARE(f.guidedTourPage, f.helpFolder + QStringLiteral("/tutorials/guidedtr/guided_tour_overview.htm"));
    QCOMPARE(f.manualFile, f.applicationFolder + QStringLiteral("/Manuals/Corvalumetry Manual.pdf"));
    QCOMPARE(f.preferencesFolderName, QStringLiteral("Corvalumetry5.0"));
    QCOMPARE(f.preferencesFolder, config + QStringLiteral("/Quenvar Software/Corvalumetry5.0"));
    QCOMPARE(f.macroFolder, f.preferencesFolder);
    QCOMPARE(f.styleFolder, f.preferencesFolder);
    QCOMPARE(f.preferencesFileFolder, f.preferencesFolder);
    QCOMPARE(f.macroLibraryName, QStringLiteral("ZP Macros"));
    QCOMPARE(f.styleFileName, QStringLiteral("ZP Style"));
    QCOMPARE(f.preferencesFileName, QStringLiteral("ZP Prefs"));
    QCOMPARE(f.separator, QStringLiteral("/"));
    for (qint16 c : f.exitSaveChoices)
        QCOMPARE(c, qint16(1));
    QVERIFY(!f.macroLibraryModified && f.macroLibraryFlag);
    QVERIFY(!f.styleModified && f.styleFlag);
    QVERIFY(!f.openWithAllDocuments);
}

// With "directoryOnly" the result says whether the containing folder exists. For "data/b.txt" the
// path is work/data/b.txt in both rows, but the answer is false for the file and true for its
// folder.
void AppFoldersTest::resolvePath_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("directoryOnly");
    QTest::addColumn<QString>("expected");   // relative to the temporary folder
    QTest::addColumn<bool>("exists");
    QTest::newRow("relative file") << "data/a.txt" << false << "work/data/a.txt" << true;
    QTest::newRow("relative, folder only") << "data/a.txt" << true << "work/data/a.txt" << true;
    QTest::newRow("missing file in an existing folder") << "data/b.txt" << false << "work/data/b.txt" << false;
    QTest::newRow("missing file, folder only") << "data/b.txt" << true << "work/data/b.txt" << true;
    QTest::newRow("missing folder") << "none/b.txt" << true << "work/none/b.txt" << false;
    QTest::newRow("absolute") << "@docs/x.txt" << true << "docs/x.txt" << true;
}

void AppFoldersTest::resolvePath()
{
    QFETCH(QString, input);
    QFETCH(bool, directoryOnly);
    QFETCH(QString, expected);
    QFETCH(bool, exists);
    // A leading "@" marks an absolute input. The path is built here because init() makes the
    // temporary folder after the data function has run, so the rows cannot know it.
    if (input.startsWith(QLatin1Char('@')))
        input = path(input.mid(1));
    const AppFolders f = folders();
    // The marker shows that the result is written in each row, even when the function returns
    // false.
    QString result = QStringLiteral("untouched");
    QCOMPARE(f.resolvePath(input, result, directoryOnly), exists);
    QCOMPARE(result, path(expected));
}

void AppFoldersTest::preferencesFilePathCreatesTheFolder()
{
    const AppFolders f = folders();
    QString result;
    QVERIFY(!QDir(f.preferencesFolder).exists());
    // False here means only that the file does not exist yet: the folder has been created and the
    // path filled in, ready for a first save.
    QVERIFY(!f.preferencesFilePath(QStringLiteral("ZP Prefs.yprf"), result));
    QVERIFY(QDir(f.preferencesFolder).exists());
    QCOMPARE(result, f.preferencesFolder + QStringLiteral("/ZP Prefs.yprf"));

    QFile file(result);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QString again;
    // With the file in place the same call returns true and gives the same path.
    QVERIFY(f.preferencesFilePath(QStringLiteral("ZP Prefs.yprf"), again));
    QCOMPARE(again, result);
}

void AppFoldersTest::preferencesFilePathFailsWhenTheFolderCannotBeMade()
{
    // A file stands where a parent folder should be.
    QFile blocker(path(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AppFolders f = folders();
    // A folder cannot be created below a regular file, so this fails whatever rights the user
    // running the test has.
    f.preferencesFolder = path(QStringLiteral("blocker/Corvalumetry5.0"));
    QString result = QStringLiteral("untouched");
    QVERIFY(!f.preferencesFilePath(QStringLiteral("ZP Prefs.yprf"), result));
    // Since false is also returned for a file that is merely missing, the untouched result is what
    // tells a caller that the folder could not be made.
    QCOMPARE(result, QStringLiteral("untouched"));
}

void AppFoldersTest::folderSetters_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("open") << 0;
    QTest::newRow("current") << 1;
    QTest::newRow("macro") << 2;
    QTest::newRow("style") << 3;
    QTest::newRow("script") << 4;
}

void AppFoldersTest::folderSetters()
{
    QFETCH(int, which);
    AppFolders f = folders();
    // Calls one setter and returns a copy of the field it should have changed, so that the same
    // four checks serve all five setters.
    auto set = [&](const QString &p) {
        switch (which) {
        case 0: f.setOpenFolder(p); return f.openFolder;
        case 1: f.setCurrentFolder(p); return f.currentFolder;
        case 2: f.setMacroFolder(p); return f.macroFolder;
        case 3: f.setStyleFolder(p); return f.styleFolder;
        default: f.setScriptFolder(p); return f.scriptFolder;
        }
    };
    // A valid folder is set again between the missing and the empty one. Without it, the last
    // check would pass even if the empty path were ignored, as the field would still hold the
    // default.
    QCOMPARE(set(path(QStringLiteral("work/data"))), path(QStringLiteral("work/data")));
    QCOMPARE(set(path(QStringLiteral("work/missing"))), f.defaultFolder);
    QCOMPARE(set(path(QStringLiteral("work"))), path(QStringLiteral("work")));
    QCOMPARE(set(QString()), f.defaultFolder);
}

void AppFoldersTest::startFolder()
{
    AppFolders f = folders();
    // Setting a start folder also moves the open, current and base folders to it.
    f.setStartFolder(path(QStringLiteral("work/data")));
    QCOMPARE(f.startFolder, path(QStringLiteral("work/data")));
    QCOMPARE(f.openFolder, path(QStringLiteral("work/data")));
    QCOMPARE(f.currentFolder, path(QStringLiteral("work/data")));
    QCOMPARE(f.baseFolder, path(QStringLiteral("work/data")));

    // The same path again changes nothing.
    f.openFolder = QStringLiteral("elsewhere");
    // openFolder was given a different value just before, so its survival proves that an unchanged
    // start folder is not applied a second time.
    f.setStartFolder(path(QStringLiteral("work/data")));
    QCOMPARE(f.openFolder, QStringLiteral("elsewhere"));

    f.setStartFolder(QString());
    QVERIFY(f.startFolder.isEmpty());
    QCOMPARE(f.openFolder, f.defaultFolder);
    QCOMPARE(f.currentFolder, f.defaultFolder);
    // Clearing the start folder sends the base folder to the home folder, while the open and
    // current folders return to the default folder.
    QCOMPARE(f.baseFolder, QDir::homePath());

    // A missing start folder is still remembered as given; only the base folder falls back to
    // home.
    f.setStartFolder(path(QStringLiteral("missing")));
    QCOMPARE(f.startFolder, path(QStringLiteral("missing")));
    QCOMPARE(f.baseFolder, QDir::homePath());
}

void AppFoldersTest::baseFolder()
{
    AppFolders f = folders();
    // The setter returns 0 on success and 1 when it refuses the path.
    QCOMPARE(f.setBaseFolder(path(QStringLiteral("work"))), 0);
    QCOMPARE(f.baseFolder, path(QStringLiteral("work")));

    // Relative to the current base folder, stored absolute.
    QCOMPARE(f.setBaseFolder(QStringLiteral("data")), 0);
    QCOMPARE(f.baseFolder, path(QStringLiteral("work/data")));
    // The parent step is resolved before storing: work/data/.. becomes work, with no dots left in
    // the field.
    QCOMPARE(f.setBaseFolder(QStringLiteral("..")), 0);
    QCOMPARE(f.baseFolder, path(QStringLiteral("work")));

    // A missing folder or a file leaves it unchanged.
    QCOMPARE(f.setBaseFolder(QStringLiteral("missing")), 1);
    // This path exists, since the base folder is work again, but it is a file and is refused like
    // a missing folder.
    QCOMPARE(f.setBaseFolder(QStringLiteral("data/a.txt")), 1);
    QCOMPARE(f.baseFolder, path(QStringLiteral("work")));

    // Empty: the start folder, or the default folder when there is none.
    QCOMPARE(f.setBaseFolder(QString()), 0);
    QCOMPARE(f.baseFolder, f.defaultFolderCopy);
    // Assigned directly because setStartFolder() would change the base folder itself and leave
    // nothing for the next call to prove.
    f.startFolder = path(QStringLiteral("work/data"));
    QCOMPARE(f.setBaseFolder(QString()), 0);
    QCOMPARE(f.baseFolder, path(QStringLiteral("work/data")));
}

QTEST_GUILESS_MAIN(AppFoldersTest)
#include "tst_AppFolders.moc"
