#pragma once

#include "calc/CProgramData.h"

#include <cstdint>
#include <vector>

// A compiled program decoded once for the evaluators, in plain vectors: the
// steps read them millions of times, and a QVector would check for sharing
// on every read. Every vector holds the steps up to the last nonzero one
// and one empty step beyond.
struct DecodedProgram
{
    // What a step does to the lift flag.
    enum Lift : std::uint8_t { LiftSet, LiftClear, LiftKept };

    void decode(const CProgramData &source);

    // Steps that leave the lift flag as it was; "enter" clears it, every
    // other step sets it.
    static bool keepsLift(int op);

    std::vector<std::uint8_t> ops;
    std::vector<float> operands;
    // The operands as indexes (StepOperands::operandIndex).
    std::vector<int> indexes;
    // The double of a 110/111 pair, at its 110 step.
    std::vector<double> doubles;
    // The line of the listing of each step.
    std::vector<int> lines;
    // What each step's operand check needs: 0 nothing, a message that its
    // own operand always gives, or -1 a check of a register's content when
    // it runs.
    std::vector<qint8> checks;
    std::vector<std::uint8_t> lifts;
    CProgramData program;
    // The last step with a nonzero opcode, or 0.
    int last = 0;

    // 2 for the step of a double (it takes two), else 1.
    int stepLength(int pos) const
    {
        return pos >= 0 && pos < int(ops.size()) && ops[size_t(pos)] == CProgramData::DoubleLowOpcode ? 2 : 1;
    }
};
