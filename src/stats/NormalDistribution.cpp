/*
 * Computes normal tail probabilities from rational approximations in three ranges of |z|, and
 * quantiles from three more in the probability. The distribution function standardises its
 * argument and asks normalTails for a single tail, so a small upper tail is not formed as 1 minus
 * the lower one. The quantile function works from the smaller tail and restores the sign
 * afterwards. The two short forms at the end fix mean 0, deviation 1 and the lower tail, and drop
 * the error word.
 */
#include "stats/NormalDistribution.h"

#include "stats/DistributionTails.h"
#include "stats/SpecialFunctions.h"

#include <cmath>

namespace {

constexpr double kOneOverSqrtTwoPi = 0.3989422804014327;
constexpr double kSqrt32 = 5.656854249492381;

// Cody's rational approximations of the normal integral (ACM TOMS 715).
const double kCodyA[5] = {2.2352520354606839287, 161.02823106855587881, 1067.6894854603709582,
                          18154.981253343561249, 0.065682337918207449113};
const double kCodyB[4] = {47.20258190468824187, 976.09855173777669322, 10260.932208618978205,
                          45507.789335026729956};
const double kCodyC[9] = {0.39894151208813466764, 8.8831497943883759412, 93.506656132177855979,
                          597.27027639480026226,  2494.5375852903726711, 6848.1904505362823326,
                          11602.651437647350124,  9842.7148383839780218, 1.0765576773720192317e-8};
const double kCodyD[8] = {22.266688044328115691, 235.38790178262499861, 1519.377599407554805,
                          6485.558298266760755,  18615.571640885098091, 34900.952721145977266,
                          38912.003286093271411, 19685.429676859990727};
const double kCodyP[6] = {0.21589853405795699,     0.1274011611602473639,  0.022235277870649807,
                          0.001421619193227893466, 2.9112874951168792e-5, 0.02307344176494017303};
const double kCodyQ[5] = {1.28426009614491121, 0.468238212480865118, 0.0659881378689285515,
                          0.00378239633202758244, 7.29751555083966205e-5};

// Wichura's AS 241 (PPND16).
const double kWichuraA[8] = {3.3871328727963666080,  133.14166789178437745, 1971.5909503065514427,
                             13731.693765509461125,  45921.953931549871457, 67265.770927008700853,
                             33430.575583588128105,  2509.0809287301226727};
const double kWichuraB[7] = {42.313330701600911252, 687.1870074920579083,  5394.1960214247511077,
                             21213.794301586595867, 39307.89580009271061,  28729.085735721942674,
                             5226.495278852854561};
const double kWichuraC[8] = {1.42343711074968357734,  4.6303378461565452959,   5.7694972214606914055,
                             3.64784832476320460504,  1.27045825245236838258,  0.24178072517745061177,
                             0.0227238449892691845833, 7.7454501427834140764e-4};
const double kWichuraD[7] = {2.05319162663775882187,   1.6763848301838038494,   0.6897673349851000045,
                             0.14810397642748007459,   0.0151986665636164571966, 5.475938084995344946e-4,
                             1.05075007164441684324e-9};
const double kWichuraE[8] = {6.6579046435011037772,   5.4637849111641143699,    1.7848265399172913358,
                             0.29656057182850489123,  0.026532189526576123093,  0.0012426609473880784386,
                             2.71155556874348757815e-5, 2.01033439929228813265e-7};
const double kWichuraF[7] = {0.59983220655588793769,  0.13692988092273580531,   0.0148753612908506148525,
                             7.868691311456132591e-4, 1.8463183175100546818e-5, 1.4215117583164458887e-7,
                             2.04426310338993978564e-15};

// Degree-7 numerator over degree-7 denominator with a leading 1: the shape of
// all three AS 241 ranges.
double wichuraRatio(double r, const double *num, const double *den)
{
    // Horner's scheme from the highest power down. The denominator's constant term 1 is not in the
    // table, so den has one entry fewer than num.
    double n = num[7];
    double d = den[6];
    for (int i = 6; i >= 0; --i)
        n = n * r + num[i];
    for (int i = 5; i >= 0; --i)
        d = d * r + den[i];
    return n / (d * r + 1.0);
}

} // namespace

