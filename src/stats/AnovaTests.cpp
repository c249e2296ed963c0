/*
 * Splits the spread of the table's points into sums of squares by source and tests the effects'
 * mean squares against a denominator. Means are kept as offsets from the table's first value, so a
 * point must have the origin taken off before a mean is subtracted from it. Both analyses compute
 * the means first, then the sums of squares, then fill the rows with setRow; anovaFTest comes last
 * because it needs the mean squares of both the tested row and the denominator row. The one-way
 * analysis ends with a post test, the two-way one runs none.
 */
#include "stats/AnovaTests.h"

#include "stats/AnovaEngine.h"
#include "stats/PostTests.h"
#include "stats/SpecialFunctions.h"
#include "stats/StatsConstants.h"

#include <cmath>
#include <vector>

namespace {

double finiteOrMissing(double v)
{
    return std::isfinite(v) ? v : kStatMissing;
}

double square(double v)
{
    return v * v;
}

// A row without a test of its own (total, error) or before its F test.
void setRow(AnovaSource &row, AnovaSourceState state, qint64 df, double ss)
{
    row.state = state;
    // Degrees of freedom are computed in 64 bits and fit here, since a table within MaxTableSlots
    // has at most 2^28 points.
    row.df = qint32(df);
    row.ss = ss;
    // Zero degrees of freedom give a mean square of 0 instead of a division by 0; as a
    // denominator, such a row makes anovaFTest answer NotComputable.
    row.ms = df > 0 ? ss / double(df) : 0.0;
    row.f = 0;
    row.p = 0;
}

// Sums of values about the table's origin with their rounding corrected:
// the plain sum of x - origin gives a first mean, and the sum of the
// deviations from it the correction.
class ShiftedMean
{
public:
    // The calls have a fixed order: addFirst for each value, beginSecond once, then addSecond for
    // the same values. A value left out of the second pass would shift the correction.
    explicit ShiftedMean(double origin) : m_origin(origin) {}
    void addFirst(double x)
    {
        m_sum += x - m_origin;
        ++m_count;
    }
    void beginSecond() { m_mean = m_count > 0 ? m_sum / double(m_count) : 0.0; }
    // In exact arithmetic these deviations add up to 0, so what gathers here is the rounding error
    // of m_mean.
    void addSecond(double x) { m_correction += (x - m_origin) - m_mean; }
    // The mean of x - origin.
    double mean() const { return m_count > 0 ? m_mean + m_correction / double(m_count) : 0.0; }

private:
    double m_origin;
    double m_sum = 0;
    double m_mean = 0;
    double m_correction = 0;
    qint64 m_count = 0;
};

// The mean of x - origin over n values.
double shiftedMean(const double *x, int n, double origin)
{
    ShiftedMean m(origin);
    for (int i = 0; i < n; ++i)
        m.addFirst(x[i]);
    m.beginSecond();
    for (int i = 0; i < n; ++i)
        m.addSecond(x[i]);
    return m.mean();
}

// The shifted grand mean of the first n points of every cell (j = 0 in the
// one-way table, all levels of B in the two-way one).
double grandMean(const AnovaEngine &e, double origin, bool allLevelsOfB)
{
    const int levelsB = allLevelsOfB ? e.levelsB : 1;
    ShiftedMean m(origin);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            m.beginSecond();
        // Each point weighs the same, so groups of unequal size are not averaged by their means:
        // {1, 3} and {5} give 3, not 3.5 (2 as an offset from origin 1).
        for (int i = 0; i < e.levelsA; ++i) {
            for (int j = 0; j < levelsB; ++j) {
                const double *x = e.cell(i, j);
                const int n = e.count(i, j);
                for (int k = 0; k < n; ++k) {
                    if (pass == 0)
                        m.addFirst(x[k]);
                    else
                        m.addSecond(x[k]);
                }
            }
        }
    }
    return m.mean();
}

} // namespace

void anovaFTest(AnovaSource &row, double msDenominator, int dfDenominator)
{
    if (msDenominator == 0.0 || dfDenominator == 0) {
        row.f = 0;
        row.p = 0;
        row.state = AnovaSourceState::NotComputable;
        return;
    }
    // F is made finite before it enters the beta argument. For F = 2 with 2 and 4 degrees of
    // freedom, x is 4 / (2 * 2 + 4) = 0.5 and P is I_0.5(2, 1) = 0.25.
    const double f = finiteOrMissing(row.ms / msDenominator);
    const double dfn = row.df;
    const double dfd = dfDenominator;
    quint16 err = 0;
    // I_x(dfd/2, dfn/2) at x = dfd / (F dfn + dfd) is the upper tail of F;
    // the long form of the continued fraction lets large designs converge.
    const double p = incompleteBetaLargeArguments(dfd / 2.0, dfn / 2.0, dfd / (f * dfn + dfd), &err);
    row.f = f;
    row.p = finiteOrMissing(p);
    row.state = err ? AnovaSourceState::NotComputable : AnovaSourceState::Complete;
}

