/*
 * Computes the probability that normal or t variables, correlated through one common factor, lie
 * within their limits. Given that factor the variables are independent, so mvnProduct integrates a
 * product of one-dimensional probabilities over it in fixed steps, each refined by an adaptive
 * Simpson rule. For t, mvtIntegrate wraps this in an outer integral over the random scale, which
 * solves a whole normal problem at each point. Requested accuracy is split between the two levels,
 * and status, bound and probability travel back in the problem structure. mvtProduct is the entry
 * that picks the normal, integrated or interpolated route by df.
 */
#include "stats/ProductCorrelationIntegral.h"

#include "stats/SpecialFunctions.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kSqrtPi = 1.7724538509055159;
constexpr double kOneOverSqrtPi = 0.5641895835477563;
constexpr double kSqrtTwoPi = 2.5066282746310002;

// ---- Cody's erf and erfc (the 1969 approximations as in SPECFUN) --------

const double kErfA[5] = {3.16112374387056560, 113.864154151050156, 377.485237685302021, 3209.37758913846947,
                         0.185777706184603153};
// The numerator tables keep their leading coefficient in the last slot and the denominators have
// an implied leading 1, which is why the loops below start from that slot and from the bare
// variable.
const double kErfB[4] = {23.6012909523441209, 244.024637934444173, 1282.61652607737228, 2844.23683343917062};
const double kErfcC[9] = {0.564188496988670089, 8.88314979438837594, 66.1191906371416295,
                          298.635138197400131,  881.952221241769090, 1712.04761263407058,
                          2051.07837782607147,  1230.33935479799725, 2.15311535474403846e-8};
const double kErfcD[8] = {15.7449261107098347, 117.693950891312499, 537.181101862009858, 1621.38957456669019,
                          3290.79923573345963, 4362.61909014324716, 3439.36767414372164, 1230.33935480374942};
const double kErfcP[6] = {0.305326634961232344, 0.360344899949804439, 0.125781726111229246,
                          0.0160837851487422766, 6.58749161529837803e-4, 0.0163153871373020978};
const double kErfcQ[5] = {2.56852019228982242, 1.87295284992346047, 0.527905102951428412, 0.0605183413124413191,
                          0.00233520497626869185};

// erf(a) for |a| < 0.46875.
double codyErf(double a)
{
    const double y = std::fabs(a);
    double xnum = 0.0, xden = 0.0;
    // Squaring a tiny y could underflow, so it counts as 0 and the result reduces to a times the
    // ratio of the constant terms, about 1.128 a.
    const double ysq = y > 1.11e-16 ? y * y : 0.0;
    xnum = kErfA[4] * ysq;
    xden = ysq;
    for (int i = 0; i < 3; ++i) {
        xnum = (xnum + kErfA[i]) * ysq;
        xden = (xden + kErfB[i]) * ysq;
    }
    // Multiplying by the signed a makes the function odd; y served only for the square.
    return a * (xnum + kErfA[3]) / (xden + kErfB[3]);
}

// erfc(y) for y >= 0.46875.
double codyErfc(double y)
{
    double result;
    // Both branches produce exp(y^2) erfc(y), and the exponential is taken off at the end. From 4
    // on the fraction in 1 / y^2 is a correction to the leading term 1 / (y sqrt(pi)).
    if (y < 4.0) {
        double xnum = kErfcC[8] * y;
        double xden = y;
        for (int i = 0; i < 7; ++i) {
            xnum = (xnum + kErfcC[i]) * y;
            xden = (xden + kErfcD[i]) * y;
        }
        result = (xnum + kErfcC[7]) / (xden + kErfcD[7]);
    } else {
        const double ysq = 1.0 / (y * y);
        double xnum = kErfcP[5] * ysq;
        double xden = ysq;
        for (int i = 0; i < 4; ++i) {
            xnum = (xnum + kErfcP[i]) * ysq;
            xden = (xden + kErfcQ[i]) * ysq;
        }
        result = ysq * (xnum + kErfcP[4]) / (xden + kErfcQ[4]);
        result = (kOneOverSqrtPi - result) / y;
    }
    // Splits y^2 so that rounding it does not spoil the exponential: ysq is y cut to a multiple of
    // 1/16, whose square is exact. For y = 2.3, ysq is 2.25 and del is 0.05 * 4.55 = 0.2275, and
    // 5.0625 + 0.2275 = 5.29.
    const double ysq = std::trunc(y * 16.0) / 16.0;
    const double del = (y - ysq) * (y + ysq);
    return std::exp(-ysq * ysq) * std::exp(-del) * result;
}

