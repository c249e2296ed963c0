/*
 * Turns tokens from the lexer into typed values for the parser. Each reader looks at the token
 * before shifting it, so one of the wrong kind stays off the stacks when the error is recorded,
 * and the caller's variable is written only on success. start() comes first in each parse: it
 * drops any leftover lookahead and empties the stacks.
 */
#include "plotscript/ScriptParserInput.h"

#include "plotscript/PlotScriptState.h"
#include "plotscript/ScriptTextValues.h"
#include "plotscript/ScriptTokens.h"

ScriptParserInput::ScriptParserInput(ScriptParserStacks &stacks)
    : m_stacks(stacks)
    , m_lexer(plotScriptLexer())
{
}

bool ScriptParserInput::start()
{
    m_lookahead = NoLookahead;
    m_value = 0;
    m_stacks.clear();
    // State 0 takes the bottom entry, so the depth is 1 before any token is shifted.
    if (!m_stacks.push(0, 0)) {
        setPlotScriptError();
        return false;
    }
    return true;
}

bool ScriptParserInput::stacksFull()
{
    setPlotScriptError();
    return false;
}

bool ScriptParserInput::skipEquals()
{
    if (peek() == ScriptToken::Equals)
        return shift();
    return true;
}

bool ScriptParserInput::takeValue(double &value)
{
    if (!shift())
        return false;
    value = m_value;
    return true;
}

bool ScriptParserInput::takeText(QString &value)
{
    if (!shift())
        return false;
    // shift() has read nothing beyond this string, so the lexer still holds its text; peeking
    // first could replace it.
    value = m_lexer.tokenText();
    return true;
}

bool ScriptParserInput::number(double &value)
{
    return kind(ScriptToken::Number, value);
}

bool ScriptParserInput::boolean(bool &value)
{
    double v = 0;
    if (!kind(ScriptToken::Boolean, v))
        return false;
    value = v != 0;
    return true;
}

bool ScriptParserInput::text(QString &value)
{
    if (!skipEquals())
        return false;
    if (peek() != ScriptToken::String)
        return syntaxError();
    return takeText(value);
}

bool ScriptParserInput::kind(int token, double &value)
{
    if (!skipEquals())
        return false;
    if (peek() != token)
        return syntaxError();
    return takeValue(value);
}

bool ScriptParserInput::limit(double &value)
{
    if (!skipEquals())
        return false;
    const int token = peek();
    if (token == ScriptToken::Number)
        return takeValue(value);
    if (token != ScriptToken::String)
        return syntaxError();
    QString text;
    if (!takeText(text))
        return false;
    value = scriptLimitValue(text);
    return true;
}

bool ScriptParserInput::syntaxError()
{
    setPlotScriptError();
    return false;
}
