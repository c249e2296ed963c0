/*
 * Moves the colour words and colour links of the four axes between the live axis options and a
 * fixed block of seven words per axis. The position of a word in its group is its only label, so
 * the building and the unpacking code must agree on the order. Applying a record overwrites just
 * these settings on each axis.
 */
#include "files/LegacyAxisWordsRecord.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/AxisOptions.h"

#include <QDataStream>

namespace {

// X2 comes before Y here, unlike in the position and break records, so their tables cannot be
// shared with this one.
constexpr int kAxisIds[LegacyAxisWordsRecord::AxisCount] = {Axis::XIndex, Axis::X2Index, Axis::YIndex,
                                                             Axis::Y2Index};

} // namespace

LegacyAxisWordsRecord LegacyAxisWordsRecord::fromAxisOptions(const AxisOptions &axes)
{
    LegacyAxisWordsRecord r;
    for (int i = 0; i < AxisCount; ++i) {
        const AxisPosition &p = axes.axisById(kAxisIds[i])->position;
        // This order must match the indices in toPositionWords. The casts are needed because
        // braces do not allow narrowing the int result of a conditional.
        const qint16 words[7] = {p.axisColor,      p.majorTickColor, p.minorTickColor,
                                 qint16(p.linkTickColors ? 1 : 0), p.majorGridColor, p.minorGridColor,
                                 qint16(p.linkGridColors ? 1 : 0)};
        std::copy(words, words + 7, r.groups[i].words);
    }
    return r;
}

void LegacyAxisWordsRecord::toPositionWords(int group, AxisPosition &p) const
{
    // For an unknown group the position keeps its colours.
    if (group < 0 || group >= AxisCount)
        return;
    const qint16 *w = groups[group].words;
    p.axisColor = w[0];
    p.majorTickColor = w[1];
    p.minorTickColor = w[2];
    p.linkTickColors = w[3] != 0;
    p.majorGridColor = w[4];
    p.minorGridColor = w[5];
    p.linkGridColors = w[6] != 0;
}

void LegacyAxisWordsRecord::applyTo(AxisOptions &axes) const
{
    for (int i = 0; i < AxisCount; ++i)
        toPositionWords(i, axes.axisById(kAxisIds[i])->position);
}

QDataStream &readLegacyAxisWordsRecord(QDataStream &in, LegacyAxisWordsRecord &record)
{
    LegacyAxisWordsRecord r;
    // Seven words of two bytes make 14 bytes an axis, 56 in all.
    for (LegacyAxisWordsRecord::Group &g : r.groups)
        readInt16s(in, g.words, 7);
    checkLegacyStream(in);
    record = r;
    return in;
}

QDataStream &writeLegacyAxisWordsRecord(QDataStream &out, const LegacyAxisWordsRecord &record)
{
    for (const LegacyAxisWordsRecord::Group &g : record.groups)
        writeInt16s(out, g.words, 7);
    return out;
}
