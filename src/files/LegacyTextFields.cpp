/*
 * Supplies the field-level reads and writes that the record readers are built on. The counted
 * readers test a count against the stream first, then grow their result block by block and throw
 * at the first short read. The single-value readers do not throw, so a record reader calls
 * checkLegacyStream after its last field and before it keeps anything.
 */
#include "files/LegacyTextFields.h"

#include "core/StreamPrimitives.h"
#include "data/ColumnStream.h"
#include "objects/MacTableConversion.h"

#include <QDataStream>

#include <limits>

// A QDataStream keeps its first error status, so one call after a run of reads covers all of them.
void checkLegacyStream(const QDataStream &in)
{
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
}

QByteArray readLegacyBytes(QDataStream &in, qint64 count)
{
    checkStreamCount(in, count, 1, 0x7FFFFFF0);
    // Matters for a count of 0 too, when the loop makes no read that could notice an earlier
    // failure.
    checkLegacyStream(in);
    // Grown piece by piece, so that a device that cannot tell its size
    // never allocates more than arrives.
    constexpr qint64 Piece = 1024 * 1024;
    QByteArray bytes;
    qint64 done = 0;
    while (done < count) {
        // A count of 2,500,000 arrives as 1,048,576, 1,048,576 and 402,848 bytes.
        const int n = int(qMin(Piece, count - done));
        bytes.resize(int(done) + n);
        if (in.readRawData(bytes.data() + done, n) != n)
            throwDamagedStream();
        done += n;
    }
    return bytes;
}

QString decodeLegacyText(const QByteArray &field, bool upToZero)
{
    const int zero = upToZero ? field.indexOf('\0') : -1;
    return decodeWithAppCodec(zero < 0 ? field : field.left(zero));
}

QByteArray legacyFieldText(const QString &text, int width)
{
    // A width of 0 or 1 leaves no room for text beside the closing zero.
    return width > 1 ? MacTableConversion::encodeCut(text, width - 1) : QByteArray();
}

void writeLegacyField(QDataStream &out, const QByteArray &field, int width)
{
    writeFixedField(out, field.constData(), field.size(), width, 0);
}

bool legacyRecordHasName(const QByteArray &name)
{
    // A first byte of 0 ends an empty name, whatever follows it.
    return !name.isEmpty() && name.at(0) != 0 && name.indexOf('\0', 1) > 0;
}

namespace {

// count values of width bytes, checked like readLegacyBytes, read piece by
// piece.
template <class T, class ReadPiece>
QVector<T> readCounted(QDataStream &in, qint64 count, int width, ReadPiece readPiece)
{
    // The limit keeps the byte total within an int: at 8 bytes a value it is 268,435,454 values.
    checkStreamCount(in, count, width, 0x7FFFFFF0 / width);
    checkLegacyStream(in);
    constexpr int Piece = 128 * 1024;
    QVector<T> values;
    for (qint64 done = 0; done < count;) {
        const int n = int(qMin<qint64>(Piece, count - done));
        values.resize(int(done) + n);
        readPiece(values.data() + done, n);
        // Checked after every block, so that a short stream ends the loop before the vector grows
        // further.
        checkLegacyStream(in);
        done += n;
    }
    return values;
}

} // namespace

QVector<double> readLegacyDoubles(QDataStream &in, qint64 count, bool singlePrecision)
{
    if (singlePrecision)
        return readCounted<double>(in, count, 4, [&in](double *to, int n) { readFloatsAsDoubles(in, to, n); });
    return readCounted<double>(in, count, 8, [&in](double *to, int n) { readDoubles(in, to, n); });
}

QVector<qint16> readLegacyInt16s(QDataStream &in, qint64 count)
{
    // In blocks: a plot's mark points are three such lists of a million.
    return readCounted<qint16>(in, count, 2, [&in](qint16 *to, int n) { ColumnStream::readArray(in, to, n); });
}

qint8 readLegacyInt8(QDataStream &in)
{
    qint8 v = 0;
    in >> v;
    return v;
}

qint16 readLegacyInt16(QDataStream &in)
{
    qint16 v = 0;
    in >> v;
    return v;
}

qint32 readLegacyInt32(QDataStream &in)
{
    qint32 v = 0;
    in >> v;
    return v;
}

void skipLegacyBytes(QDataStream &in, qint64 n)
{
    // A distance beyond the int range is clamped for the call, so the result cannot equal n and
    // the function throws.
    if (n > 0 && in.skipRawData(int(qMin<qint64>(n, std::numeric_limits<int>::max()))) != n)
        throwDamagedStream();
}
