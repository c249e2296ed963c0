#include "calc/GeneralFitRun.h"

#include "core/AbortCheck.h"
#include "core/AppServices.h"
#include "calc/CProgramData.h"
#include "calc/Calculator.h"
#include "calc/CalculatorFitModel.h"
#include "calc/FormulaServices.h"
#include "calc/GeneralFitCompiler.h"
#include "data/ColumnCurveFit.h"
#include "fit/CurveGrid.h"
#include "fit/FitRecordBounds.h"
#include "fit/GeneralFit.h"
#include "fit/RegressionFits.h"

#include <QCoreApplication>

#include <cmath>

namespace {

namespace Reg = GeneralFitRegister;

constexpr int AbortIntervalMs = 500;
constexpr int NoCurveFitMessage = 141;
constexpr int SingularMessage = 142;
constexpr int ChiSquareIndex = 9;
constexpr int RIndex = 10;
constexpr int ParameterPlaces = 9;
// Bit 0 of the record's flags: the parameter errors are available.
constexpr qint32 HasParameterErrors = 0x1;
// The error and correlation triangle of nine parameters ends at 74.
constexpr int LastErrorRegister = Reg::Errors + ParameterPlaces * (ParameterPlaces + 1) / 2 - 1;

QString tooFewPointsText(int n)
{
    return QCoreApplication::translate("GeneralFitRun", "This fit needs at least %1 data points, one for each "
                                                        "fitted parameter.")
        .arg(n);
}

QString notConvergedText(int iterations)
{
    return QCoreApplication::translate("GeneralFitRun", "The fit did not converge within %1 iterations.")
        .arg(iterations);
}

// None of the numbered fit messages names a model without a value: the
// singular-matrix one would send the user after the wrong cause.
QString undefinedModelText(double x, bool atStart)
{
    const QString text =
        atStart ? QCoreApplication::translate("GeneralFitRun", "The fit's equation has no value at X = %1 with the "
                                                               "starting values: it is infinite or not a number "
                                                               "there, so the fit cannot be computed.")
                : QCoreApplication::translate("GeneralFitRun", "The fit's equation has no value at X = %1 for the "
                                                               "parameters the fit came to try: it is infinite or "
                                                               "not a number there, so the fit cannot be computed. "
                                                               "Other starting values may help.");
    return text.arg(x, 0, 'g', 15);
}

QString chiSquareOverflowText()
{
    return QCoreApplication::translate("GeneralFitRun", "The fit's chi-square, the weighted sum of the squared "
                                                        "residuals, is too large to compute with the starting "
                                                        "values, so the fit cannot be computed. Other starting "
                                                        "values may help.");
}

double sumWeightedSquares(const QVector<FitPoint> &points)
{
    double s = 0.0;
    for (const FitPoint &p : points)
        s += p.weight * p.y * p.y;
    return s;
}

void storeResults(Calculator &calc, ColumnCurveFit &record, const GeneralFit &fit, const QVector<int> &registers,
                  const QVector<FitPoint> &points, const LevenbergMarquardtResult &result, bool withErrors,
                  const GeneralFitRequest &request)
{
    const int n = registers.size();
    double *r = calc.registers;
    for (int k = 0; k < n; ++k)
        r[registers.at(k)] = result.parameters.at(k);
    r[Reg::ChiSquare] = finiteOrErrorValue(result.chiSquare);
    r[Reg::Tolerance] = finiteOrErrorValue(fit.allowableError * sumWeightedSquares(points) / 100.0);
    r[Reg::LastChange] = finiteOrErrorValue(result.lastChange);
    r[Reg::Iterations] = result.iterations;
    r[Reg::ParameterCount] = n;
    r[Reg::DegreesOfFreedom] = points.size() - n;

    record.coefficients.fill(0.0, CurveFitSettings::CoefficientCount);
    record.auxValues.fill(0.0, CurveFitSettings::AuxValueCount);
    for (int k = 0; k < n; ++k)
        record.coefficients[k] = result.parameters.at(k);
    record.coefficients[ChiSquareIndex] = finiteOrErrorValue(result.chiSquare);

    for (int i = Reg::Errors; i <= LastErrorRegister; ++i)
        r[i] = 0.0;
    const LevenbergMarquardtErrors errors =
        withErrors ? LevenbergMarquardt::errors(result, points.size(), fit.weightData) : LevenbergMarquardtErrors();
    if (errors.valid) {
        int reg = Reg::Errors;
        for (int j = 0; j < n; ++j) {
            record.auxValues[j] = errors.errors.at(j);
            for (int l = j; l < n; ++l)
                r[reg++] = l == j ? errors.errors.at(j) : errors.correlations.at(j * n + l);
        }
        record.reserved |= HasParameterErrors;
    } else {
        record.reserved &= ~HasParameterErrors;
    }
    for (int k = 0; k < n; ++k)
        calc.stringRegisters[k] = QStringLiteral("m%1 =").arg(registers.at(k));

    record.coefficients[RIndex] =
        LevenbergMarquardt::goodnessOfFit(points, result.chiSquare, request.flags.testFlag(GeneralFitFlag::ShowRSquared));
    record.order = n;
}

// The model alone over the curve's grid; the points computed stay when a
// run fails. True on failure.
bool computeCurve(Calculator &calc, DataWindow *window, ColumnCurveFit &record, const GeneralFit &fit,
                  const GeneralFitRequest &request, AbortCheck &abortCheck)
{
    const int m = FitRecordBounds::curvePointCount(request.curvePointCount);
    CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
    if (compileGeneralFitModel(window, fit, program))
        return true;
    const CurveGrid grid(request.curveStart, request.curveEnd, m, request.scaleType);
    record.resultX.resize(m);
    record.resultY.resize(m);
    CalculatorFitModel model(calc, window, program, {}, &abortCheck);
    int k = 0;
    for (; k < m; ++k) {
        const double x = grid.x(k);
        double y = 0.0;
        if (model.evaluate(x, y, nullptr))
            break;
        record.resultX[k] = x;
        record.resultY[k] = finiteOrErrorValue(y);
    }
    record.resultX.resize(k);
    record.resultY.resize(k);
    record.resultsStamp = k;
    return k < m;
}

} // namespace

