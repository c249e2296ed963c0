#pragma once

#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class LayoutWindow;
class PlotWindow;
class QDataStream;
class QIODevice;

// Layout documents ("ypl"): the current versions 19 and 20 (written 20):
// the header, the layout window's arrangement and background, the list of
// the plot windows its items show, the layout's own plot as a plot
// document without data, then one plot document with data per list entry.
// The older versions 16 to 18 begin with the marker "LAYOUT" and list
// their windows in fixed fields; their plots, and the layouts of versions
// 7 to 15 (plot documents read into the layout window), are older plot
// documents, read and written (16 and 17) through the older plot codec
// (PlotDocument.h): without it these versions are not handled. Results are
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
// The older versions written on request.
constexpr int OlderVersion16 = 16;
constexpr int OlderVersion17 = 17;
// No more entries than a plot holds objects.
constexpr int MaxEntries = 500;
} // namespace LayoutDocument

// Reads a layout document into the layout window: 0, 12 or 16; the version
// read is passed back. The plot windows of the list are made through the
// shell (message: whether the window limit may be reported). A failed read
// closes every plot window it made, without a question; after a read that
// succeeded they are passed back in made, when asked for. The group flag
// (savePlotsWithLayout) is set after a current document only. The numbers
// (from 1) of the items whose plot window is neither in the document nor
// open at its place go to unfound, when asked for.
int readLayoutFile(QIODevice *device, LayoutWindow *window, bool message, int &version,
                   QVector<QPointer<PlotWindow>> *made = nullptr, QVector<int> *unfound = nullptr);
// The body after the int16 version (for versions 16 to 18, after the
// 512-byte head); true on failure.
bool readLayoutBody(QDataStream &in, LayoutWindow *window, int version, bool message,
                    QVector<QPointer<PlotWindow>> *made = nullptr, QVector<int> *unfound = nullptr);

// The current document from its int16 version on; 0 or 13. With
// includePlotWindows the plot windows the layout items show go with it.
int writeLayoutDocument(QDataStream &out, LayoutWindow *window, int version, bool includePlotWindows);
// Versions 16 and 17 (embedding plot documents 17 and 19): 0, 13, or 16
// for another version or without the older plot writer.
int writeLegacyLayoutDocument(QDataStream &out, LayoutWindow *window, int version, bool includePlotWindows);
// Through a save file: 0, 13, 14 or 16 (a version not written here). A
// version-20 save leaves the window unmodified with an empty undo history;
// an older one leaves it as it was.
// On failure, with showMessage, ErrorStrings 19 names the file.
int saveLayoutFile(LayoutWindow *window, const QString &path, int version, bool includePlotWindows,
                   bool showMessage);

// The open plot windows the layout's frames show, in frame order.
QVector<PlotWindow *> layoutShownPlots(LayoutWindow &window);

// Opening a layout document into the layout window: the file is read
// first, into a layout of its own that is never shown, so that a damaged
// file leaves the open layout exactly as it was; then the discard question
// (a refusal closes the plot windows the read made and fails with nothing
// further shown), and the layout read takes the window's place. The file
// the layout had, when it is another, goes to replaced once the question
// is answered (the recent layouts). An older version without the older
// plot reader is not yet implemented and changes nothing. With show the
// window is shown. True on failure; report is cleared once a message was
// shown.
bool openLayoutDocument(LayoutWindow *window, const QString &path, bool &report, int &result, bool show,
                        const std::function<void(const QString &)> &replaced = {});

// Tests put a step here that runs on the file's stream after the document
// was written and before the file is committed (to make the write fail as
// a full disk would); an empty function removes it.
void setLayoutFileWriteFault(std::function<void(QDataStream &)> fault);
