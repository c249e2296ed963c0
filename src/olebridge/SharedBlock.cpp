/*
 * Gives blocks a default way to copy bytes through the mapped view, and reads a length-prefixed
 * block on top of it. lengthAndBytes calls the virtual read, so a subclass that reads without a
 * view serves it too.
 */
#include "olebridge/SharedBlock.h"

#include <QtEndian>

#include <cstring>

SharedBlock::~SharedBlock() = default;

namespace {
bool within(qint64 offset, qint64 count, qint64 size)
{
    // Subtracting from size, once offset is known to lie within it, cannot overflow as offset +
    // count could.
    return offset >= 0 && count >= 0 && offset <= size && count <= size - offset;
}
} // namespace

bool SharedBlock::write(qint64 offset, const char *bytes, qint64 count)
{
    char *to = view();
    if (!to || !within(offset, count, size()))
        return false;
    std::memcpy(to + offset, bytes, size_t(count));
    return true;
}

bool SharedBlock::read(qint64 offset, char *bytes, qint64 count) const
{
    const char *from = view();
    if (!from || !within(offset, count, size()))
        return false;
    std::memcpy(bytes, from + offset, size_t(count));
    return true;
}

QByteArray SharedBlock::lengthAndBytes() const
{
    constexpr int LengthBytes = 4;
    char field[LengthBytes];
    if (size() < LengthBytes || !read(0, field, LengthBytes))
        return QByteArray();
    const qint32 n = qFromLittleEndian<qint32>(field);
    if (n <= 0 || qint64(n) > size() - LengthBytes)
        return QByteArray();
    QByteArray bytes(LengthBytes + n, Qt::Uninitialized);
    std::memcpy(bytes.data(), field, LengthBytes);
    // The size may have shrunk since the check above, so this read can still fail.
    if (!read(LengthBytes, bytes.data() + LengthBytes, n))
        return QByteArray();
    return bytes;
}
