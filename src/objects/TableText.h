#pragma once

#include <QString>

class ZPTable;
struct ZPTableDefaults;

// A table from delimited text: one row per line (line feeds), one cell per
// field (tabs, or the group separator when useSeparatorChar is set), each
// field trimmed; a field before a separator counts even when empty, while
// nothing after a line's last separator or after a final line feed makes a
// further cell or row. Lines past 64 and fields past 16 are dropped. The
// cells take the defaults' styles by position. An empty text gives the
// empty table, without defaults.
ZPTable makeTableFromText(const QString &text, const ZPTableDefaults &defaults, bool useSeparatorChar);
// The same with the application's current defaults for new tables.
ZPTable makeTableFromTextWithDefaults(const QString &text, bool useSeparatorChar);