bool oneWayAnova(AnovaEngine &e)
{
    const int k = e.levelsA;
    // Reads the first point of the first group, so that group must not be empty.
    const double origin = e.value(0, 0, 0);
    qint64 total = 0;
    std::vector<double> means(size_t(k), 0.0);
    for (int i = 0; i < k; ++i) {
        total += e.count(i, 0);
        means[size_t(i)] = shiftedMean(e.cell(i, 0), e.count(i, 0), origin);
    }
    const double g = grandMean(e, origin, false);

    double ssTotal = 0;
    double ssBetween = 0;
    double ssWithin = 0;
    for (int i = 0; i < k; ++i) {
        const double *x = e.cell(i, 0);
        const int n = e.count(i, 0);
        const double m = means[size_t(i)];
        for (int s = 0; s < n; ++s) {
            const double d = x[s] - origin;
            ssTotal += square(d - g);
            ssWithin += square(d - m);
        }
        // Weighted by the group's own size, which lets the groups of the plain one-way design
        // differ in length.
        ssBetween += double(n) * square(m - g);
    }

    const qint64 dfBetween = k - 1;
    qint64 dfError = total - k;
    double ssError = ssWithin;
    AnovaSource &subjects = e.sources[SourceSubjects];
    if (e.repeatedMeasures) {
        // The first group's count stands for every group; a shorter group would bring its padding
        // zeros in as data.
        const int subjectCount = e.count(0, 0);
        double ssSubjects = 0;
        ssError = 0;
        for (int s = 0; s < subjectCount; ++s) {
            double t = 0;
            for (int i = 0; i < k; ++i)
                t += e.value(i, 0, s) - origin;
            t /= double(k);
            ssSubjects += square(t - g);
            // The residual is summed directly rather than as ssWithin minus ssSubjects, which
            // would lose digits when the two are close. Groups {1, 3} and {2, 6} have four
            // residuals of size 0.5, so ssError is 1; ssSubjects is 9 and ssWithin 10.
            for (int i = 0; i < k; ++i)
                ssError += square((e.value(i, 0, s) - origin) - t - means[size_t(i)] + g);
        }
        ssSubjects *= double(k);
        dfError = qint64(k - 1) * (subjectCount - 1);
        setRow(subjects, AnovaSourceState::Complete, subjectCount - 1, ssSubjects);
    } else {
        // A blank row has state Absent, so nothing from an earlier repeated run stays behind.
        subjects = AnovaSource();
    }

    setRow(e.sources[SourceTotal], AnovaSourceState::NoTest, total - 1, ssTotal);
    AnovaSource &error = e.sources[SourceError];
    setRow(error, AnovaSourceState::NoTest, dfError, ssError);
    AnovaSource &between = e.sources[SourceA];
    setRow(between, AnovaSourceState::Complete, dfBetween, ssBetween);
    // The error row has to be set before this call, as its mean square is the denominator.
    anovaFTest(between, error.ms, error.df);
    if (e.repeatedMeasures)
        anovaFTest(subjects, error.ms, error.df);
    e.sources[SourceB] = AnovaSource();
    e.sources[SourceInteraction] = AnovaSource();
    e.hasResults = true;
    // The post test reads the error row; the means shifted by the origin
    // give the same differences with more of their digits.
    if (!means.empty() && error.df != 0)
        runPostTest(e, means);
    return false;
}

