#include "olebridge/SharedBlock.h"

#include <cstring>

SharedBlock::~SharedBlock() = default;

namespace {
bool within(qint64 offset, qint64 count, qint64 size)
{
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
