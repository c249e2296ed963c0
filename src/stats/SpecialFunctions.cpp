/*
 * Evaluates the gamma family from Chebyshev series, the incomplete beta and gamma integrals from
 * continued fractions or a power series, and the error functions through the incomplete gamma.
 * Near zero logGamma() takes the logarithm of gammaFunction(); past 10 in size both use the
 * Stirling form with logGammaCorrection(). The incomplete integrals take their log gammas from
 * logGammaLanczos() instead. A failure travels up through the caller's err while a value is still
 * returned, so the word has to be tested after the call.
 */
#include "stats/SpecialFunctions.h"

#include "stats/ChebyshevSeries.h"
#include "stats/StatsConstants.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr double kLogSqrtTwoPi = 0.9189385332046728;   // log sqrt(2 pi)
constexpr double kLogSqrtHalfPi = 0.22579135264472744; // log sqrt(pi / 2)
constexpr double kPi = 3.14159265358979323846;

// Terms of the series actually used, fixed on first use. The gamma series
// stops where the remaining coefficients fall below a twentieth of the
// machine epsilon, the Stirling series below 2^-53; log(1 + x) always takes
// 22 terms.
int gammaTermCount()
{
    static const int count = chebyshevTermCount(kGammaChebyshevSeries, 42, DBL_EPSILON / 20);
    return count;
}

int stirlingTermCount()
{
    static const int count = chebyshevTermCount(kStirlingChebyshevSeries, 15, std::ldexp(1.0, -53));
    return count;
}

constexpr int kLogOnePlusTerms = 22;

// Arguments beyond which Gamma(x) underflows or overflows.
constexpr double kGammaXMin = -170.5674972726612;
constexpr double kGammaXMax = 171.61447887182297;

// log(DBL_MIN), about -708.4, is the larger of the two logarithms, and the added 0.01 puts the
// limit about one percent above DBL_MIN.
double gammaXSmall()
{
    // Below this, Gamma(x) ~ 1/x overflows.
    static const double v = std::exp(std::fmax(std::log(DBL_MIN), -std::log(DBL_MAX)) + 0.01);
    return v;
}

double stirlingXBig()
{
    // About 9.5e7: from there on the terms after 1/(12x) vanish in rounding.
    static const double v = 1.0 / std::sqrt(std::ldexp(1.0, -53));
    return v;
}

double stirlingXMax()
{
    // About 3.7e306, where 1/(12x) falls to the smallest normal double.
    static const double v = std::exp(std::fmin(std::log(DBL_MAX / 12), -std::log(12 * DBL_MIN)));
    return v;
}

double logGammaXMax()
{
    // About 2.5e305; beyond it x log(x) would overflow.
    static const double v = DBL_MAX / std::log(DBL_MAX);
    return v;
}

bool isWholeNumber(double x)
{
    return std::floor(x) == x;
}

// The continued fractions and series below share the Numerical Recipes
// limits: 100 steps, a relative tolerance of 3e-7, and 1e-30 in place of a
// denominator that would vanish.
constexpr int kNrMaxSteps = kSpecialFunctionSteps;
constexpr double kNrTolerance = 3e-7;
constexpr double kNrTiny = 1e-30;

double awayFromZero(double v)
{
    // A NaN passes through unchanged, because its comparison is false.
    return std::fabs(v) < kNrTiny ? kNrTiny : v;
}

} // namespace

