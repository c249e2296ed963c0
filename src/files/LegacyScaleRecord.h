#pragma once

#include "files/LegacyTableForm.h"

class QDataStream;

// Eight doubles of the older plot documents (64 bytes), 1.0 until read;
// read and written, never used. The readers of versions 12 to 20 also
// know it as LegacyDoubleBlock; its short form holds six of them, at
// positions 0, 2, 3, 4, 6 and 7.
struct LegacyScaleRecord
{
    static constexpr int Count = 8;
    static constexpr int Bytes = 8 * Count;

    double values[Count] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
};

// The short form leaves positions 1 and 5 at 1.0. A short stream throws
// ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyScaleRecord(QDataStream &in, LegacyScaleRecord &record,
                                   LegacyTableForm form = LegacyTableForm::Full);
QDataStream &writeLegacyScaleRecord(QDataStream &out, const LegacyScaleRecord &record);
