#pragma once

#include <QDataStream>
#include <QString>
#include <QtGlobal>

// Block transfer of column arrays. A column of a million rows cannot afford
// one QDataStream operator call per value, so whole arrays are moved with
// writeRawData/readRawData and byte-swapped in bulk when the stream's byte
// order differs from the host's. The bytes are exactly those the per-value
// operators would give at the element's own width: floats always take 4
// bytes and doubles 8, whatever the stream's floating-point precision.
namespace ColumnStream {

void writeBlock(QDataStream &out, const void *data, qint64 count, int width);
// Throws ZPException(8, 16) when the stream ends before count elements.
void readBlock(QDataStream &in, void *data, qint64 count, int width);

template <typename T>
inline void writeArray(QDataStream &out, const T *data, qint64 count)
{
    static_assert(sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8, "unsupported width");
    writeBlock(out, data, count, int(sizeof(T)));
}

template <typename T>
inline void readArray(QDataStream &in, T *data, qint64 count)
{
    static_assert(sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8, "unsupported width");
    readBlock(in, data, count, int(sizeof(T)));
}

// A QString in the stream's standard form whose byte length is checked
// against what the stream still holds before anything is allocated; an odd
// length or a short stream throws ZPException(8, 16).
QString readString(QDataStream &in);

// Notes whether the stream was sound when a record reader began; check()
// throws ZPException(8, 16) when it has gone bad since (the record ran past
// the end of its data), so a cut record never passes as a good one.
class StatusGuard
{
public:
    explicit StatusGuard(const QDataStream &in) : m_in(in), m_wasOk(in.status() == QDataStream::Ok) {}
    void check() const;

private:
    const QDataStream &m_in;
    bool m_wasOk;
};

} // namespace ColumnStream