double logOnePlus(double x, quint16 *err)
{
    if (x == 0.0)
        return 0.0;
    // Infinities and NaN come back as they are, so -infinity does not reach the x < -1 case below.
    if (!std::isfinite(x)) {
        raiseStatError(err);
        return x;
    }
    if (x == -1.0) {
        raiseStatError(err);
        return kStatMinusInfinity;
    }
    if (x < -1.0) {
        raiseStatError(err);
        return kStatMissing;
    }
    if (std::fabs(x) <= 0.375) {
        if (std::fabs(x) < std::ldexp(1.0, -53))
            return x;
        // The next term of the expansion is x^2/3 relative to x, about 3e-17 at x = 1e-8, so two
        // terms already give full precision.
        if ((x > 0.0 && x < 1e-8) || (x > -1e-9 && x < 0.0))
            return x * (1.0 - x / 2.0);
        // Dividing by 0.375 maps the interval onto [-1, 1], the range of a Chebyshev argument.
        return x * (1.0 - x * chebyshevEval(x / 0.375, kLogOnePlusChebyshevSeries, kLogOnePlusTerms, err));
    }
    // Closer to -1 than half the digits: the result keeps fewer than half.
    if (x < -(1.0 - std::ldexp(1.0, -26)))
        raiseStatError(err);
    return std::log(1.0 + x);
}

// Up to |x| = 10 the series gives Gamma(1 + frac) and the recurrence Gamma(z + 1) = z Gamma(z)
// carries it to x. Beyond that the Stirling form is exponentiated for |x| and reflected when x is
// negative.
double gammaFunction(double x, quint16 *err)
{
    if (!std::isfinite(x)) {
        raiseStatError(err);
        return x;
    }
    const double y = std::fabs(x);
    if (y <= 10.0) {
        if (x <= 0.0 && isWholeNumber(x)) {
            raiseStatError(err);
            return kStatMissing;
        }
        // The floor, unlike truncation, keeps frac in [0, 1) for negative x: -2.5 gives n = -3 and
        // frac = 0.5.
        int n = int(std::floor(x));
        const double frac = x - n;
        // Gamma(1 + frac) for 0 <= frac < 1.
        double value = 0.9375 + chebyshevEval(2.0 * frac - 1.0, kGammaChebyshevSeries, gammaTermCount(), err);
        if (n == 1)
            return value;
        if (n >= 2) {
            // For x = 3.5, n is 3 and frac 0.5, so Gamma(1.5) is multiplied by 1.5 and 2.5.
            for (int i = 1; i < n; ++i)
                value *= frac + i;
            return value;
        }
        // x < 1: divide down by x, x + 1, ..., up to 1 + frac.
        if (n == 0 && x < gammaXSmall()) {
            raiseStatError(err);
            return kStatMissing;
        }
        // For x = -2.5 this makes four divisions of Gamma(1.5), by -2.5, -1.5, -0.5 and 0.5. Whole
        // x was rejected above, so no divisor is a pole.
        for (int i = 0; i < 1 - n; ++i)
            value /= x + i;
        return value;
    }
    if (x > kGammaXMax) {
        raiseStatError(err);
        return kStatMissing;
    }
    if (x < kGammaXMin) {
        raiseStatError(err);
        return kGammaUnderflow;
    }
    // y is above 10 here, as logGammaCorrection() requires.
    const double value = std::exp((y - 0.5) * std::log(y) - y + kLogSqrtTwoPi + logGammaCorrection(y, err));
    if (x > 0.0)
        return value;
    // Reflection for x < -10.
    const double sinpiy = std::sin(kPi * y);
    // kPi is rounded, so the sine of a whole multiple is usually tiny rather than zero; the
    // whole-number test is what catches the poles.
    if (sinpiy == 0.0 || isWholeNumber(x)) {
        raiseStatError(err);
        return kStatMissing;
    }
    // value holds Gamma(y), and the reflection formula turns it into Gamma(-y).
    return -kPi / (y * sinpiy * value);
}

double logGammaCorrection(double x, quint16 *err)
{
    if (std::isnan(x)) {
        raiseStatError(err);
        return x;
    }
    if (x < 10.0) {
        raiseStatError(err);
        return kStatMissing;
    }
    // Plus infinity also ends here, since only NaN is turned away above.
    if (x >= stirlingXMax()) {
        raiseStatError(err);
        return kGammaUnderflow;
    }
    if (x < stirlingXBig()) {
        // The series runs in (10/x)^2 mapped to (-1, 1]: x = 10 gives the argument 1, x = 20 gives
        // t = 0.5 and the argument -0.5.
        const double t = 10.0 / x;
        return chebyshevEval(2.0 * t * t - 1.0, kStirlingChebyshevSeries, stirlingTermCount(), err) / x;
    }
    return 1.0 / (x * 12.0);
}

