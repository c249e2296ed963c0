/*
 * Moves pie geometry between a PieInfo, a fixed 99-entry record and the three stream forms.
 * readFields and writeFields keep one shared field order and take the entry count, so the forms
 * differ in that count and, for form 0, in the byte order of the tail. Form 0 passes through a
 * byte block, because its tail must be turned over before the fields are read and after they are
 * written.
 */
#include "files/LegacyPieRecord.h"

#include "core/LegacyCodes.h"
#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/PieInfo.h"

#include <QBuffer>
#include <QDataStream>

namespace {

// The order here must match writeFields. Entries from n up keep the zeros of the new record.
void readFields(QDataStream &in, LegacyPieRecord &r, int n)
{
    in >> r.pieRect;
    readMacRects(in, r.sliceRects, n);
    readInt16s(in, r.startAngles, n);
    readInt16s(in, r.spanAngles, n);
    readInt16s(in, r.roundedShares, n);
    readMacPoints(in, r.centres, n);
    readMacPoints(in, r.startEdges, n);
    readMacPoints(in, r.endEdges, n);
    in >> r.sliceCount;
}

void writeFields(QDataStream &out, const LegacyPieRecord &r, int n)
{
    out << r.pieRect;
    writeMacRects(out, r.sliceRects, n);
    writeInt16s(out, r.startAngles, n);
    writeInt16s(out, r.spanAngles, n);
    writeInt16s(out, r.roundedShares, n);
    writeMacPoints(out, r.centres, n);
    writeMacPoints(out, r.startEdges, n);
    writeMacPoints(out, r.endEdges, n);
    out << r.sliceCount;
}

// Form 0's little-endian tail: every field is made of 16-bit values, so
// turning the tail's values over one by one gives the big-endian block.
void swapTail(QByteArray &block)
{
    // The tail starts at byte 1952, inside the start edge points: 4 + 396 + 297 + 198 = 895 values
    // come before them, so the cut falls 81 values in, between the two coordinates of entry 40.
    // That is why the swap works on raw values and not on whole fields.
    swapBytes16(block.data(), 2 * LegacyPieRecord::Form0BigEndianValues,
                (LegacyPieRecord::Form0Bytes / 2) - LegacyPieRecord::Form0BigEndianValues);
}

} // namespace

int LegacyPieRecord::entriesOfForm(int form)
{
    switch (form) {
    case Form20:
        return 20;
    case Form10:
        return 10;
    default:
        return Slices;
    }
}

LegacyPieRecord LegacyPieRecord::fromPieInfo(const PieInfo &pie)
{
    LegacyPieRecord r;
    r.pieRect = MacRect::fromRectF(pie.pieRect);
    for (int i = 0; i < Slices; ++i) {
        r.sliceRects[i] = MacRect::fromRectF(pie.sliceRects.value(i));
        r.startAngles[i] = legacyTruncatedInt16(pie.startAngles.value(i));
        r.spanAngles[i] = legacyTruncatedInt16(pie.spanAngles.value(i));
        r.roundedShares[i] = pie.roundedShares.value(i);
        r.centres[i] = MacPoint::fromPointF(pie.sliceCentres.value(i));
        r.startEdges[i] = MacPoint::fromPointF(pie.startEdgePoints.value(i));
        r.endEdges[i] = MacPoint::fromPointF(pie.endEdgePoints.value(i));
    }
    r.sliceCount = pie.sliceCount;
    return r;
}

PieInfo LegacyPieRecord::toPieInfo() const
{
    PieInfo pie;
    pie.pieRect = pieRect.toRectF();
    for (int i = 0; i < Slices; ++i) {
        pie.sliceRects[i] = sliceRects[i].toRectF();
        pie.startAngles[i] = startAngles[i];
        pie.spanAngles[i] = spanAngles[i];
        pie.roundedShares[i] = roundedShares[i];
        pie.sliceCentres[i] = centres[i].toPointF();
        pie.startEdgePoints[i] = startEdges[i].toPointF();
        pie.endEdgePoints[i] = endEdges[i].toPointF();
    }
    // Keeps a damaged count from reaching past the slice entries: 120 becomes 99 and -1 becomes 0.
    pie.sliceCount = qint16(qBound(0, int(sliceCount), int(Slices)));
    return pie;
}

QDataStream &readLegacyPieSettings(QDataStream &in, LegacyPieRecord &record, int form)
{
    LegacyPieRecord r;
    if (form == LegacyPieRecord::Form99Mixed) {
        // The block is taken whole and turned first, so that readFields can then read it as
        // big-endian from start to end, which is the default order of a new QDataStream.
        QByteArray block = readLegacyBytes(in, LegacyPieRecord::Form0Bytes);
        swapTail(block);
        QDataStream blockIn(block);
        readFields(blockIn, r, LegacyPieRecord::Slices);
        checkLegacyStream(blockIn);
    } else {
        readFields(in, r, LegacyPieRecord::entriesOfForm(form));
    }
    checkLegacyStream(in);
    record = r;
    return in;
}

QDataStream &writeLegacyPieSettings(QDataStream &out, const LegacyPieRecord &record, int form)
{
    // An unknown form also goes this way, with 99 entries and no turned tail.
    if (form != LegacyPieRecord::Form99Mixed) {
        writeFields(out, record, LegacyPieRecord::entriesOfForm(form));
        return out;
    }
    QByteArray block;
    {
        // The scope ends the buffer and its stream before swapTail changes the bytes they wrote
        // into.
        QBuffer buffer(&block);
        buffer.open(QIODevice::WriteOnly);
        QDataStream blockOut(&buffer);
        writeFields(blockOut, record, LegacyPieRecord::Slices);
    }
    swapTail(block);
    out.writeRawData(block.constData(), block.size());
    return out;
}
