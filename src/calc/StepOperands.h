#pragma once

class CProgramData;

// Checks of the operands that index the calculator's arrays, made when a
// step runs, so that a program read from a document or built by hand can
// never reach outside them. Each answers 0 or the message number to show.
namespace StepOperands {

// An operand truncated toward zero; -1 for a negative, NaN or huge one.
int operandIndex(double operand);

// The step that holds label n (opcode 36), or -1.
int findLabel(const CProgramData &program, int label);

// The message for the step at step index step, given the numeric
// registers (100 of them): 72 a string index outside the table, 71 an
// empty entry; 77 a string register outside 0-9; 73 a label outside 0-99
// or not in the program; 78 a register outside 0-99, directly or through
// the register that holds its number; 67 a register number held in a
// register that lies outside 0-99 (stor, rclr).
int checkStep(const CProgramData &program, int step, const double *registers);

} // namespace StepOperands
