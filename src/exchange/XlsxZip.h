#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <minizip/unzip.h>

// The zip side of the xlsx reader: one archive handle (minizip's) and the
// entry open on it. Entry names are found without regard to letter case,
// as the writers of these archives do not agree on it.

// The archive's entry names as its directory lists them, each cut to
// MaxNameBytes, at most MaxEntries.
struct ZipEntryList
{
    static constexpr int MaxEntries = 100;
    static constexpr int MaxNameBytes = 255;
    QVector<QByteArray> names;
};

// The archive at path (UTF-8 to minizip); true on failure (an empty path,
// or minizip cannot open it), handle then null.
bool zipOpenPath(const QString &path, unzFile &handle);
// An archive held in memory (the fuzz target and the tests read hostile
// archives this way); bytes must outlive the handle.
bool zipOpenMemory(const QByteArray *bytes, unzFile &handle);
// Closes the archive (and any entry open on it); the handle becomes null.
void zipCloseArchive(unzFile &handle);

// True on failure: the archive's information unreadable, a step to the
// next entry failed. An archive without a first entry, or a name that
// cannot be read, ends the walk without a failure.
bool zipListEntries(ZipEntryList &list, unzFile handle);
bool zipHasEntry(unzFile handle, const char *name);
// The entry's size unpacked, as the directory states it; -1 when the entry
// is not found. (The stated size bounds nothing: reading stops at what the
// stream really holds.)
qint64 zipEntrySize(unzFile handle, const char *name);
// Locates and opens the entry and reads its first chunk: the bytes read
// (0 at the entry's end), -1 on any failure.
int zipOpenEntry(unzFile handle, const char *name, char *buffer, int size);
// The next chunk: bytes read, 0 at the end, -1 without a handle or on a
// damaged stream.
int zipReadEntry(unzFile handle, char *buffer, int size);
// Closes the open entry; true when its checksum did not match (a damaged
// entry read to its end).
bool zipCloseEntry(unzFile handle);
