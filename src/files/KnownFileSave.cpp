/*
 * Settles the path one of the application's known files is saved to, by rule or through the Save
 * dialog, and writes such a file so that the target is replaced only by a successful commit.
 */
#include "files/KnownFileSave.h"

#include "core/AppServices.h"
#include "core/DocumentDialogs.h"
#include "core/SaveFailure.h"
#include "files/FileDialogFilters.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr int SaveTitleText = 159;   // MiscStrings: "Save"

} // namespace

QString knownFileSavePath(const QString &folder, const QString &baseName, bool forceDialog, int dialogFilterKind,
                          int fileKind)
{
    const QString suffix = QLatin1Char('.') + appFileTypeExtension(fileKind);
    const QString proposed = QDir(folder).filePath(baseName);
    // The base name must come without its suffix, since one is appended here unconditionally:
    // "macros.x" with the suffix ".y" gives "macros.x.y".
    if (!forceDialog && !baseName.isEmpty() && QFileInfo(folder).isDir())
        return proposed + suffix;
    QString selected;
    return chooseSaveFileName(nullptr, appText(SaveTitleText), proposed, fileDialogFilter(dialogFilterKind),
                              selected, [fileKind](const QString &) { return appFileTypeExtension(fileKind); });
}

int writeThroughSaveFile(const QString &path, const std::function<bool(QDataStream &)> &write,
                         const std::function<void(QDataStream &)> &fault, QString *reason)
{
    // An empty path, as a cancelled dialog gives, counts as a failure and leaves reason untouched.
    if (path.isEmpty())
        return 1;
    QSaveFile file(path);
    const auto failure = [&file, reason] {
        if (reason)
            *reason = saveFailureReason(file);
        return 1;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failure();
    QDataStream out(&file);
    bool failed = write(out);
    if (fault) {
        fault(out);
        failed = failed || out.status() != QDataStream::Ok;
    }
    if (failed) {
        // The reason before the cancel, which puts its own error in place.
        failure();
        file.cancelWriting();
        return 1;
    }
    // The last of the data goes to disk here, so a write that looked sound can still fail at this
    // step.
    return file.commit() ? 0 : failure();
}
