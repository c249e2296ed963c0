#include "plottypes/BubbleLegendValues.h"

#include "axes/TimeUnits.h"
#include "core/AppServices.h"
#include "plot/Axis.h"

#include <algorithm>
#include <cmath>

namespace {

// A tick n steps from the origin is found from an estimate by at most this
// many corrections; each leaves a tenth or less of the distance.
constexpr int MaxCorrections = 64;
// Longer than any calendar step's share of its nominal length (31 / 30
// days): a correction of distance / (slack x length) steps never passes
// the tick it looks for.
constexpr double StepSlack = 1.1;

bool isTimeUnit(int unit)
{
    return unit >= TimeUnit::Minutes && unit <= TimeUnit::Years;
}

} // namespace

namespace BubbleLegendValues {

void compute(const Axis &sizeAxis, QVector<double> &values)
{
    values.clear();
    const ALimits &l = sizeAxis.limits;
    const double step = l.majorStep;
    if (step == 0) {
        appBeep();
        return;
    }
    const double min = l.minimum, max = l.maximum, origin = l.anchor;
    if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(origin) || !std::isfinite(step) || !(step > 0))
        return;
    const int unit = l.stepUnit;
    const bool time = isTimeUnit(unit);
    const double length = time ? timeUnitToSeconds(step, unit) : step;
    // A step that does not move the ends of the range, or the origin,
    // would give the same value for ever.
    if (!std::isfinite(length) || !(length > 0) || min + length == min || max + length == max
        || origin + length == origin)
        return;

    int flags = 0;
    const auto tick = [&](double n) {
        flags = 0;
        return time ? addTimeSteps(origin, n, step, unit, flags) : origin + n * step;
    };

    // The start: the last tick not above the minimum, found from the
    // estimate by corrections that never pass it.
    double n = std::floor((min - origin) / length);
    for (int i = 0; i < MaxCorrections; ++i) {
        const double t = tick(n);
        if (t > min && !(flags & ClampedAtFirstDate)) {
            n -= std::max(1.0, std::ceil((t - min) / (StepSlack * length)));
            continue;
        }
        const double next = tick(n + 1);
        if (next > min || (flags & ClampedAtLastDate))
            break;
        n += 1 + std::floor((min - next) / (StepSlack * length));
    }

    const double tolerance = length * 1e-5;
    // The start and one more may lie below the range; past that every
    // tick is kept until the maximum or the count is reached.
    for (int k = 0; k < MaxValues + 2 && values.size() < MaxValues; ++k) {
        const double v = tick(n + k);
        if (v > max + tolerance || (time && (flags & ClampedAtLastDate)))
            break;
        if (v >= min - tolerance)
            values.append(v);
    }
}

} // namespace BubbleLegendValues
