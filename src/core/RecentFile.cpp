#include "core/RecentFile.h"

#include <QDir>
#include <QFileInfo>

RecentFile RecentFile::fromPath(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return RecentFile();
    // The absolute folder, so that the entry still opens after the working
    // folder changes.
    return RecentFile{info.fileName(), info.absolutePath()};
}

QString RecentFile::filePath() const
{
    return QDir(folder).filePath(fileName);
}
