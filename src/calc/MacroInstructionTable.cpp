/*
 * Holds the macro instruction set as one constant table and answers lookups in both directions. An
 * opcode is found by its position in the array, a keyword through a hash built from the same rows,
 * so keyword, operand kind and listing form cannot drift apart between the two. A compiler goes
 * from a keyword to its opcode and then from the opcode to its row to learn which operand to read.
 * The rows therefore have to stay in opcode order without gaps, and the keywords have to be lower
 * case and distinct.
 */
#include "calc/MacroInstructionTable.h"

#include <QHash>

namespace {

// Opcode, keyword, second keyword, operand, listing form: in opcode order.
constexpr MacroInstruction kInstructions[MacroInstructionTable::OpcodeCount] = {
    {0, nullptr, nullptr, MacroOperand::None, ";"},
    {1, "enter", nullptr, MacroOperand::None, "Enter"},
    {2, "+", nullptr, MacroOperand::None, " +"},
    {3, "-", nullptr, MacroOperand::None, " -"},
    {4, "*", nullptr, MacroOperand::None, " *"},
    {5, "/", nullptr, MacroOperand::None, " /"},
    {6, "stov", nullptr, MacroOperand::Column, "STOv 000"},
    {7, "rclv", nullptr, MacroOperand::Column, "RCLv 000"},
    {8, "x<>y", nullptr, MacroOperand::None, "x<>y"},
    {9, "abs", nullptr, MacroOperand::None, "abs"},
    {10, "x^2", nullptr, MacroOperand::None, "x^2"},
    {11, "sqrt", nullptr, MacroOperand::None, "sqrt"},
    {12, "y^x", nullptr, MacroOperand::None, "y^x"},
    {13, "r->p", "->p", MacroOperand::None, "r->p"},
    {14, "p->r", "->r", MacroOperand::None, "p->r"},
    {15, "log", nullptr, MacroOperand::None, "log"},
    {16, "ln", nullptr, MacroOperand::None, "ln"},
    {17, "exp", nullptr, MacroOperand::None, "exp"},
    {18, "10^x", nullptr, MacroOperand::None, "10^x"},
    {19, "->deg", nullptr, MacroOperand::None, "->deg"},
    {20, "->rad", nullptr, MacroOperand::None, "->rad"},
    {21, "cos", nullptr, MacroOperand::None, "cos"},
    {22, "sin", nullptr, MacroOperand::None, "sin"},
    {23, "tan", nullptr, MacroOperand::None, "tan"},
    {24, "inv-cos", nullptr, MacroOperand::None, "inv-cos"},
    {25, "inv-sin", nullptr, MacroOperand::None, "inv-sin"},
    {26, "inv-tan", nullptr, MacroOperand::None, "inv-tan"},
    {27, "1/x", nullptr, MacroOperand::None, "1/x"},
    {28, "+/-", nullptr, MacroOperand::None, "+/-"},
    {29, "const", nullptr, MacroOperand::Single, "const"},
    {30, "stop", nullptr, MacroOperand::None, "STOP"},
    {31, "pi", nullptr, MacroOperand::None, "pi"},
    {32, "sto", nullptr, MacroOperand::Number, "STO 00"},
    {33, "rcl", nullptr, MacroOperand::Number, "RCL 00"},
    {34, "fix", nullptr, MacroOperand::Digit, "FIX 0"},
    {35, "sci", nullptr, MacroOperand::Digit, "SCI 0"},
    {36, "lbl", nullptr, MacroOperand::Number, "LBL 00"},
    {37, "gto", nullptr, MacroOperand::Number, "GTO 00"},
    {38, "gtoi", nullptr, MacroOperand::Number, "GTOi 00"},
    {39, nullptr, nullptr, MacroOperand::None, "x > y"},
    {40, "x<=y", nullptr, MacroOperand::None, "x <= y"},
    {41, "dse", nullptr, MacroOperand::Number, "DSE 00"},
    {42, "stoi", nullptr, MacroOperand::Number, "STOi 00"},
    {43, "rcli", nullptr, MacroOperand::Number, "RCLi 00"},
    {44, "index", nullptr, MacroOperand::None, "index"},
    {45, "ran#", nullptr, MacroOperand::None, "ran#"},
    {46, "xeq", nullptr, MacroOperand::Number, "XEQ 00"},
    {47, "xeqi", nullptr, MacroOperand::Number, "XEQi 00"},
    {48, "rtn", nullptr, MacroOperand::None, "RTN"},
    {49, "cm", nullptr, MacroOperand::None, "CM"},
    {50, "isg", nullptr, MacroOperand::Number, "ISG 00"},
    {51, nullptr, nullptr, MacroOperand::None, "x != y"},
    {52, nullptr, nullptr, MacroOperand::None, "x = y"},
    {53, "int", nullptr, MacroOperand::None, "int"},
    {54, "frac", nullptr, MacroOperand::None, "frac"},
    {55, "size", nullptr, MacroOperand::None, "size"},
    {56, "mod", nullptr, MacroOperand::None, "mod"},
    {57, "peek", nullptr, MacroOperand::Number, "peek 00"},
    {58, "r/s", nullptr, MacroOperand::None, "R/S"},
    {59, nullptr, nullptr, MacroOperand::StringIndex, "alpha"},
    {60, "stoa", nullptr, MacroOperand::Digit, "STOa 0"},
    {61, "ncol", nullptr, MacroOperand::Column, "Ncol 000"},
    {62, "rcla", nullptr, MacroOperand::Digit, "RCLa 0"},
    {63, "prmt", nullptr, MacroOperand::Digit, "prmt 0"},
    {64, "view", nullptr, MacroOperand::Digit, "view 0"},
    {65, "test", nullptr, MacroOperand::Digit, "test 0"},
    {66, nullptr, nullptr, MacroOperand::None, "x >= y"},
    {67, nullptr, nullptr, MacroOperand::None, "x < y"},
    {68, "clrv", nullptr, MacroOperand::Column, "CLRv 000"},
    {69, "clri", nullptr, MacroOperand::Number, "CLRi 00"},
    {70, "lin", nullptr, MacroOperand::Column, "lin 000"},
    {71, "poly", nullptr, MacroOperand::Column, "poly 000"},
    {72, "logr", nullptr, MacroOperand::Column, "logr 000"},
    {73, "expr", nullptr, MacroOperand::Column, "expr 000"},
    {74, "pow", nullptr, MacroOperand::Column, "pow 000"},
    {75, "wgt", nullptr, MacroOperand::Column, "wgt 000"},
    {76, "up", nullptr, MacroOperand::None, "up"},
    {77, "down", nullptr, MacroOperand::None, "down"},
    {78, "add", nullptr, MacroOperand::Number, "ADD 00"},
    {79, "sub", nullptr, MacroOperand::Number, "SUB 00"},
    {80, "mul", nullptr, MacroOperand::Number, "MUL 00"},
    {81, "div", nullptr, MacroOperand::Number, "DIV 00"},
    {82, "addi", nullptr, MacroOperand::Number, "ADDi 00"},
    {83, "subi", nullptr, MacroOperand::Number, "SUBi 00"},
    {84, "muli", nullptr, MacroOperand::Number, "MULi 00"},
    {85, "divi", nullptr, MacroOperand::Number, "DIVi 00"},
    {86, "spln", nullptr, MacroOperand::Column, "spln 000"},
    {87, "gen", nullptr, MacroOperand::Column, "gen 000"},
    {88, "entry", nullptr, MacroOperand::None, "entry"},
    {89, "exit", nullptr, MacroOperand::None, "exit"},
    {90, "end", nullptr, MacroOperand::None, "end"},
    {91, "stor", nullptr, MacroOperand::Number, "stor 00"},
    {92, "rclr", nullptr, MacroOperand::Number, "rclr 00"},
    {93, "mv", nullptr, MacroOperand::Column, "Mv 000"},
    {94, "umv", nullptr, MacroOperand::Column, "UMv 000"},
    {95, "mi", nullptr, MacroOperand::Number, "Mi 00"},
    {96, "umi", nullptr, MacroOperand::Number, "UMi 00"},
    {97, "inpt", nullptr, MacroOperand::Digit, "inpt 0"},
    {98, "abort", nullptr, MacroOperand::None, "abort"},
    {99, "norm", nullptr, MacroOperand::None, "norm"},
    {100, "inorm", nullptr, MacroOperand::None, "inorm"},
    {101, "sload", nullptr, MacroOperand::None, "sload"},
    {102, "srun", nullptr, MacroOperand::None, "srun"},
    {103, "smh", nullptr, MacroOperand::Column, "smh 000"},
    {104, "bool", nullptr, MacroOperand::Digit, "bool 0"},
    {105, "ifelse", nullptr, MacroOperand::None, "ifelse"},
    {106, "bmv", nullptr, MacroOperand::Column, "BMv 000"},
    {107, "buv", nullptr, MacroOperand::Column, "BUv 000"},
    {108, "intp", nullptr, MacroOperand::Column, "intp 000"},
    {109, "tbl", nullptr, MacroOperand::None, "tbl"},
    {110, "dconst", nullptr, MacroOperand::Double, "dconst"},
    {111, "cont...", nullptr, MacroOperand::None, "cont..."},
    {112, "cmin", nullptr, MacroOperand::None, "cmin"},
    {113, "cmax", nullptr, MacroOperand::None, "cmax"},
    {114, "csum", nullptr, MacroOperand::None, "csum"},
    {115, "npts", nullptr, MacroOperand::None, "npts"},
    {116, "mean", nullptr, MacroOperand::None, "mean"},
    {117, "median", nullptr, MacroOperand::None, "median"},
    {118, "rms", nullptr, MacroOperand::None, "rms"},
    {119, "std", nullptr, MacroOperand::None, "std"},
    {120, "var", nullptr, MacroOperand::None, "var"},
    {121, "stderr", nullptr, MacroOperand::None, "stderr"},
    {122, "skew", nullptr, MacroOperand::None, "skew"},
    {123, "kurtosis", nullptr, MacroOperand::None, "kurtosis"},
    {124, "rsum", nullptr, MacroOperand::Column, "rsum 000"},
    {125, "getcell", nullptr, MacroOperand::None, "getcell"},
    {126, "setcell", nullptr, MacroOperand::None, "setcell"},
    {127, "genf", nullptr, MacroOperand::Column, "genf 000"},
    {128, "version", nullptr, MacroOperand::None, "version"},
    {129, "ibase", nullptr, MacroOperand::None, "ibase"},
    {130, "erf", nullptr, MacroOperand::None, "erf"},
    {131, "erfc", nullptr, MacroOperand::None, "erfc"},
    {132, "factorial", nullptr, MacroOperand::None, "factorial"},
    {133, "diff", nullptr, MacroOperand::Column, "diff 000"},
    {134, "pstud", nullptr, MacroOperand::None, "pstud"},
    {135, "qstud", nullptr, MacroOperand::None, "qstud"},
    {136, "ptdist", nullptr, MacroOperand::None, "ptdist"},
    {137, "qtdist", nullptr, MacroOperand::None, "qtdist"},
    {138, "pdunn", nullptr, MacroOperand::None, "pdunn"},
    {139, "qdunn", nullptr, MacroOperand::None, "qdunn"},
    {140, "prsign", nullptr, MacroOperand::None, "prsign"},
    {141, "qrsign", nullptr, MacroOperand::None, "qrsign"},
    {142, "prsum", nullptr, MacroOperand::None, "prsum"},
    {143, "qrsum", nullptr, MacroOperand::None, "qrsum"},
    {144, "pchisq", nullptr, MacroOperand::None, "pchisq"},
    {145, "qchisq", nullptr, MacroOperand::None, "qchisq"},
    {146, "pfdist", nullptr, MacroOperand::None, "pfdist"},
    {147, "qfdist", nullptr, MacroOperand::None, "qfdist"},
    {148, "rstat", nullptr, MacroOperand::Number, "rstat 00"},
    {149, "corr", nullptr, MacroOperand::None, "corr"},
};

} // namespace

