/*
 * Computes gamma probabilities by a series, a continued fraction or a normal approximation, and
 * inverts them by refining a starting guess. The inverse calls the distribution function in each
 * refinement step, so a change in the accuracy of the one shows in the convergence of the other.
 * Inside the inverse the unknown is a chi-square value with 2 * shape degrees of freedom, turned
 * into a gamma value only on return. The chi-square functions are the same two routines with shape
 * df / 2 and scale 2.
 */
#include "stats/GammaDistribution.h"

#include "stats/DistributionTails.h"
#include "stats/NormalDistribution.h"
#include "stats/SpecialFunctions.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr double kLn2 = 0.6931471805599453;

// Caps on the loops that the published algorithms leave open: far more steps
// than any argument in range needs, so reaching one means the arguments broke
// the method, and the error word says so.
constexpr int kMaxSeriesTerms = 100000;
constexpr int kMaxFractionSteps = 100000;
constexpr int kMaxStartSteps = 1000;
constexpr int kMaxRefinementSteps = 1000;

} // namespace

// After the argument checks it computes whichever tail is cheap and accurate at x, as a logarithm
// in arg, and turns it into the requested tail and form at the end.
double gammaDistribution(double x, double shape, double scale, qint16 lower, qint16 log, quint16 *err)
{
    if (!std::isfinite(x) || !std::isfinite(shape) || !std::isfinite(scale)) {
        raiseStatError(err);
        return x + shape + scale;
    }
    if (shape <= 0.0 || scale <= 0.0) {
        raiseStatError(err);
        return kStatMissing;
    }
    x /= scale;
    // A tiny scale can overflow the quotient even though both arguments were finite.
    if (!std::isfinite(x)) {
        raiseStatError(err);
        return kStatMissing;
    }
    if (x <= 0.0)
        return lowerEndValue(lower, log);
    // The cube root of x / shape is nearly normal with mean 1 - 1 / (9 shape) and variance 1 / (9
    // shape). For x = shape = 2500 this gives z = 1 / 150, just above the centre.
    if (shape > 1000.0) {
        const double z = 3.0 * std::sqrt(shape) * (std::cbrt(x / shape) + 1.0 / (9.0 * shape) - 1.0);
        return normalDistribution(z, 0.0, 1.0, lower, log, err);
    }
    if (x > 1e8 * shape)
        return upperEndValue(lower, log);

    double arg;
    bool computedLower;
    // Here x is below shape + 1, so each factor x / a of the series is below 1 and the terms
    // shrink from the first one on.
    if (x <= 1.0 || x < shape) {
        // Pearson's series for the lower tail.
        computedLower = true;
        arg = shape * std::log(x) - x - logGamma(shape + 1.0, err);
        double c = 1.0, sum = 1.0, a = shape;
        int terms = 0;
        // Sums 1 + x / (shape + 1) + x^2 / ((shape + 1)(shape + 2)) and so on. For shape = 1 and x
        // = 1 the sum is e - 1, and exp(arg) becomes 1 - 1/e = 0.632. Reaching the cap raises the
        // error but still returns the value of the partial sum.
        do {
            a += 1.0;
            c *= x / a;
            sum += c;
            if (++terms > kMaxSeriesTerms || !std::isfinite(sum)) {
                raiseStatError(err);
                break;
            }
        } while (c > DBL_EPSILON);
        arg += std::log(sum);
    } else {
        // Continued fraction for the upper tail.
        computedLower = false;
        arg = shape * std::log(x) - x - logGamma(shape, err);
        double a = 1.0 - shape;
        double b = a + x + 1.0;
        // pn1 / pn2 and pn3 / pn4 are two successive convergents; each step derives the next from
        // both. For shape = 1 and x = 2 they are 1/2 and 3/6, the next is 14/28, and the loop ends
        // with the tail 2 exp(-2) / 2 = exp(-2).
        double pn1 = 1.0, pn2 = x, pn3 = x + 1.0, pn4 = x * b;
        double sum = pn3 / pn4;
        for (int n = 1;; ++n) {
            if (n > kMaxFractionSteps || !std::isfinite(sum)) {
                raiseStatError(err);
                break;
            }
            a += 1.0;
            b += 2.0;
            const double an = a * n;
            const double pn5 = b * pn3 - an * pn1;
            const double pn6 = b * pn4 - an * pn2;
            // A zero denominator gives no convergent; the step is skipped and the last sum stands.
            if (pn6 != 0.0) {
                const double next = pn5 / pn6;
                // The tolerance is relative for sums below 1 and absolute above.
                if (std::fabs(sum - next) <= DBL_EPSILON * std::fmin(1.0, next)) {
                    sum = next;
                    break;
                }
                sum = next;
            }
            pn1 = pn3;
            pn2 = pn4;
            pn3 = pn5;
            pn4 = pn6;
            // Numerators and denominators grow without limit. Dividing all four by the same number
            // keeps their ratios and prevents overflow.
            if (std::fabs(pn5) >= 1e37) {
                pn1 /= 1e37;
                pn2 /= 1e37;
                pn3 /= 1e37;
                pn4 /= 1e37;
            }
        }
        arg += std::log(sum);
    }
    // The tail that was computed is returned directly, so a tiny one keeps its digits; only the
    // other one is formed as a complement.
    if (computedLower == bool(lower))
        return log ? finiteLog(arg) : std::exp(arg);
    if (log)
        return finiteLog(std::log1p(-std::exp(arg)));
    return 1.0 - std::exp(arg);
}

