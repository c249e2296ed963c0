#pragma once

#include "data/ColumnCurveFit.h"

#include <QString>
#include <QtGlobal>

class GeneralFitTable;

// The fit kind codes a fit record stores, and the texts that name them.
namespace FitKind {
enum : qint32 {
    Linear = 0,
    Polynomial = 1,
    Exponential = 2,
    Logarithmic = 3,   // base 10
    Power = 4,
    Weighted = 5,      // locally weighted regression
    CubicSpline = 6,
    Unassigned = 7,    // no command creates it and no run computes it
    Smooth = 8,
    Interpolate = 9,
    // 10 + s is the general fit of library slot s.
    FirstGeneral = ColumnCurveFit::FirstGeneralKind,
    LastGeneral = ColumnCurveFit::LastGeneralKind
};

// Kinds 0-4, fitted by least squares (kinds 2-4 on transformed data).
inline bool isRegression(int kind) { return kind >= Linear && kind <= Power; }
// Kinds 0-9, whose coefficients are M0..M9 in elements 0-9.
inline bool isStandard(int kind) { return kind >= Linear && kind <= Interpolate; }
} // namespace FitKind

// MiscStrings numbers of the fit texts.
namespace FitText {
enum : int {
    LinearLabel = 717,        // "Linear Fit:" .. "Interpolate Fit:" follow in
    PolynomialLabel = 718,    // the order of this list
    ExponentialLabel = 719,
    LogarithmicLabel = 720,
    PowerLabel = 721,
    SmoothLabel = 722,
    CubicSplineLabel = 723,
    WeightedLabel = 724,
    InterpolateLabel = 725,
    GeneralLabel = 726,       // "General: "
    YEquals = 729,            // "y ="
    NormX = 730,              // "norm(x)"
    X = 731,                  // "x"
    TimesExpOpen = 732,       // "* e^("
    XClose = 733,             // "x)"
    Log10X = 734,             // "log(x)"
    TimesPowerOpen = 735,     // "* x^("
    Close = 737,              // ")"
    Plus = 738,
    Minus = 739,
    RSquaredEquals = 740,     // "R\u2\n="
    REquals = 741,            // "R="
    PolynomialTemplate = 742,
    CoefficientPrefix = 743,  // "M"
    RSquared = 745,           // "R\u2\n"
    R = 746,
    LinearTemplate = 759,
    LinearNormTemplate = 760,
    ExponentialTemplate = 761,
    ExponentialNormTemplate = 762,
    LogarithmicTemplate = 763,
    PowerTemplate = 764,
    NotAvailable = 772,       // "NA"
    Value = 775,
    Error = 776,
    ChiSquare = 818,          // "Chisq"
    Ellipsis = 845            // "..."
};
} // namespace FitText

// ErrorStrings numbers of the regression fits' checks.
namespace FitMessage {
enum : int {
    ExponentialNeedsPositiveY = 135,   // "The exponential function cannot fit Y data <= 0"
    LogNeedsPositiveX = 136,           // "The log function cannot fit X data <= 0"
    PowerNeedsPositive = 137           // "The power function cannot fit X or Y data <= 0"
};
} // namespace FitMessage

// The label the curve fit dialog shows for a kind: 717-725 for the
// standard kinds, the library entry's name (or "General: " when it has
// none) for a general fit whose slot holds one; empty otherwise.
QString fitKindLabel(int kind, const GeneralFitTable &library);

// The first line of a standard fit's results: the kind's equation
// template, the normal-quantile form on a probability plot with a
// normal-quantile scale; empty for the kinds without one.
QString fitEquationTemplate(int kind, bool normalQuantileX);
// The equation of a polynomial of that order (bounded to 1-9) in the
// words of the general template, which is its order-9 form: every term up
// to order 4, from order 5 on the first two and the last two terms with
// the template's ellipsis between them.
QString polynomialEquationTemplate(int order);
