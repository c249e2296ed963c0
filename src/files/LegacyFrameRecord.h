#pragma once

#include <QtGlobal>

#include <array>

class PlotSettings;
class QDataStream;

// The polar options and axis swap of the older plot documents (16 bytes;
// the readers of versions 12 to 20 also know it as LegacyOptions): int16
// polar direction, int16 0, int16 polar grid type, int16 polar data type
// (GeneralPlotOptions fields 22 to 24), int8 the second swap flag, int8
// the axes-swapped flag, int16 polar reference angle (field 25), int16 0,
// int16 0.
struct LegacyFrameRecord
{
    static constexpr int Bytes = 16;

    static LegacyFrameRecord fromSettings(const PlotSettings &settings);
    // Fields 22 to 25 from legacyOptionWords; both swap flags take the
    // record's second byte (not 0), as the older readers did.
    void applyTo(PlotSettings &settings) const;

    qint16 word1 = 0;
    qint16 word2 = 0;
    qint16 word3 = 0;
    qint16 word4 = 0;
    qint8 firstByte = 0;    // the second swap flag
    qint8 secondByte = 0;   // the axes-swapped flag
    qint16 word5 = 0;
    qint16 word6 = 0;
    qint16 word7 = 0;
};

// The record's values 1, 3, 4 and 6 (the two bytes counted as one): its
// first, third and fourth int16 and the int16 after the two bytes.
std::array<qint16, 4> legacyOptionWords(const LegacyFrameRecord &record);

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyFrameRecord(QDataStream &in, LegacyFrameRecord &record);
QDataStream &writeLegacyFrameRecord(QDataStream &out, const LegacyFrameRecord &record);
