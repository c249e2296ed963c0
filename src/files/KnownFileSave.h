#pragma once

#include <QString>

#include <functional>

class QDataStream;

// What the saves of the application's own files share (the macro library,
// the plot style): the file they are saved to and the write that keeps the
// old file when it fails.

// The known file's folder and base name with the suffix of its file kind;
// the Save dialog (no parent, "Save", the filters of the dialog filter
// kind) asks instead when forced, when the name is empty or the folder is
// gone, and a name chosen without a suffix gets the kind's. Empty when the
// dialog was cancelled.
QString knownFileSavePath(const QString &folder, const QString &baseName, bool forceDialog, int dialogFilterKind,
                          int fileKind);

// Writes through a save file: write answers true on failure; fault, when
// set, runs on the stream afterwards (a test's full disk). The file is
// committed only when both left the stream sound, so a failed write keeps
// the old file. 0 for success, 1 for failure; reason, when given, gets the
// system's reason of a failure (empty when the writer itself refused).
int writeThroughSaveFile(const QString &path, const std::function<bool(QDataStream &)> &write,
                         const std::function<void(QDataStream &)> &fault, QString *reason = nullptr);
