/*
 * Computes the beta distribution function and its inverse. betaDistribution screens the arguments
 * and the two ends, then leaves the value to betaDistributionRaw, which adds two series in the
 * tail below the mean. betaInverse starts from a normal approximation and refines it by Newton
 * steps that call the same raw function, exchanging the parameters when that makes the probability
 * at most 1/2.
 */
#include "stats/BetaDistribution.h"

#include "stats/DistributionTails.h"
#include "stats/SpecialFunctions.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr int kMaxNewtonSteps = 1000;
constexpr int kMaxStepShrinks = 1000;
constexpr double kSmallest = 3e-308;

} // namespace

double betaDistributionRaw(double x, double a, double b, qint16 lower, quint16 *err)
{
    const double eps = std::ldexp(1.0, -53);
    const double sml = DBL_MIN;
    const double lneps = std::log(eps);
    const double lnsml = std::log(sml);

    // Work in the tail below the mean; swapped, the computed value is the
    // other tail of the distribution asked about.
    const bool swapped = a / (a + b) < x;
    const double y = swapped ? 1.0 - x : x;
    const double p = swapped ? b : a;
    const double q = swapped ? a : b;
    // Uses I_x(a, b) = 1 - I_(1-x)(b, a). For a = 2, b = 3, x = 0.7 the mean 0.4 lies below x, so
    // y is 0.3 and the series gives the upper tail, returned as it is when lower is 0.
    const bool returnComputed = swapped != bool(lower);
    auto inTail = [&](double v) { return returnComputed ? v : 1.0 - v; };

    // So close to 0 the first term, y^p / (p B(p, q)), is the whole sum; a result below DBL_MIN
    // becomes 0.
    if ((p + q) * y / (p + 1.0) < eps) {
        const double xb = p * std::log(std::fmax(y, sml)) - std::log(p) - logBeta(p, q, err);
        const double ans = (xb > lnsml && y != 0.0) ? std::exp(xb) : 0.0;
        return inTail(ans);
    }

    // The infinite sum.
    double ps = q - std::floor(q);
    // A whole q takes 1 instead of 0; the factor i - ps is then 0 at i = 1, so the loop below can
    // be skipped.
    if (ps == 0.0)
        ps = 1.0;
    double xb = p * std::log(y) - logBeta(ps, p, err) - std::log(p);
    double ans = 0.0;
    if (xb >= lnsml) {
        ans = std::exp(xb);
        if (ps != 1.0) {
            double term = ans * p;
            // Enough terms for y^n to fall below eps: about 53 for y = 0.5, and at least 4.
            const int n = int(std::fmax(lneps / std::log(y), 4.0));
            for (int i = 1; i <= n; ++i) {
                term *= (i - ps) * y / i;
                ans += term / (p + i);
            }
        }
    }

    // The finite sum.
    if (q > 1.0) {
        xb = p * std::log(y) + q * std::log(1.0 - y) - logBeta(p, q, err) - std::log(q);
        // A start too small for a double is held as term times DBL_MIN to the power ib. With xb =
        // -1000, ib is 1 and term about exp(-291.6); terms join the sum once ib is back to 0.
        int ib = int(std::fmax(xb / lnsml, 0.0));
        double term = std::exp(xb - ib * lnsml);
        const double c = 1.0 / (1.0 - y);
        const double p1 = q * c / (p + q - 1.0);
        double finsum = 0.0;
        // The largest whole number below q: 2 for q = 3, 3 for q = 3.5.
        int n = int(q);
        if (q == double(n))
            --n;
        for (int i = 1; i <= n; ++i) {
            if (p1 <= 1.0 && term / eps <= finsum)
                break;
            term = (q - i + 1.0) * c * term / (p + q - i);
            if (term > 1.0) {
                --ib;
                term *= sml;
            }
            if (ib == 0)
                finsum += term;
        }
        ans += finsum;
    }
    return std::fmax(std::fmin(inTail(ans), 1.0), 0.0);
}

double betaDistribution(double x, double a, double b, qint16 lower, qint16 log, quint16 *err)
{
    if (!std::isfinite(x) || !std::isfinite(a) || !std::isfinite(b)) {
        raiseStatError(err);
        // The sum hands a NaN or an infinity on to the caller.
        return x + a + b;
    }
    if (a <= 0.0 || b <= 0.0) {
        raiseStatError(err);
        return kStatMissing;
    }
    if (x <= 0.0)
        return lowerEndValue(lower, log);
    if (x >= 1.0)
        return upperEndValue(lower, log);
    return probabilityResult(betaDistributionRaw(x, a, b, lower, err), log);
}