// The sign of Gamma(x) is lost for negative x. The Stirling form is summed as logarithms, so
// arguments far beyond the overflow of gammaFunction() still work.
double logGamma(double x, quint16 *err)
{
    if (!std::isfinite(x)) {
        raiseStatError(err);
        return x;
    }
    if (x <= 0.0 && isWholeNumber(x)) {
        raiseStatError(err);
        return kStatMissing;
    }
    const double y = std::fabs(x);
    if (y <= 10.0)
        return std::log(std::fabs(gammaFunction(x, err)));
    if (y > logGammaXMax()) {
        raiseStatError(err);
        return kStatMissing;
    }
    if (x > 0.0) {
        // At this size the dropped terms, half of log(x) and a constant, are smaller than the
        // rounding of the result.
        if (x > 1e17)
            return x * (std::log(x) - 1.0);
        const double value = kLogSqrtTwoPi + (x - 0.5) * std::log(x) - x;
        // The correction is below 1.7e-8 from here on, against a value above 7e7.
        if (x > 4934720.0)
            return value;
        return value + logGammaCorrection(x, err);
    }
    // Reflection for x < -10 that is not whole.
    const double sinpiy = std::fabs(std::sin(kPi * y));
    if (sinpiy == 0.0) {
        raiseStatError(err);
        return kStatMissing;
    }
    // This is the reflection formula with the Stirling form of log Gamma(y) written out; x equals
    // -y, which lets the log(y) terms merge into one.
    return kLogSqrtHalfPi + (x - 0.5) * std::log(y) - x - std::log(sinpiy) - logGammaCorrection(y, err);
}

// The branch depends on how many of the two arguments reach the Stirling range. Where they do, the
// large terms of the three log gammas are cancelled on paper, since subtracting them as numbers
// would cost digits.
double logBeta(double a, double b, quint16 *err)
{
    if (!std::isfinite(a) || !std::isfinite(b)) {
        raiseStatError(err);
        return a + b;
    }
    const double p = std::fmin(a, b);
    const double q = std::fmax(a, b);
    if (p <= 0.0) {
        raiseStatError(err);
        return kStatMissing;
    }
    if (p >= 10.0) {
        const double corr = logGammaCorrection(p, err) + logGammaCorrection(q, err) - logGammaCorrection(p + q, err);
        // logOnePlus() gives log(q / (p + q)) accurately even when p is tiny beside q.
        return std::log(q) * -0.5 + kLogSqrtTwoPi + corr + (p - 0.5) * std::log(p / (p + q))
               + q * logOnePlus(-p / (p + q), err);
    }
    if (q >= 10.0) {
        // p is below 10 and has no Stirling correction, so only q and p + q get one and p goes
        // through logGamma().
        const double corr = logGammaCorrection(q, err) - logGammaCorrection(p + q, err);
        return logGamma(p, err) + corr + p - p * std::log(p + q) + (q - 0.5) * logOnePlus(-p / (p + q), err);
    }
    // Both arguments are below 10, so their sum stays below 20, far under kGammaXMax.
    return std::log(gammaFunction(p, err) * gammaFunction(q, err) / gammaFunction(p + q, err));
}

double binomialCoefficient(double n, double k, quint16 *err)
{
    n = std::floor(n + 0.5);
    k = std::floor(k + 0.5);
    if (!std::isfinite(n) || !std::isfinite(k)) {
        raiseStatError(err);
        return n + k;
    }
    if (k < 0.0 || n < k) {
        raiseStatError(err);
        return kStatMissing;
    }
    // 5 over 2 is exp(log 120 - log 2 - log 6) = 10 up to rounding, and the final floor of the
    // value plus one half restores the whole number.
    return std::floor(std::exp(logGamma(n + 1.0, err) - logGamma(k + 1.0, err) - logGamma(n - k + 1.0, err)) + 0.5);
}

