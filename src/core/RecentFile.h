#pragma once

#include <QString>

// One entry of a recent-file list: the file's name and its folder. Both
// empty is the empty entry.
struct RecentFile
{
    QString fileName;
    QString folder;

    // The entry of an existing file; the empty entry for a missing one.
    static RecentFile fromPath(const QString &path);
    // The folder joined with the file name.
    QString filePath() const;
    bool isEmpty() const { return fileName.isEmpty() && folder.isEmpty(); }

    // Exact, case-sensitive comparison of both texts.
    bool operator==(const RecentFile &other) const
    {
        return folder == other.folder && fileName == other.fileName;
    }
    bool operator!=(const RecentFile &other) const { return !(*this == other); }
};
