#pragma once

#include "olebridge/SharedFile.h"

#include <QByteArray>
#include <QString>

#include <vector>

class BridgeTransport;
class SharedBlock;

// The shared blocks that the program holds for the bridge: each an int32
// used length (little-endian) and then the bytes. Every entry has a small
// negative id. Failures answer -1, 0, false or no bytes, and set
// BridgeError to one of the codes below (or to the system's errno where the
// block itself could not be made or opened).
class SharedFileTable
{
public:
    enum Code : quint32 {
        TableFull = 0x20000001,          // 99 entries (create, open)
        MapFailed = 0x20000002,          // the view cannot be mapped; the handle is closed
        NoSuchEntry = 0x20000003,        // no entry has the id, or an index is out of range
        ReadToEnd = 0x20000004,          // set by a read that copied the bytes
        CloseFailed = 0x20000005,        // the handle cannot be closed
        NoView = 0x20000006,             // an append without a view
        UnmapFailed = 0x20000007,        // the view cannot be unmapped
        CopyFailed = 0x20000008,         // the old contents cannot be copied while growing
        GrowFailed = 0x20000009,         // no larger block; the old contents stay
        // 0x2000000A told of a grown block's entry that was not the last of
        // the table; a grown block never becomes an entry of its own here.
        NotLastEntry = 0x2000000A,
        LengthInvalid = 0x2000000B,      // an opened block's length field exceeds it
    };
    static constexpr int MaxEntries = 99;
    static constexpr int FirstId = -32000;
    static constexpr int LastId = -31901;
    static constexpr int LengthBytes = 4;

    explicit SharedFileTable(BridgeTransport &transport);
    ~SharedFileTable();
    SharedFileTable(const SharedFileTable &) = delete;
    SharedFileTable &operator=(const SharedFileTable &) = delete;

    // A new block of capacity + 4 bytes under the name (the name must not
    // exist), its length field 0; the entry's id or -1.
    int createSharedFile(const QString &name, int capacity);
    // Opens the block the peer made; the entry's size is its length field
    // + 4, which must fit in the block. The id or -1.
    int openSharedFile(const QString &name);
    // The size - 4 bytes after the length field.
    QByteArray readSharedFile(int id);
    // Writes count bytes at the cursor (growing the block when they do not
    // fit) and adds them to the length field; count or 0.
    int appendSharedFile(int id, const char *bytes, int count);
    bool unmapSharedFile(int id);
    bool closeSharedFile(int index);
    bool closeSharedFileByName(const QString &name);

    bool hasSharedFile(int id) const { return sharedFileIndex(id) >= 0; }
    int sharedFileIndex(int id) const;
    int sharedFileIndexByName(const QString &name) const;
    int newSharedFileId() const;

    int count() const { return int(m_files.size()); }
    const SharedFile &at(int index) const { return m_files.at(size_t(index)); }

private:
    int addEntry(std::unique_ptr<SharedBlock> handle, char *view, int size, const QString &name);
    bool grow(SharedFile &file, int count);
    // Through the handle, never the view: a block cut short by the peer
    // gives a failure, not a fault.
    static bool readLengthField(const SharedBlock &block, qint32 *length);
    static bool writeLengthField(SharedBlock &block, qint32 length);

    BridgeTransport &m_transport;
    std::vector<SharedFile> m_files;
};