// Phi(b) - Phi(a) for a <= b, from the tail where it keeps its digits.
double normalInterval(double a, double b)
{
    // For a = 9 and b = 10 both distribution values round to 1 and would cancel to 0; the mirrored
    // tails keep the result near 1.1e-19.
    if (a > 0.0)
        return normalCdfCody(-a) - normalCdfCody(-b);
    return normalCdfCody(b) - normalCdfCody(a);
}

// ---- The integrand over z = y / sqrt 2 --------------------------------

struct IntegrandValue
{
    double sum = 0.0;       // S = Prod(+z) + Prod(-z) + d
    double value = 0.0;     // F = S exp(-z^2) / sqrt(pi)
    double fourth = 0.0;    // F'''' when asked
};

// The correlated variables of a problem, with their evaluation count.
class ProductNormalIntegrand
{
public:
    // Problem and index list are held by reference and must outlive this object.
    ProductNormalIntegrand(const ProductCorrelationProblem &problem, const std::vector<int> &indices,
                           double shift, bool derivatives)
        : m_problem(problem), m_indices(indices), m_shift(shift), m_derivatives(derivatives)
    {
    }

    int evaluations() const { return m_evaluations; }

    IntegrandValue operator()(double z)
    {
        // One call covers both +z and -z but counts once; the step integrator and the main loop
        // compare this count with their limit.
        ++m_evaluations;
        // Derivatives (orders 0..4) of the two products, in z.
        double plus[5] = {1.0, 0.0, 0.0, 0.0, 0.0};
        double minus[5] = {1.0, 0.0, 0.0, 0.0, 0.0};
        double fPlus[5] = {}, fMinus[5] = {};
        bool havePrevious = false;
        // Only the preceding variable is remembered, so equal variables save work when they stand
        // next to each other.
        double lastBpd = 0.0, lastUpper = 0.0, lastLower = 0.0;
        int lastInf = -1;
        for (int index : m_indices) {
            const double bpd = m_problem.bpd[index];
            const double up = m_problem.upper[index];
            const double low = m_problem.lower[index];
            const int inf = m_problem.inf[index];
            // Equal variables (Dunnett's case) cost one evaluation for all.
            if (!havePrevious || bpd != lastBpd || up != lastUpper || low != lastLower || inf != lastInf) {
                factor(bpd, up, low, inf, z, fPlus);
                factor(bpd, up, low, inf, -z, fMinus);
                havePrevious = true;
                lastBpd = bpd;
                lastUpper = up;
                lastLower = low;
                lastInf = inf;
            }
            multiply(plus, fPlus);
            multiply(minus, fMinus);
        }
        IntegrandValue v;
        // Adding the products at +z and -z folds the whole line onto z >= 0, so the integration
        // starts at 0.
        v.sum = plus[0] + minus[0] + m_shift;
        const double density = std::exp(-z * z) / kSqrtPi;
        v.value = v.sum * density;
        if (m_derivatives) {
            // Leibniz's rule for (S * density)'''' with the density's own
            // derivatives.
            const double z2 = z * z;
            const double d1 = -2.0 * z * density;
            const double d2 = (4.0 * z2 - 2.0) * density;
            const double d3 = (-8.0 * z2 * z + 12.0 * z) * density;
            const double d4 = (16.0 * z2 * (z2 - 3.0) + 12.0) * density;
            v.fourth = density * (plus[4] + minus[4]) + 4.0 * d1 * (plus[3] + minus[3])
                       + 6.0 * d2 * (plus[2] + minus[2]) + 4.0 * d3 * (plus[1] + minus[1]) + d4 * v.sum;
        }
        return v;
    }

private:
    // One factor's probability given z, and its derivatives in z when asked.
    void factor(double bpd, double up, double low, int inf, double z, double out[5]) const
    {
        // Each variable is bpd * y + s * e with y common and e its own standard normal, so its
        // limit given y is (limit - bpd * y) / s. With y = sqrt(2) z the slope in z is k; bpd =
        // 0.7071 gives s = 0.7071 and k = 1.414. The caller has ensured |bpd| < 1, so s is not 0.
        const double s = std::sqrt(1.0 - bpd * bpd);
        const double k = bpd * kSqrt2 / s;
        double dUp[4] = {}, dLow[4] = {};
        // Kind 1 has only an upper limit, 0 only a lower one, and anything else both.
        switch (inf) {
        case 1:
            out[0] = normalCdfCody(up / s - k * z);
            if (m_derivatives)
                normalDerivatives(up / s - k * z, -k, dUp);
            break;
        case 0:
            out[0] = normalCdfCody(-(low / s - k * z));
            if (m_derivatives)
                normalDerivatives(low / s - k * z, -k, dLow);
            break;
        default:
            out[0] = normalInterval(low / s - k * z, up / s - k * z);
            if (m_derivatives) {
                normalDerivatives(up / s - k * z, -k, dUp);
                normalDerivatives(low / s - k * z, -k, dLow);
            }
            break;
        }
        // The array of an absent limit stays zero, so this one difference serves all three kinds.
        for (int i = 0; i < 4; ++i)
            out[i + 1] = dUp[i] - dLow[i];
    }

