/*
 * Moves the axis breaks of a plot between the live axis options and a fixed block of four equal
 * groups. Each group holds an on word, then the integer settings, then the doubles, and a setting
 * is known only by its index. The build and unpack steps are therefore mirror images that have to
 * change together, and a change of size also alters the stream layout.
 */
#include "files/LegacyBreakRecord.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/AxisOptions.h"

#include <QDataStream>

namespace {

// The record's axis order.
constexpr int kAxisIds[LegacyBreakRecord::AxisCount] = {Axis::XIndex, Axis::YIndex, Axis::X2Index, Axis::Y2Index};

} // namespace

LegacyBreakRecord LegacyBreakRecord::fromAxisOptions(const AxisOptions &axes)
{
    LegacyBreakRecord r;
    for (int i = 0; i < AxisCount; ++i) {
        const ABreakInfo &b = axes.axisById(kAxisIds[i])->breakInfo;
        Group &g = r.groups[i];
        g.on = b.breakOn ? 1 : 0;
        // Index 0 here is read back as words[0] in toBreakInfo; swapping two entries on one side
        // only would exchange their meanings without any error.
        const qint16 words[6] = {b.postBreakIntervalChoice, b.postBreakScaleType, b.gapStyle,
                                 b.postBreakMajorTickMode, b.postBreakMinorTickMode, b.postBreakStepUnit};
        std::copy(words, words + 6, g.words);
        // The order is again fixed by toBreakInfo. The two tick counts travel as doubles like the
        // lengths and limits beside them.
        const double values[9] = {b.omitFrom, b.omitTo, b.breakPosition, b.gapWidth, b.capLength,
                                  b.postBreakMajorStep, b.postBreakMajorCount, b.postBreakMinorCount,
                                  b.postBreakWorkingMinimum};
        std::copy(values, values + 9, g.values);
    }
    return r;
}

ABreakInfo LegacyBreakRecord::toBreakInfo(int group) const
{
    ABreakInfo b;
    // An unknown group yields a default break, not an untouched one, so a caller assigning the
    // result replaces what it had.
    if (group < 0 || group >= AxisCount)
        return b;
    const Group &g = groups[group];
    b.breakOn = g.on != 0;
    b.postBreakIntervalChoice = g.words[0];
    b.postBreakScaleType = g.words[1];
    b.gapStyle = g.words[2];
    b.postBreakMajorTickMode = g.words[3];
    b.postBreakMinorTickMode = g.words[4];
    b.postBreakStepUnit = g.words[5];
    b.omitFrom = g.values[0];
    b.omitTo = g.values[1];
    b.breakPosition = g.values[2];
    b.gapWidth = g.values[3];
    b.capLength = g.values[4];
    b.postBreakMajorStep = g.values[5];
    b.postBreakMajorCount = g.values[6];
    b.postBreakMinorCount = g.values[7];
    b.postBreakWorkingMinimum = g.values[8];
    return b;
}

void LegacyBreakRecord::applyTo(AxisOptions &axes) const
{
    // Each axis gets a whole new break, even where the record's on word is 0; the other settings
    // are still carried over.
    for (int i = 0; i < AxisCount; ++i)
        axes.axisById(kAxisIds[i])->breakInfo = toBreakInfo(i);
}

QDataStream &readLegacyBreakRecord(QDataStream &in, LegacyBreakRecord &record)
{
    LegacyBreakRecord r;
    // A group takes 2 + 12 + 72 = 86 bytes, and four of them 344.
    for (LegacyBreakRecord::Group &g : r.groups) {
        in >> g.on;
        readInt16s(in, g.words, 6);
        readDoubles(in, g.values, 9);
    }
    checkLegacyStream(in);
    // The caller's record changes only here, once all four groups have passed the check.
    record = r;
    return in;
}

QDataStream &writeLegacyBreakRecord(QDataStream &out, const LegacyBreakRecord &record)
{
    for (const LegacyBreakRecord::Group &g : record.groups) {
        out << g.on;
        writeInt16s(out, g.words, 6);
        writeDoubles(out, g.values, 9);
    }
    return out;
}
