#pragma once

#include <QString>

// The operand a macro instruction takes.
enum class MacroOperand {
    None,
    Number,        // a register, label or statistic number 0-99
    Digit,         // 0-9
    Column,        // a column offset 0-999
    Single,        // a single-precision literal
    Double,        // a double literal, stored as the 110/111 pair
    StringIndex    // an entry of the program's string table
};

// One opcode of the instruction set shared by both calculator languages.
struct MacroInstruction
{
    int opcode;
    const char *keyword;      // null: no keyword of its own
    const char *altKeyword;   // a second spelling, or null
    MacroOperand operand;
    const char *listing;      // with the placeholder digits the operand replaces
};

namespace MacroInstructionTable {

constexpr int OpcodeCount = 150;

// The entry of an opcode, null outside 0-149.
const MacroInstruction *instruction(int opcode);
// The opcode of a lowered keyword, -1 when it is not one. The comparisons
// written as three words are found through "x" (see the lexer), not here.
int opcodeOfKeyword(const QString &lowered);

} // namespace MacroInstructionTable
