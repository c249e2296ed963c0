#pragma once

#include <QString>

class DataWindow;

// Formula text into actions: checking, running one statement over a data
// window, and running everything typed in the formula entry window.

// Compiles only; true = error (reported as report and showPosition say).
bool checkFormulaSyntax(DataWindow *dataWindow, const QString &text, bool showPosition, bool report);
bool checkFormulaSyntax(const QString &text, bool showPosition, bool report);

// Compiles one statement and runs it over the window; a statement that
// stores nothing shows its value. true = error or abort.
bool runFormulaStatement(DataWindow *dataWindow, const QString &text, bool showPosition, bool report,
                         bool storeInCalculator);

// Expands the formula macros of the library, splits the text into
// statements at ';' and runs them in order, stopping at the first error.
// true = error.
bool runFormulaEntry(int dataWindowId, const QString &text, int depth, bool showPosition, bool report);

// The report of a failed compile: message 85 with the text near the error,
// or 86; only a beep when report is false or message 84 was shown already.
void reportFormulaError(int result, int errorPosition, const QString &text, bool showPosition, bool report);

// The excerpt of message 85: up to ten characters before the last one read,
// then that one in italics, all of it escaped for rich text.
QString formulaErrorExcerpt(const QString &text, int errorPosition);