    // product *= factor, with the derivatives by Leibniz's rule; products at
    // or below 1e-13 in magnitude count as 0.
    void multiply(double product[5], const double f[5]) const
    {
        // A probability cannot be negative, so this path needs no absolute value. Dropping tiny
        // products to 0 spares later factors from working on values too small to matter.
        if (!m_derivatives) {
            product[0] *= f[0];
            if (product[0] <= 1e-13)
                product[0] = 0.0;
            return;
        }
        static const double binomial[5][5] = {
            {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 2, 1, 0, 0}, {1, 3, 3, 1, 0}, {1, 4, 6, 4, 1}};
        // The new orders are built aside because each needs the old lower orders of product, which
        // writing in place would already have changed.
        double next[5];
        for (int order = 0; order <= 4; ++order) {
            double sum = 0.0;
            for (int j = 0; j <= order; ++j)
                sum += binomial[order][j] * product[j] * f[order - j];
            next[order] = std::fabs(sum) <= 1e-13 ? 0.0 : sum;
        }
        std::copy(next, next + 5, product);
    }

    const ProductCorrelationProblem &m_problem;
    const std::vector<int> &m_indices;
    double m_shift;
    bool m_derivatives;
    int m_evaluations = 0;
};

// The largest magnitude of the quadratic through three equally spaced values.
double quadraticMaximum(double w1, double w2, double w3)
{
    // Places the values at -1, 0 and 1. The ends alone decide when the curve is nearly straight or
    // its vertex falls outside; the floor on the curvature also avoids dividing by almost 0. For
    // 1, 3, 2 the curvature is -3, the vertex lies at 0.167 and the maximum is 3.042.
    double largest = std::fmax(std::fabs(w1), std::fabs(w3));
    const double quad = w1 - 2.0 * w2 + w3;
    const double limit = std::fmax(std::fabs(w1 - w3) / 2.0, 0.00001);
    if (std::fabs(quad) <= limit)
        return largest;
    const double b2c = (w1 - w3) / quad / 2.0;
    if (std::fabs(b2c) >= 1.0)
        return largest;
    return std::fmax(largest, std::fabs(w2 - b2c * quad * b2c / 2.0));
}

// Keeps a point with its computed values so that neighbouring parts and steps can share it without
// another evaluation.
struct SamplePoint
{
    double z;
    IntegrandValue f;
};

// Adaptive Simpson over one step of the normal integral.
class NormalStepIntegrator
{
public:
    // The status is the caller's variable, so a problem met in one step remains visible after all
    // later ones.
    NormalStepIntegrator(ProductNormalIntegrand &integrand, int evaluationLimit, bool derivativeBound, int &status)
        : m_integrand(integrand), m_limit(evaluationLimit), m_derivativeBound(derivativeBound), m_status(status)
    {
    }

    // The integral over [a.z, b.z] with the allowance, mid its midpoint;
    // adds the error estimate to *error.
    double integrate(const SamplePoint &a, const SamplePoint &mid, const SamplePoint &b, double allowance,
                     double *error)
    {
        // In this mode allowance and error are in units of the fourth derivative, not of
        // probability; mvnProduct scales the allowance up beforehand and divides the error sum
        // afterwards. The first test uses the three known points and costs no evaluation.
        if (m_derivativeBound) {
            const double whole = (b.z - a.z) / 6.0 * (a.f.value + 4.0 * mid.f.value + b.f.value);
            const double largest = quadraticMaximum(a.f.fourth, mid.f.fourth, b.f.fourth);
            if (largest <= allowance) {
                *error += largest;
                return whole;
            }
            return boundedPart(a, mid, allowance, 1, error) + boundedPart(mid, b, allowance, 1, error);
        }
        return comparedPart(a, mid, b, allowance, 1, error);
    }

private:
    SamplePoint at(double z) { return {z, m_integrand(z)}; }

