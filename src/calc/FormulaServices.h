#pragma once

#include <functional>

class AbortCheck;
class CProgramData;
class Calculator;
class CalcEqnList;
class DataWindow;

// What a formula run reaches outside the compiler: the application's
// calculator and macro list, and the evaluator that runs compiled steps.
// The application installs them at start-up; tests install their own.
void setFormulaServices(Calculator *calculator, CalcEqnList *macroList);
Calculator *formulaCalculator();
CalcEqnList *formulaMacroList();

// Runs a compiled formula over a data window with run kind 1 (one undo
// step) on the calculator's evaluator, or on the runner a test installed;
// true = error or abort.
using FormulaProgramRunner =
    std::function<bool(Calculator *, DataWindow *, const CProgramData &, AbortCheck &)>;
void setFormulaProgramRunner(FormulaProgramRunner runner);
bool runFormulaProgram(Calculator *calculator, DataWindow *window, const CProgramData &program,
                       AbortCheck &abortCheck);
