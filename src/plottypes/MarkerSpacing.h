#pragma once

#include <QtGlobal>

// Which of the in-frame points of a variable get markers in the spread-out
// marker modes. The spacing is in hundredths of a point and computed in
// 64 bits: a million points at a percentage of up to 100 % would overflow
// 32-bit products.
class MarkerSpacing
{
public:
    // Mode 1: about number markers; mode 3: number / 100 percent of the
    // points. inFrame is the count of in-frame points; number below 1
    // counts as 1. At least 1.
    static qint64 spacing(int mode, qint64 inFrame, int number);

    // Whether a point exactly one spacing on from the last marked one is
    // marked (the XY plots) or only the one past it (probability plots).
    enum class Test { AtOrPast, Past };

    // Walks the in-frame points in order: next() answers whether the next
    // one gets a marker, half a spacing falling before the first.
    explicit MarkerSpacing(qint64 spacing, Test test = Test::AtOrPast)
        : m_spacing(spacing), m_position(100 - (spacing + 1) / 2), m_strict(test == Test::Past)
    {
    }
    bool next()
    {
        const bool mark = m_strict ? m_position > m_accumulated : m_position >= m_accumulated;
        if (mark)
            m_accumulated += m_spacing;
        m_position += 100;
        return mark;
    }

private:
    qint64 m_spacing;
    qint64 m_position;
    qint64 m_accumulated = 0;
    bool m_strict = false;
};
