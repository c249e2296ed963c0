#include "exchange/BiffValues.h"

#include <QtEndian>

#include <cstring>

bool decodeRkValue(quint32 rk, double &value)
{
    const bool integer = rk & 0x2;
    if (integer) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    if (rk & 0x1)
        value /= 100;
    return integer;
}

QString biffString(const uchar *bytes, quint8 option, int count)
{
    if (count <= 0)
        return QString();
    if (!(option & 0x1))
        return QString::fromLatin1(reinterpret_cast<const char *>(bytes), count);
    QString text(count, Qt::Uninitialized);
    QChar *out = text.data();
    for (int i = 0; i < count; ++i)
        out[i] = QChar(qFromLittleEndian<quint16>(bytes + 2 * i));
    return text;
}

int biffCharactersWithin(int count, int bytesLeft, bool wide)
{
    if (count <= 0 || bytesLeft <= 0)
        return 0;
    return qMin(count, wide ? bytesLeft / 2 : bytesLeft);
}
