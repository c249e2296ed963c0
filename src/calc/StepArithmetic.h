#pragma once

#include "calc/Calculator.h"
#include "calc/MacroInstructionTable.h"
#include "stats/NormalDistribution.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

// The arithmetic of the steps that compute from stack values alone, written
// once for both evaluators: the row-at-a-time one (the calculator's
// operations and the evaluator's own steps) and the block evaluator, which
// applies each to a whole block of rows. What a step does to the stack
// (lifts, drops) stays with its caller; here are only the values, in the
// order of operations that every result depends on.
namespace StepArithmetic {

constexpr double ErrorValue = Calculator::ErrorValue;

// The angle mode's factors of the trigonometric steps.
struct Angles
{
    explicit Angles(bool degreeMode)
        : toRadians(degreeMode ? Calculator::Pi / 180.0 : 1.0), fromRadians(degreeMode ? 180.0 / Calculator::Pi : 1.0),
          degrees(degreeMode)
    {
    }
    double toRadians;
    double fromRadians;
    bool degrees;
};

// NaN counts as nonzero.
inline bool isNonzero(double v)
{
    return v != 0.0;
}

// An offset or address far beyond any table stays far beyond it.
constexpr double OffsetLimit = 4.0e9;

inline qint64 truncOffset(double v)
{
    if (std::isnan(v))
        return qint64(-OffsetLimit);
    return qint64(std::trunc(std::max(-OffsetLimit, std::min(OffsetLimit, v))));
}

// The result of an operation of two values where it is not a number: the
// first operand that is not a number, else the one the operation made. The
// processor keeps one of two such operands by their places in the
// instruction, and a compiler may swap the operands of a sum or a product:
// without this rule the sign of a NaN would depend on how the code was
// compiled.
inline double orderedNaN(double result, double first, double second)
{
    if (result == result)
        return result;
    return first != first ? first : second != second ? second : result;
}

// The steps that combine Y and X into one value (the stack then drops);
// also the register arithmetic, register op X.
template <int Op>
inline double binary(double y, double x)
{
    if constexpr (Op == Opcode::Plus)
        return orderedNaN(y + x, y, x);
    else if constexpr (Op == Opcode::Minus)
        return orderedNaN(y - x, y, x);
    else if constexpr (Op == Opcode::Times)
        return orderedNaN(y * x, y, x);
    else if constexpr (Op == Opcode::Divide)
        return x == 0.0 ? ErrorValue : orderedNaN(y / x, y, x);
    else if constexpr (Op == Opcode::YPowerX)
        return std::pow(y, x);
    else {
        static_assert(Op == Opcode::Mod, "a binary step");
        return x == 0.0 ? ErrorValue : std::fmod(y, x);
    }
}

// The steps that replace X by a function of it.
template <int Op>
inline double unary(double x, const Angles &a)
{
    if constexpr (Op == Opcode::Abs)
        return std::fabs(x);
    else if constexpr (Op == Opcode::Square)
        return x * x;
    else if constexpr (Op == Opcode::Sqrt)
        return nearlyEqual(x, -1.0) ? ErrorValue : std::sqrt(x);
    else if constexpr (Op == Opcode::Log)
        return x == 0.0 ? ErrorValue : std::log10(x);
    else if constexpr (Op == Opcode::Ln)
        return x == 0.0 ? ErrorValue : std::log(x);
    else if constexpr (Op == Opcode::Exp)
        return std::exp(x);
    else if constexpr (Op == Opcode::TenPowerX)
        return std::pow(10.0, x);
    else if constexpr (Op == Opcode::ToDeg)
        return x * 180.0 / Calculator::Pi;
    else if constexpr (Op == Opcode::ToRad)
        return x * Calculator::Pi / 180.0;
    else if constexpr (Op == Opcode::Cos)
        return std::cos(x * a.toRadians);
    else if constexpr (Op == Opcode::Sin)
        return std::sin(x * a.toRadians);
    else if constexpr (Op == Opcode::Tan)
        return std::tan(x * a.toRadians);
    else if constexpr (Op == Opcode::InvCos || Op == Opcode::InvSin) {
        // Clamped so that a value just past 1 from rounding still answers;
        // a NaN stays NaN.
        double v = x;
        if (v > 1.0)
            v = 1.0;
        else if (v < -1.0)
            v = -1.0;
        return (Op == Opcode::InvCos ? std::acos(v) : std::asin(v)) * a.fromRadians;
    } else if constexpr (Op == Opcode::InvTan)
        return std::atan(x) * a.fromRadians;
    else if constexpr (Op == Opcode::Reciprocal)
        return x == 0.0 ? ErrorValue : 1.0 / x;
    else if constexpr (Op == Opcode::ChangeSign)
        return -x;
    else if constexpr (Op == Opcode::Int)
        return std::trunc(x);
    else if constexpr (Op == Opcode::Frac)
        return x - std::trunc(x);
    else if constexpr (Op == Opcode::Norm)
        return normalQuantile(x / 100.0);
    else {
        static_assert(Op == Opcode::INorm, "a unary step");
        return 100.0 * normalCdf(x);
    }
}

// The functions that can fail: the value, and err set on a failure (the
// caller raises test flag 0). erf and erfc then give the error value.
double errorFunctionStep(double x, bool &err);
double complementaryErrorFunctionStep(double x, bool &err);
double factorialStep(double x, bool &err);

// The probability steps (pstud .. qfdist) of X, Y, Z and T, as many of them
// as probabilityArguments says; a failure or a value that is not finite
// gives the error value with err set.
int probabilityArguments(int op);
double probability(int op, double x, double y, double z, double t, bool &err);

// bool n of X and Y (n 0-7, see the instruction list); defined false for
// any other n.
inline double booleanOf(int n, double x, double y, bool &defined)
{
    defined = true;
    bool r = false;
    switch (n) {
    case 0: r = y > x; break;
    case 1: r = y >= x; break;
    case 2: r = x > y; break;
    case 3: r = x >= y; break;
    case 4: r = nearlyEqual(x, y); break;
    case 5: r = !nearlyEqual(x, y); break;
    case 6: r = isNonzero(x) || isNonzero(y); break;
    case 7: r = isNonzero(x) && isNonzero(y); break;
    default: defined = false; break;
    }
    return r ? 1.0 : 0.0;
}

// ifelse: Y when Z is nonzero, else X.
inline double ifElse(double z, double y, double x)
{
    return isNonzero(z) ? y : x;
}

// r->p: X and Y (x, y) into the radius (new X) and the angle (new Y).
inline void rectToPolar(double rx, double ry, const Angles &a, double &radius, double &angle)
{
    const double xx = rx * rx;
    const double yy = ry * ry;
    radius = std::sqrt(orderedNaN(xx + yy, xx, yy));
    if (rx == 0.0)
        angle = (ry >= 0.0 ? 1.0 : -1.0) * (a.degrees ? 90.0 : Calculator::Pi / 2.0);
    else
        angle = std::atan2(ry, rx) * a.fromRadians;
}

// p->r: X the radius, Y the angle, into x (new X) and y (new Y).
inline void polarToRect(double r, double angleValue, const Angles &a, double &x, double &y)
{
    const double angle = angleValue * a.toRadians;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    x = orderedNaN(r * c, r, c);
    y = orderedNaN(r * s, r, s);
}

// The steps of the templates above by opcode, for the one-off values of
// the block compile (every operand the same in each row).
double binaryOf(int op, double y, double x);
double unaryOf(int op, double x, const Angles &a);

} // namespace StepArithmetic
