#include "calc/StepOperands.h"

#include "calc/CProgramData.h"

#include <cmath>

namespace StepOperands {

int operandIndex(double operand)
{
    if (!(operand >= 0.0) || operand >= 2147483647.0)
        return -1;
    return int(std::trunc(operand));
}

int findLabel(const CProgramData &program, int label)
{
    const int count = int(program.steps.size() / CProgramData::StepBytes);
    for (int i = 0; i < count; ++i) {
        const int opcode = program.opcodeAt(i);
        if (opcode == 36 && operandIndex(program.operandAt(i)) == label)
            return i;
        if (opcode == CProgramData::DoubleLowOpcode)
            ++i;
    }
    return -1;
}

namespace {

bool isRegister(int n)
{
    return n >= 0 && n < 100;
}

int checkLabel(const CProgramData &program, int label)
{
    if (label < 0 || label > 99 || findLabel(program, label) < 0)
        return 73;
    return 0;
}

} // namespace

int checkStep(const CProgramData &program, int step, const double *registers)
{
    const int opcode = program.opcodeAt(step);
    const int n = operandIndex(program.operandAt(step));
    switch (opcode) {
    case 59:
        if (n < 0 || n >= program.strings.size())
            return 72;
        return program.strings.at(n).isEmpty() ? 71 : 0;
    case 60:
    case 62:
        return n >= 0 && n <= 9 ? 0 : 77;
    case 37:
    case 46:
        return checkLabel(program, n);
    case 38:
    case 47:
        if (!isRegister(n))
            return 78;
        return checkLabel(program, operandIndex(registers[n]));
    case 63:
        // Register n takes the answer and string register n is the label.
        if (!isRegister(n))
            return 78;
        return n <= 9 ? 0 : 77;
    case 32:
    case 33:
    case 41:
    case 42:
    case 43:
    case 50:
    case 57:
    case 69:
    case 78:
    case 79:
    case 80:
    case 81:
        return isRegister(n) ? 0 : 78;
    case 82:
    case 83:
    case 84:
    case 85:
        if (!isRegister(n))
            return 78;
        return isRegister(operandIndex(registers[n])) ? 0 : 78;
    case 91:
    case 92:
        if (!isRegister(n))
            return 78;
        return isRegister(operandIndex(registers[n])) ? 0 : 67;
    default:
        return 0;
    }
}

} // namespace StepOperands