double logGammaLanczos(double x)
{
    static const double c[6] = {76.18009172947146,     -86.50532032941677,    24.01409824083091,
                                -1.231739572450155,    0.1208650973866179e-2, -0.5395239384953e-5};
    double y = x;
    const double tmp = x + 5.5 - (x + 0.5) * std::log(x + 5.5);
    double ser = 1.000000000190015;
    // y is incremented before each division, so the denominators run from x + 1 to x + 6.
    for (double cj : c)
        ser += cj / ++y;
    return -tmp + std::log(2.5066282746310005 * ser / x);
}

// Evaluates the fraction by the modified Lentz method: c and d carry ratios of successive
// numerators and denominators, and h is the running product. Each pass applies one even and one
// odd term, and convergence is judged on the odd factor.
double betaContinuedFraction(double a, double b, double x, quint16 *err, int maxSteps)
{
    const double qab = a + b;
    const double qap = a + 1.0;
    const double qam = a - 1.0;
    double c = 1.0;
    double d = 1.0 / awayFromZero(1.0 - qab * x / qap);
    double h = d;
    for (int m = 1; m <= maxSteps; ++m) {
        const int m2 = 2 * m;
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1.0 / awayFromZero(1.0 + aa * d);
        c = awayFromZero(1.0 + aa / c);
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1.0 / awayFromZero(1.0 + aa * d);
        c = awayFromZero(1.0 + aa / c);
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1.0) < kNrTolerance)
            return h;
    }
    raiseStatError(err);
    return h;
}

namespace {

double incompleteBetaWithSteps(double a, double b, double x, quint16 *err, int maxSteps)
{
    if (x < 0.0 || x > 1.0 || std::isnan(x)) {
        raiseStatError(err);
        return 0.0;
    }
    // The factor stays 0 at both ends, which avoids log(0) and makes the result exactly 0 at x = 0
    // and 1 at x = 1 for positive a and b.
    double bt = 0.0;
    if (x != 0.0 && x != 1.0)
        bt = std::exp(logGammaLanczos(a + b) - logGammaLanczos(a) - logGammaLanczos(b) + a * std::log(x)
                      + b * std::log(1.0 - x));
    // The fraction converges quickly only below this limit; above it I_x(a, b) = 1 - I_(1-x)(b, a)
    // is used. With a = 2 and b = 3 the limit is 3/7, so x = 0.6 is evaluated at 0.4 with the
    // arguments exchanged, where the limit is 4/7.
    if (x < (a + 1.0) / (a + b + 2.0))
        return bt * betaContinuedFraction(a, b, x, err, maxSteps) / a;
    return 1.0 - bt * betaContinuedFraction(b, a, 1.0 - x, err, maxSteps) / b;
}

} // namespace

double incompleteBeta(double a, double b, double x, quint16 *err)
{
    return incompleteBetaWithSteps(a, b, x, err, kNrMaxSteps);
}

double incompleteBetaLargeArguments(double a, double b, double x, quint16 *err)
{
    // Near x = a / (a + b) the fraction needs about sqrt(max(a, b)) / 2
    // steps (some 260 for a = b = 500,000); twice the root leaves room.
    const double larger = std::fmax(a, b);
    // For a larger argument of 500,000 this adds 1415 steps. The cap at 1e12 holds the addition to
    // 2,000,000, which keeps the conversion to int in range.
    const double extra = larger > 0.0 ? std::ceil(2.0 * std::sqrt(std::fmin(larger, 1e12))) : 0.0;
    return incompleteBetaWithSteps(a, b, x, err, kNrMaxSteps + int(extra));
}

