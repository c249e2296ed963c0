#pragma once

#include <QtGlobal>

// The mean and sample variance of one sample by the corrected two-pass
// formula: every value goes to addFirst, then, after beginSecond, every
// value again in the same order to addSecond. The sums need no array, so
// the values can be read straight from where they are kept.
//
// A sample whose values are all equal has exactly that value as its mean
// and 0 as its variance: computed, they would carry the rounding of the
// sum, and a constant sample would seem to have a little spread.
class MomentSums
{
public:
    void addFirst(double v)
    {
        if (m_count == 0)
            m_first = v;
        m_allEqual = m_allEqual && v == m_first;
        m_sum += v;
        ++m_count;
    }
    void beginSecond() { m_provisionalMean = m_sum / m_count; }
    void addSecond(double v)
    {
        const double d = v - m_provisionalMean;
        m_deviations += d;
        m_squares += d * d;
    }

    int count() const { return m_count; }
    bool allEqual() const { return m_count > 1 && m_allEqual; }
    // Not finite: 1.79e308.
    double mean() const;
    // Divisor count - 1; fewer than 2 values, or a result that is not
    // finite: 1.79e308.
    double variance() const;
    // The sum of the squared deviations from the mean, corrected for the
    // rounding of the mean; 0 for equal values.
    double centredSquares() const;
    // The sum of the deviations from the rounded mean, which corrects for
    // its rounding.
    double deviationSum() const { return m_deviations; }
    double provisionalMean() const { return m_provisionalMean; }

private:
    qint32 m_count = 0;
    double m_first = 0.0;
    bool m_allEqual = true;
    double m_sum = 0.0;
    double m_provisionalMean = 0.0;
    double m_deviations = 0.0;
    double m_squares = 0.0;
};
