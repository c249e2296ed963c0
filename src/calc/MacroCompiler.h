#pragma once

#include <QString>

class CProgramData;

// The compiler of the macro language: one instruction per line, a keyword
// and at most one operand, comments after an unquoted ";".

// Reads one line. 0: an instruction (opcode, value and, for a literal,
// text set; a blank or comment-only line is opcode 0); 1: its operand is
// missing; -1: a word is not recognised or an operand is out of range.
int lexMacroLine(const QString &line, int &opcode, double &value, QString &text);

// Line i of code and of comments both come from source line i; every line
// of either ends with the line end. The code is trimmed; a comment is the
// text after the ";" as it stands.
void splitCodeAndComments(const QString &source, QString &code, QString &comments);

// Compiles source into a program of program's capacities. 0: program is
// replaced. 1: errorLine is the offending source line, program is left
// as it was and the beep sounds. A line that cannot be lexed, a literal
// that finds no free string entry and a line that finds no step left are
// all errors: nothing is dropped silently.
int compileMacroProgram(const QString &source, QString &errorLine, CProgramData &program);
