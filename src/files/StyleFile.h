#pragma once

#include "files/StyleDocument.h"

#include <QString>

#include <functional>

class QDataStream;

// The plot style as a file, and the commands that import and export it.
// The file routines show nothing (but the refusal of version 1); the
// commands answer true on failure or cancellation and show ErrorStrings 18
// (read) or 19 (save) with the path.

// Reads the whole document and only then changes the application's style,
// so that a damaged file changes nothing. Success makes the file the
// style's: its folder and base name, a known file, not modified. A
// version-1 file shows ErrorStrings 146 and is Refused: nothing changes,
// the style file stays the one it was.
StyleDocument::Read readStyleFile(const QString &path);
// Version 7 through a save file: a failed write keeps the old file. 0 for
// success, 1 for failure.
int writeStyleFile(const QString &path, QString *reason = nullptr);
// Tests put a step here that runs on the file's stream after the document
// was written and before the file is committed (to make the write fail as
// a full disk would); an empty function removes it.
void setStyleFileWriteFault(std::function<void(QDataStream &)> fault);

// Reads the style file; with applyToPlot the plot of the current plot
// window takes the new style and is rebuilt. A failure shows ErrorStrings
// 18 with the path when showError is set, a refused version nothing more.
bool openPlotStyle(const QString &path, bool applyToPlot, bool showError);
// Asks for a path (filter kind 4) when forced, when the style has no name
// or its folder is gone, else writes the known file; success makes the
// file the style's and clears the modified flag.
bool savePlotStyle(bool forceDialog);