bool twoWayAnova(AnovaEngine &e)
{
    const int a = e.levelsA;
    const int b = e.levelsB;
    const int r = e.cellSize;
    const double origin = e.value(0, 0, 0);
    const double g = grandMean(e, origin, true);

    // Cell means, then the means of A and B from the cells' corrected sums.
    std::vector<double> cellMeans(size_t(qint64(a) * b));
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j)
            cellMeans[size_t(e.cellIndex(i, j))] = shiftedMean(e.cell(i, j), r, origin);
    // The plain average of cell means is the mean of a level because each cell holds r points;
    // cells of unequal size would need weights here and in grandMean's counterpart.
    std::vector<double> meansA(size_t(a), 0.0);
    std::vector<double> meansB(size_t(b), 0.0);
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j) {
            meansA[size_t(i)] += cellMeans[size_t(e.cellIndex(i, j))];
            meansB[size_t(j)] += cellMeans[size_t(e.cellIndex(i, j))];
        }
    for (double &m : meansA)
        m /= double(b);
    for (double &m : meansB)
        m /= double(a);

    double ssTotal = 0;
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j) {
            const double *x = e.cell(i, j);
            for (int m = 0; m < r; ++m)
                ssTotal += square(x[m] - origin - g);
        }
    double ssA = 0;
    for (double m : meansA)
        ssA += square(m - g);
    // Each level of A covers b cells of r points, so its squared deviation counts b * r times.
    ssA *= double(b) * double(r);
    double ssB = 0;
    for (double m : meansB)
        ssB += square(m - g);
    ssB *= double(a) * double(r);

    // (cell mean - A mean - B mean + grand mean), the interaction of a cell.
    auto interaction = [&](int i, int j) {
        return cellMeans[size_t(e.cellIndex(i, j))] - meansA[size_t(i)] - meansB[size_t(j)] + g;
    };

    const qint64 dfA = a - 1;
    const qint64 dfB = b - 1;
    // For a = 2, b = 3, r = 4 the total of 23 splits into A 1, B 2, interaction 2 and error 2 * 3
    // * 3 = 18. With repeated measures that 18 splits again into subjects 6 and error 12.
    const qint64 dfAB = dfA * dfB;
    const bool replicated = r > 1;
    // With one point per cell the repeated-measures flag has no effect, and the design is analysed
    // as unreplicated.
    const bool repeated = replicated && e.repeatedMeasures;
    double ssError = 0;
    qint64 dfError = 0;
    double ssAB = 0;
    double ssSubjects = 0;
    qint64 dfSubjects = 0;
    // A single point per cell leaves no spread inside the cells, so the interaction serves as the
    // error and gets no row of its own.
    if (!replicated) {
        for (int i = 0; i < a; ++i)
            for (int j = 0; j < b; ++j)
                ssError += square(interaction(i, j)); // the cell mean is its one point
        dfError = dfAB;
    } else {
        for (int i = 0; i < a; ++i)
            for (int j = 0; j < b; ++j)
                ssAB += square(interaction(i, j));
        ssAB *= double(r);
        if (!repeated) {
            for (int i = 0; i < a; ++i)
                for (int j = 0; j < b; ++j) {
                    const double c = cellMeans[size_t(e.cellIndex(i, j))];
                    const double *x = e.cell(i, j);
                    for (int m = 0; m < r; ++m)
                        ssError += square(x[m] - origin - c);
                }
            dfError = qint64(a) * b * (r - 1);
        } else {
            // Here m is a subject within level i of A and u its mean over B. The spread inside the
            // cells is divided into subjects about their level's mean and the residual left after
            // cell and subject effects.
            for (int i = 0; i < a; ++i) {
                for (int m = 0; m < r; ++m) {
                    double u = 0;
                    for (int j = 0; j < b; ++j)
                        u += e.value(i, j, m) - origin;
                    u /= double(b);
                    ssSubjects += square(u - meansA[size_t(i)]);
                    for (int j = 0; j < b; ++j) {
                        const double c = cellMeans[size_t(e.cellIndex(i, j))];
                        ssError += square(e.value(i, j, m) - origin - c - u + meansA[size_t(i)]);
                    }
                }
            }
            ssSubjects *= double(b);
            dfSubjects = qint64(a) * (r - 1);
            dfError = dfSubjects * (b - 1);
        }
    }

    setRow(e.sources[SourceTotal], AnovaSourceState::NoTest, qint64(a) * b * r - 1, ssTotal);
    AnovaSource &error = e.sources[SourceError];
    setRow(error, AnovaSourceState::NoTest, dfError, ssError);
    AnovaSource &rowA = e.sources[SourceA];
    AnovaSource &rowB = e.sources[SourceB];
    AnovaSource &rowAB = e.sources[SourceInteraction];
    AnovaSource &subjects = e.sources[SourceSubjects];
    setRow(rowA, AnovaSourceState::Complete, dfA, ssA);
    setRow(rowB, AnovaSourceState::Complete, dfB, ssB);
    anovaFTest(rowB, error.ms, error.df);
    // Blanked first, so that an unreplicated or unrepeated run leaves these rows Absent.
    rowAB = AnovaSource();
    subjects = AnovaSource();
    if (replicated) {
        setRow(rowAB, AnovaSourceState::Complete, dfAB, ssAB);
        anovaFTest(rowAB, error.ms, error.df);
    }
    if (repeated) {
        setRow(subjects, AnovaSourceState::Complete, dfSubjects, ssSubjects);
        anovaFTest(subjects, error.ms, error.df);
        // Each subject stays in one level of A, so A is judged by the variation between subjects;
        // B and the interaction vary within subjects and use the residual error. The subjects row
        // must be set before this.
        anovaFTest(rowA, subjects.ms, subjects.df);
    } else {
        anovaFTest(rowA, error.ms, error.df);
    }
    e.hasResults = true;
    return false;
}
