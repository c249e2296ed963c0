#pragma once

#include <QString>

class CProgramData;

// Program text back from the steps: for the program editor (which compiles
// it again), the trace list and printing.

// The listing form of one step with its operand filled in.
QString listStep(int opcode, float operand);

// The listing of a program, merged with the comments it keeps: one line
// per program line (a 110/111 pair is one line), each ended by the line
// end. A comment follows its instruction after a ";", so that compiling the
// listing keeps it.
QString listProgram(const CProgramData &program);

// The trace text of the step at byte position, and in next the byte
// position of the step after it.
QString traceStepText(const CProgramData &program, int position, int &next);
