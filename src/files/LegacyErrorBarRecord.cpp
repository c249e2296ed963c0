/*
 * Converts between EBar and the error-bar record of the plot documents, and moves that record to
 * and from a stream. The two bars are treated alike: one pair of helpers converts a bar, and one
 * pair of half functions streams it between the on flags and the last two words. The readers work
 * on a copy of the caller's data and assign it back after the stream check, which keeps the old
 * values where the short form stores none.
 */
#include "files/LegacyErrorBarRecord.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/EBar.h"

#include <QDataStream>

namespace {

constexpr int kShortWords = 3;
constexpr int kFullWords = 5;

LegacyErrorBarRecord::Half halfFrom(const EBar::Bar &bar)
{
    LegacyErrorBarRecord::Half h;
    h.values[0] = bar.percent;
    h.values[1] = bar.fixedValue;
    h.values[2] = bar.deviations;
    // Only the low byte of a type is kept, so -128 to 127 survive; -1 is stored as 0xFF and widens
    // back to -1 in barFrom.
    h.upperType = qint8(bar.upperType);
    h.lowerType = qint8(bar.lowerType);
    h.words[0] = bar.upperColumn;
    h.words[1] = bar.lowerColumn;
    // The XOR flips bit 1 alone and undoes itself in barFrom: options 3 are stored as 1, and 1
    // comes back as 3.
    h.words[2] = qint16(bar.options ^ LegacyErrorBarRecord::InvertedOption);
    h.words[3] = bar.color;
    h.words[4] = bar.lineWidth;
    return h;
}

EBar::Bar barFrom(const LegacyErrorBarRecord::Half &h)
{
    EBar::Bar bar;
    bar.percent = h.values[0];
    bar.fixedValue = h.values[1];
    bar.deviations = h.values[2];
    bar.upperType = h.upperType;
    bar.lowerType = h.lowerType;
    bar.upperColumn = h.words[0];
    bar.lowerColumn = h.words[1];
    bar.options = qint16(h.words[2] ^ LegacyErrorBarRecord::InvertedOption);
    bar.color = h.words[3];
    bar.lineWidth = h.words[4];
    return bar;
}

int wordsOf(LegacyTableForm form)
{
    return form == LegacyTableForm::Short ? kShortWords : kFullWords;
}

} // namespace

LegacyErrorBarRecord LegacyErrorBarRecord::fromEBar(const EBar &bars)
{
    LegacyErrorBarRecord r;
    r.firstOn = bars.firstOn ? 1 : 0;
    r.secondOn = bars.secondOn ? 1 : 0;
    r.first = halfFrom(bars.first);
    r.second = halfFrom(bars.second);
    r.lastWord = qint16(bars.trailingWord);
    return r;
}

EBar LegacyErrorBarRecord::toEBar() const
{
    EBar bars;
    bars.firstOn = firstOn != 0;
    bars.secondOn = secondOn != 0;
    bars.first = barFrom(first);
    bars.second = barFrom(second);
    bars.trailingWord = lastWord;
    return bars;
}

QDataStream &readLegacyErrorBarHalf(QDataStream &in, LegacyErrorBarRecord::Half &half, LegacyTableForm form)
{
    // Starting from the caller's half, not an empty one, is what preserves words[3] and words[4]
    // when wordsOf gives 3.
    LegacyErrorBarRecord::Half h = half;
    readDoubles(in, h.values, 3);
    in >> h.upperType >> h.lowerType;
    readInt16s(in, h.words, wordsOf(form));
    checkLegacyStream(in);
    half = h;
    return in;
}

QDataStream &writeLegacyErrorBarHalf(QDataStream &out, const LegacyErrorBarRecord::Half &half, LegacyTableForm form)
{
    writeDoubles(out, half.values, 3);
    out << half.upperType << half.lowerType;
    writeInt16s(out, half.words, wordsOf(form));
    return out;
}

QDataStream &readLegacyErrorBarRecord(QDataStream &in, LegacyErrorBarRecord &record, LegacyTableForm halves)
{
    LegacyErrorBarRecord r = record;
    in >> r.firstOn >> r.secondOn;
    // Both halves go into the local r, so a throw in the second cannot leave the caller with a
    // partly updated record.
    readLegacyErrorBarHalf(in, r.first, halves);
    readLegacyErrorBarHalf(in, r.second, halves);
    in >> r.lastWord >> r.spare;
    checkLegacyStream(in);
    record = r;
    return in;
}

QDataStream &writeLegacyErrorBarRecord(QDataStream &out, const LegacyErrorBarRecord &record, LegacyTableForm halves)
{
    out << record.firstOn << record.secondOn;
    writeLegacyErrorBarHalf(out, record.first, halves);
    writeLegacyErrorBarHalf(out, record.second, halves);
    return out << record.lastWord << record.spare;
}