double betaInverse(double alpha, double p, double q, qint16 lower, qint16 log, quint16 *err)
{
    if (!std::isfinite(alpha) || !std::isfinite(p) || !std::isfinite(q)) {
        raiseStatError(err);
        return alpha + p + q;
    }
    if (probabilityOutOfRange(alpha, log) || p < 0.0 || q < 0.0) {
        raiseStatError(err);
        return kStatMissing;
    }
    const double pLower = lowerTailProbability(alpha, lower, log);
    if (pLower == 0.0)
        return 0.0;
    if (pLower == 1.0)
        return 1.0;
    const double logbeta = logBeta(p, q, err);

    // Work in the lower half: a <= 1/2.
    double a, pp, qq;
    bool swapped;
    if (pLower <= 0.5) {
        a = pLower;
        pp = p;
        qq = q;
        swapped = false;
    } else {
        // A plain upper-tail alpha is used directly, because going through 1 - pLower would round
        // away digits of a small one.
        a = (!lower && !log) ? alpha : upperTailProbability(alpha, lower, log);
        pp = q;
        qq = p;
        swapped = true;
    }

    // Start approximation.
    double r = std::sqrt(-2.0 * std::log(a));
    double y = r - (2.30753 + 0.27061 * r) / (1.0 + (0.99229 + 0.04481 * r) * r);
    double x;
    if (pp > 1.0 && qq > 1.0) {
        r = (y * y - 3.0) / 6.0;
        const double s = 1.0 / (pp + pp - 1.0);
        const double t = 1.0 / (qq + qq - 1.0);
        const double h = 2.0 / (s + t);
        const double w = y * std::sqrt(h + r) / h - (t - s) * (r + 5.0 / 6.0 - 2.0 / (3.0 * h));
        x = pp / (pp + qq * std::exp(w + w));
    } else {
        r = qq + qq;
        double t = 1.0 / (9.0 * qq);
        t = r * std::pow(1.0 - t + y * std::sqrt(t), 3.0);
        if (t <= 0.0) {
            x = 1.0 - std::exp((std::log((1.0 - a) * qq) + logbeta) / qq);
        } else {
            t = (4.0 * pp + r - 2.0) / t;
            if (t <= 1.0)
                x = std::exp((std::log(a * pp) + logbeta) / pp);
            else
                x = 1.0 - 2.0 / (t + 1.0);
        }
    }
    // Kept off 0 and 1 so that both logarithms in the first step are finite.
    x = std::fmin(std::fmax(x, kSmallest), 0.9999999999999998);

    // Newton steps, each shortened until it stays inside [0, 1].
    const double acu = std::fmax(1e-300, std::pow(10.0, -13.0 - 2.5 / (pp * pp) - 0.5 / (a * a)));
    const double rr = 1.0 - pp;
    const double tt = 1.0 - qq;
    double yprev = 0.0, adj = 1.0, prev = 1.0, tx = x;
    bool converged = false;
    for (int step = 0; step < kMaxNewtonSteps && !converged; ++step) {
        y = betaDistributionRaw(x, pp, qq, 1, err);
        if (!std::isfinite(y)) {
            raiseStatError(err);
            return kStatMissing;
        }
        // The exponential is 1 over the density at x, which makes y the Newton step; logbeta
        // serves either order of the parameters.
        y = (y - a) * std::exp(logbeta + rr * std::log(x) + tt * std::log(1.0 - x));
        if (!std::isfinite(y)) {
            raiseStatError(err);
            return kStatMissing;
        }
        // After a change of sign the next step must be shorter than the last one, which stops the
        // search from swinging to and fro.
        if (y * yprev <= 0.0)
            prev = std::fmax(std::fabs(adj), kSmallest);
        double g = 1.0;
        for (int shrink = 0; shrink < kMaxStepShrinks; ++shrink) {
            adj = g * y;
            if (std::fabs(adj) < prev) {
                tx = x - adj;
                if (tx >= 0.0 && tx <= 1.0) {
                    if (prev <= acu || std::fabs(y) <= acu) {
                        converged = true;
                        break;
                    }
                    // Landing exactly on 0 or 1 is refused and the step cut to a third, since the
                    // next logarithm would be infinite.
                    if (tx != 0.0 && tx != 1.0)
                        break;
                }
            }
            g /= 3.0;
        }
        if (converged)
            break;
        if (tx == x) {
            converged = true;
            break;
        }
        x = tx;
        yprev = y;
    }
    // Running out of steps raises the error, yet the last estimate is still returned.
    if (!converged)
        raiseStatError(err);
    return swapped ? 1.0 - tx : tx;
}
