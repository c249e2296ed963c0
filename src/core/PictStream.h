#pragma once

#include "core/MacPoint.h"
#include "core/MacRGBColor.h"
#include "core/MacRect.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>

// The big-endian reads of a QuickDraw picture, over bytes held in memory.
// A read past the end, or a skip that would pass it, marks the stream
// failed; every read after that gives 0 and nothing is ever allocated for a
// length the bytes cannot hold.
class PictStream
{
public:
    explicit PictStream(const QByteArray &bytes);
    PictStream(const PictStream &) = delete;
    PictStream &operator=(const PictStream &) = delete;

    bool ok() const { return m_in.status() == QDataStream::Ok; }
    bool atEnd() const { return m_buffer.atEnd(); }
    qint64 pos() const { return m_buffer.pos(); }
    qint64 bytesLeft() const { return m_buffer.size() - m_buffer.pos(); }
    void fail() { m_in.setStatus(QDataStream::ReadCorruptData); }

    qint8 s8();
    quint8 u8();
    qint16 s16();
    quint16 u16();
    qint32 s32();
    MacRect rect();
    MacPoint point();
    MacRGBColor rgb();
    // Fixed 16.16.
    double fixed();
    // n bytes, or none (and the stream failed) when fewer are left.
    QByteArray bytes(qint64 n);
    // The next n bytes where they lie, passed over; null (and the stream
    // failed) when fewer are left. Valid while the stream lives.
    const uchar *take(qint64 n);
    // A count byte and that many bytes.
    QByteArray countedBytes();
    // Moves on n bytes without reading them; a negative n or one past the
    // end fails the stream.
    void skip(qint64 n);
    // The same, rounded up to even.
    void skipEven(qint64 n) { skip(n + (n & 1)); }
    // One byte when the position is odd: version-2 data is word-aligned.
    void alignToWord();

    QDataStream &stream() { return m_in; }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QDataStream m_in;
};
