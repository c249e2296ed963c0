#pragma once

#include "files/DocumentOpenFlags.h"

#include <QChar>
#include <QString>
#include <QStringList>

class DataWindow;
class LayoutWindow;
class QTextCodec;
class WindowBase;

// Opening documents by their suffix and saving document windows. Every
// routine answers true on failure or cancellation and false on success. An
// opening carries a report flag: a step that has shown its own message, or
// that the user cancelled, clears it, so that a failure ends in at most one
// message. Result codes are those of DocumentResult (core/DocumentHeader.h).

// Opening -------------------------------------------------------------------

// Opens each path in order, the text format dialog offered for the first
// alone, and stops at the first failure; an empty list fails at once.
bool openDocumentFiles(const QStringList &paths, bool printAfterOpen);
// Opens one file by the FileTypes kind of its suffix (no suffix, or an
// unknown one, is text); Merge is not one of its flags. A success puts documents, texts and workbooks at the head
// of the recent-document list; a failure not yet reported shows
// ErrorStrings 20 (version out of range) or 18 with the file name.
bool openDocumentFile(const QString &path, OpenFlags flags);
// Reads a data, text or older workbook file into the front data window, or
// into a new one when none is open.
bool mergeDataFile(const QString &path, bool showImportDialog);
// A data document into the front data window (Merge) or a new one, which
// is closed again when the read fails.
bool openDataFile(const QString &path, bool &report, int &result, OpenFlags flags);
// The plot script named in a macro or a plot script: the path, relative to
// the base folder, with the plot-script extension. A folder that does not
// exist shows ErrorStrings 96; a missing script fails without a word.
bool openDocumentByPath(const QString &path);
// The folder relative paths of macros and scripts are taken in: empty goes
// back to the default, a relative path is taken inside the current one; a
// folder that does not exist fails and keeps the old one.
bool setBaseFolder(const QString &path);

// The start-up documents.
bool openMacroFile(const QString &path, bool append, bool showError);
bool openStyleFile(const QString &path, bool applyToPlot, bool showError);
bool openLayoutFile(const QString &path, bool report, int &result, bool show);
bool openScriptFile(const QString &path, bool report, bool show);

// Saving --------------------------------------------------------------------

// Save writes an unmodified window not at all, and a window whose own
// current document still exists in place; any other goes through Save As,
// which asks for a name: the suffix of the name decides what is written,
// the selected filter its variant (SaveAsPlan). Writers report their own
// failures (ErrorStrings 19); a cancelled dialog, or a suffix the window
// cannot write, fails with nothing shown and changes nothing.
bool saveDataWindow(DataWindow *window);
bool saveDataWindowAs(DataWindow *window);
bool savePlotWindow(WindowBase *window);
bool savePlotWindowAs(WindowBase *window);
bool saveLayoutWindow(LayoutWindow *window);
bool saveLayoutWindowAs(LayoutWindow *window);
// The plot script window (any window holding its document path).
bool savePlotScriptWindow(WindowBase *window);
bool savePlotScriptWindowAs(WindowBase *window);
// forceDialog: ask for a path even when the file has one.
bool saveMacroFile(bool forceDialog);
bool saveStyleFile(bool forceDialog);

// The data window as delimited text through a save file, so that a failed
// write leaves any earlier file as it was. With report a failure shows
// ErrorStrings 19 with the file name. Answers a DocumentResult code.
int exportTextFile(DataWindow *window, const QString &path, QChar delimiter, QTextCodec *codec, bool report);

// The name with each of : / \ ? < > * | " replaced by "_".
QString sanitizeFileName(const QString &name);
// The path in its folder with the suffix of the file kind (FileTypes) in
// place of its own.
QString pathWithKindExtension(const QString &path, int kind);
