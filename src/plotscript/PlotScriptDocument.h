#pragma once

#include <QString>

#include <functional>

class PlotScriptWindow;
class QDataStream;

// Plot-script documents ("ysc"), the content of the plot script window.
// Version 4 (written): the 512-byte header, whose kind byte says whether a
// plot follows, the script record, then the template plot window as a plot
// document of version 23 with its data. Versions 1 to 3 (the older
// releases): fixed fields with the data groups as older data selections;
// their template plot is a plot document beside the script, named by its
// file name. A script read with its template plot opens that plot in a new
// plot window, whose id becomes the script's template; a template that
// cannot be opened leaves the script without it.

namespace PlotScriptDocument {
constexpr int FirstVersion = 1;
constexpr int LastOlderVersion = 3;
constexpr int CurrentVersion = 4;
// The widths of the older fixed fields.
constexpr int OlderTemplateRecordBytes = 64 + 4 + 2 + 4 + 2;
constexpr int OlderTemplateNameBytes = 256;
constexpr int OlderPrefixBytes = 40;
constexpr int OlderReservedBytes = 16 + 1;

// The record's save format of an older script's save format code.
int saveFormatOfOlderCode(int code);
// The data-selection form of an older version's groups: 2, 1 or 0.
int selectionFormOfVersion(int version);
} // namespace PlotScriptDocument

// Opens the file into the window. The window's question comes first: a
// refusal reads nothing, shows nothing and clears report. A file that does
// not open, a version outside 1 to 4 or a body that cannot be read fails
// and leaves the window with an empty script; the dispatcher reports it.
// After the question the window is unmodified. On success the window takes
// the path as its own file and, with show, is shown, and with it its
// template plot. True on failure.
bool openScriptDocument(PlotScriptWindow *window, const QString &path, bool &report, bool show);

// The body after the int16 version, into the window (path: the script's
// file, whose name the template takes and beside which an older script's
// template lies). On failure the script is as it was and any template
// window made is closed again without a question. True on failure.
bool readScriptDocument(QDataStream &in, PlotScriptWindow *window, int version, const QString &path);

// Version 4 from its int16 version on: 0 or 13 (DocumentResult). The
// template goes with it while it is a plot window that exists.
int writeScriptDocument(QDataStream &out, const PlotScriptWindow *window);
// Through a save file, so that a failed write keeps the old file; with
// showMessage a failure shows ErrorStrings 19 with the file name. True on
// failure.
bool writeScriptFile(const PlotScriptWindow *window, const QString &path, bool showMessage);

// Tests put a step here that runs on the file's stream after the document
// was written and before the file is committed (to make the write fail as
// a full disk would); an empty function removes it.
void setScriptFileWriteFault(std::function<void(QDataStream &)> fault);
