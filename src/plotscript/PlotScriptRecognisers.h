#pragma once

#include <QString>

// Three small readers of the plot-script lexer for the formula language.
// Each loads its text into the plot-script interpreter as a statement
// would be (ending any parse in progress).

// "execute" followed by a quoted name, bare or in parentheses: true and the
// name's contents in fileText. An unquoted name or any other start gives
// false. Tokens after the name are not read.
bool parseExecuteStatement(const QString &text, QString &fileText);

// The selection arguments of a formula-script command: an optional
// "title" [=] boolean, then up to four numbers in the token positions that
// follow (a non-number leaves its output 0). True (failed) when "title" is
// not followed by a boolean, or when no number was read. Outputs start at
// false and 0; numbers are truncated and saturated to int.
bool parseSelectionSpec(const QString &text, bool &titles, int &first, int &second, int &third,
                        int &fourth);

// The numbers among the first four tokens, each in the output of its
// position (0 for a non-number). True (failed) when none was a number.
bool parseFourNumbers(const QString &text, int &first, int &second, int &third, int &fourth);
