#pragma once

class Calculator;
class GeneralFitTable;
struct ColumnCurveFit;

// Puts a fit's coefficients into the calculator's registers and its R (or
// R squared, element 10) into the X register, then announces the change
// once (StackModified). A standard fit (kinds 0-9) fills registers 0-9 with
// M0..M9. A general fit whose library slot holds an entry fills register k
// of each parameter mk the entry fits, in order, with its packed value, and
// register 0 with chi-square (element 9); the other registers keep their
// values, and a general fit whose slot is empty writes none. Coefficients
// missing from a short vector count as 0.
void copyFitToCalculator(Calculator &calculator, const ColumnCurveFit &fit, const GeneralFitTable &library);
// The same on the application's calculator; nothing without one.
void copyFitToCalculator(const ColumnCurveFit &fit, const GeneralFitTable &library);
