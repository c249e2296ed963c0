#pragma once

#include "core/GeometryHelpers.h"
#include "fit/LevenbergMarquardt.h"
#include "fit/RegressionCurve.h"

#include <QFlags>
#include <QVector>

class DataWindow;
class GeneralFit;
struct ColumnCurveFit;

enum class GeneralFitFlag {
    ShowRSquared = 0x1,   // coefficient 10 holds R squared, not R
    ShowMessages = 0x2    // a failed fit says why (the compile's messages show regardless)
};
Q_DECLARE_FLAGS(GeneralFitFlags, GeneralFitFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(GeneralFitFlags)

// What a plot hands one general fit: its curve's points and range, the
// scale of the X axis and the options.
struct GeneralFitRequest
{
    int curvePointCount = 100;
    double curveStart = 0.0;
    double curveEnd = 1.0;
    int scaleType = CurveScale::Linear;
    GeneralFitFlags flags = GeneralFitFlag::ShowMessages;
    // Tests of the cap may lower it.
    int maxIterations = LevenbergMarquardtSettings::DefaultMaxIterations;
};

// Fits a general fit to weighted points by the Levenberg-Marquardt method
// on the application's calculator: compiles it (its parameter count, mask
// and labels change), makes the program the calculator's, runs the
// starting values and iterates. Writes into the record its order (the
// parameter count), coefficients 0 to n-1 (the fitted values in mask
// order), 9 (chi-square) and 10 (R or R squared, 0 for a fit no better
// than the mean), the parameter errors with flags bit 0, and the curve of
// the model over the range; into the calculator the fitted parameters,
// registers 22-27 (chi-square, tolerance allowableError x sum w y^2 / 100,
// last change, iterations, n, points - n), from 30 the errors and
// correlations (the upper triangle row by row, errors on the diagonal),
// string registers 0 to n-1 ("m2 =" for m2) and R in register 0; then
// announces the calculator's stack once.
//
// Errors are the square roots of the covariance diagonal when the fit
// weights its data, else scaled by sqrt(chi-square / (points - n)).
// True on failure: the compile failed; no parameter is fitted (message
// 141); fewer points than parameters; the matrix turned singular (142);
// an evaluation failed; the model had no value at a point, at the start or
// at a trial step (a message names its x; the calculator's registers are
// put back and nothing is stored); the iteration cap came first; the user
// aborted;
// the starting values or a curve point failed to run. A fit that did not
// converge keeps its last parameters but no errors (flags bit 0 clear,
// registers from 30 zero) and no curve; a curve that stops at a failing
// point keeps the points computed. status, when given, tells how the
// iterations ended.
[[nodiscard]] bool runGeneralFit(DataWindow *window, ColumnCurveFit &record, GeneralFit &fit,
                                 const QVector<FitPoint> &points, const GeneralFitRequest &request,
                                 LevenbergMarquardtStatus *status = nullptr);
