#pragma once

#include <QString>

#include <functional>

class QDataStream;
struct MacroLibraryHost;

// The macro library as a file, and the commands that open and save it.
// The file routines answer 0 for success and 1 for failure and show
// nothing; the commands answer true on failure or cancellation and show
// ErrorStrings 18 (read) or 19 (save) with the path.

// Reads the whole document and only then changes the library (replace or
// append), so that a damaged file changes nothing. A replace that succeeds
// makes the file the library's: its folder and base name, a known file,
// not modified.
int readMacroFile(const QString &path, bool append, const MacroLibraryHost &host);
// Version 16 through a save file: a failed write keeps the old file.
int writeMacroFile(const QString &path, const MacroLibraryHost &host, QString *reason = nullptr);
// Tests put a step here that runs on the file's stream after the document
// was written and before the file is committed (to make the write fail as
// a full disk would); an empty function removes it.
void setMacroFileWriteFault(std::function<void(QDataStream &)> fault);

// Unless appending, confirmSaveMacroLibrary may stop it; a successful
// append marks the library modified.
bool openMacroLibrary(const QString &path, bool append, bool showError);
// Asks for a path when forced, when the library has no name or its folder
// is gone; success makes the file the library's and clears the modified
// flag.
bool saveMacroLibrary(bool forceDialog);
// With unsaved changes: Save, Discard or Cancel. True means stop: Cancel,
// or a Save that failed.
bool confirmSaveMacroLibrary();