double incompleteGammaSeries(double a, double x, quint16 *err, double *logGammaA)
{
    const double gln = logGammaLanczos(a);
    if (logGammaA)
        *logGammaA = gln;
    // Returning here also keeps log(x) below away from zero and negative x; logGammaA has already
    // been filled.
    if (x <= 0.0) {
        if (x < 0.0)
            raiseStatError(err);
        return 0.0;
    }
    double ap = a;
    double del = 1.0 / a;
    double sum = del;
    for (int n = 1; n <= kNrMaxSteps; ++n) {
        ap += 1.0;
        // After n passes del is x^n / (a (a + 1) ... (a + n)).
        del *= x / ap;
        sum += del;
        if (std::fabs(del) < std::fabs(sum) * kNrTolerance)
            return sum * std::exp(-x + a * std::log(x) - gln);
    }
    raiseStatError(err);
    return sum * std::exp(-x + a * std::log(x) - gln);
}

double incompleteGammaContinuedFraction(double a, double x, quint16 *err, double *logGammaA)
{
    const double gln = logGammaLanczos(a);
    if (logGammaA)
        *logGammaA = gln;
    double b = x + 1.0 - a;
    // The huge start makes an / c negligible in the first pass, so c begins as b.
    double c = 1.0 / kNrTiny;
    // For x of a + 1 or more, the side incompleteGammaP() and complementaryErrorFunction() send
    // here, b starts at 2 or more and needs no awayFromZero().
    double d = 1.0 / b;
    double h = d;
    bool converged = false;
    for (int i = 1; i <= kNrMaxSteps; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = 1.0 / awayFromZero(an * d + b);
        c = awayFromZero(b + an / c);
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1.0) < kNrTolerance) {
            converged = true;
            break;
        }
    }
    if (!converged)
        raiseStatError(err);
    return std::exp(-x + a * std::log(x) - gln) * h;
}

double incompleteGammaP(double a, double x, quint16 *err)
{
    if (x < 0.0 || a <= 0.0)
        raiseStatError(err);
    // The series converges quickly below a + 1 and the continued fraction above it.
    if (x < a + 1.0)
        return incompleteGammaSeries(a, x, err);
    return 1.0 - incompleteGammaContinuedFraction(a, x, err);
}

double errorFunction(double x, quint16 *err)
{
    // P(1/2, x^2) is the error function of |x|; the sign is put back afterwards.
    const double p = incompleteGammaP(0.5, x * x, err);
    return x < 0.0 ? -p : p;
}

double complementaryErrorFunction(double x, quint16 *err)
{
    if (x < 0.0)
        return 1.0 + incompleteGammaP(0.5, x * x, err);
    const double x2 = x * x;
    // 1.5 is a + 1 for a = 1/2. Above it the fraction gives the small tail directly, where 1 - P
    // would lose its digits.
    if (x2 < 1.5)
        return 1.0 - incompleteGammaSeries(0.5, x2, err);
    return incompleteGammaContinuedFraction(0.5, x2, err);
}

double factorialCached(qint16 n, quint16 *err)
{
    static double table[33] = {1.0, 1.0, 2.0, 6.0, 24.0};
    static qint16 highest = 4;
    if (n < 0) {
        raiseStatError(err);
        return 0.0;
    }
    if (n > 32)
        return std::exp(logGammaLanczos(n + 1.0));
    // Entries 0 to highest are always filled, and n is at most 32 here, so highest + 1 stays
    // inside the table.
    while (highest < n) {
        table[highest + 1] = (highest + 1) * table[highest];
        ++highest;
    }
    return table[n];
}

void meanVariance(const double *values, int n, double *mean, double *variance)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += values[i];
    const double m = sum / n;
    double sumDev = 0.0, sumSq = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = values[i] - m;
        sumDev += d;
        sumSq += d * d;
    }
    // sumDev would be 0 in exact arithmetic; its square over n takes out the rounding error of m.
    // With n = 1 this is 0/0, which the finite check turns into kStatMissing, and n = 0 does the
    // same to both results.
    const double v = (sumSq - sumDev * sumDev / n) / (n - 1);
    *mean = std::isfinite(m) ? m : kStatMissing;
    *variance = std::isfinite(v) ? v : kStatMissing;
}
