#include "core/PictStream.h"

PictStream::PictStream(const QByteArray &bytes) : m_bytes(bytes)
{
    m_buffer.setBuffer(&m_bytes);
    m_buffer.open(QIODevice::ReadOnly);
    m_in.setDevice(&m_buffer);
}

qint8 PictStream::s8()
{
    qint8 v = 0;
    m_in >> v;
    return ok() ? v : 0;
}

quint8 PictStream::u8()
{
    return quint8(s8());
}

qint16 PictStream::s16()
{
    qint16 v = 0;
    m_in >> v;
    return ok() ? v : 0;
}

quint16 PictStream::u16()
{
    return quint16(s16());
}

qint32 PictStream::s32()
{
    qint32 v = 0;
    m_in >> v;
    return ok() ? v : 0;
}

MacRect PictStream::rect()
{
    MacRect r;
    m_in >> r;
    return ok() ? r : MacRect();
}

MacPoint PictStream::point()
{
    MacPoint p;
    m_in >> p;
    return ok() ? p : MacPoint();
}

MacRGBColor PictStream::rgb()
{
    MacRGBColor c;
    m_in >> c;
    return ok() ? c : MacRGBColor();
}

double PictStream::fixed()
{
    return s32() / 65536.0;
}

QByteArray PictStream::bytes(qint64 n)
{
    if (!ok() || n < 0 || n > bytesLeft()) {
        fail();
        return {};
    }
    QByteArray b(int(n), Qt::Uninitialized);
    m_in.readRawData(b.data(), int(n));
    return b;
}

const uchar *PictStream::take(qint64 n)
{
    if (!ok() || n < 0 || n > bytesLeft()) {
        fail();
        return nullptr;
    }
    const auto *at = reinterpret_cast<const uchar *>(m_bytes.constData()) + m_buffer.pos();
    m_buffer.seek(m_buffer.pos() + n);
    return at;
}

QByteArray PictStream::countedBytes()
{
    return bytes(u8());
}

void PictStream::skip(qint64 n)
{
    if (!ok() || n < 0 || n > bytesLeft()) {
        fail();
        return;
    }
    m_buffer.seek(m_buffer.pos() + n);
}

void PictStream::alignToWord()
{
    if (ok() && (pos() & 1) && !atEnd())
        skip(1);
}
