#pragma once

#include "plotscript/PlotScriptLexer.h"
#include "plotscript/ScriptParserStacks.h"

#include <QString>

// The token intake of the plot-script parser, shared by the statement
// parser and the option readers: one token of lookahead, read only when a
// step needs it, so that an action runs before the token after it is read
// wherever the grammar allows (a string argument is taken from the lexer
// before anything else is read). Each shifted token is pushed on the
// parser's stacks with its value; a finished option pops back to where it
// began.
//
// Every reader answers false after recording a syntax error: the error
// position is then the number of characters the lexer had consumed when
// the offending token was read.
class ScriptParserInput
{
public:
    explicit ScriptParserInput(ScriptParserStacks &stacks);

    // A new parse: no lookahead, the stacks holding the start state.
    bool start();

    // The lookahead token, read when there is none.
    int peek()
    {
        if (m_lookahead == NoLookahead)
            m_lookahead = m_lexer.next();
        return m_lookahead;
    }
    // Shifts the lookahead: pushes it with the lexer's value; false when
    // the stacks cannot grow (recorded as a syntax error).
    bool shift()
    {
        const int token = peek();
        m_value = m_lexer.tokenValue();
        m_lookahead = NoLookahead;
        if (!m_stacks.push(qint16(token), m_value))
            return stacksFull();
        return true;
    }
    // The value of the token shifted last.
    double value() const { return m_value; }

    // The stack depth, and back to it when an option is reduced.
    int mark() const { return m_stacks.depth(); }
    void reduceTo(int depth) { m_stacks.popTo(depth); }

    // Value forms, each allowed a leading '=' that changes nothing.
    bool number(double &value);
    bool boolean(bool &value);
    bool text(QString &value);
    // A token of one kind (a print mode, a picture format ...): its value.
    bool kind(int token, double &value);
    // A number, or a date or time text.
    bool limit(double &value);
    // '=' when it comes next.
    bool skipEquals();
    // The lookahead, already known to be of the right kind, shifted: its
    // value, or for a string its contents. No '=' is skipped.
    bool takeValue(double &value);
    bool takeText(QString &value);

    // Records the syntax error at the lookahead and answers false.
    bool syntaxError();

private:
    static constexpr int NoLookahead = -1;

    bool stacksFull();

    ScriptParserStacks &m_stacks;
    PlotScriptLexer &m_lexer;
    int m_lookahead = -1;
    double m_value = 0;
};
