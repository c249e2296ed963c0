#pragma once

#include "core/ZPException.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QPair>

#include <cstring>

// A read-only device over bytes that cannot tell its size, as a pipe or a
// socket: readers cannot check a count against what is left on it.
class SequentialDevice : public QIODevice
{
public:
    explicit SequentialDevice(const QByteArray &data) : m_data(data) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_data.size() - m_pos + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, qint64(m_data.size()) - m_pos);
        if (n <= 0)
            return -1;
        std::memcpy(data, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};

// The bytes a record's stream operator writes.
template <typename T>
QByteArray recordBytes(const T &record)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << record;
    return bytes;
}

// Runs read(stream) on a version-18 stream over the bytes, through a
// buffer or, with sequential, a device that cannot tell its size. Answers
// the thrown exception's type and error id, or (0, 0) when the read passed.
template <typename Read>
QPair<int, int> readRecordBytes(const QByteArray &bytes, bool sequential, Read read)
{
    QBuffer buffer;
    SequentialDevice pipe(bytes);
    if (!sequential) {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
    }
    QDataStream in(sequential ? static_cast<QIODevice *>(&pipe) : &buffer);
    in.setVersion(18);
    try {
        read(in);
    } catch (const ZPException &e) {
        return {e.type(), e.errorId()};
    }
    return {0, 0};
}
