/*
 * Carries the polar options and axis swap between PlotSettings and a 16-byte record, and that
 * record to and from a stream. Building a record leaves word2, word6 and word7 at 0; the reader
 * stores what the stream has there, but applying the record ignores it. The four polar values are
 * picked in one place, whose order the applying code relies on.
 */
#include "files/LegacyFrameRecord.h"

#include "files/LegacyTextFields.h"
#include "plot/PlotSettings.h"

#include <QDataStream>

LegacyFrameRecord LegacyFrameRecord::fromSettings(const PlotSettings &settings)
{
    const GeneralPlotOptions &o = settings.generalOptions;
    LegacyFrameRecord r;
    r.word1 = o.polarDirection;
    r.word3 = o.polarGridType;
    r.word4 = o.polarDataType;
    r.firstByte = settings.axes.secondSwapFlag ? 1 : 0;
    r.secondByte = settings.axes.axesSwapped ? 1 : 0;
    r.word5 = o.polarReferenceAngle;
    return r;
}

void LegacyFrameRecord::applyTo(PlotSettings &settings) const
{
    GeneralPlotOptions &o = settings.generalOptions;
    const std::array<qint16, 4> words = legacyOptionWords(*this);
    o.polarDirection = words[0];
    o.polarGridType = words[1];
    o.polarDataType = words[2];
    o.polarReferenceAngle = words[3];
    // The first byte has no say: firstByte 1 with secondByte 0 clears both flags, so settings
    // whose two flags differ do not come back the same.
    settings.axes.axesSwapped = settings.axes.secondSwapFlag = secondByte != 0;
}

std::array<qint16, 4> legacyOptionWords(const LegacyFrameRecord &r)
{
    return {r.word1, r.word3, r.word4, r.word5};
}

QDataStream &readLegacyFrameRecord(QDataStream &in, LegacyFrameRecord &record)
{
    LegacyFrameRecord r;
    in >> r.word1 >> r.word2 >> r.word3 >> r.word4 >> r.firstByte >> r.secondByte >> r.word5 >> r.word6 >> r.word7;
    checkLegacyStream(in);
    record = r;
    return in;
}

QDataStream &writeLegacyFrameRecord(QDataStream &out, const LegacyFrameRecord &record)
{
    return out << record.word1 << record.word2 << record.word3 << record.word4 << record.firstByte
               << record.secondByte << record.word5 << record.word6 << record.word7;
}
