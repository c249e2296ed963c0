#pragma once

#include <QtGlobal>

class ALink;
class QDataStream;

// How a second axis follows its primary one (36 bytes; one for X to X2,
// one for Y to Y2): int16 link mode, int16 spare (0), then the four doubles
// of the link in its own order (linear A, power A, linear B, power B). The
// readers of versions 12 to 20 also know it as LegacyAxisLink.
struct LegacyLinkRecord
{
    static constexpr int Bytes = 36;

    static LegacyLinkRecord fromLink(const ALink &link);
    ALink toLink() const;

    qint16 mode = 0;
    qint16 spare = 0;
    double values[4] = {0, 0, 0, 0};
};

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyLinkRecord(QDataStream &in, LegacyLinkRecord &record);
QDataStream &writeLegacyLinkRecord(QDataStream &out, const LegacyLinkRecord &record);