// A tailSelector of 0 asks for the lower tail, 1 for the upper and any other value for both. A
// tail not asked for is left unwritten when z is finite, and either pointer may be null. With log
// the results are natural logarithms.
void normalTails(double z, double *lowerOut, double *upperOut, int tailSelector, qint16 log, quint16 *err)
{
    // Both outputs get z itself and the error word stays as it is; normalDistribution has already
    // refused such a z.
    if (!std::isfinite(z)) {
        if (lowerOut)
            *lowerOut = z;
        if (upperOut)
            *upperOut = z;
        return;
    }
    const bool wantLower = tailSelector != 1;
    const bool wantUpper = tailSelector != 0;
    const double y = std::fabs(z);
    double cum = 0.0, ccum = 0.0;

    // The exp(-z^2/2) factor split at a sixteenth so that its argument is
    // exact, and the other tail (or its logarithm) only where it is wanted.
    auto splitExponential = [&](double at, double ratio) {
        // For at = 1.3, xsq is 1.25 and del is 0.05 * 2.55 = 0.1275; 1.5625 + 0.1275 is 1.69
        // again. A negative argument gives the same squares. The short xsq squares without
        // rounding, where rounding at^2 would be magnified by the exponential.
        const double xsq = std::trunc(at * 16.0) / 16.0;
        const double del = (at - xsq) * (at + xsq);
        if (log) {
            cum = -xsq * xsq * 0.5 - del * 0.5 + std::log(ratio);
            // The wanted tail is the complement of the computed one only in these two cases;
            // otherwise the extra logarithm is saved.
            if ((wantLower && z > 0.0) || (wantUpper && z <= 0.0))
                ccum = logOnePlus(-std::exp(-xsq * xsq * 0.5) * std::exp(-del * 0.5) * ratio, err);
        } else {
            cum = std::exp(-xsq * xsq * 0.5) * std::exp(-del * 0.5) * ratio;
            ccum = 1.0 - cum;
        }
        // Up to here cum is the tail beyond |z|. For positive z that is the upper tail, so the two
        // change places: at z = 1.3 the 0.0968 goes to ccum and 0.9032 to cum.
        if (z > 0.0) {
            const double t = cum;
            if (wantLower)
                cum = ccum;
            ccum = t;
        }
    };

    // In the centre both tails are at least about a quarter, so 0.5 + t and 0.5 - t lose no digits
    // that matter.
    if (y <= 0.67448975) {
        double xnum = 0.0, xden = 0.0;
        // For smaller |z| the square would not change the sums. The constant terms alone remain,
        // and their ratio 0.39894 is the density at 0.
        if (y > std::ldexp(1.0, -53)) {
            const double xsq = z * z;
            xnum = kCodyA[4] * xsq;
            xden = xsq;
            for (int i = 0; i < 3; ++i) {
                xnum = (xnum + kCodyA[i]) * xsq;
                xden = (xden + kCodyB[i]) * xsq;
            }
        }
        const double t = z * (xnum + kCodyA[3]) / (xden + kCodyB[3]);
        cum = 0.5 + t;
        ccum = 0.5 - t;
        if (log) {
            if (wantLower)
                cum = std::log(cum);
            if (wantUpper)
                ccum = std::log(ccum);
        }
    } else if (y <= kSqrt32) {
        // The last coefficient starts the numerator, while the denominator starts with 1 times y.
        double xnum = kCodyC[8] * y;
        double xden = y;
        for (int i = 0; i < 7; ++i) {
            xnum = (xnum + kCodyC[i]) * y;
            xden = (xden + kCodyD[i]) * y;
        }
        splitExponential(y, (xnum + kCodyC[7]) / (xden + kCodyD[7]));
    } else {
        // No cut-off: far tails come out as the underflowed exponential, and
        // their logarithms stay finite.
        const double xsq = 1.0 / (z * z);
        double xnum = kCodyP[5] * xsq;
        double xden = xsq;
        for (int i = 0; i < 4; ++i) {
            xnum = (xnum + kCodyP[i]) * xsq;
            xden = (xden + kCodyQ[i]) * xsq;
        }
        // A correction in powers of 1 / z^2 to the leading term, density divided by |z|; it fades
        // as |z| grows.
        const double ratio = xsq * (xnum + kCodyP[4]) / (xden + kCodyQ[4]);
        splitExponential(z, (kOneOverSqrtTwoPi - ratio) / y);
    }
    if (wantLower && lowerOut)
        *lowerOut = cum;
    if (wantUpper && upperOut)
        *upperOut = ccum;
}

