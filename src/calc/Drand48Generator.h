#pragma once

#include <QtGlobal>

// The 48-bit linear congruential generator of POSIX drand48, started from
// drand48's default state, so that every start of the program draws the
// same sequence. Kept here rather than calling drand48 itself so that no
// other user of the C library's hidden state can shift the sequence.
class Drand48Generator
{
public:
    static constexpr quint64 DefaultState = 0x1234ABCD330Eull;

    // The next value in [0, 1): the new 48-bit state times 2^-48, exact.
    double next();

    quint64 state() const { return m_state; }
    void setState(quint64 state) { m_state = state & Mask; }

private:
    static constexpr quint64 Mask = (quint64(1) << 48) - 1;
    static constexpr quint64 Multiplier = 0x5DEECE66Dull;
    static constexpr quint64 Addend = 0xB;

    quint64 m_state = DefaultState;
};
