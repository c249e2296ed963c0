#pragma once

#include <QtGlobal>

// Steps of date and time axes, whose values are seconds since 1904-01-01
// 00:00:00. A step is an amount in a unit; months and years follow the
// calendar, the other units their fixed lengths.
namespace TimeUnit {
enum Code : qint16 {
    Seconds = 0,
    Minutes = 1,
    Hours = 2,
    Days = 3,
    Weeks = 4,
    Months = 5, // nominally 30 days
    Years = 6   // nominally 365 days
};
} // namespace TimeUnit

// The flags addTimeSteps reports.
enum TimeStepClamp {
    ClampedAtFirstDate = 1, // the date went below the epoch and is 0
    ClampedAtLastDate = 2   // the date went beyond the calendar and is its last second
};

// The latest date an axis can show: the last second of the calendar of
// the date module. Dates beyond it are held to it.
double lastAxisDate();

// The nominal length of a unit in seconds; any other code counts as seconds.
double timeUnitLength(int unit);

// The largest unit whose nominal length does not exceed seconds, and the
// amount of that unit.
int secondsToTimeUnit(double seconds, double &amount);
// amount x the unit's nominal length.
double timeUnitToSeconds(double amount, int unit);

// The date n steps of (amount, unit) after the base (n >= 0) or before it
// (n < 0), in whole seconds; months and years by the calendar, a day past
// the end of the target month becoming its last day. flags receives the
// TimeStepClamp bits of a base or result held to the first or last date.
// n is a double so that a count of steps beyond an int still adds up.
double addTimeSteps(double base, double n, double amount, int unit, int &flags);

// Moves a date down to the start of its unit: weeks to Monday 00:00,
// months to the 1st, years to 1 January. With align, minutes, hours and
// days go to a multiple of the amount since the epoch and years to a year
// that is a multiple of the amount (not before 1904); seconds always do.
// A count of units (or years) already on a multiple goes one multiple
// lower, as data on a tick of a linear axis get a step of margin.
void roundDownToTimeUnit(double &seconds, double amount, int unit, bool align);
