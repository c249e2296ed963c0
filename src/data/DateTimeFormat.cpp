#include "data/DateTimeFormat.h"

#include "data/NumberFormatting.h"

// Until calendar texts exist, date and time values are written and read as
// plain counts of seconds, so a value survives editing unchanged.

QString formatDateValue(double seconds, int partsCount, int dateCode, bool twoDigitYear)
{
    Q_UNUSED(partsCount)
    Q_UNUSED(dateCode)
    Q_UNUSED(twoDigitYear)
    return formatDouble(seconds, 15, NumberFormat::General);
}

QString formatTimeValue(double seconds, int fractionDigits, int timeCode)
{
    Q_UNUSED(timeCode)
    return formatDouble(seconds, fractionDigits, NumberFormat::Fixed);
}

double parseDateText(QString text, int dateCode)
{
    Q_UNUSED(dateCode)
    return parseGeneralNumber(text);
}

double parseTimeText(QString text, int timeCode)
{
    Q_UNUSED(timeCode)
    return parseGeneralNumber(text);
}
