#pragma once

#include <QtGlobal>

class AxisOptions;
class AxisPosition;
class QDataStream;

// The colour words of the four axes' position parts (56 bytes), in the
// order X, X2, Y, Y2, seven int16 each: words 1, 2 and 3 (axis, major tick
// and minor tick colour), bool 1 (tick colours linked, 0/1), words 4 and 5
// (major and minor grid colour), bool 2 (grid colours linked). The readers
// of versions 12 to 20 also know it as LegacyAxisDisplay.
struct LegacyAxisWordsRecord
{
    static constexpr int Bytes = 56;
    static constexpr int AxisCount = 4;

    struct Group
    {
        qint16 words[7] = {0, 0, 0, 0, 0, 0, 0};
    };

    static LegacyAxisWordsRecord fromAxisOptions(const AxisOptions &axes);
    // The five words and two bools (not 0) of group 0..3 (X, X2, Y, Y2)
    // into the position part; its other fields stay.
    void toPositionWords(int group, AxisPosition &position) const;
    void applyTo(AxisOptions &axes) const;

    Group groups[AxisCount];
};

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyAxisWordsRecord(QDataStream &in, LegacyAxisWordsRecord &record);
QDataStream &writeLegacyAxisWordsRecord(QDataStream &out, const LegacyAxisWordsRecord &record);