    bool mayRefine(double halfWidth, int level)
    {
        // Running out of evaluations sets no status here; mvnProduct reports it from the count at
        // the end. The width and depth limits do set one, unless an earlier status is present.
        if (m_integrand.evaluations() >= m_limit)
            return false;
        if (halfWidth <= 1e-7 || level > 20) {
            if (m_status == 0)
                m_status = kProductIntervalTooSmall;
            return false;
        }
        return true;
    }

    // One Simpson step against two half steps; the allowance halves per level.
    double comparedPart(const SamplePoint &a, const SamplePoint &mid, const SamplePoint &b, double allowance,
                        int level, double *error)
    {
        // Two new evaluations per call: the ends and midpoint come from the parent, and each half
        // passes its own on in the same way.
        const SamplePoint left = at(0.5 * (a.z + mid.z));
        const SamplePoint right = at(0.5 * (mid.z + b.z));
        const double whole = (b.z - a.z) / 6.0 * (a.f.value + 4.0 * mid.f.value + b.f.value);
        const double halfWidth = 0.5 * (b.z - a.z);
        const double halves = halfWidth / 6.0 * (a.f.value + 4.0 * left.f.value + mid.f.value)
                              + halfWidth / 6.0 * (mid.f.value + 4.0 * right.f.value + b.f.value);
        const double difference = std::fabs(whole - halves);
        // mayRefine stands last so that it can set a status only when more refinement was really
        // wanted. If it declines, the two halves are still used and their difference still enters
        // the error, so no part of the range is lost.
        if (difference <= allowance || difference < 1e-10 || !mayRefine(halfWidth, level)) {
            *error += difference;
            return halves;
        }
        return comparedPart(a, left, mid, allowance / 2.0, level + 1, error)
               + comparedPart(mid, right, b, allowance / 2.0, level + 1, error);
    }

    // One Simpson step, accepted when the fourth derivative bounds its error
    // (Simpson's error is width^5/2880 times it; the allowance is scaled to
    // match).
    double boundedPart(const SamplePoint &a, const SamplePoint &b, double allowance, int level, double *error)
    {
        const SamplePoint mid = at(0.5 * (a.z + b.z));
        const double estimate = (b.z - a.z) / 6.0 * (a.f.value + 4.0 * mid.f.value + b.f.value);
        const double largest = quadraticMaximum(a.f.fourth, mid.f.fourth, b.f.fourth);
        // Halving the width cuts Simpson's error by 32 while the share of the allowance halves, so
        // the fourth derivative may be 16 times larger at each level: 16 times at level 1, 256
        // times at level 2. The error added below is brought back to full-step units by the power
        // of 32.
        const double scaledAllowance = allowance * std::pow(16.0, level);
        if (largest <= scaledAllowance || largest < 1e-10 || !mayRefine(0.5 * (b.z - a.z), level)) {
            *error += largest / std::pow(32.0, level);
            return estimate;
        }
        return boundedPart(a, mid, allowance, level + 1, error) + boundedPart(mid, b, allowance, level + 1, error);
    }

    ProductNormalIntegrand &m_integrand;
    int m_limit;
    bool m_derivativeBound;
    int &m_status;
};

// ---- The t weight ---------------------------------------------------------

double cachedLogGamma(double h)
{
    // Remembers the last argument, since repeated problems tend to share df. The starting key of
    // -10 cannot match, because h is half of a positive df.
    static double lastH = -10.0;
    static double lastValue = 0.0;
    if (h != lastH) {
        quint16 err = 0;
        lastValue = logGamma(h, &err);
        lastH = h;
    }
    return lastValue;
}

// Refinement cap of the outer integral, on top of its width and depth limits:
// each evaluation is a whole normal integral, so a request that cannot be met
// must stop in reasonable time.
constexpr int kMaxOuterEvaluations = 4000;

// The zero defaults double as the value at both ends of the range, where the weight vanishes.
struct OuterValue
{
    double prob = 0.0;    // normal probability times the weight
    double bound = 0.0;   // its error bound times the weight
};

// Integrates over the scale s of the t distribution, mapped onto a finite range. Probability,
// bound and differences add up across calls of integrate, so one object serves one complete
// integral. It keeps a reference to the problem, which must stay alive and unchanged until the
// totals are read.
class StudentWeightIntegrator
{
public:
    StudentWeightIntegrator(double df, const ProductCorrelationProblem &problem)
        : m_df(df), m_problem(problem), m_logGammaHalf(cachedLogGamma(df / 2.0))
    {
    }

