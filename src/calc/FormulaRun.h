#pragma once

#include <QFlags>
#include <QString>

class DataWindow;

// Formula text into actions: checking, running one statement over a data
// window, and running everything typed in the formula entry window.

enum class FormulaRunFlag {
    ReportErrors = 0x1,        // a failed compile shows its message, else only beeps
    ShowErrorPosition = 0x2,   // the message shows the text near the error
    StoreInCalculator = 0x4,   // the compiled statement becomes the calculator's program
    FormulaBox = 0x8           // typed into the formula entry box: a script line there is told where it goes
};
Q_DECLARE_FLAGS(FormulaRunFlags, FormulaRunFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(FormulaRunFlags)

// Compiles only; true = error (reported as the flags say).
bool checkFormulaSyntax(DataWindow *dataWindow, const QString &text, FormulaRunFlags flags);
bool checkFormulaSyntax(const QString &text, FormulaRunFlags flags);

// Compiles one statement and runs it over the window; a statement that
// stores nothing shows its value. true = error or abort.
bool runFormulaStatement(DataWindow *dataWindow, const QString &text, FormulaRunFlags flags);

// Expands the formula macros of the library, splits the text into
// statements at ';' and runs them in order, stopping at the first error;
// each statement is stored in the calculator. An execute statement (when
// the program installed its execute step, FormulaScript.h) runs its file
// as a formula script one level deeper, and is skipped from depth
// MaxScriptDepth on; a file that cannot be read or a script that fails
// ends the run, and so does the data window closed by a script (without
// an error). true = error.
bool runFormulaEntry(int dataWindowId, const QString &text, int depth, FormulaRunFlags flags);

// The report of a failed compile: message 85 with the text near the error,
// or 86; only a beep when errors are not reported or message 84 was shown
// already.
void reportFormulaError(int result, int errorPosition, const QString &text, FormulaRunFlags flags);

// The excerpt of message 85: up to before characters before the last one
// read, then that one, line feeds shown as blanks. The characters as they
// stand: messages are plain text.
QString formulaErrorExcerpt(const QString &text, int errorPosition, int before = 10);