// Unlike normalInverse, this refuses sd = 0, since it divides by it.
double normalDistribution(double x, double mean, double sd, qint16 lower, qint16 log, quint16 *err)
{
    if (!std::isfinite(x) || !std::isfinite(mean) || !std::isfinite(sd)) {
        raiseStatError(err);
        return x + mean + sd;
    }
    if (sd <= 0.0) {
        raiseStatError(err);
        return kStatMissing;
    }
    const double z = (x - mean) / sd;
    // Finite arguments can still overflow here, for instance a large difference over a tiny sd.
    if (!std::isfinite(z)) {
        raiseStatError(err);
        return kStatMissing;
    }
    double lowerTail = 0.0, upperTail = 0.0;
    // Only the requested tail is computed; the other variable keeps its 0.
    normalTails(z, &lowerTail, &upperTail, lower ? 0 : 1, log, err);
    const double p = lower ? lowerTail : upperTail;
    return log ? finiteLog(p) : p;
}

// The ends of the probability range are errors here, with -1.79e308 or 1.79e308 as the value. They
// are tested before the range check so that each end gets its own sign, and which p is which end
// depends on lower and log.
double normalInverse(double p, double mean, double sd, qint16 lower, qint16 log, quint16 *err)
{
    if (!std::isfinite(p) || !std::isfinite(mean) || !std::isfinite(sd)) {
        raiseStatError(err);
        return p + mean + sd;
    }
    if (p == lowerEndValue(lower, log)) {
        raiseStatError(err);
        return kStatMinusInfinity;
    }
    if (p == upperEndValue(lower, log)) {
        raiseStatError(err);
        return kStatMissing;
    }
    if (probabilityOutOfRange(p, log) || sd < 0.0) {
        raiseStatError(err);
        return kStatMissing;
    }
    // All the mass lies at the mean, so each p strictly inside the range has the same quantile.
    if (sd == 0.0)
        return mean;

    const double pLower = lowerTailProbability(p, lower, log);
    const double q = pLower - 0.5;
    double value;
    // Covers lower-tail probabilities from 0.075 to 0.925. r is 0.425^2 - q^2, so it runs from 0
    // at the edges to 0.180625 at p = 0.5, where the factor q makes the value exactly 0.
    if (std::fabs(q) <= 0.425) {
        const double r = 0.180625 - q * q;
        value = q * wichuraRatio(r, kWichuraA, kWichuraB);
    } else {
        // logR is the logarithm of the smaller tail, taken from the caller's own p where possible:
        // a logarithm whose exponential underflows to 0 still gives a finite quantile.
        double logR;
        // With log, p is already the logarithm of the tail that r stands for.
        if (log && ((lower && q <= 0.0) || (!lower && q > 0.0)))
            logR = p;
        else
            logR = std::log(q > 0.0 ? upperTailProbability(p, lower, log) : pLower);
        // For p = 0.975 the smaller tail is 0.025, r is 1.9206, and the first ratio at 0.3206
        // gives 1.96. The limit 5 corresponds to a tail of exp(-25), about 1.4e-11; below that the
        // second set of coefficients applies.
        double r = std::sqrt(-logR);
        if (r <= 5.0) {
            r -= 1.6;
            value = wichuraRatio(r, kWichuraC, kWichuraD);
        } else {
            r -= 5.0;
            value = wichuraRatio(r, kWichuraE, kWichuraF);
        }
        // The ratios give the distance from the centre, so the lower half needs the minus sign.
        if (q < 0.0)
            value = -value;
    }
    return mean + sd * value;
}

// A NaN comes back as NaN with nothing reported, so a caller that needs to notice it must test the
// result.
double normalCdf(double x)
{
    quint16 ignored = 0;
    return normalDistribution(x, 0.0, 1.0, 1, 0, &ignored);
}

// p = 0 gives -1.79e308 and p = 1 gives 1.79e308. These are finite numbers, so a test for infinity
// does not catch them.
double normalQuantile(double p)
{
    quint16 ignored = 0;
    return normalInverse(p, 0.0, 1.0, 1, 0, &ignored);
}