    int innerStatus() const { return m_innerStatus; }
    bool hitLimit() const { return m_hitLimit; }

    // The weighted inner probability at a in (-1, 1), s = (1 + a)/(1 - a).
    OuterValue operator()(double a)
    {
        ++m_evaluations;
        OuterValue v;
        // Stops before the division by 0 at a = 1 and the logarithm of 0 at a = -1.
        if (a <= -1.0 || a >= 1.0)
            return v;
        // Maps -1..1 onto 0..infinity: a = -0.5 gives s = 1/3, 0 gives 1 and 0.5 gives 3.
        const double s = (1.0 + a) / (1.0 - a);
        const double h = m_df / 2.0;
        const double hs2 = h * s * s;
        // The density of the root of chi-square over df, times ds/da = 2 / (1 - a)^2. Its power
        // and gamma terms are combined as logarithms because each could overflow for a large df.
        const double w = std::exp((h - 1.0) * std::log(hs2) - hs2 - m_logGammaHalf) * m_df * s * 2.0
                         / ((1.0 - a) * (1.0 - a));
        // A negligible weight skips the costly normal integral and counts as 0; the negated test
        // sends NaN the same way.
        if (!(w > 1e-8))
            return v;
        ProductCorrelationProblem inner = m_problem;
        for (int i = 0; i < inner.n; ++i) {
            // The limits are scaled by s before delta comes off, so delta itself is not scaled;
            // swapping the two steps would give another distribution.
            inner.upper[i] = m_problem.upper[i] * s - m_problem.delta[i];
            inner.lower[i] = m_problem.lower[i] * s - m_problem.delta[i];
        }
        // Half of the accuracy goes to the inner integrals; the outer Simpson differences are
        // given shares of eps separately.
        inner.eps = m_problem.eps / 2.0;
        mvnProduct(inner);
        // The first nonzero status is kept, so a later success or another failure does not hide
        // it.
        if (m_innerStatus == 0)
            m_innerStatus = inner.ifault;
        v.prob = inner.prob * w;
        v.bound = inner.bound * w;
        return v;
    }

    // Adaptive Simpson over [a, b] (midpoint m known); the leftover allowance
    // of each accepted part goes to the next.
    void integrate(double a, double m, double b, const OuterValue &fa, const OuterValue &fm, const OuterValue &fb,
                   double allowance)
    {
        // Leftover allowance does not pass from one call of integrate to the next.
        m_carry = 0.0;
        part(a, m, b, fa, fm, fb, allowance, 1);
    }

    double prob() const { return m_prob; }
    double boundSum() const { return m_boundIntegral + m_differences; }

private:
    void part(double a, double m, double b, const OuterValue &fa, const OuterValue &fm, const OuterValue &fb,
              double nominal, int level)
    {
        // Parts are visited from left to right, so the carry comes from the part accepted just
        // before. With an allowance of 1e-5 and a difference of 2e-6, the next part gets 8e-6 on
        // top of its own. It is cleared at once so that it is spent a single time.
        const double allowance = nominal + m_carry;
        m_carry = 0.0;
        const double halfWidth = 0.5 * (b - a);
        const OuterValue fl = (*this)(0.5 * (a + m));
        const OuterValue fr = (*this)(0.5 * (m + b));
        const double whole = (b - a) / 6.0 * (fa.prob + 4.0 * fm.prob + fb.prob);
        const double halves = halfWidth / 6.0 * (fa.prob + 4.0 * fl.prob + fm.prob)
                              + halfWidth / 6.0 * (fm.prob + 4.0 * fr.prob + fb.prob);
        // The inner error bounds are integrated with the same Simpson weights as the
        // probabilities, giving their total effect on the result.
        const double boundHalves = halfWidth / 6.0 * (fa.bound + 4.0 * fl.bound + fm.bound)
                                   + halfWidth / 6.0 * (fm.bound + 4.0 * fr.bound + fb.bound);
        const double difference = std::fabs(whole - halves);
        bool accept = difference <= allowance;
        // A part that may not be split further is accepted as it stands, with its difference still
        // counted in the bound. For the ranges used here the width limit comes before the depth
        // limit: 0.5 at level 1 falls to 3.8e-6 at level 18.
        if (!accept && (halfWidth <= 4e-6 || level > 28 || m_evaluations >= kMaxOuterEvaluations)) {
            m_hitLimit = true;
            accept = true;
        }
        if (accept) {
            m_prob += halves;
            m_boundIntegral += boundHalves;
            m_differences += difference;
            m_carry = std::fmax(0.0, allowance - difference);
            return;
        }
        // The left half has to go first, because the right half takes up whatever allowance it
        // leaves.
        part(a, 0.5 * (a + m), m, fa, fl, fm, allowance / 2.0, level + 1);
        part(m, 0.5 * (m + b), b, fm, fr, fb, allowance / 2.0, level + 1);
    }

