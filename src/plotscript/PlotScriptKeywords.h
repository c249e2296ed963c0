#pragma once

// One literal of the plot-script keyword table.
struct ScriptKeyword
{
    const char *literal;  // lower case, Latin-1
    int token;            // ScriptToken::Code
    int value;            // the token value it gives
};

// The keyword table, 231 literals: the value-carrying words first, then
// the keywords that are tokens of their own.
const ScriptKeyword *scriptKeywords();
int scriptKeywordCount();
