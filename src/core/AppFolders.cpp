/*
 * Works out the program's standard folders and file paths on construction and checks later changes
 * to them. Most setters share setFolderOrDefault, which puts the default folder in place of a path
 * that does not exist. The base folder has its own rules, because resolvePath and setBaseFolder
 * itself read relative paths from it.
 */
#include "core/AppFolders.h"

#include "core/AppServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The first standard location of a kind; an empty list keeps the value.
void takeLocation(QString &field, QStandardPaths::StandardLocation kind)
{
    const QStringList list = QStandardPaths::standardLocations(kind);
    if (!list.isEmpty())
        field = list.first();
}

} // namespace

AppFolders::AppFolders()
{
    separator = appText(167);   // "/"
    // Comes first, as the open, current, base and script folders are copied from its result.
    takeLocation(defaultFolder, QStandardPaths::DocumentsLocation);
    defaultFolderCopy = defaultFolder;
    openFolder = defaultFolder;
    currentFolder = defaultFolder;
    baseFolder = defaultFolder;
    takeLocation(homeFolder, QStandardPaths::HomeLocation);
    takeLocation(desktopFolder, QStandardPaths::DesktopLocation);
    applicationFolder = QCoreApplication::applicationDirPath();
    helpFolder = applicationFolder + QStringLiteral("/help");
    guidedTourPage = helpFolder + appText(892);
    manualFile = applicationFolder + appText(891);
    preferencesFolderName = appText(889);
    QString configFolder;
    takeLocation(configFolder, QStandardPaths::GenericConfigLocation);
    // Must follow preferencesFolderName and precede the macro, style and preferences file folders,
    // which copy it.
    preferencesFolder = configFolder + QLatin1Char('/') + appText(886) + QLatin1Char('/') + preferencesFolderName;
    macroLibraryName = appText(15);
    macroFolder = preferencesFolder;
    styleFileName = appText(16);
    styleFolder = preferencesFolder;
    preferencesFileName = appText(19);
    preferencesFileFolder = preferencesFolder;
    scriptFolder = defaultFolder;
}

bool AppFolders::resolvePath(const QString &path, QString &result, bool directoryOnly) const
{
    if (path.isEmpty())
        return false;
    result = QDir::isRelativePath(path) ? baseFolder + separator + path : path;
    const QFileInfo info(result);
    // With directoryOnly, "plots/new.dat" passes as soon as "plots" exists in the base folder,
    // which suits a file still to be written.
    return directoryOnly ? info.absoluteDir().exists() : info.exists();
}

bool AppFolders::preferencesFilePath(const QString &fileName, QString &result) const
{
    if (preferencesFolder.isEmpty())
        return false;
    QDir dir(preferencesFolder);
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        return false;
    if (!dir.exists())
        return false;
    result = preferencesFolder + separator + fileName;
    return QFileInfo::exists(result);
}

void AppFolders::setFolderOrDefault(QString &field, const QString &path)
{
    // Comes before the existence test, so storing the same path again keeps it even if the folder
    // has since gone.
    if (path == field)
        return;
    field = (path.isEmpty() || !QFileInfo::exists(path)) ? defaultFolder : path;
}

void AppFolders::setOpenFolder(const QString &path) { setFolderOrDefault(openFolder, path); }
void AppFolders::setCurrentFolder(const QString &path) { setFolderOrDefault(currentFolder, path); }
void AppFolders::setMacroFolder(const QString &path) { setFolderOrDefault(macroFolder, path); }
void AppFolders::setStyleFolder(const QString &path) { setFolderOrDefault(styleFolder, path); }
void AppFolders::setScriptFolder(const QString &path) { setFolderOrDefault(scriptFolder, path); }

void AppFolders::setStartFolder(const QString &path)
{
    if (path == startFolder)
        return;
    // Kept as given even when it does not exist; just the folders derived from it fall back.
    startFolder = path;
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        openFolder = path;
        currentFolder = path;
        baseFolder = path;
    } else {
        openFolder = defaultFolder;
        currentFolder = defaultFolder;
        // The base folder goes to the home folder here, not to the default folder like the other
        // two.
        baseFolder = QDir::homePath();
    }
}

int AppFolders::setBaseFolder(const QString &path)
{
    if (path == baseFolder)
        return 0;
    if (path.isEmpty()) {
        baseFolder = startFolder.isEmpty() ? defaultFolderCopy : startFolder;
        return 0;
    }
    // Taken from the present base folder, so relative calls add up: from "/a/b", the path "../c"
    // gives "/a/b/../c".
    const QString full = QDir::isRelativePath(path) ? baseFolder + separator + path : path;
    const QFileInfo info(full);
    // An existing file is refused as well, since the base must be a folder.
    if (!info.isDir())
        return 1;
    // Cleaning turns "/a/b/../c" into "/a/c", which keeps the stored path from growing with
    // repeated relative changes.
    baseFolder = QDir::cleanPath(info.absoluteFilePath());
    return 0;
}
