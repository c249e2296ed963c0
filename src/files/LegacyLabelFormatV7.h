#pragma once

#include <QByteArray>
#include <QtGlobal>

class LabelFormat;
class QDataStream;

// The label-format options of the plot documents of versions 7 to 11 (46
// bytes): int16 show thousands, int16 show prefix, int16 show suffix (each
// on when not 0), prefix and suffix in 20-byte fields of the application
// encoding.
struct LegacyLabelFormatV7
{
    static constexpr int Bytes = 46;
    static constexpr int TextBytes = 20;

    LegacyLabelFormatV7();

    // The three options and the two texts (up to their first zero byte)
    // into the format; the rest of it stays.
    void applyTo(LabelFormat &format) const;
    LabelFormat toLabelFormat() const;

    qint16 showThousands = 0;
    qint16 showPrefix = 0;
    qint16 showSuffix = 0;
    QByteArray prefix;   // TextBytes
    QByteArray suffix;   // TextBytes
};

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyLabelFormatV7(QDataStream &in, LegacyLabelFormatV7 &record);
