#pragma once

// One key of the macro calculator's key pad: its key number, its cell in
// the key grid (row and column; -1 for the keys outside the grid), its
// object name and the file name of its picture under
// ":/calculator_icons/resources/calculator/".
struct MacroKeyEntry
{
    int key;
    int row;
    int column;
    const char *objectName;
    const char *picture;
};

namespace MacroKeyTable {
// The two stepping keys of the trace frame, the two clear keys, Enter
// and the grid keys, in key-number order.
constexpr int KeyCount = 43;
const MacroKeyEntry &entry(int index);
// The entry of a key number; null when no key has it.
const MacroKeyEntry *find(int key);
} // namespace MacroKeyTable
