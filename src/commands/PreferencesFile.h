#pragma once

#include <QString>

// The preferences file: a 16-bit file version (2) and the header frame of
// the program's streams (magic, the preferences MIME text, the stream
// version, four kind bytes, zero padding). The settings
// themselves join the body as their records get their readers and writers.

// True on failure: a missing or unopenable file (nothing changes), or a
// file of another version or header (the preferences go back to their
// defaults and, when report is set, ErrorStrings 18 is shown with the path).
bool readPreferencesFile(const QString &path, bool report);
// True when the file could not be written.
bool writePreferencesFile(const QString &path, bool unused = false);
