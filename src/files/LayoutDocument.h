#pragma once

#include <QString>

class LayoutWindow;
class QDataStream;
class QIODevice;

// Layout documents ("ypl"): the current versions 19 and 20 (written 20):
// the header, the layout window's arrangement and background, the list of
// the plot windows its items show, the layout's own plot as a plot
// document without data, then one plot document with data per list entry.
// Versions 7 to 18 have readers and writers of their own elsewhere; until
// they exist these routines treat them as not handled. Results are
// DocumentResult codes (core/DocumentHeader.h).
//
// Layout items name their plot window by id while the program runs and by
// its place among the plot windows (counted from the newest, 0) in the
// documents: the writer maps ids to places for the written plot only, the
// reader maps places back once the windows it made are open and links the
// listed items to those windows.

namespace LayoutDocument {
constexpr int FirstVersion = 7;
constexpr int FirstCurrentVersion = 19;
constexpr int CurrentVersion = 20;
// No more entries than a plot holds objects.
constexpr int MaxEntries = 500;
} // namespace LayoutDocument

// Reads a layout document into the layout window: 0, 12 or 16; the version
// read is passed back. The plot windows of the list are made through the
// shell (message: whether the window limit may be reported). A failed read
// closes every plot window it made, without a question.
int readLayoutFile(QIODevice *device, LayoutWindow *window, bool message, int &version);
// The body after the int16 version; true on failure.
bool readLayoutBody(QDataStream &in, LayoutWindow *window, int version, bool message);

// The current document from its int16 version on; 0 or 13. With
// includePlotWindows the plot windows the layout items show go with it.
int writeLayoutDocument(QDataStream &out, LayoutWindow *window, int version, bool includePlotWindows);
// Through a save file: 0, 13, 14 or 16 (a version not written here). A
// version-20 save leaves the window unmodified with an empty undo history.
// On failure, with showMessage, ErrorStrings 19 names the file.
int saveLayoutFile(LayoutWindow *window, const QString &path, int version, bool includePlotWindows,
                   bool showMessage);

// Opening a layout document into the layout window: the discard question
// first (a refusal fails with nothing further shown), then the read; a
// failed read leaves an empty layout. With show the window is shown. True
// on failure; report is cleared once a message was shown.
bool openLayoutDocument(LayoutWindow *window, const QString &path, bool &report, int &result, bool show);
