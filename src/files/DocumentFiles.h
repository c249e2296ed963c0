#pragma once

#include <QString>
#include <QStringList>

class LayoutWindow;
class WindowBase;

// Opening documents by their suffix and saving the documents the quit path
// saves. Every routine answers true on failure or cancellation and false
// on success.
//
// The readers and writers of the documents do not exist yet: each routine
// records its request in the DocumentFileLog (and the "corvalumetry.files"
// logging category). An open of a readable file counts as done; a save
// counts as failed, so that quitting never goes on as if unsaved work had
// been saved.

// Opens each path in order and stops at the first failure; an empty list
// fails at once.
bool openDocumentFiles(const QStringList &paths, bool printAfterOpen);
bool openDocumentFile(const QString &path, bool showImportDialog, bool askIfNoSuffix, bool printAfterOpen);

// The start-up documents.
bool openMacroFile(const QString &path, bool append, bool showError);
bool openStyleFile(const QString &path, bool applyToPlot, bool showError);
bool openLayoutFile(const QString &path, bool report, int &result, bool show);
bool openScriptFile(const QString &path, bool report, bool show);

bool saveLayoutWindow(LayoutWindow *window);
// The plot script window (any window holding its document path).
bool savePlotScriptWindow(WindowBase *window);
// ask: ask for a path even when the file has one.
bool saveMacroFile(bool ask);
bool saveStyleFile(bool ask);
