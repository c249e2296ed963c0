#pragma once

#include <QString>

#include <functional>

class QDataStream;

// The preferences file "ZP Prefs.yprf": a 16-bit file version (2), the
// 512-byte header frame of the program's streams (magic, the preferences
// MIME text, the stream version, four kind bytes, zero padding), then the
// remembered settings in a fixed order of 49 rows.

// True on failure. A missing or unopenable file changes nothing. A file of
// another version, a bad header or a damaged body puts the preferences
// back to their defaults, keeps the unreadable file beside it as
// "<name>.bak" (so the next write does not destroy it) and, when report is
// set, shows ErrorStrings 18 with the path.
bool readPreferencesFile(const QString &path, bool report);
// Reads header and body from a stream positioned after the file version,
// applying each setting as it is read. True on failure; a record reader
// may throw ZPException.
bool readPreferences(QDataStream &in, qint16 fileVersion);

// True when the file could not be written. The new file replaces the old
// one only when it was written whole, so a failed write keeps the old one.
bool writePreferencesFile(const QString &path, bool unused = false);
// Writes file version, header and body from the live settings; true on a
// stream error.
bool writePreferences(QDataStream &out);
// writePreferencesFile with another body writer (true: failed), for tests
// that make a write fail part-way.
bool writePreferencesFileWith(const QString &path, const std::function<bool(QDataStream &)> &writeBody);
