#include "plot/PieInfo.h"

#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "core/ZPException.h"
#include "data/ColumnStream.h"

#include <QDataStream>

namespace {

template <typename T>
void writeVector(QDataStream &out, const QVector<T> &v)
{
    out << qint32(v.size());
    for (const T &x : v)
        out << x;
}

void writeVector(QDataStream &out, const QVector<double> &v)
{
    out << qint32(v.size());
    writeDoubles(out, v.constData(), v.size());
}

template <typename T>
void readOne(QDataStream &in, T &x)
{
    in >> x;
}

void readOne(QDataStream &in, double &x)
{
    x = readDouble(in);
}

// Reads a counted vector into the 99 entries of v: later entries are read
// and dropped, missing ones keep their zero.
template <typename T>
void readVector(QDataStream &in, QVector<T> &v, qint64 bytesPerEntry)
{
    qint32 count = 0;
    in >> count;
    checkStreamCount(in, count, bytesPerEntry);
    T x{};
    for (qint32 i = 0; i < count; ++i) {
        readOne(in, x);
        // A sequential device cannot tell its length in advance: stop at
        // its end rather than count through a huge claimed size.
        if (in.status() != QDataStream::Ok)
            throwDamagedStream();
        if (i < v.size())
            v[i] = x;
    }
}

// Bytes of one coordinate of a point or rectangle at the stream's precision.
qint64 coordinateBytes(const QDataStream &in)
{
    return in.floatingPointPrecision() == QDataStream::SinglePrecision ? 4 : 8;
}

} // namespace

PieInfo::PieInfo()
    : sliceRects(MaxSlices)
    , startAngles(MaxSlices, 0.0)
    , spanAngles(MaxSlices, 0.0)
    , roundedShares(MaxSlices, 0)
    , sliceCentres(MaxSlices)
    , startEdgePoints(MaxSlices)
    , endEdgePoints(MaxSlices)
    , sliceValues(MaxSlices, 0.0)
    , sliceFractions(MaxSlices, 0.0)
{
}

PieInfo::~PieInfo() = default;

bool PieInfo::operator==(const PieInfo &o) const
{
    return pieRect == o.pieRect && sliceRects == o.sliceRects && startAngles == o.startAngles
        && spanAngles == o.spanAngles && roundedShares == o.roundedShares && sliceCentres == o.sliceCentres
        && startEdgePoints == o.startEdgePoints && endEdgePoints == o.endEdgePoints
        && sliceValues == o.sliceValues && sliceFractions == o.sliceFractions && sliceCount == o.sliceCount;
}

QDataStream &PieInfo::write(QDataStream &out) const
{
    writeRecordHeader(out, RecordTags::PieInfo);
    out << pieRect;
    writeVector(out, sliceRects);
    writeVector(out, startAngles);
    writeVector(out, spanAngles);
    writeVector(out, roundedShares);
    writeVector(out, sliceCentres);
    writeVector(out, startEdgePoints);
    writeVector(out, endEdgePoints);
    writeVector(out, sliceValues);
    writeVector(out, sliceFractions);
    out << sliceCount;
    return out;
}

QDataStream &PieInfo::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::PieInfo);
    PieInfo r;
    in >> r.pieRect;
    const qint64 c = coordinateBytes(in);
    readVector(in, r.sliceRects, 4 * c);
    readVector(in, r.startAngles, 8);
    readVector(in, r.spanAngles, 8);
    readVector(in, r.roundedShares, 2);
    readVector(in, r.sliceCentres, 2 * c);
    readVector(in, r.startEdgePoints, 2 * c);
    readVector(in, r.endEdgePoints, 2 * c);
    readVector(in, r.sliceValues, 8);
    readVector(in, r.sliceFractions, 8);
    in >> r.sliceCount;
    guard.check();
    // The count indexes the vectors.
    r.sliceCount = qBound<qint16>(0, r.sliceCount, MaxSlices);
    *this = r;
    return in;
}

QDataStream &operator<<(QDataStream &out, const PieInfo &pie)
{
    return pie.write(out);
}

QDataStream &operator>>(QDataStream &in, PieInfo &pie)
{
    return pie.read(in);
}
