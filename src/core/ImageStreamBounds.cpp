#include "core/ImageStreamBounds.h"

#include "core/StreamPrimitives.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace {

constexpr char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
constexpr int kSignatureLength = 8;
// Length, type; the check sum follows the data.
constexpr int kChunkHead = 8;
constexpr int kChunkTail = 4;
constexpr int kHeaderLength = 13;
constexpr quint32 kLargestChunk = 0x7FFFFFFFu;
// Sequential devices cannot say what they hold: their bytes are taken in
// steps, so a false length allocates no more than arrives.
constexpr qint64 kReadStep = qint64(1) << 20;

quint32 bigEndian32(const char *p)
{
    const auto *u = reinterpret_cast<const uchar *>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

bool isChunk(const char *type, const char *name)
{
    return std::memcmp(type, name, 4) == 0;
}

// The header chunk's data: a size with pixels, within the limit.
bool headerFits(const char *data, quint32 length, qint64 pixelByteLimit)
{
    if (length != kHeaderLength)
        return false;
    const quint32 width = bigEndian32(data);
    const quint32 height = bigEndian32(data + 4);
    const int depth = uchar(data[8]);
    if (width == 0 || height == 0 || width > kLargestChunk || height > kLargestChunk)
        return false;
    const qint64 bytesPerPixel = depth == 16 ? 8 : 4;
    // Both below 2^31: the product of the two stays within 62 bits.
    const qint64 pixels = qint64(width) * qint64(height);
    return pixels <= pixelByteLimit / bytesPerPixel;
}

void readExactly(QDataStream &in, QByteArray &into, qint64 count)
{
    while (count > 0) {
        const qint64 step = std::min(count, kReadStep);
        const int at = into.size();
        into.resize(at + int(step));
        if (in.readRawData(into.data() + at, int(step)) != int(step))
            throwDamagedStream();
        count -= step;
    }
}

} // namespace

qint64 ImageStreamBounds::pngLength(const char *data, qint64 size, qint64 pixelByteLimit)
{
    if (!data || size < kSignatureLength || std::memcmp(data, kSignature, kSignatureLength) != 0)
        return -1;
    qint64 pos = kSignatureLength;
    bool first = true;
    while (size - pos >= kChunkHead) {
        const quint32 length = bigEndian32(data + pos);
        const char *type = data + pos + 4;
        if (length > kLargestChunk || qint64(length) + kChunkTail > size - pos - kChunkHead)
            return -1;
        if (first && (!isChunk(type, "IHDR") || !headerFits(data + pos + kChunkHead, length, pixelByteLimit)))
            return -1;
        first = false;
        pos += kChunkHead + qint64(length) + kChunkTail;
        if (isChunk(type, "IEND"))
            return pos;
    }
    return -1;
}

QImage ImageStreamBounds::readImage(QDataStream &in, qint64 pixelByteLimit)
{
    if (in.version() == 1)
        throwDamagedStream();
    if (in.version() >= 5) {
        qint32 nullMarker = 0;
        in >> nullMarker;
        if (in.status() != QDataStream::Ok)
            throwDamagedStream();
        if (nullMarker == 0)
            return QImage();
    }
    QByteArray png;
    readExactly(in, png, kSignatureLength);
    if (std::memcmp(png.constData(), kSignature, kSignatureLength) != 0)
        throwDamagedStream();
    bool first = true;
    for (;;) {
        const int at = png.size();
        readExactly(in, png, kChunkHead);
        const quint32 length = bigEndian32(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        // The whole file stays within the pixel limit, and the chunk must be
        // on the stream before anything is read for it.
        if (length > kLargestChunk || qint64(png.size()) + length + kChunkTail > pixelByteLimit)
            throwDamagedStream();
        checkStreamCount(in, qint64(length) + kChunkTail, 1);
        readExactly(in, png, qint64(length) + kChunkTail);
        if (first && (type != "IHDR" || !headerFits(png.constData() + at + kChunkHead, length, pixelByteLimit)))
            throwDamagedStream();
        first = false;
        if (type == "IEND")
            break;
    }
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QImage image = reader.read();
    if (image.isNull())
        throwDamagedStream();
    return image;
}
