/*
 * Writes and reads marker points as tagged records, one at a time or a whole list in blocks. The
 * single calls use the stream's operators, while the list calls pack the same fields into a byte
 * buffer in the stream's byte order. The two forms have to stay byte for byte alike, so a change
 * to the record's fields concerns write, read, both block loops and RecordBytes together. Streams
 * of single precision take the single calls throughout.
 */
#include "plot/PlotMarkPoint.h"

#include "core/RecordTags.h"
#include "core/ZPException.h"

#include <QDataStream>
#include <QPointF>
#include <QtEndian>

#include <algorithm>

QDataStream &PlotMarkPoint::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::PlotPoint);
    out << QPointF(x, y) << variable;
    return out;
}

QDataStream &PlotMarkPoint::read(QDataStream &in)
{
    readRecordHeader(in, RecordTags::PlotPoint);
    QPointF centre;
    // The values go into locals first, so a record cut short leaves the point unchanged.
    qint16 v = 0;
    in >> centre >> v;
    if (in.status() == QDataStream::Ok) {
        x = centre.x();
        y = centre.y();
        variable = v;
    }
    return in;
}

namespace {

// tag, version, x, y, variable
constexpr int RecordBytes = 4 + 2 + 8 + 8 + 2;
// A record takes 24 bytes, so a full block needs a buffer of 98304 bytes.
constexpr int BlockPoints = 4096;

// The block codec only knows doubles; single precision goes point by point.
bool blockCodable(const QDataStream &s)
{
    // At single precision the stream stores each coordinate in 4 bytes, which makes a record 16
    // bytes long instead of 24.
    return s.floatingPointPrecision() == QDataStream::DoublePrecision;
}

// Stores one value and moves the position past it. The coordinates start at bytes 6 and 14 of a
// record, which does not matter to Qt's endian functions as they accept unaligned addresses.
template <typename T>
void put(uchar *&at, T v, bool big)
{
    if (big)
        qToBigEndian(v, at);
    else
        qToLittleEndian(v, at);
    at += sizeof(T);
}

template <typename T>
T take(const uchar *&at, bool big)
{
    const T v = big ? qFromBigEndian<T>(at) : qFromLittleEndian<T>(at);
    at += sizeof(T);
    return v;
}

} // namespace

void PlotMarkPoint::writeAll(QDataStream &out, const QVector<PlotMarkPoint> &points)
{
    if (!blockCodable(out)) {
        for (const PlotMarkPoint &p : points)
            p.write(out);
        return;
    }
    const bool big = out.byteOrder() == QDataStream::BigEndian;
    const RecordTag &tag = RecordTags::PlotPoint;
    std::vector<uchar> block(size_t(std::min(points.size(), BlockPoints)) * RecordBytes);
    for (int first = 0; first < points.size(); first += BlockPoints) {
        // The last block may be short: 10000 points go out as 4096, 4096 and 1808.
        const int n = std::min(BlockPoints, points.size() - first);
        uchar *at = block.data();
        for (int i = first; i < first + n; ++i) {
            const PlotMarkPoint &p = points.at(i);
            put<qint32>(at, tag.tag, big);
            put<qint16>(at, tag.version, big);
            put<double>(at, p.x, big);
            put<double>(at, p.y, big);
            put<qint16>(at, p.variable, big);
        }
        if (out.writeRawData(reinterpret_cast<const char *>(block.data()), n * RecordBytes) != n * RecordBytes)
            return;   // the stream holds the write error
    }
}

void PlotMarkPoint::readAll(QDataStream &in, QVector<PlotMarkPoint> &points)
{
    if (!blockCodable(in)) {
        for (PlotMarkPoint &p : points)
            p.read(in);
        return;
    }
    const bool big = in.byteOrder() == QDataStream::BigEndian;
    const RecordTag &tag = RecordTags::PlotPoint;
    std::vector<uchar> block(size_t(std::min(points.size(), BlockPoints)) * RecordBytes);
    for (int first = 0; first < points.size(); first += BlockPoints) {
        const int n = std::min(BlockPoints, points.size() - first);
        const int got = in.readRawData(reinterpret_cast<char *>(block.data()), n * RecordBytes);
        // Only complete records are decoded: 100 bytes give 4 records and the remaining 4 bytes
        // are dropped. A failed read gives a count below zero and is treated as no records.
        const int whole = got > 0 ? got / RecordBytes : 0;
        const uchar *at = block.data();
        for (int i = first; i < first + whole; ++i) {
            // The takes have to follow the field order of the record, since each moves the
            // position on. A wrong tag or version throws before this point is touched, but the
            // points ahead of it have been replaced by then.
            if (take<qint32>(at, big) != tag.tag)
                throw ZPException(9, 14);
            if (!isAcceptedRecordVersion(take<qint16>(at, big), tag.version))
                throw ZPException(10, 15);
            PlotMarkPoint &p = points[i];
            p.x = take<double>(at, big);
            p.y = take<double>(at, big);
            p.variable = take<qint16>(at, big);
        }
        // The complete records are already stored when the stream is marked, and the points after
        // them keep their former values.
        if (whole < n) {
            in.setStatus(QDataStream::ReadPastEnd);
            return;
        }
    }
}
