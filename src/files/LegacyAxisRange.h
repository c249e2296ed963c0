#pragma once

#include <QtGlobal>

#include <array>

class ALimits;
class QDataStream;

// One axis range of the plot documents of versions 7 to 11 (10 bytes):
// float minimum, float maximum, int16 limit word. Three of them, for X, Y
// and Y2, make the documents' limits record (LegacyLimitsV7).
struct LegacyAxisRange
{
    static constexpr int Bytes = 10;

    // The two values widened into the working limits; the rest stays.
    void applyWorkingLimits(ALimits &limits) const;

    float minimum = 0;
    float maximum = 0;
    qint16 word = 0;
};

using LegacyLimitsV7 = std::array<LegacyAxisRange, 3>;

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyAxisRange(QDataStream &in, LegacyAxisRange &range);
QDataStream &readLegacyLimitsV7(QDataStream &in, LegacyLimitsV7 &limits);
