/*
 * Holds one process-wide set of services that the formula code reaches through free functions. The
 * two pointers are weak, so a getter returns null before anything is installed and again once its
 * object has been destroyed.
 */
#include "calc/FormulaServices.h"

#include <QPointer>

#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"

namespace {

struct Services
{
    QPointer<Calculator> calculator;
    QPointer<CalcEqnList> macroList;
    FormulaProgramRunner runner;
};

Services &services()
{
    static Services s;
    return s;
}

} // namespace

void setFormulaServices(Calculator *calculator, CalcEqnList *macroList)
{
    services().calculator = calculator;
    services().macroList = macroList;
}

Calculator *formulaCalculator()
{
    return services().calculator.data();
}

CalcEqnList *formulaMacroList()
{
    return services().macroList.data();
}

void setFormulaProgramRunner(FormulaProgramRunner runner)
{
    services().runner = std::move(runner);
}

bool runFormulaProgram(Calculator *calculator, DataWindow *window, const CProgramData &program,
                       AbortCheck &abortCheck)
{
    if (services().runner)
        return services().runner(calculator, window, program, abortCheck);
    // With neither a runner nor a calculator nothing can run, which is reported as an error.
    if (!calculator)
        return true;
    return calculator->runProgram(window, program, &abortCheck, 0, 1);
}
