#include "files/LegacyTextFields.h"

#include "core/StreamPrimitives.h"
#include "objects/MacTableConversion.h"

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

QByteArray legacyFieldText(const QString &text, int width)
{
    return width > 1 ? MacTableConversion::encodeCut(text, width - 1) : QByteArray();
}

void writeLegacyField(QDataStream &out, const QByteArray &field, int width)
{
    writeFixedField(out, field.constData(), field.size(), width, 0);
}

bool legacyRecordHasName(const QByteArray &name)
{
    return name.indexOf('\0', 1) > 0;
}

QVector<double> readLegacyDoubles(QDataStream &in, qint64 count, bool singlePrecision)
{
    const int width = singlePrecision ? 4 : 8;
    checkStreamCount(in, count, width, 0x7FFFFFF0 / width);
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
    constexpr int Piece = 128 * 1024;
    QVector<double> values;
    for (qint64 done = 0; done < count;) {
        const int n = int(qMin<qint64>(Piece, count - done));
        values.resize(int(done) + n);
        if (singlePrecision)
            readFloatsAsDoubles(in, values.data() + done, n);
        else
            readDoubles(in, values.data() + done, n);
        if (in.status() != QDataStream::Ok)
            throwDamagedStream();
        done += n;
    }
    return values;
}

void checkLegacyStream(const QDataStream &in)
{
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
}
