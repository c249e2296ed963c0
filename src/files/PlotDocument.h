#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class PlotWindow;
class QDataStream;
class QIODevice;

// Plot documents ("ypc"): the current versions 21 to 23, a 512-byte header
// and the plot record; 23 is written. Versions 7 to 20 are read, and 17
// and 19 written, by the older codec installed below; without one these
// routines treat them as not handled. Results are DocumentResult codes
// (core/DocumentHeader.h). While a document is read into a window, the
// window records no undo steps and draws nothing; both come back at the
// end, on failure too.

namespace PlotDocument {
constexpr int FirstVersion = 7;
constexpr int FirstCurrentVersion = 21;
constexpr int CurrentVersion = 23;
// The older versions written on request.
constexpr int OlderVersion17 = 17;
constexpr int OlderVersion19 = 19;
} // namespace PlotDocument

// The reader of the plot documents of versions 7 to 20 (the body after the
// int16 version; true on failure) and the writer of versions 17 and 19
// (from the int16 version on; a DocumentResult code; layoutPlot: the
// layout's own plot). Either may be empty.
struct OlderPlotCodec
{
    std::function<bool(QDataStream &in, PlotWindow *window, int version, bool message)> read;
    std::function<int(QDataStream &out, PlotWindow *window, int version, bool layoutPlot, bool includeData)> write;
};
void setOlderPlotCodec(OlderPlotCodec codec);
bool hasOlderPlotReader();
bool hasOlderPlotWriter();

// Reads a plot document from the device (or the stream) into an existing
// plot window; the version read is passed back. 0, 12 (unreadable) or 16
// (version outside 7 to 23). message: whether windows made on the way may
// report the window limit.
int readPlotFile(QIODevice *device, PlotWindow *window, bool message, int &version);
int readPlotFromStream(QDataStream &in, PlotWindow *window, bool message, int &version);
// The body after the int16 version; true on failure (any exception
// inside is a failure).
bool readPlotBody(QDataStream &in, PlotWindow *window, int version, bool message);
// Versions 7 to 20 through the older reader, with the tool palette shown;
// the rulers then follow the plot. True on failure, and always without a
// reader.
bool readOlderPlotDocument(QDataStream &in, PlotWindow *window, int version, bool message);

// The current document from its int16 version on; 0 or 13.
int writePlotDocument(QDataStream &out, PlotWindow *window, int version, bool includeData);
// Versions 17 and 19 through the older writer: its result, 16 for another
// version or without a writer, 13 when it throws.
int writeLegacyPlotDocument(QDataStream &out, PlotWindow *window, int version, bool layoutPlot, bool includeData);
// Writes the document to path through a save file, so that a failed write
// keeps the old file: 0, 13 (write failed), 14 (cannot open) or 16 (a
// version not written here). Versions 17 and 19 go to the older writer. A
// version-23 save leaves the window unmodified with an empty undo history
// and no deferred warnings; an older one leaves it as it was. On
// failure, with showMessage, ErrorStrings 19 names the file.
int savePlotFile(PlotWindow *window, const QString &path, int version, bool includeData, bool showMessage);

// The application's way of making a new registered plot window from its
// default plot settings and fit library (reportLimit: the window limit is
// reported to the user), and of telling the place of a plot window among
// the plot windows, counted from the newest (0; -1 for none). Without them
// (the tests of the libraries below the shell) no window is made and every
// place is -1.
using PlotWindowFactory = std::function<PlotWindow *(bool reportLimit)>;
using PlotWindowPlace = std::function<int(int plotWindowId)>;
void setPlotWindowFactory(PlotWindowFactory factory, PlotWindowPlace place);
PlotWindow *newDocumentPlotWindow(bool reportLimit);
int plotWindowPlace(int plotWindowId);

// File > Open of a plot document: a new plot window (newDocumentPlotWindow)
// reads the file; a failed read closes it again without a question. An
// older version without the older reader is not yet implemented, and no
// window is made. True on failure; report is cleared once a message was
// shown.
bool openPlotDocument(const QString &path, bool &report, int &result, bool printAfterOpen);
// The same read into a new plot window that is not shown: the window, or
// null with the result (and report cleared once a message was shown).
PlotWindow *readPlotDocumentWindow(const QString &path, bool &report, int &result);
// A plot document held in bytes (the same reader as a file's), read into a
// new plot window that is not shown; null with the result on failure, the
// window made for it closed again.
PlotWindow *readPlotBytesWindow(const QByteArray &bytes, int &result);

// Tests put a step here that runs on the file's stream after the document
// was written and before the file is committed (to make the write fail as
// a full disk would); an empty function removes it.
void setPlotFileWriteFault(std::function<void(QDataStream &)> fault);
