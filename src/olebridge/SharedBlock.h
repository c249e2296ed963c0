#pragma once

#include <QByteArray>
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
    // Takes the name away while the handles stay usable: once both sides
    // hold the block, nothing needs the name, and a killed process leaves
    // nothing behind. False when there was no name to take.
    virtual bool unlinkName() { return false; }
    // Copy count bytes at offset into or out of the block; false unless all
    // of them lie within its real size and were copied. These need no view.
    [[nodiscard]] virtual bool write(qint64 offset, const char *bytes, qint64 count);
    [[nodiscard]] virtual bool read(qint64 offset, char *bytes, qint64 count) const;
    // The int32 used length (little-endian) and the bytes after it, read
    // within the block's real size at this moment; empty when the length is
    // 0, negative or more than the block holds, or the block was cut short.
    QByteArray lengthAndBytes() const;
};
