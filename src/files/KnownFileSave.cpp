#include "files/KnownFileSave.h"

#include "core/AppServices.h"
#include "core/DocumentDialogs.h"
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
    if (!forceDialog && !baseName.isEmpty() && QFileInfo(folder).isDir())
        return proposed + suffix;
    QString selected;
    const QString path = documentDialogs()->saveFileName(nullptr, appText(SaveTitleText), proposed,
                                                         fileDialogFilter(dialogFilterKind), selected);
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + suffix;
}

int writeThroughSaveFile(const QString &path, const std::function<bool(QDataStream &)> &write,
                         const std::function<void(QDataStream &)> &fault)
{
    if (path.isEmpty())
        return 1;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QDataStream out(&file);
    bool failed = write(out);
    if (fault) {
        fault(out);
        failed = failed || out.status() != QDataStream::Ok;
    }
    if (failed) {
        file.cancelWriting();
        return 1;
    }
    return file.commit() ? 0 : 1;
}
