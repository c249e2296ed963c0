/*
 * Carries the dot-plot options between the general plot options and their 10-byte record. One
 * table of member pointers, kFlags, ties each flag position to its option for both directions, so
 * the two conversions cannot drift apart. The stream functions handle the offset word first and
 * then the four flags as a run.
 */
#include "files/LegacyPlotFlagsRecord.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/PlotSettings.h"

#include <QDataStream>

namespace {

// The index in this table is the flag's position in the stream. Reordering it would make existing
// documents load with their options exchanged.
bool GeneralPlotOptions::*const kFlags[4] = {&GeneralPlotOptions::dotScatterOverlapping,
                                             &GeneralPlotOptions::dotScatterDuplicates,
                                             &GeneralPlotOptions::dotDuplicatesAsLine,
                                             &GeneralPlotOptions::dotShowMean};

} // namespace

LegacyPlotFlagsRecord LegacyPlotFlagsRecord::fromSettings(const PlotSettings &settings)
{
    const GeneralPlotOptions &o = settings.generalOptions;
    LegacyPlotFlagsRecord r;
    r.word = o.dotVariableOffset;
    for (int i = 0; i < 4; ++i)
        r.flags[i] = o.*kFlags[i] ? 1 : 0;
    return r;
}

void LegacyPlotFlagsRecord::toFlags(GeneralPlotOptions &options) const
{
    options.dotVariableOffset = word;
    for (int i = 0; i < 4; ++i)
        options.*kFlags[i] = flags[i] != 0;
}

QDataStream &readLegacyPlotFlagsRecord(QDataStream &in, LegacyPlotFlagsRecord &record)
{
    LegacyPlotFlagsRecord r;
    in >> r.word;
    readInt16s(in, r.flags, 4);
    checkLegacyStream(in);
    record = r;
    return in;
}

QDataStream &writeLegacyPlotFlagsRecord(QDataStream &out, const LegacyPlotFlagsRecord &record)
{
    out << record.word;
    writeInt16s(out, record.flags, 4);
    return out;
}