// Picks one of three starting formulas by shape and probability, then refines ch until its
// relative change is below 5e-7. All steps work with the lower tail, whatever tail the caller
// gave.
double gammaInverse(double p, double shape, double scale, qint16 lower, qint16 log, quint16 *err)
{
    if (!std::isfinite(p) || !std::isfinite(shape) || !std::isfinite(scale)) {
        raiseStatError(err);
        return p + shape + scale;
    }
    if (probabilityOutOfRange(p, log) || shape <= 0.0) {
        raiseStatError(err);
        return kStatMissing;
    }
    const double pLower = lowerTailProbability(p, lower, log);
    // With the next check this keeps pLower between 1e-100 and 1 - 1e-12, so the logarithm in the
    // choice of the start is finite.
    if (pLower < 1e-100)
        return 0.0;
    if (pLower > 0.999999999999)
        return kStatMissing;
    // log(1 - p_) without the loss of digits of forming 1 - p_.
    const double logUpper = std::log(upperTailProbability(p, lower, log));

    const double v = 2.0 * shape;
    const double c = shape - 1.0;
    const double g = logGamma(shape, err);
    double ch;

    // Near zero the lower tail is about (ch / 2)^shape / Gamma(shape + 1), which is solved for ch.
    // For shape = 1 and p = 0.01 this gives 0.02, against the exact 0.0201. Below 5e-7 the leading
    // term is accurate enough to return unrefined.
    if (v < -1.24 * std::log(pLower)) {
        ch = std::pow(pLower * shape * std::exp(g + shape * kLn2), 1.0 / shape);
        if (ch < 5e-7)
            return 0.5 * scale * ch;
    } else if (v > 0.32) {
        // The Wilson-Hilferty approximation solved for the chi-square value; p1 is its variance 2
        // / (9 v).
        const double x = normalInverse(p, 0.0, 1.0, lower, log, err);
        const double p1 = 0.222222 / v;
        ch = v * std::pow(x * std::sqrt(p1) + 1.0 - p1, 3.0);
        // Far in the upper tail the start comes from the tail's leading term instead. For shape =
        // 1, c and g are 0 and ch = -2 logUpper, which is exact.
        if (ch > 2.2 * v + 6.0)
            ch = -2.0 * (logUpper - c * std::log(0.5 * ch) + g);
    } else {
        // For shapes up to 0.16 a short iteration finds the start; a change within 1 percent is
        // enough, as the refinement follows.
        ch = 0.4;
        const double a = logUpper + g + c * kLn2;
        for (int step = 0;; ++step) {
            const double q = ch;
            const double p1 = 1.0 / (1.0 + ch * (4.67 + ch));
            const double p2 = ch * (6.73 + ch * (6.66 + ch));
            const double t = -0.5 + (4.67 + 2.0 * ch) * p1 - (6.73 + ch * (13.32 + 3.0 * ch)) / p2;
            ch -= (1.0 - std::exp(a + 0.5 * ch) * p2 * p1) / t;
            if (!std::isfinite(ch) || step >= kMaxStartSteps) {
                raiseStatError(err);
                return kStatMissing;
            }
            if (std::fabs(q - ch) <= 0.01 * std::fabs(ch))
                break;
        }
    }

    // Refinement by the seven-term Taylor series of AS 91.
    bool converged = false;
    for (int step = 0; step < kMaxRefinementSteps; ++step) {
        const double q = ch;
        const double p1 = 0.5 * ch;
        const double p2 = pLower - gammaDistribution(p1, shape, 1.0, 1, 0, err);
        if (!std::isfinite(p2)) {
            raiseStatError(err);
            return kStatMissing;
        }
        // The error in probability divided by the chi-square density at ch, that is, the plain
        // Newton step. The terms s1 to s6 correct it for the curvature of the distribution.
        const double t = p2 * std::exp(shape * kLn2 + g + p1 - c * std::log(ch));
        const double b = t / ch;
        const double a = 0.5 * t - b * c;
        const double s1 = (210.0 + a * (140.0 + a * (105.0 + a * (84.0 + a * (70.0 + 60.0 * a))))) / 420.0;
        const double s2 = (420.0 + a * (735.0 + a * (966.0 + a * (1141.0 + 1278.0 * a)))) / 2520.0;
        const double s3 = (210.0 + a * (462.0 + a * (707.0 + 932.0 * a))) / 2520.0;
        const double s4 = (252.0 + a * (672.0 + 1182.0 * a) + c * (294.0 + a * (889.0 + 1740.0 * a))) / 5040.0;
        const double s5 = (84.0 + 2264.0 * a + c * (1175.0 + 606.0 * a)) / 2520.0;
        const double s6 = (120.0 + c * (346.0 + 127.0 * c)) / 5040.0;
        ch += t * (1.0 + 0.5 * t * s1 - b * c * (s1 - b * (s2 - b * (s3 - b * (s4 - b * (s5 - b * s6))))));
        if (!std::isfinite(ch)) {
            raiseStatError(err);
            return kStatMissing;
        }
        if (std::fabs(q - ch) < 5e-7 * ch) {
            converged = true;
            break;
        }
        // From a poor start the series can overshoot and run away (to a
        // negative ch and NaN): a step of more than a tenth is cut to a tenth.
        if (std::fabs(q - ch) > 0.1 * ch)
            ch = ch < q ? 0.9 * q : 1.1 * q;
    }
    // The last ch is still returned, so only the error word tells a caller that it did not settle.
    if (!converged)
        raiseStatError(err);
    return 0.5 * scale * ch;
}

// A df of 0 or less becomes a shape the gamma function refuses with 1.79e308 and an error.
double pchisq(double x, double df, qint16 lower, qint16 log, quint16 *err)
{
    return gammaDistribution(x, df / 2.0, 2.0, lower, log, err);
}

double qchisq(double p, double df, qint16 lower, qint16 log, quint16 *err)
{
    return gammaInverse(p, df / 2.0, 2.0, lower, log, err);
}
