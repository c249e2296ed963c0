/*
 * Holds the fixed table that ties each key number of the macro calculator to its cell, object name
 * and picture, and looks entries up by position or by key number.
 */
#include "calc/MacroKeyTable.h"

namespace {

// A grid key's number follows from its cell: 16 stands at row 2, column 7, and (2 - 1) x 10 + (7 -
// 1) = 16. Enter takes the cell that would give 35, so 35 has no entry.
const MacroKeyEntry kKeys[MacroKeyTable::KeyCount] = {
    {-7, -1, -1, "run_stop", "run_stop.png"},
    {-6, -1, -1, "single_step", "single_step.png"},
    {-5, 1, 10, "clear_program", "clear_prog.png"},
    {-4, 0, 10, "clear_memory", "clear_mem.png"},
    {-1, 4, 6, "enter", "enter.png"},
    {10, 2, 1, "sqrt_x", "sqrt.png"},
    {11, 2, 2, "e_to_x", "e(x).png"},
    {12, 2, 3, "ten_to_x", "10(x).png"},
    {13, 2, 4, "y_to_x", "y(x).png"},
    {14, 2, 5, "one_over_x", "1overx.png"},
    {15, 2, 6, "chng_sign", "cngsign.png"},
    {16, 2, 7, "num_7", "num_7.png"},
    {17, 2, 8, "num_8", "num_8.png"},
    {18, 2, 9, "num_9", "num_9.png"},
    {19, 2, 10, "divide", "div.png"},
    {20, 3, 1, "ln", "ln.png"},
    {21, 3, 2, "log", "log.png"},
    {22, 3, 3, "sine", "sine.png"},
    {23, 3, 4, "cosine", "cosine.png"},
    {24, 3, 5, "tangent", "tan.png"},
    {25, 3, 6, "eex", "eex.png"},
    {26, 3, 7, "num_4", "num_4.png"},
    {27, 3, 8, "num_5", "num_5.png"},
    {28, 3, 9, "num_6", "num_6.png"},
    {29, 3, 10, "multiply", "mult.png"},
    {30, 4, 1, "to_polar", "topolar.png"},
    {31, 4, 2, "to_rect", "torect.png"},
    {32, 4, 3, "x_squared", "xsqrd.png"},
    {33, 4, 4, "exch_xy", "exchxy.png"},
    {34, 4, 5, "clear_entry", "clearentry.png"},
    {36, 4, 7, "num_1", "num_1.png"},
    {37, 4, 8, "num_2", "num_2.png"},
    {38, 4, 9, "num_3", "num_3.png"},
    {39, 4, 10, "minus", "minus.png"},
    {40, 5, 1, "sci_notation", "sci.png"},
    {41, 5, 2, "fixed_notation", "fix.png"},
    {42, 5, 3, "inverse", "inverse.png"},
    {43, 5, 4, "store", "store.png"},
    {44, 5, 5, "recall", "recall.png"},
    {46, 5, 7, "num_0", "num_0.png"},
    {47, 5, 8, "decimal", "decimal.png"},
    {48, 5, 9, "pi", "pi.png"},
    {49, 5, 10, "plus", "plus.png"},
};

} // namespace

const MacroKeyEntry &MacroKeyTable::entry(int index)
{
    // index must lie within 0 to KeyCount - 1, here 0 to 42.
    return kKeys[index];
}

const MacroKeyEntry *MacroKeyTable::find(int key)
{
    // The key numbers in the table are unique, so the first match is the only one.
    for (const MacroKeyEntry &e : kKeys) {
        if (e.key == key)
            return &e;
    }
    // Numbers without a row, such as 35 or 45, end here.
    return nullptr;
}
