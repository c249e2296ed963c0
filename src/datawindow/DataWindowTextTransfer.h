#pragma once

#include <QString>

class DataWindow;

// Cell ranges as tab-separated text, and tab-separated text pasted into a
// data window, as the clipboard and the formula scripts exchange them.

// The range's cells (corners clamped into the window), with a title line
// of the column names first when asked: tabs between fields, the
// platform's line end between lines and none after the last. A cell
// without a value is written as nothing. Empty, after ErrorStrings 17,
// when the text would be too long for the clipboard.
QString cellRangeText(const DataWindow &window, int startRow, int startColumn, int endRow, int endColumn,
                      bool withTitles);

// Inserts the text at the selection's top-left cell as a paste inserts a
// block: the selection emptied first (a single cell only in overwrite
// mode), the filled cells below moved down, each target column widened to
// hold its old and its new values. CR LF, CR and LF all end lines; the
// type of each text column is read from its first field that holds a
// value. With titles the first line names the columns. True when not
// everything could be pasted. The caller opens the undo macro.
bool pasteText(DataWindow &window, QString text, bool withTitles);
