#pragma once

class ScriptParserInput;

// Reads the style and record options of a script statement (everything
// but the script file and the data groups) into the interpreter state.
class ScriptOptionReader
{
public:
    enum Result { Read, Failed, NotAnOption };

    explicit ScriptOptionReader(ScriptParserInput &input) : m_input(input) {}

    // The start of a script statement.
    void startStatement();
    // The option that starts with the lookahead token: Read, Failed after a
    // syntax error, or NotAnOption when no option starts with that token
    // (nothing read).
    Result read(int token);

private:
    ScriptParserInput &m_input;
};
