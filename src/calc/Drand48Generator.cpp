#include "calc/Drand48Generator.h"

#include <cmath>

double Drand48Generator::next()
{
    m_state = (Multiplier * m_state + Addend) & Mask;
    // 48 bits fit a double's mantissa: the scaling is exact.
    return std::ldexp(double(m_state), -48);
}