    double m_df;
    const ProductCorrelationProblem &m_problem;
    double m_logGammaHalf;
    int m_evaluations = 0;
    int m_innerStatus = 0;
    bool m_hitLimit = false;
    double m_carry = 0.0;
    double m_prob = 0.0;
    double m_boundIntegral = 0.0;
    double m_differences = 0.0;
};

// The problem with delta taken off both limits.
ProductCorrelationProblem shiftedLimits(const ProductCorrelationProblem &problem)
{
    // Works on a copy so that the caller's limits stay as given. The extra loop bound keeps an
    // oversized n within the arrays, and mvnProduct then refuses it.
    ProductCorrelationProblem shifted = problem;
    for (int i = 0; i < problem.n && i < ProductCorrelationProblem::kMaxVariables; ++i) {
        shifted.upper[i] = problem.upper[i] - problem.delta[i];
        shifted.lower[i] = problem.lower[i] - problem.delta[i];
    }
    return shifted;
}

} // namespace

double normalCdfCody(double x)
{
    // Handled first because NaN and infinities would not come through the fractions below as
    // sensible values.
    if (std::isnan(x))
        return x;
    if (std::isinf(x))
        return x > 0.0 ? 1.0 : 0.0;
    const double a = x / kSqrt2;
    // In terms of x the switch lies at about 0.663. Near 0 erf is the small, accurate quantity,
    // and further out erfc is.
    if (std::fabs(a) < 0.46875)
        return 0.5 + 0.5 * codyErf(a);
    const double tail = 0.5 * codyErfc(std::fabs(a));
    // A negative x returns the tail itself and so keeps its relative precision.
    return x < 0.0 ? tail : 0.5 - tail + 0.5;
}

double normalQuantileBeasleySpringer(double p)
{
    const double q = p - 0.5;
    // The central formula covers p from 0.08 to 0.92; outside it the smaller tail is used and the
    // sign restored at the end.
    if (std::fabs(q) <= 0.42) {
        const double r = q * q;
        return q * (((-25.44106049637 * r + 41.39119773534) * r + -18.61500062529) * r + 2.50662823884)
               / ((((3.13082909833 * r + -21.06224101826) * r + 23.08336743743) * r + -8.47351093090) * r + 1.0);
    }
    double r = q > 0.0 ? 1.0 - p : p;
    // For p of 0 or 1 the answer is 0, not an infinity, so a caller that needs the extremes has to
    // test for them beforehand.
    if (r <= 0.0)
        return 0.0;
    r = std::sqrt(-std::log(r));
    const double value = (((2.32121276858 * r + 4.85014127135) * r + -2.29796479134) * r + -2.78718931138)
                         / ((1.63706781897 * r + 3.54388924762) * r + 1.0);
    return q < 0.0 ? -value : value;
}

// The first four derivatives in z of the distribution function at a, where a changes with z at the
// constant rate b. Each order brings one more factor b, built up in t1 to t3. Values below 1e-8,
// and all of them beyond |a| = 8, count as 0.
void normalDerivatives(double a, double b, double derivatives[4])
{
    if (std::fabs(a) > 8.0) {
        std::fill(derivatives, derivatives + 4, 0.0);
        return;
    }
    const double a2 = a * a;
    const double t1 = b * std::exp(-0.5 * a2) / kSqrtTwoPi;
    const double t2 = b * t1;
    const double t3 = b * t2;
    derivatives[0] = t1;
    derivatives[1] = -a * t2;
    derivatives[2] = (a2 - 1.0) * t3;
    derivatives[3] = (3.0 - a2) * a * b * t3;
    for (int i = 0; i < 4; ++i)
        if (std::fabs(derivatives[i]) < 1e-8)
            derivatives[i] = 0.0;
}

