#pragma once

#include <QString>

// The words of the formula language: each word's token and the opcode it
// emits (or, for the statistics, the statistic code 0-11).
struct FormulaWord
{
    const char *word;
    int token;
    int value;
};

namespace FormulaTokens {
enum : int {
    Error = 256,
    DoubleDecimal = 257,
    UnknownWord = 258,
    End = 259,
    Separator = 260,
    Number = 261,
    Column = 262,
    Register = 263,
    String = 264,
    Comparison = 265,
    Pi = 266,
    Macro = 267,
    Function = 268,
    ColumnFunction = 269,
    NoArgumentFunction = 270,
    SeriesFunction = 271,
    Corr = 272,
    Statistic = 273,
    Cell = 274,
    Script = 275,
    Mask = 276,
    Unmask = 277,
    Name = 278,
    Table = 279,
};
}

// The entry of a lower-case word; null for a word the language lacks.
const FormulaWord *findFormulaWord(const QString &lowerWord);
// The whole table, in its order, and its length.
const FormulaWord *formulaWords();
int formulaWordCount();
