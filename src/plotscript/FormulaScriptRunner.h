#pragma once

#include "calc/FormulaRun.h"

#include <QString>

// The formula-script runner: a text of lines that automates a sequence of
// work. Lines starting with a block keyword ("#FORMULA", "#DATA", ...;
// ScriptCommandTable.h) collect the lines after them until "#END" and then
// run as one command; immediate keywords ("#CLOSE", "#PICT", ...) act at
// once; any other line is a formula statement. The commands themselves are
// runScriptCommand (ScriptCommands.h).
//
// Reading: lines are cut at line feeds and trimmed, and empty ones
// skipped; a keyword is the whole line, compared with case. The lines of a
// #DATA block keep their tabs at both ends (empty cells there). Outside a
// block a keyword first runs what was collected; an immediate command's own
// result is not checked. Inside a block only "#END" is a keyword. Formula
// lines, and the lines of a #FORMULA block, are collected each followed by
// ';' and a line feed; other blocks' lines by a line feed, after the
// block's plot-script statement word and a line feed where it has one.
//
// A failing command ends the script (earlier commands keep their effects),
// and so does a stray "#END" or a block still open at the end, which beep.
// true = error.
bool runFormulaScript(const QString &text, int depth, FormulaRunFlags flags);

// The report of a plot-script parse error in a script block: a beep
// without ReportErrors; message 86 "Syntax Error!" without a position (-1)
// or without ShowErrorPosition; else message 85 "Syntax error at: %1" with
// the 20 characters before the last one read and that one, line feeds
// shown as blanks, as plain text.
void showScriptSyntaxError(const QString &text, int errorPosition, FormulaRunFlags flags);

// A block's text parsed by the plot-script parser into its state; true,
// after showScriptSyntaxError, when it does not parse.
bool parseScriptStatement(const QString &text, FormulaRunFlags flags);

// The program's hooks of the formula language: the runner behind
// runFormulaScriptText and the execute step of runFormulaEntry
// (calc/FormulaScript.h).
void installFormulaScripts();
void removeFormulaScripts();
