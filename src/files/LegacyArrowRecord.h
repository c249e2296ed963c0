#pragma once

#include <QtGlobal>

class QDataStream;
struct ArrowHeadSpec;

// One entry of a plot's arrowhead table in the older plot documents (8
// bytes): int16 length, int16 width, int16 inset, int8 style, int8 spare
// (0). The readers of versions 12 to 20 also know it as LegacyArrowHead.
struct LegacyArrowRecord
{
    static constexpr int Bytes = 8;

    // The style cut to a byte.
    static LegacyArrowRecord fromArrowHead(const ArrowHeadSpec &head);
    // Length, width, inset and style over a default head.
    ArrowHeadSpec toArrowHead() const;

    qint16 length = 0;
    qint16 width = 0;
    qint16 inset = 0;
    qint8 style = 0;
    qint8 spare = 0;
};

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyArrowRecord(QDataStream &in, LegacyArrowRecord &record);
QDataStream &writeLegacyArrowRecord(QDataStream &out, const LegacyArrowRecord &record);
