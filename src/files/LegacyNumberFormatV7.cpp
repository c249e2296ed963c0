/*
 * Carries the version 7 axis number format from the stream to a LabelFormat: the reader fills a
 * local record and commits it after the stream check, and toLabelFormat lays it over a default
 * format.
 */
#include "files/LegacyNumberFormatV7.h"

#include "files/LegacyTextFields.h"
#include "plot/LabelFormat.h"

#include <QDataStream>

void LegacyNumberFormatV7::applyTo(LabelFormat &format) const
{
    format.notation = notation;
    format.digits = digits;
    format.setShowTrailingZeros(trailingZeros != 0);
}

LabelFormat LegacyNumberFormatV7::toLabelFormat() const
{
    LabelFormat format;
    applyTo(format);
    return format;
}

QDataStream &readLegacyNumberFormatV7(QDataStream &in, LegacyNumberFormatV7 &record)
{
    LegacyNumberFormatV7 r;
    in >> r.notation >> r.digits >> r.trailingZeros;
    checkLegacyStream(in);
    record = r;
    return in;
}
