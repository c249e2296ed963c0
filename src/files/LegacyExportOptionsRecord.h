#pragma once

#include "core/MacPoint.h"

#include <QtGlobal>

class QDataStream;
struct ImageExportOptions;

// A plot window's picture export settings in the older plot documents (34
// bytes, read only): int32 (ignored), int16 size mode (2: the size of the
// plot), int16 (ignored), int16 frame-size flag (1: the frame size
// applies), int16 (ignored), MacPoint origin (ignored), MacPoint axis
// size, MacPoint frame size (both hundredths of an inch, horizontal the
// width), MacPoint (ignored), int16 (ignored), int8, int8, int8
// minimum-white-space flag, int8. The readers of versions 12 to 20 also
// know it as LegacyExportOptions.
struct LegacyExportOptionsRecord
{
    static constexpr int Bytes = 34;

    // The defaults of the export options (screen scaling choice 0); when
    // either size is (0, 0) nothing else changes, else the two flags, the
    // two sizes and the minimum-white-space flag from the record.
    ImageExportOptions toExportOptions() const;

    qint32 word0 = 0;
    qint16 sizeMode = 0;
    qint16 word1 = 0;
    qint16 frameSizeFlag = 0;
    qint16 word2 = 0;
    MacPoint origin;
    MacPoint axisSize;
    MacPoint frameSize;
    MacPoint point3;
    qint16 word3 = 0;
    qint8 bytes[4] = {0, 0, 0, 0};   // the third is the minimum-white-space flag
};

// The block the version-12-to-20 reader skips when its document has no
// export settings, and the version-17 and 19 writer fills with zero bytes:
// the size of this record.
constexpr int legacyReservedBlockSize() { return LegacyExportOptionsRecord::Bytes; }

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyExportOptionsRecord(QDataStream &in, LegacyExportOptionsRecord &record);
