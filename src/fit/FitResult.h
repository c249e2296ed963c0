#pragma once

#include <QVector>
#include <QtGlobal>

// The extended statistics of one linear fit (kind 0): the analysis of
// variance, both coefficients' standard errors, t and P values and 95 %
// half-widths, and optionally the confidence limits of the fitted line.
// A short-lived value of the caller; all fields start at 0.
struct FitResult
{
    struct Limit
    {
        double x = 0;
        double lower = 0;
        double upper = 0;
    };

    bool zeroIntercept = false;          // forced through the origin
    bool statisticsUnavailable = false;  // two points only, or a failure
    qint32 limitCount = 0;               // the fit's curve point count
    double m0 = 0, m1 = 0;
    double r = 0;                        // R as shown (|R| under R squared)
    double alpha = 0;                    // 1 - confidence level
    double adjustedR2 = 0;
    double totalSS = 0, totalDF = 0;
    double regressionSS = 0, regressionMS = 0, regressionDF = 0;
    double residualSS = 0, residualMS = 0, residualDF = 0;
    double stdError = 0;                 // root of the residual mean square
    double fValue = 0, fP = 0;
    double m1StdError = 0, m1T = 0, m1P = 0, m1HalfWidth = 0;
    double m0StdError = 0, m0T = 0, m0P = 0, m0HalfWidth = 0;
    QVector<Limit> limits;               // of the fitted mean, at each x
};
