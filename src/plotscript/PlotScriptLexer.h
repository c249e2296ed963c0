#pragma once

#include <QString>

// The lexer of the plot-script language: one instance for the whole
// program, pointed at one statement text at a time by loadPlotScriptState.
//
// Tokens (codes of plotscript/ScriptTokens.h), after skipping white space:
// - the end of the text: EndOfStatement once, then EndOfInput (0) on every
//   further call;
// - a digit, '-', '+' or the application's decimal point starts a number:
//   it and every following digit, decimal point, sign, 'e' or 'E' are read
//   as a C-locale number (the decimal point taken as '.'); a text that does
//   not convert as a whole gives 0, a sign alone 0, and a value too large
//   for a double stays infinite (users of a value cast it with care);
// - the application's quote character opens a string, which runs to the
//   next quote or the end of the text; there is no escape;
// - a letter starts a word of letters, digits and '_', lower-cased and
//   looked up whole in the keyword table; the token value is 0 before the
//   lookup; any other word is Unrecognised;
// - '=', '(' and ')' give Equals, LeftParen and RightParen;
// - any other character is consumed and gives Unrecognised.
// The decimal point and quote come from the application's text syntax
// record at every call.
class PlotScriptLexer
{
public:
    // Points the lexer at the start of a text and clears the end flag.
    void setText(const QString &text);

    // Reads the next token and advances past it.
    int next();

    // The number of a Number token, the value of a keyword, 0 after a
    // word; the last string's contents.
    double tokenValue() const { return m_value; }
    const QString &tokenText() const { return m_tokenText; }
    // Characters read so far.
    int consumed() const { return m_cursor; }

private:
    int readNumber(QChar decimalPoint);
    int readWord();

    QString m_text;   // a shared copy: the caller's text cannot go away mid-parse
    int m_cursor = 0;
    bool m_endReported = false;
    double m_value = 0;
    QString m_tokenText;
};

// The program's lexer.
PlotScriptLexer &plotScriptLexer();

// The next token of the loaded text, from the program's lexer.
int plotScriptLex();
