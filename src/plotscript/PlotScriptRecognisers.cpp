/*
 * Reads short argument texts for the formula language straight from the lexer, without the
 * statement parser. Each function loads its text into the program's one lexer, pulls tokens in
 * order and copies results out, so it replaces whatever text was loaded there before. Note the
 * answers: parseExecuteStatement() gives true for success, the two number readers give true for
 * failure.
 */
#include "plotscript/PlotScriptRecognisers.h"

#include "plotscript/PlotScriptLexer.h"
#include "plotscript/PlotScriptState.h"
#include "plotscript/ScriptNumbers.h"
#include "plotscript/ScriptTokens.h"

namespace {

// The recognisers report no position.
int discardedErrorPosition = -1;

void load(const QString &text)
{
    loadPlotScriptState(text, discardedErrorPosition);
}

} // namespace

bool parseExecuteStatement(const QString &text, QString &fileText)
{
    load(text);
    PlotScriptLexer &lexer = plotScriptLexer();
    if (lexer.next() != ScriptToken::Execute)
        return false;
    int token = lexer.next();
    const bool parenthesised = token == ScriptToken::LeftParen;
    if (parenthesised)
        token = lexer.next();
    if (token != ScriptToken::String)
        return false;
    // Copied because tokenText() refers to the lexer's own text, which a later string token would
    // overwrite. fileText is written only after the closing parenthesis is found, so it is
    // unchanged on false.
    const QString name = lexer.tokenText();
    if (parenthesised && lexer.next() != ScriptToken::RightParen)
        return false;
    fileText = name;
    return true;
}

bool parseSelectionSpec(const QString &text, bool &titles, int &first, int &second, int &third, int &fourth)
{
    titles = false;
    first = second = third = fourth = 0;
    load(text);
    PlotScriptLexer &lexer = plotScriptLexer();
    int token = lexer.next();
    if (token == ScriptToken::Title) {
        token = lexer.next();
        if (token == ScriptToken::Equals)
            token = lexer.next();
        if (token != ScriptToken::Boolean)
            return true;
        titles = lexer.tokenValue() != 0;
        token = lexer.next();
    }
    int *outputs[4] = {&first, &second, &third, &fourth};
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        // The first position's token was already read while looking for the title, so only later
        // rounds fetch one.
        if (i > 0)
            token = lexer.next();
        if (token == ScriptToken::Number) {
            *outputs[i] = scriptInt(lexer.tokenValue());
            any = true;
        }
    }
    return !any;
}

bool parseFourNumbers(const QString &text, int &first, int &second, int &third, int &fourth)
{
    first = second = third = fourth = 0;
    load(text);
    PlotScriptLexer &lexer = plotScriptLexer();
    int *outputs[4] = {&first, &second, &third, &fourth};
    bool any = false;
    // Outputs follow token positions, not the count of numbers: "4 ( 9" gives 4, 0, 9, 0. Reading
    // past the end only yields end tokens.
    for (int *out : outputs) {
        if (lexer.next() == ScriptToken::Number) {
            *out = scriptInt(lexer.tokenValue());
            any = true;
        }
    }
    return !any;
}
