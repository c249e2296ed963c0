/*
 * Holds the steps that can fail and the lookups from a run-time opcode to the templates of the
 * header. The failing steps call the statistics functions and turn their various error reports
 * into the single err flag. The lookups add no arithmetic of their own, so a value worked out once
 * matches the one computed row by row.
 */
#include "calc/StepArithmetic.h"

#include "stats/DunnettDistribution.h"
#include "stats/FDistribution.h"
#include "stats/GammaDistribution.h"
#include "stats/RankDistributions.h"
#include "stats/SpecialFunctions.h"
#include "stats/StudentizedRange.h"
#include "stats/TDistribution.h"

namespace StepArithmetic {

using namespace Opcode;

double errorFunctionStep(double x, bool &err)
{
    quint16 e = 0;
    const double v = errorFunction(x, &e);
    err = e != 0;
    return err ? ErrorValue : v;
}

double complementaryErrorFunctionStep(double x, bool &err)
{
    quint16 e = 0;
    const double v = complementaryErrorFunction(x, &e);
    err = e != 0;
    return err ? ErrorValue : v;
}

double factorialStep(double x, bool &err)
{
    quint16 e = 0;
    // The argument loses its fraction and keeps its low 16 bits, read as signed: 5.9 gives 5, and
    // 65541 gives 5 as well. On an error the function's own value is passed on, not ErrorValue.
    const qint64 k = truncOffset(x);
    const double v = factorialCached(qint16(quint16(quint64(k) & 0xFFFFu)), &e);
    err = e != 0;
    return v;
}

int probabilityArguments(int op)
{
    // Must agree with the calls in probability: these six take their flag from Z and ignore T, the
    // others take it from T.
    switch (op) {
    case PtDist: case QtDist: case PrSign: case QrSign: case PChiSq: case QChiSq:
        return 3;
    default:
        return 4;
    }
}

double probability(int op, double x, double y, double z, double t, bool &err)
{
    quint16 e = 0;
    qint32 status = 0;
    double v = 0.0;
    // Limits the value before the cast, since converting a double outside the range of qint16 is
    // undefined. 2.9 becomes 2, 70000 becomes 32767, and a NaN also ends as 32767 because of the
    // argument order of std::min.
    const auto flag = [](double f) { return qint16(std::max(-32768.0, std::min(32767.0, std::trunc(f)))); };
    switch (op) {
    case PStud: v = pstud(x, 1.0, y, z, flag(t), 0, &e); break;
    case QStud: v = qstud(x, 1.0, y, z, flag(t), 0, &e); break;
    case PtDist: v = ptdist(x, y, flag(z), 0, &e); break;
    case QtDist: v = qtdist(x, y, flag(z), 0, &e); break;
    case PDunn: v = pdunn(x, y, z, flag(t), 0.0, &status); break;
    case QDunn: v = qdunn(x, y, z, flag(t), 0.0, &status); break;
    case PrSign: v = prsign(x, y, flag(z), 0, &e); break;
    case QrSign: v = qrsign(x, y, flag(z), 0, &e); break;
    case PrSum: v = prsum(x, y, z, flag(t), 0, &e); break;
    case QrSum: v = qrsum(x, y, z, flag(t), 0, &e); break;
    case PChiSq: v = pchisq(x, y, flag(z), 0, &e); break;
    case QChiSq: v = qchisq(x, y, flag(z), 0, &e); break;
    case PfDist: v = pfdist(x, y, z, flag(t), 0, &e); break;
    default: v = qfdist(x, y, z, flag(t), 0, &e); break;
    }
    // pdunn and qdunn report through status, the others through e. The finite test catches an
    // infinity or NaN that came without a report.
    err = e || status || !std::isfinite(v);
    return err ? ErrorValue : v;
}

// Y is the left operand: Minus with y 7 and x 2 gives 5. An opcode not listed is computed as Mod,
// so callers must pass only binary steps.
double binaryOf(int op, double y, double x)
{
    switch (op) {
    case Plus: return binary<Plus>(y, x);
    case Minus: return binary<Minus>(y, x);
    case Times: return binary<Times>(y, x);
    case Divide: return binary<Divide>(y, x);
    case YPowerX: return binary<YPowerX>(y, x);
    default: return binary<Mod>(y, x);
    }
}

// Only the trigonometric steps and their inverses read the angle factors. An opcode not listed is
// computed as INorm, so a new unary step needs its own case here.
double unaryOf(int op, double x, const Angles &a)
{
    switch (op) {
    case Abs: return unary<Abs>(x, a);
    case Square: return unary<Square>(x, a);
    case Sqrt: return unary<Sqrt>(x, a);
    case Log: return unary<Log>(x, a);
    case Ln: return unary<Ln>(x, a);
    case Exp: return unary<Exp>(x, a);
    case TenPowerX: return unary<TenPowerX>(x, a);
    case ToDeg: return unary<ToDeg>(x, a);
    case ToRad: return unary<ToRad>(x, a);
    case Cos: return unary<Cos>(x, a);
    case Sin: return unary<Sin>(x, a);
    case Tan: return unary<Tan>(x, a);
    case InvCos: return unary<InvCos>(x, a);
    case InvSin: return unary<InvSin>(x, a);
    case InvTan: return unary<InvTan>(x, a);
    case Reciprocal: return unary<Reciprocal>(x, a);
    case ChangeSign: return unary<ChangeSign>(x, a);
    case Int: return unary<Int>(x, a);
    case Frac: return unary<Frac>(x, a);
    case Norm: return unary<Norm>(x, a);
    default: return unary<INorm>(x, a);
    }
}

} // namespace StepArithmetic
