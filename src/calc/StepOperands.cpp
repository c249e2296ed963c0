/*
 * Vets one program step before it runs: checkStep turns the step's operand into an index and tests
 * it as the opcode demands, changing neither program nor registers. For indirect opcodes the value
 * held in the register goes through the same conversion and a second test. Jumps also need an
 * existing label, which findLabel seeks from the first step on.
 */
#include "calc/StepOperands.h"

#include "calc/CProgramData.h"
#include "calc/MacroInstructionTable.h"

#include <cmath>

namespace StepOperands {

int operandIndex(double operand)
{
    // Written as a negated >= so that NaN fails too; the upper bound keeps the conversion to int
    // defined. 12.9 gives 12, but -0.5 gives -1, not 0.
    if (!(operand >= 0.0) || operand >= 2147483647.0)
        return -1;
    return int(std::trunc(operand));
}

int findLabel(const CProgramData &program, int label)
{
    const int count = int(program.steps.size() / CProgramData::StepBytes);
    for (int i = 0; i < count; ++i) {
        const int opcode = program.opcodeAt(i);
        if (opcode == Opcode::Lbl && operandIndex(program.operandAt(i)) == label)
            return i;
        // The step after this one is passed over, so its bytes are never taken for a label.
        if (opcode == CProgramData::DoubleLowOpcode)
            ++i;
    }
    return -1;
}

namespace {

// Messages of the checks (ErrorStrings).
enum Message : int {
    InvalidAddress = 67,
    UndefinedString = 71,
    StringOutOfRange = 72,
    UndefinedLabel = 73,
    InvalidStringRegister = 77,
    InvalidRegister = 78
};

bool isRegister(int n)
{
    return n >= 0 && n < 100;
}

int checkLabel(const CProgramData &program, int label)
{
    // The range test must come first: a label step with a bad operand also converts to -1, so
    // findLabel(-1) could match it.
    if (label < 0 || label > 99 || findLabel(program, label) < 0)
        return UndefinedLabel;
    return 0;
}

} // namespace

int checkStep(const CProgramData &program, int step, const double *registers)
{
    const int opcode = program.opcodeAt(step);
    const int n = operandIndex(program.operandAt(step));
    using namespace Opcode;
    switch (opcode) {
    case CProgramData::StringOpcode:
        if (n < 0 || n >= program.strings.size())
            return StringOutOfRange;
        return program.strings.at(n).isEmpty() ? UndefinedString : 0;
    case StoA:
    case RclA:
        return n >= 0 && n <= 9 ? 0 : InvalidStringRegister;
    case Gto:
    case Xeq:
        return checkLabel(program, n);
    case GtoI:
    case XeqI:
        // n has to be in range before registers[n] is read. A register holding 12.7 leads to label
        // 12.
        if (!isRegister(n))
            return InvalidRegister;
        return checkLabel(program, operandIndex(registers[n]));
    case Prmt:
        // Register n takes the answer and string register n is the label.
        if (!isRegister(n))
            return InvalidRegister;
        return n <= 9 ? 0 : InvalidStringRegister;
    case Sto:
    case Rcl:
    case Dse:
    case StoI:
    case RclI:
    case Isg:
    case Peek:
    case ClrI:
    case Add:
    case Sub:
    case Mul:
    case Div:
        return isRegister(n) ? 0 : InvalidRegister;
    case AddI:
    case SubI:
    case MulI:
    case DivI:
        if (!isRegister(n))
            return InvalidRegister;
        return isRegister(operandIndex(registers[n])) ? 0 : InvalidRegister;
    case StoR:
    case RclR:
        if (!isRegister(n))
            return InvalidRegister;
        // With n = 5 and 100 in register 5 this gives 67, where the arithmetic cases above give
        // 78.
        return isRegister(operandIndex(registers[n])) ? 0 : InvalidAddress;
    default:
        return 0;
    }
}

} // namespace StepOperands
