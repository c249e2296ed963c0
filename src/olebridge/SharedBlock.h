#pragma once

#include <QString>

// One handle of a named shared block. The block and its name live while
// any handle of any process holds it; closing the last handle frees both.
class SharedBlock
{
public:
    virtual ~SharedBlock();

    virtual QString name() const = 0;
    // The block's real size in bytes.
    virtual qint64 size() const = 0;
    // Maps the whole block for reading and writing; null on failure.
    virtual char *map() = 0;
    virtual char *view() const = 0;
    [[nodiscard]] virtual bool unmap() = 0;
    // Unmaps and closes the handle; the destructor does this too.
    [[nodiscard]] virtual bool close() = 0;
    virtual bool isOpen() const = 0;
    // Whether another handle (of this or another process) holds the block.
    virtual bool heldElsewhere() const = 0;
    // Copy count bytes at offset into or out of the block; false unless all
    // of them lie within its real size and were copied. These need no view.
    [[nodiscard]] virtual bool write(qint64 offset, const char *bytes, qint64 count);
    [[nodiscard]] virtual bool read(qint64 offset, char *bytes, qint64 count) const;
};