void mvnProduct(ProductCorrelationProblem &problem)
{
    // Cleared before the checks so that a refused problem carries no earlier result.
    problem.prob = 0.0;
    problem.bound = 0.0;
    const int n = problem.n;
    if (n < 1 || n > ProductCorrelationProblem::kMaxVariables) {
        problem.ifault = kProductTooManyVariables;
        return;
    }
    for (int i = 0; i < n; ++i) {
        // Written as a negation so that NaN is refused as well. A value of 1 would make the
        // conditional spread 0 and lead to a division by it.
        if (!(std::fabs(problem.bpd[i]) < 1.0)) {
            problem.ifault = kProductBadCorrelation;
            return;
        }
        if (problem.inf[i] < 0 || problem.inf[i] > 2) {
            problem.ifault = kProductBadLimitKind;
            return;
        }
        if (problem.inf[i] == 2 && !(problem.lower[i] < problem.upper[i])) {
            problem.ifault = kProductEmptyInterval;
            return;
        }
    }
    problem.ifault = 0;
    double prob = 1.0;

    // Uncorrelated variables contribute their own probabilities.
    std::vector<int> correlated;
    // Variables without correlation do not depend on the common factor, so their probabilities
    // come out of the integral as a plain factor, applied to it at the end.
    for (int i = 0; i < n; ++i) {
        if (problem.bpd[i] != 0.0) {
            correlated.push_back(i);
            continue;
        }
        if (problem.inf[i] == 0)
            prob *= normalCdfCody(-problem.lower[i]);
        else if (problem.inf[i] == 1)
            prob *= normalCdfCody(problem.upper[i]);
        else
            prob *= normalInterval(problem.lower[i], problem.upper[i]);
        if (prob <= 1e-10)
            prob = 0.0;
    }
    problem.prob = prob;
    // This exit leaves the bound at 0 and comes before eps is checked, so a wholly uncorrelated
    // problem is answered whatever accuracy was asked for.
    if (correlated.empty() || prob == 0.0)
        return;

    // The default step is written back into the problem, where the caller can see it.
    if (problem.hinc <= 0.0)
        problem.hinc = 0.24;
    const double hinc = problem.hinc;

    // When the integrand's products tend to 1 and 0 (one-sided limits of
    // consistent signs), integrate S - 1 to 0 and add the 1/2 back.
    double shift = -1.0;
    const int first = correlated.front();
    // With upper limits throughout and positive bpd, growing z drives the +z product to 0 and the
    // -z product to 1, so S - 1 fades out. Two upper limits with opposite signs send both products
    // to 0, and then no shift is wanted.
    for (int i : correlated) {
        const bool sameKind = problem.inf[i] == problem.inf[first];
        const double sign = problem.bpd[i] * problem.bpd[first];
        if (problem.inf[i] == 2 || (!sameKind && sign > 0.0) || (sameKind && sign < 0.0))
            shift = 0.0;
    }

    // A twentieth of the accuracy is set aside for the tail beyond zMax. For eps = 0.001, h is
    // 0.00005 and zMax about 2.75, so steps of 0.24 make 12, each allowed 0.00095 / 12 = 0.000079
    // before scaling. The negated check also refuses NaN.
    const double h = problem.eps / 20.0;
    if (!(h > 0.0 && h <= 1.0)) {
        // Like the other refusals, no probability at all.
        problem.prob = 0.0;
        problem.ifault = kProductBadAccuracy;
        return;
    }
    const double zMax = -normalQuantileBeasleySpringer(h) / kSqrt2;
    const bool derivativeBound = problem.ierc != 0;
    const int evaluationLimit = derivativeBound ? 400 : 800;
    // Turns a permitted Simpson error into a permitted fourth derivative for a step of width hinc.
    const double scale = derivativeBound ? 2880.0 / std::pow(hinc, 5) : 1.0;
    const double baseAllowance = (problem.eps - h) / (std::floor(zMax / hinc) + 1.0) * scale;

    ProductNormalIntegrand integrand(problem, correlated, shift, derivativeBound);
    int status = 0;
    NormalStepIntegrator stepper(integrand, evaluationLimit, derivativeBound, status);

    // The right end of each step becomes the left end of the next, so an unrefined step costs two
    // evaluations.
    SamplePoint left{0.0, integrand(0.0)};
    double sum = 0.0, errorSum = 0.0, tailBound = 0.0;
    double allowance = baseAllowance;
    for (;;) {
        const SamplePoint mid{left.z + 0.5 * hinc, integrand(left.z + 0.5 * hinc)};
        const SamplePoint right{left.z + hinc, integrand(left.z + hinc)};
        double stepError = 0.0;
        sum += stepper.integrate(left, mid, right, allowance, &stepError);
        errorSum += stepError;
        // Allowance a step did not use goes to the following one; an overspent step takes nothing
        // away from it.
        allowance = baseAllowance + std::fmax(0.0, allowance - stepError);

        // Beyond z the integrand is bounded by |S(z)| times the normal tail
        // once S has stopped growing.
        tailBound = std::fabs(right.f.sum) * normalCdfCody(-kSqrt2 * right.z) + errorSum / scale;
        // S has to be moving towards 0, or standing still, for its present size to bound the rest.
        // An S of exactly 0 on the left satisfies neither side, and the loop goes on.
        const bool shrinking = (left.f.sum > 0.0 && right.f.sum <= left.f.sum)
                               || (left.f.sum < 0.0 && right.f.sum >= left.f.sum);
        if (shrinking && (tailBound <= problem.eps || integrand.evaluations() >= evaluationLimit || right.z >= zMax))
            break;
        left = right;
        // Ends the loop even while S still grows; the bound may then exceed eps, which the status
        // below reports.
        if (!(left.z < zMax && integrand.evaluations() < evaluationLimit))
            break;
    }
    // The shift alone integrates to half its value over z >= 0, so a shift of -1 adds 0.5 back.
    // The bound is not multiplied by prob, which is at most 1, so it errs on the large side.
    problem.prob = (sum - shift * 0.5) * prob;
    problem.bound = tailBound;
    // The statuses are ranked: a part too small to split comes first, then the evaluation limit,
    // then an excessive bound.
    if (status == 0 && integrand.evaluations() >= evaluationLimit)
        status = kProductEvaluationLimit;
    if (status == 0 && tailBound > problem.eps)
        status = kProductBoundTooLarge;
    problem.ifault = status;
}