bool runGeneralFit(DataWindow *window, ColumnCurveFit &record, GeneralFit &fit, const QVector<FitPoint> &points,
                   const GeneralFitRequest &request, LevenbergMarquardtStatus *status)
{
    LevenbergMarquardtStatus unused = LevenbergMarquardtStatus::TooFewPoints;
    LevenbergMarquardtStatus &outcome = status ? *status : unused;
    outcome = LevenbergMarquardtStatus::TooFewPoints;
    Calculator *calc = formulaCalculator();
    if (!calc || !window)
        return true;
    // A model without a value changes nothing: the registers its compile
    // and its trial parameters wrote are put back.
    const QVector<double> registersBefore = calc->registerValues();
    CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
    if (compileGeneralFit(window, fit, program))
        return true;
    const bool messages = request.flags.testFlag(GeneralFitFlag::ShowMessages);
    const int n = fit.parameterCount;
    if (n < 1) {
        if (messages)
            showErrorMessage(NoCurveFitMessage);
        return true;
    }
    if (points.size() < n) {
        if (messages)
            showText(tooFewPointsText(n));
        return true;
    }

    calc->setProgram(program);
    AbortCheck abortCheck(AbortIntervalMs);
    abortCheck.begin();
    record.clearResults();
    QVector<int> registers;
    for (int i = Reg::FirstParameter; i <= Reg::LastParameter; ++i) {
        if (fit.parameterMask & (1u << i))
            registers.append(i);
    }

    bool failed = false;
    LevenbergMarquardtResult result;
    {
        CalculatorFitModel model(*calc, window, program, registers, &abortCheck);
        // The first run sets the starting values and stops.
        failed = model.runProgram();
        QVector<double> start;
        for (int i : qAsConst(registers))
            start.append(calc->registers[i]);
        LevenbergMarquardtSettings settings;
        settings.allowableError = fit.allowableError;
        settings.maxIterations = request.maxIterations;
        LevenbergMarquardt solver(model, points, n);
        result = solver.solve(start, settings);
    }
    outcome = result.status;
    if (result.status == LevenbergMarquardtStatus::ModelUndefined
        || result.status == LevenbergMarquardtStatus::ChiSquareOverflow) {
        calc->storeRegisterValues(registersBefore);
        abortCheck.end();
        if (messages)
            showText(result.status == LevenbergMarquardtStatus::ModelUndefined
                         ? undefinedModelText(result.undefinedAt, result.undefinedAtStart)
                         : chiSquareOverflowText());
        return true;
    }
    const bool solved = result.status == LevenbergMarquardtStatus::Converged;
    storeResults(*calc, record, fit, registers, points, result, solved || result.status == LevenbergMarquardtStatus::Aborted,
                 request);
    if (messages) {
        if (result.status == LevenbergMarquardtStatus::Singular)
            showErrorMessage(SingularMessage);
        else if (result.status == LevenbergMarquardtStatus::IterationLimit)
            showText(notConvergedText(request.maxIterations));
    }
    failed = !solved || failed;
    if (solved && computeCurve(*calc, window, record, fit, request, abortCheck))
        failed = true;
    calc->registers[Reg::X] = record.coefficients.at(RIndex);
    abortCheck.end();
    calc->announceStackModified();
    return failed;
}
