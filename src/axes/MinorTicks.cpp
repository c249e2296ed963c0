#include "axes/MinorTicks.h"

#include "axes/NiceSteps.h"
#include "axes/ScaleRules.h"

#include <algorithm>
#include <cmath>

using namespace ScaleRules;

void autoMinorCount(double step, int majorCount, qint16 &minorCount)
{
    if (step == 0)
        return;
    step = finiteValue(step);
    int best = 4;
    for (int k = 2; k <= kMaxIntervals; ++k) {
        const double d = niceStep10(step / k);
        if (!usableStep(d))
            break;
        const double exact = step / d;
        const double c = std::trunc(exact + 1e-5);
        if (c >= 11)
            break;
        if (exact - c < 1e-5) { // d divides the step
            const bool wanted = majorCount > 8 ? c < 5 : majorCount >= 4 ? c < 7 : c > 3;
            if (wanted)
                best = int(c);
        }
    }
    minorCount = qint16(std::max(best, 2));
}
