/*
 * Unpacks a program into parallel vectors indexed by step. A first pass copies opcodes and
 * operands and joins the two steps of each double; later passes work out each step's effect on the
 * lift flag and which operand checks can be settled before the run.
 */
#include "calc/DecodedProgram.h"

#include "calc/MacroInstructionTable.h"
#include "calc/StepOperands.h"

using namespace Opcode;

bool DecodedProgram::keepsLift(int op)
{
    // Empty is among these, so the extra step past the end leaves the flag alone.
    switch (op) {
    case Empty: case Stop: case Fix: case Sci: case Lbl: case RunStop: case CProgramData::StringOpcode:
    case StoA: case NCol: case RclA: case Prmt: case View: case Entry: case Exit: case End: case Inpt:
    case Abort:
        return true;
    default:
        return false;
    }
}

void DecodedProgram::decode(const CProgramData &source)
{
    last = source.lastStep();
    // With last = 4 this makes 6 entries, steps 0 to 5, the final one being the empty step.
    const int n = last + 2;
    ops.assign(size_t(n), 0);
    operands.assign(size_t(n), 0.0f);
    indexes.assign(size_t(n), 0);
    doubles.assign(size_t(n), 0.0);
    lines.assign(size_t(n), 0);
    int line = 0;
    for (int i = 0; i < n; ++i) {
        ops[i] = std::uint8_t(source.opcodeAt(i));
        operands[i] = source.operandAt(i);
        indexes[i] = StepOperands::operandIndex(operands[i]);
        lines[i] = line;
        if (ops[i] == CProgramData::DoubleLowOpcode) {
            doubles[i] = source.doubleAt(i);
            if (i + 1 < n) {
                lines[i + 1] = line;
                ops[i + 1] = std::uint8_t(source.opcodeAt(i + 1));
                ++i;
            }
        }
        ++line;
    }
    program = source;
    checks.assign(size_t(n), 0);
    lifts.assign(size_t(n), LiftSet);
    for (int i = 0; i < n; ++i) {
        const int op = ops[i];
        lifts[i] = op == Enter ? LiftClear : keepsLift(op) ? LiftKept : LiftSet;
    }
    for (int i = 0; i <= last; ++i) {
        switch (ops.at(i)) {
        case Sto: case Rcl: case Dse: case StoI: case RclI: case Isg: case Peek:
        case CProgramData::StringOpcode: case StoA: case RclA: case Prmt: case ClrI: case Add: case Sub:
        case Mul: case Div:
            // Stored as a qint8, so message numbers must not exceed 127.
            checks[i] = qint8(StepOperands::checkStep(source, i, nullptr));
            break;
        case AddI: case SubI: case MulI: case DivI: case StoR: case RclR:
            // These depend on what a register holds when the step runs, so nothing can be settled
            // here.
            checks[i] = -1;
            break;
        case CProgramData::DoubleLowOpcode:
            // Skips the second half of the double, which is data and not an instruction.
            ++i;
            break;
        default:
            break;
        }
    }
}