// Expects bound and ifault to be set on entry, since both affect the result: the bound reduces the
// second allowance and acts as a floor for the new one, and an existing fault is kept.
void mvtIntegrate(double df, ProductCorrelationProblem &problem)
{
    StudentWeightIntegrator integrator(df, problem);
    // The range is split at a = 0, where s is 1, and both halves share this value.
    const OuterValue atZero = integrator(0.0);
    const OuterValue atEnd;   // the weight vanishes at a = -1 and a = 1
    const double quarter = problem.eps / 4.0;
    integrator.integrate(-1.0, -0.5, 0.0, atEnd, integrator(-0.5), atZero, quarter);
    // With eps = 0.001 and an incoming bound of 0, the left half is allowed 0.00025 and this half
    // 0.0005; an incoming bound of 0.00025 or more leaves 0.00025.
    integrator.integrate(0.0, 0.5, 1.0, atZero, integrator(0.5), atEnd,
                         quarter + std::fmax(0.0, quarter - problem.bound));
    problem.prob = integrator.prob();
    problem.bound = std::fmax(problem.bound, integrator.boundSum());
    if (problem.ifault == 0)
        problem.ifault = integrator.innerStatus();
    if (problem.ifault == 0 && integrator.hitLimit())
        problem.ifault = kProductTRefinementLimit;
}

void mvtProduct(double df, ProductCorrelationProblem &problem)
{
    // A df of 0 or less stands for infinitely many degrees of freedom, the normal case. Results
    // are copied back field by field so that the caller's limits stay unshifted.
    if (df <= 0.0) {
        ProductCorrelationProblem shifted = shiftedLimits(problem);
        mvnProduct(shifted);
        problem.prob = shifted.prob;
        problem.bound = shifted.bound;
        problem.ifault = shifted.ifault;
        problem.hinc = shifted.hinc;
        return;
    }
    // Has to be cleared because mvtIntegrate replaces the fault only when it is 0.
    problem.ifault = 0;
    if (df <= 500.0) {
        problem.bound = 0.0;
        mvtIntegrate(df, problem);
        return;
    }
    // Quadratic in 500/df through the normal limit, df = 500 and df = 250.
    ProductCorrelationProblem shifted = shiftedLimits(problem);
    mvnProduct(shifted);
    const double pInfinite = shifted.prob;
    // Bound and fault of the normal limit go in first, so that after the two integrals the problem
    // holds the largest bound and the first fault of all three.
    problem.bound = shifted.bound;
    problem.ifault = shifted.ifault;
    mvtIntegrate(500.0, problem);
    const double p500 = problem.prob;
    mvtIntegrate(250.0, problem);
    const double p250 = problem.prob;
    // On this scale infinity, 500 and 250 lie at u = 0, 1 and 2, and the parabola passes through
    // all three values. For df = 1000, u is 0.5, and values 0.95, 0.949 and 0.948 give 0.9495.
    const double u = 500.0 / df;
    problem.prob = pInfinite + u * (4.0 * p500 - p250 - 3.0 * pInfinite) / 2.0
                   + u * u * (p250 - 2.0 * p500 + pInfinite) / 2.0;
}