namespace MacroInstructionTable {

// Gives the row itself, not a copy; it is constant data with static lifetime, so the pointer stays
// valid and the caller does not free it. An opcode that came from opcodeOfKeyword is always in
// range and needs no null check, whereas one from elsewhere does: Opcode::EndMark is 255 and has
// no row.
const MacroInstruction *instruction(int opcode)
{
    // The valid range is 0 to 149. Both ends are tested because the opcode is a signed int and -1,
    // the "not found" result of opcodeOfKeyword, may be passed on by a caller; it gives null here
    // instead of an index before the array.
    if (opcode < 0 || opcode >= OpcodeCount)
        return nullptr;
    // Position stands for opcode: opcode 32 reads the row at index 32, which is "sto". A row
    // inserted in the middle would shift all rows after it and give their opcodes the wrong
    // operand and listing. A new instruction goes at the end, with OpcodeCount raised to match;
    // raising the count without adding the row would leave a zeroed entry with opcode 0 and no
    // listing.
    return &kInstructions[opcode];
}

// Matching is exact and case-sensitive, so the caller lowers the word first: "sto" gives 32, "STO"
// gives -1. Both spellings of a row lead to the same opcode, as "r->p" and "->p" both give 13.
int opcodeOfKeyword(const QString &lowered)
{
    // Built on the first call and only read afterwards. C++ runs the initialisation of a local
    // static once even when several threads arrive together, and const keeps later calls from
    // changing the map.
    static const QHash<QString, int> keywords = [] {
        QHash<QString, int> map;
        for (const MacroInstruction &entry : kInstructions) {
            // Rows without a keyword are left out: the empty step 0, the string literal 59, and
            // the comparisons 39, 51, 52, 66 and 67. Those are reached by other forms of a line,
            // so a null here is normal and must not be handed to fromLatin1 as a name.
            if (entry.keyword)
                map.insert(QString::fromLatin1(entry.keyword), entry.opcode);
            // A second spelling shares the map with the first ones. Inserting an existing key
            // replaces its value, so a spelling used twice would silently go to the later row.
            if (entry.altKeyword)
                map.insert(QString::fromLatin1(entry.altKeyword), entry.opcode);
        }
        return map;
    }();
    // The explicit default matters: without it QHash would return 0 for an unknown word, which is
    // the valid opcode of an empty step.
    return keywords.value(lowered, -1);
}

} // namespace MacroInstructionTable
