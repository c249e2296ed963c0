/*
 * Carries a LabelFormat to and from its 52-byte stream form, 6 words of 2 bytes and two texts of
 * 20. The words have no names in the record, so their order in fromLabelFormat, toLabelFormat and
 * the stream has to stay the same. Reading works on a local record that replaces the caller's once
 * the stream has passed its check.
 */
#include "files/LegacyLabelFormatRecord.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/LabelFormat.h"

#include <QDataStream>

LegacyLabelFormatRecord::LegacyLabelFormatRecord() : prefix(TextBytes, '\0'), suffix(TextBytes, '\0') {}

LegacyLabelFormatRecord LegacyLabelFormatRecord::fromLabelFormat(const LabelFormat &f)
{
    LegacyLabelFormatRecord r;
    const qint16 words[6] = {f.notation, f.dateFormat, f.timeFormat, f.digits, f.optionsA, f.optionsB};
    std::copy(words, words + 6, r.words);
    r.prefix = legacyFieldText(f.prefix, TextBytes);
    r.suffix = legacyFieldText(f.suffix, TextBytes);
    return r;
}

LabelFormat LegacyLabelFormatRecord::toLabelFormat() const
{
    LabelFormat f;
    f.notation = words[0];
    f.dateFormat = words[1];
    f.timeFormat = words[2];
    f.digits = words[3];
    f.optionsA = words[4];
    f.optionsB = words[5];
    f.prefix = decodeLegacyText(prefix);
    f.suffix = decodeLegacyText(suffix);
    return f;
}

QDataStream &readLegacyLabelFormatRecord(QDataStream &in, LegacyLabelFormatRecord &record)
{
    LegacyLabelFormatRecord r;
    readInt16s(in, r.words, 6);
    r.prefix = readLegacyBytes(in, LegacyLabelFormatRecord::TextBytes);
    r.suffix = readLegacyBytes(in, LegacyLabelFormatRecord::TextBytes);
    // Decoding stops at the first zero byte, so this ends a text that fills its whole field after
    // 19 bytes.
    r.prefix[LegacyLabelFormatRecord::TextBytes - 1] = 0;
    r.suffix[LegacyLabelFormatRecord::TextBytes - 1] = 0;
    checkLegacyStream(in);
    record = r;
    return in;
}

QDataStream &writeLegacyLabelFormatRecord(QDataStream &out, const LegacyLabelFormatRecord &record)
{
    writeInt16s(out, record.words, 6);
    writeLegacyField(out, record.prefix, LegacyLabelFormatRecord::TextBytes);
    writeLegacyField(out, record.suffix, LegacyLabelFormatRecord::TextBytes);
    return out;
}
