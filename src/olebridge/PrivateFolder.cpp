/*
 * Finds the folders for the program's private files and refuses one that fails the check in
 * ensure. bridgeFolder builds on instanceFolder, and that order matters: mkdir makes one level
 * only, so the base must exist first.
 */
#include "olebridge/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

bool PrivateFolder::ensure(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    // lstat looks at the path itself, so a link fails the directory test below even when it points
    // to a good folder.
    if (::lstat(native.constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 07777) == S_IRWXU;
}

QString PrivateFolder::instanceFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/corvalumetry-") + QString::number(::geteuid());
    return ensure(folder) ? folder : QString();
}

QString PrivateFolder::bridgeFolder()
{
    const QString base = instanceFolder();
    if (base.isEmpty())
        return QString();
    const QString folder = base + QStringLiteral("/corvalumetry-bridge");
    return ensure(folder) ? folder : QString();
}
