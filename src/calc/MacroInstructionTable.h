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

// The opcodes by name, after their keywords; the string literal (59) and
// the two steps of a double constant (110, 111) are named in CProgramData.
// EndMark is no instruction of the table: a step holding it ends the pass
// like stop.
namespace Opcode {
constexpr int Empty = 0;
constexpr int Enter = 1;
constexpr int Plus = 2;
constexpr int Minus = 3;
constexpr int Times = 4;
constexpr int Divide = 5;
constexpr int StoV = 6;
constexpr int RclV = 7;
constexpr int SwapXY = 8;
constexpr int Abs = 9;
constexpr int Square = 10;
constexpr int Sqrt = 11;
constexpr int YPowerX = 12;
constexpr int RectToPolar = 13;
constexpr int PolarToRect = 14;
constexpr int Log = 15;
constexpr int Ln = 16;
constexpr int Exp = 17;
constexpr int TenPowerX = 18;
constexpr int ToDeg = 19;
constexpr int ToRad = 20;
constexpr int Cos = 21;
constexpr int Sin = 22;
constexpr int Tan = 23;
constexpr int InvCos = 24;
constexpr int InvSin = 25;
constexpr int InvTan = 26;
constexpr int Reciprocal = 27;
constexpr int ChangeSign = 28;
constexpr int Const = 29;
constexpr int Stop = 30;
constexpr int Pi = 31;
constexpr int Sto = 32;
constexpr int Rcl = 33;
constexpr int Fix = 34;
constexpr int Sci = 35;
constexpr int Lbl = 36;
constexpr int Gto = 37;
constexpr int GtoI = 38;
constexpr int XGreaterY = 39;
constexpr int XLessEqualY = 40;
constexpr int Dse = 41;
constexpr int StoI = 42;
constexpr int RclI = 43;
constexpr int Index = 44;
constexpr int Ran = 45;
constexpr int Xeq = 46;
constexpr int XeqI = 47;
constexpr int Rtn = 48;
constexpr int Cm = 49;
constexpr int Isg = 50;
constexpr int XNotEqualY = 51;
constexpr int XEqualY = 52;
constexpr int Int = 53;
constexpr int Frac = 54;
constexpr int Size = 55;
constexpr int Mod = 56;
constexpr int Peek = 57;
constexpr int RunStop = 58;
constexpr int StoA = 60;
constexpr int NCol = 61;
constexpr int RclA = 62;
constexpr int Prmt = 63;
constexpr int View = 64;
constexpr int Test = 65;
constexpr int XGreaterEqualY = 66;
constexpr int XLessY = 67;
constexpr int ClrV = 68;
constexpr int ClrI = 69;
constexpr int Lin = 70;
constexpr int Poly = 71;
constexpr int Logr = 72;
constexpr int Expr = 73;
constexpr int Pow = 74;
constexpr int Wgt = 75;
constexpr int Up = 76;
constexpr int Down = 77;
constexpr int Add = 78;
constexpr int Sub = 79;
constexpr int Mul = 80;
constexpr int Div = 81;
constexpr int AddI = 82;
constexpr int SubI = 83;
constexpr int MulI = 84;
constexpr int DivI = 85;
constexpr int Spln = 86;
constexpr int Gen = 87;
constexpr int Entry = 88;
constexpr int Exit = 89;
constexpr int End = 90;
constexpr int StoR = 91;
constexpr int RclR = 92;
constexpr int Mv = 93;
constexpr int Umv = 94;
constexpr int Mi = 95;
constexpr int Umi = 96;
constexpr int Inpt = 97;
constexpr int Abort = 98;
constexpr int Norm = 99;
constexpr int INorm = 100;
constexpr int SLoad = 101;
constexpr int SRun = 102;
constexpr int Smh = 103;
constexpr int Bool = 104;
constexpr int IfElse = 105;
constexpr int Bmv = 106;
constexpr int Buv = 107;
constexpr int Intp = 108;
constexpr int Tbl = 109;
constexpr int CMin = 112;
constexpr int CMax = 113;
constexpr int CSum = 114;
constexpr int NPts = 115;
constexpr int Mean = 116;
constexpr int Median = 117;
constexpr int Rms = 118;
constexpr int Std = 119;
constexpr int Var = 120;
constexpr int StdErr = 121;
constexpr int Skew = 122;
constexpr int Kurtosis = 123;
constexpr int RSum = 124;
constexpr int GetCell = 125;
constexpr int SetCell = 126;
constexpr int GenF = 127;
constexpr int Version = 128;
constexpr int IBase = 129;
constexpr int Erf = 130;
constexpr int Erfc = 131;
constexpr int Factorial = 132;
constexpr int Diff = 133;
constexpr int PStud = 134;
constexpr int QStud = 135;
constexpr int PtDist = 136;
constexpr int QtDist = 137;
constexpr int PDunn = 138;
constexpr int QDunn = 139;
constexpr int PrSign = 140;
constexpr int QrSign = 141;
constexpr int PrSum = 142;
constexpr int QrSum = 143;
constexpr int PChiSq = 144;
constexpr int QChiSq = 145;
constexpr int PfDist = 146;
constexpr int QfDist = 147;
constexpr int RStat = 148;
constexpr int Corr = 149;
constexpr int EndMark = 255;
} // namespace Opcode

namespace MacroInstructionTable {

constexpr int OpcodeCount = 150;

// The entry of an opcode, null outside 0-149.
const MacroInstruction *instruction(int opcode);
// The opcode of a lowered keyword, -1 when it is not one. The comparisons
// written as three words are found through "x" (see the lexer), not here.
int opcodeOfKeyword(const QString &lowered);

} // namespace MacroInstructionTable
