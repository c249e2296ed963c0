#include "axes/TimeUnits.h"

#include "axes/ScaleRules.h"
#include "data/DateTimeValues.h"

#include <algorithm>
#include <climits>
#include <cmath>

using ScaleRules::finiteValue;
using namespace TimeUnit;

namespace {

constexpr double kLengths[] = {1, 60, 3600, 86400, 604800, 2592000, 31536000};

// The parts moved by a whole number of months, by the date module's
// calendar. Its counts are ints: a move beyond them goes by years first.
DateParts movedByMonths(const DateParts &parts, double months)
{
    const qint16 forward = months >= 0 ? 1 : 0;
    double count = std::fabs(months);
    if (count <= INT_MAX)
        return addMonthsToDateParts(parts, int(count), forward);
    const double years = std::floor(count / 12);
    const DateParts byYears = addYearsToDateParts(parts, int(years), forward);
    return addMonthsToDateParts(byYears, int(count - years * 12), forward);
}

// The month a date falls in, counted from January of year 0.
double monthIndex(qint32 year, qint32 month)
{
    return double(year) * 12 + (month - 1);
}

} // namespace

double lastAxisDate()
{
    return double(lastDateSeconds());
}

double timeUnitLength(int unit)
{
    return (unit >= Seconds && unit <= Years) ? kLengths[unit] : 1;
}

int secondsToTimeUnit(double seconds, double &amount)
{
    for (int unit = Years; unit > Seconds; --unit) {
        if (seconds >= kLengths[unit]) {
            amount = seconds / kLengths[unit];
            return unit;
        }
    }
    amount = seconds;
    return Seconds;
}

double timeUnitToSeconds(double amount, int unit)
{
    return amount * timeUnitLength(unit);
}

double addTimeSteps(double base, double n, double amount, int unit, int &flags)
{
    flags = 0;
    const double last = lastAxisDate();
    base = finiteValue(base);
    if (base < 0) {
        base = 0;
        flags |= ClampedAtFirstDate;
    } else if (base > last) {
        base = last;
        flags |= ClampedAtLastDate;
    }
    base = std::trunc(base);
    const double total = finiteValue(amount) * std::fabs(n);
    const double move = n >= 0 ? total : -total;

    // Beyond either end of the calendar the date is held there, as the date
    // module holds the dates it shows. (Near the end a double no longer
    // counts single seconds, so the ends are told apart by flags, not by
    // values one second beyond them.)
    double result = 0;
    bool beforeFirst = false;
    bool afterLast = false;
    if (unit == Months || unit == Years) {
        const double months = std::trunc(move) * (unit == Years ? 12 : 1);
        DateParts parts = secondsToDateParts(qint64(base));
        const double target = monthIndex(parts.year, parts.month) + months;
        if (!(target >= monthIndex(kFirstDateYear, 1))) {
            beforeFirst = true;
        } else if (!(target <= monthIndex(kLastDateYear, 12))) {
            afterLast = true;
        } else {
            parts = unit == Years ? addYearsToDateParts(parts, int(std::fabs(std::trunc(move))), move >= 0)
                                  : movedByMonths(parts, months);
            int normalized = 0;
            normalizeDateParts(parts, normalized);
            afterLast = normalized & YearLoweredToLast;
            beforeFirst = normalized & YearRaisedToFirst;
            result = double(datePartsToSeconds(parts));
        }
    } else {
        result = base + move * timeUnitLength(unit);
        beforeFirst = result < 0;
        afterLast = !(result <= last);
    }
    if (beforeFirst) {
        result = 0;
        flags |= ClampedAtFirstDate;
    } else if (afterLast || result > last) {
        result = last;
        flags |= ClampedAtLastDate;
    }
    return std::trunc(result);
}

void roundDownToTimeUnit(double &seconds, double amount, int unit, bool align)
{
    const double v = std::trunc(std::clamp(finiteValue(seconds), 0.0, lastAxisDate()));
    const double s = (std::isfinite(amount) && amount > 0) ? amount : 1;
    DateParts parts = secondsToDateParts(qint64(v));
    switch (unit) {
    case Minutes:
    case Hours:
    case Days:
        if (align) {
            // Whole units since the epoch to a multiple of the amount; a
            // unit count on a multiple goes one multiple lower.
            const double length = kLengths[unit];
            const double units = std::floor(v / length);
            seconds = std::max(0.0, std::floor(units / s - 1e-5) * s) * length;
            return;
        }
        parts.second = 0;
        if (unit >= Hours)
            parts.minute = 0;
        if (unit >= Days)
            parts.hour = 0;
        break;
    case Weeks:
        if (parts.dayOfWeek > 1)
            parts = secondsToDateParts(qint64(std::max(0.0, v - (parts.dayOfWeek - 1) * 86400.0)));
        parts.hour = parts.minute = parts.second = 0;
        break;
    case Months:
        parts.day = 1;
        parts.hour = parts.minute = parts.second = 0;
        break;
    case Years:
        if (align)
            parts.year = qint32(std::max<double>(kFirstDateYear, std::trunc(std::floor(parts.year / s - 1e-5) * s)));
        parts.month = parts.day = 1;
        parts.hour = parts.minute = parts.second = 0;
        break;
    default:
        seconds = std::max(0.0, std::floor(v / s - 1e-5) * s);
        return;
    }
    int flags = 0;
    normalizeDateParts(parts, flags);
    seconds = double(datePartsToSeconds(parts));
}
