#include "data/ColumnStream.h"

#include "core/StreamPrimitives.h"
#include "core/ZPException.h"

#include <QSysInfo>
#include <QtEndian>

#include <cstring>

namespace ColumnStream {

namespace {

bool needsSwap(const QDataStream &s)
{
    const bool streamBig = s.byteOrder() == QDataStream::BigEndian;
    const bool hostBig = QSysInfo::ByteOrder == QSysInfo::BigEndian;
    return streamBig != hostBig;
}

// Byte-swapped copy of count elements; to may equal from.
template <typename U>
void swapCopy(char *to, const char *from, qint64 count)
{
    for (qint64 i = 0; i < count; ++i) {
        U v;
        std::memcpy(&v, from + i * qint64(sizeof(U)), sizeof(U));
        v = qbswap(v);
        std::memcpy(to + i * qint64(sizeof(U)), &v, sizeof(U));
    }
}

void swapElements(char *to, const char *from, qint64 count, int width)
{
    switch (width) {
    case 2: swapCopy<quint16>(to, from, count); break;
    case 4: swapCopy<quint32>(to, from, count); break;
    case 8: swapCopy<quint64>(to, from, count); break;
    default: break;
    }
}

// Raw reads and writes are done in pieces of at most this many bytes, so a
// swapped copy needs only a small buffer and sizes stay within int.
constexpr qint64 kChunkBytes = 64 * 1024;

} // namespace

void writeBlock(QDataStream &out, const void *data, qint64 count, int width)
{
    if (count <= 0 || !data)
        return;
    const char *src = static_cast<const char *>(data);
    qint64 bytes = count * width;
    if (!needsSwap(out)) {
        while (bytes > 0) {
            const int n = int(qMin(bytes, kChunkBytes));
            out.writeRawData(src, n);
            src += n;
            bytes -= n;
        }
        return;
    }
    alignas(8) char buffer[kChunkBytes];
    while (bytes > 0) {
        const int n = int(qMin(bytes, kChunkBytes));
        swapElements(buffer, src, n / width, width);
        out.writeRawData(buffer, n);
        src += n;
        bytes -= n;
    }
}

void readBlock(QDataStream &in, void *data, qint64 count, int width)
{
    if (count <= 0)
        return;
    char *dst = static_cast<char *>(data);
    qint64 bytes = count * width;
    const bool swap = needsSwap(in);
    while (bytes > 0) {
        const int n = int(qMin(bytes, kChunkBytes));
        if (in.readRawData(dst, n) != n)
            throwDamagedStream();
        if (swap)
            swapElements(dst, dst, n / width, width);
        dst += n;
        bytes -= n;
    }
}

QString readString(QDataStream &in)
{
    quint32 bytes = 0;
    in >> bytes;
    if (bytes == 0xFFFFFFFFu)
        return QString();
    if (bytes & 1u)
        throwDamagedStream();
    checkStreamCount(in, qint64(bytes), 1);
    // Grown piece by piece, so a length the stream cannot tell us about in
    // advance (a sequential device) never allocates more than arrives.
    const qint64 length = bytes / 2;
    constexpr qint64 kPiece = 1024 * 1024;
    QString text;
    qint64 done = 0;
    while (done < length) {
        const qint64 n = qMin(kPiece, length - done);
        text.resize(int(done + n));
        readBlock(in, text.data() + done, n, 2);
        done += n;
    }
    if (length == 0)
        text = QLatin1String("");
    return text;
}

void StatusGuard::check() const
{
    if (m_wasOk && m_in.status() != QDataStream::Ok)
        throwDamagedStream();
}

} // namespace ColumnStream
