#include "files/LegacyTextFields.h"

#include "core/StreamPrimitives.h"

#include <QDataStream>

QByteArray readLegacyBytes(QDataStream &in, qint64 count)
{
    checkStreamCount(in, count, 1, 0x7FFFFFF0);
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
    // Grown piece by piece, so that a device that cannot tell its size
    // never allocates more than arrives.
    constexpr qint64 Piece = 1024 * 1024;
    QByteArray bytes;
    qint64 done = 0;
    while (done < count) {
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
