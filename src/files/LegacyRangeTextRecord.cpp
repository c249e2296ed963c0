/*
 * Carries a plot's function definition between the general plot options and a 324-byte record: two
 * doubles, an int32, two int16 and the 300-byte formula field (16 + 4 + 4 + 300). The formula
 * stays as raw encoded bytes in the record; fromSettings encodes it and toSettings decodes it. A
 * reader can therefore call hasName on the raw field before it applies the record.
 */
#include "files/LegacyRangeTextRecord.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/PlotSettings.h"

#include <QDataStream>

// The field starts at its full width, filled with zero bytes, so that a new record already has the
// shape the stream needs.
LegacyRangeTextRecord::LegacyRangeTextRecord() : text(TextBytes, '\0') {}

LegacyRangeTextRecord LegacyRangeTextRecord::fromSettings(const PlotSettings &settings)
{
    const GeneralPlotOptions &o = settings.generalOptions;
    LegacyRangeTextRecord r;
    r.xMinimum = o.functionXMinimum;
    r.xMaximum = o.functionXMaximum;
    r.points = o.functionPoints;
    r.spareWord = o.functionSpareWord;
    r.angleMode = o.functionAngleMode;
    r.text = legacyFieldText(o.functionText, TextBytes);
    return r;
}

void LegacyRangeTextRecord::toSettings(GeneralPlotOptions &o) const
{
    o.functionXMinimum = xMinimum;
    o.functionXMaximum = xMaximum;
    o.functionPoints = points;
    o.functionSpareWord = spareWord;
    o.functionAngleMode = angleMode;
    o.functionText = decodeLegacyText(text);
}

bool LegacyRangeTextRecord::hasName() const
{
    return legacyRecordHasName(text);
}

QDataStream &readLegacyRangeTextRecord(QDataStream &in, LegacyRangeTextRecord &record)
{
    LegacyRangeTextRecord r;
    r.xMinimum = readDouble(in);
    r.xMaximum = readDouble(in);
    in >> r.points >> r.spareWord >> r.angleMode;
    // The whole field is taken whatever the length of the formula in it, which leaves the stream
    // at the end of the record.
    r.text = readLegacyBytes(in, LegacyRangeTextRecord::TextBytes);
    checkLegacyStream(in);
    record = r;
    return in;
}

QDataStream &writeLegacyRangeTextRecord(QDataStream &out, const LegacyRangeTextRecord &record)
{
    writeDouble(out, record.xMinimum);
    writeDouble(out, record.xMaximum);
    out << record.points << record.spareWord << record.angleMode;
    writeLegacyField(out, record.text, LegacyRangeTextRecord::TextBytes);
    return out;
}
