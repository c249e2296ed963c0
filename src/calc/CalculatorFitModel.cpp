/*
 * Evaluates a fit function by putting numbers into the calculator's registers, running the program
 * and reading the results back from other registers. setParameters has to come before the
 * evaluations that use its values, since evaluate itself sets only x. One evaluator serves all the
 * runs, and a true result means failure.
 */
#include "calc/CalculatorFitModel.h"

#include "core/AbortCheck.h"
#include "calc/Calculator.h"
#include "calc/GeneralFitCompiler.h"
#include "calc/ProgramEvaluator.h"

#include <algorithm>

namespace {

// Run kind 2: the first run sets up and scans without undo; the series
// then reuses that set-up.
constexpr int SetUpWithoutUndo = 2;
constexpr int NoPauses = 0;

} // namespace

CalculatorFitModel::CalculatorFitModel(Calculator &calculator, DataWindow *window, const CProgramData &program,
                                       const QVector<int> &registers, AbortCheck *abortCheck)
    : m_calc(calculator),
      m_run(std::make_unique<ProgramEvaluator>(calculator, window, program, abortCheck, NoPauses, SetUpWithoutUndo)),
      m_registers(registers), m_abort(abortCheck)
{
}

CalculatorFitModel::~CalculatorFitModel() = default;

bool CalculatorFitModel::runProgram()
{
    return m_run->runInSeries();
}

void CalculatorFitModel::setParameters(const double *a, const double *h, int n)
{
    double *r = m_calc.registers;
    for (int k = 0; k < n && k < m_registers.size(); ++k) {
        // k counts the fitted parameters, while i is the register of the k-th one. For i = 2, a =
        // 1.5 and h = 0.01, register 2 gets 1.5, register 62 gets 1.51 and register 72 gets 0.01.
        const int i = m_registers.at(k);
        r[i] = a[k];
        r[GeneralFitRegister::ShiftedParameters + i] = a[k] + h[k];
        r[GeneralFitRegister::Steps + i] = h[k];
    }
}

bool CalculatorFitModel::evaluate(double x, double &value, double *derivatives)
{
    double *r = m_calc.registers;
    r[GeneralFitRegister::X] = x;
    // A failed run returns before value and derivatives are touched.
    if (m_run->runInSeries())
        return true;
    value = r[GeneralFitRegister::Value];
    // derivatives needs room for one entry per fitted register, in the order of m_registers.
    const int n = m_registers.size();
    for (int k = 0; k < n; ++k)
        derivatives[k] = r[GeneralFitRegister::Derivatives + m_registers.at(k)];
    return false;
}

bool CalculatorFitModel::evaluatePoints(const FitPoint *points, int count, int n, double *values, double *derivatives)
{
    if (count <= 0)
        return false;
    // The x values are gathered into one contiguous array; as a member it keeps its memory from
    // call to call.
    m_x.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        m_x[size_t(i)] = points[i].x;
    std::vector<ProgramEvaluator::SeriesOutput> outputs;
    outputs.push_back({GeneralFitRegister::Value, values, 1});
    const int partials = std::min(n, int(m_registers.size()));
    // The derivatives lie point by point in rows of n: with n = 3, partial 1 of point 2 goes to
    // derivatives[7].
    for (int k = 0; k < partials; ++k)
        outputs.push_back({GeneralFitRegister::Derivatives + m_registers.at(k), derivatives + k, n});
    return m_run->runSeriesOver(m_x.data(), count, outputs.data(), int(outputs.size()));
}

bool CalculatorFitModel::abortRequested()
{
    // Without an abort check the fit is never asked to stop.
    return m_abort && m_abort->checkAbort();
}
