#pragma once

#include "calc/FormulaRun.h"

#include <QByteArray>
#include <QString>

// The commands of formula scripts (ScriptCommandTable.h), each run on the
// text its block collected. They act on the windows in front when they
// run: the front data window and the front plot window (visible) of the
// window register, so that what earlier commands opened or made is what
// later ones work on.
//
// A block that takes plot-script options begins with its statement word;
// its text is parsed by the plot-script parser, a parse error reported by
// showScriptSyntaxError. The selection blocks read a range (four numbers:
// first row, last row, first column, last column; a first row of -1 is the
// whole table), the cell blocks a range after an optional title = yes/no.
//
// Each command's failure (a parse error, no window to act on, a file that
// does not open or is not written, a refusal) answers true; the text is
// empty afterwards whatever happened. pictureBytes, when given, receives
// the TIFF bytes of the picture commands instead of the clipboard.
bool runScriptCommand(QString &text, int command, QByteArray *pictureBytes, int depth, FormulaRunFlags flags);

// Selects the cells of a data window as one undo step ("Data Selection"):
// first -1 selects the whole table, else rows first to second and columns
// third to fourth, put in order and clamped into the table. True when the
// window does not exist.
bool selectScriptRange(int dataWindowId, int first, int second, int third, int fourth);
