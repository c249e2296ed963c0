#pragma once

#include <QByteArray>
#include <QtGlobal>

class LabelFormat;
class QDataStream;

// One of the plot's two stand-alone number formats in the older plot
// documents (52 bytes): the six words of LabelFormat (notation, date,
// time, digits, option words A and B), prefix and suffix in 20-byte
// fields of the application encoding. The readers of versions 12 to 20
// also know it as LegacyLabelFormat.
struct LegacyLabelFormatRecord
{
    static constexpr int Bytes = 52;
    static constexpr int TextBytes = 20;

    LegacyLabelFormatRecord();

    // Texts cut to 19 bytes.
    static LegacyLabelFormatRecord fromLabelFormat(const LabelFormat &format);
    // The six words; the texts up to their first zero byte.
    LabelFormat toLabelFormat() const;

    qint16 words[6] = {0, 0, 0, 0, 0, 0};
    QByteArray prefix;   // TextBytes
    QByteArray suffix;   // TextBytes
};

// The twentieth byte of each text field is read as 0. A short stream
// throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyLabelFormatRecord(QDataStream &in, LegacyLabelFormatRecord &record);
QDataStream &writeLegacyLabelFormatRecord(QDataStream &out, const LegacyLabelFormatRecord &record);
