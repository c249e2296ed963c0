#pragma once

#include "fit/FitModelEvaluator.h"

#include <QVector>

#include <memory>
#include <vector>

class AbortCheck;
class CProgramData;
class Calculator;
class DataWindow;
class ProgramEvaluator;

// A general fit's compiled program as the solver's model: the parameters go
// into registers 1 to 9 (and their shifted values and steps into 60 + i and
// 70 + i), x into register 0, and one run from step 0 leaves the value in
// register 20 and the derivatives in 10 + i. The program is decoded and set
// up once; every evaluation is one run of one series on the calculator,
// which announces nothing (the fit announces its registers once, at the
// end).
class CalculatorFitModel : public FitModelEvaluator
{
public:
    // registers: the fitted parameters' register numbers, rising. The
    // window, program and abort check must outlive the model.
    CalculatorFitModel(Calculator &calculator, DataWindow *window, const CProgramData &program,
                       const QVector<int> &registers, AbortCheck *abortCheck);
    ~CalculatorFitModel() override;

    // One run from step 0 without setting x or reading results: the first
    // one of a fit's program runs its starting-value statements. True when
    // the run failed.
    bool runProgram();

    void setParameters(const double *a, const double *h, int n) override;
    bool evaluate(double x, double &value, double *derivatives) override;
    // Through the block form of the program where it can run it.
    bool evaluatePoints(const FitPoint *points, int count, int n, double *values, double *derivatives) override;
    bool abortRequested() override;

private:
    Calculator &m_calc;
    std::unique_ptr<ProgramEvaluator> m_run;
    QVector<int> m_registers;
    AbortCheck *m_abort;
    std::vector<double> m_x;
};
