#pragma once

#include <QString>

class ZPTable;

// Clears the clipboard and gives it a fit's results: the results text as
// the statistics reports copy it (no trailing line end, the platform's line
// ends, the text-table marker beside it) and the table's cells in the
// program's table format, each when there is one. Nothing is put, and the
// clipboard is left alone, when the text and the table are both empty.
// True when something was put.
bool copyFitResults(const QString &text, const ZPTable &table);
