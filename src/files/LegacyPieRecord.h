#pragma once

#include "core/MacPoint.h"
#include "core/MacRect.h"

#include <QtGlobal>

class PieInfo;
class QDataStream;

// The pie geometry of the older plot documents; the readers of versions 7
// to 20 also know it as LegacyPieSettings. Fields in stream order, n
// entries each (99 in memory, the rest 0):
//   pie rectangle            MacRect
//   slice rectangles         n MacRect
//   start and span angles    2 x n int16 (the doubles truncated)
//   rounded shares           n int16
//   centres, start edge and end edge points    3 x n MacPoint
//   slice count              int16
// Form 0 (versions 19 and 20) holds 99 entries, 2584 bytes, as one block
// whose first 976 16-bit values are big-endian and whose last 316 values
// (632 bytes) are little-endian; form 1 holds 20 and form 2 10 entries,
// all big-endian.
struct LegacyPieRecord
{
    static constexpr int Slices = 99;
    enum Form : int { Form99Mixed = 0, Form20 = 1, Form10 = 2 };
    static constexpr int Form0Bytes = 2584;
    static constexpr int Form0BigEndianValues = 976;

    // Entries in the stream of a form (99, 20 or 10; 99 for any other).
    static int entriesOfForm(int form);

    // Rectangles and points rounded (MacRect::fromRectF, MacPoint::fromPointF);
    // the angles truncated into the int16 range, NaN giving 0.
    static LegacyPieRecord fromPieInfo(const PieInfo &pie);
    // Every one of the 99 slices, the angles widened; the slice count kept
    // within 0..99.
    PieInfo toPieInfo() const;

    MacRect pieRect;
    MacRect sliceRects[Slices];
    qint16 startAngles[Slices] = {};
    qint16 spanAngles[Slices] = {};
    qint16 roundedShares[Slices] = {};
    MacPoint centres[Slices];
    MacPoint startEdges[Slices];
    MacPoint endEdges[Slices];
    qint16 sliceCount = 0;
};

// A short stream throws ZPException(8, 16) and leaves the record as it
// was; the entries a form does not hold are 0.
QDataStream &readLegacyPieSettings(QDataStream &in, LegacyPieRecord &record, int form);
QDataStream &writeLegacyPieSettings(QDataStream &out, const LegacyPieRecord &record, int form);
