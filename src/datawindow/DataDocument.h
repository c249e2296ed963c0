#pragma once

#include <QChar>
#include <QString>

#include <functional>

class DataWindow;
class QDataStream;
class QIODevice;
class QTextStream;

// Reading and writing data documents ("yda", versions 3 to 14) and the
// delimited text export of a data window. Results are DocumentResult
// codes (core/DocumentHeader.h).

// Reads a data document from the device into the window: into an empty
// window at cell (0, 0) with undo recording off (merge false), or into an
// existing window at its current cell as one undo step (merge true). The
// whole document is read before the window is touched, so a file that
// fails changes nothing. Results: 0, 12 (stream error, bad header or
// body), 16 (version outside 3 to 14). report is cleared when a message
// has already been shown.
int readDataFile(QIODevice *device, DataWindow *window, bool &report, int &fileVersion, bool merge);

// A data document embedded in another document's stream, read into a fresh
// private window without undo; the window is then unmodified with an empty
// undo stack. True on failure (a stream already in error fails at once).
bool readEmbeddedDataWindow(QDataStream &in, DataWindow *window);

// Writes the window to path as version 14 or 13 through a save file: the
// old file is replaced only when the whole document was written. 14 when
// the file cannot be opened, 13 when writing fails. A version-14 save
// marks the window unmodified and clears its undo stack. On failure, with
// report, ErrorStrings 19 names the file.
int writeDataFile(DataWindow *window, const QString &path, int version, bool report);

// The document from its file version on; 0 or 13. A window without
// columns gives 13 and writes nothing.
int writeDataDocument(QDataStream &out, DataWindow *window, int version = 14);
int writeOlderDataDocument(QDataStream &out, DataWindow *window, int version = 13);

// The column names, then one line per row down to the last row that holds
// a value, cells separated by the delimiter; 0 or 13.
int writeDataWindowText(QTextStream &out, DataWindow *window, QChar delimiter);

// Tests put a step here that runs on the file's stream after the document
// was written and before the file is committed (to make the write fail as
// a full disk would); an empty function removes it.
void setDataFileWriteFault(std::function<void(QDataStream &)> fault);
