#pragma once

#include <QChar>
#include <QString>

class CProgramData;
class Worksheet;

// The compiler of the formula language: one statement of infix text into
// the calculator's steps. The state is process-wide and not reentrant; a
// compile is beginFormula, then parseFormula, on the GUI thread.
//
// parseFormula answers:
enum FormulaCompileResult : int {
    FormulaCompiled = 0,      // the program ends with "stop"
    FormulaFailed = 1,        // syntax error, too long, too deep
    FormulaMacroCall = 2,     // one step, opcode 0 with the macro's index
    FormulaStatisticFailed = 3 // message 84 has been shown
};

// The text must stay alive until parseFormula returns. *errorPosition
// becomes -1, or on a syntax error the number of characters read up to and
// including the offending token.
void beginFormula(const QString &text, const Worksheet *sheet, CProgramData *program, int *errorPosition,
                  bool statisticsLenient);
int parseFormula();
// The next token of the text (the token numbers of FormulaFunctionTable.h,
// or a character's Latin-1 code); its value in lastFormulaTokenValue.
int lexFormulaToken();
double lastFormulaTokenValue();
// true = failed (message 83 shown when the program is full).
bool emitStep(int opcode, double operand);
// true = no free string entry or no room; nothing is shown for the first.
bool emitStringStep(const QString &text);
void dropSteps(int n);
int emittedSteps();
// The decimal point and the argument separator of formulas: those of the
// preferences, exchanged when numbers use a decimal comma.
QChar formulaDecimalPoint();
QChar formulaSeparator();
// The generator behind "ran" and the calculator's ran# key.
double nextRandom();
