/*
 * Keeps the table of shared blocks that the program has created or opened, each under an id and
 * with a cursor for appends. The transport makes the handles; a block is mapped and its length
 * field is written or checked before addEntry puts it in the table. Contents and length field are
 * then copied through the handle, while the entry's view serves as the sign that the block is
 * usable. Failures are mostly reported through BridgeError beside the return value.
 */
#include "olebridge/SharedFileTable.h"

#include "olebridge/BridgeError.h"
#include "olebridge/BridgeTransport.h"
#include "olebridge/SharedBlock.h"

#include <QtEndian>

#include <cerrno>
#include <limits>
#include <new>
#include <sys/mman.h>

namespace {
// Sizes and cursors in the table are ints, so a block, length field included, may not be larger
// than this.
constexpr qint64 MaxBlockBytes = std::numeric_limits<int>::max();

// A copy out of a large block lands in fresh memory, whose every small page
// would be faulted in and zeroed on the way; large pages, where the system
// gives them on request, cost a fraction of that. Only whole large pages
// inside the buffer are asked for, so it holds no more memory than before.
void preferLargePages(char *bytes, qint64 count)
{
#ifdef MADV_HUGEPAGE
    constexpr quintptr Large = quintptr(2) << 20;
    if (count < qint64(4 * Large))
        return;
    // The start is rounded up and the end down to 2 MiB: a buffer from 3 to 13 MiB has 4 to 12 MiB
    // advised. The result is ignored because the copy works without large pages.
    const quintptr start = (quintptr(bytes) + Large - 1) & ~(Large - 1);
    const quintptr end = (quintptr(bytes) + quintptr(count)) & ~(Large - 1);
    if (end > start)
        (void)::madvise(reinterpret_cast<void *>(start), size_t(end - start), MADV_HUGEPAGE);
#else
    Q_UNUSED(bytes);
    Q_UNUSED(count);
#endif
}
} // namespace

SharedFileTable::SharedFileTable(BridgeTransport &transport) : m_transport(transport) {}

SharedFileTable::~SharedFileTable()
{
    // Blocks still held go with the table, so that their names are free.
    while (!m_files.empty()) {
        // A failed close leaves the entry in the table; dropping it here destroys its handle and
        // makes sure that the loop ends.
        if (!closeSharedFile(count() - 1))
            m_files.pop_back();
    }
}

bool SharedFileTable::readLengthField(const SharedBlock &block, qint32 *length)
{
    char bytes[LengthBytes];
    if (!block.read(0, bytes, LengthBytes))
        return false;
    *length = qFromLittleEndian<qint32>(bytes);
    return true;
}

bool SharedFileTable::writeLengthField(SharedBlock &block, qint32 length)
{
    char bytes[LengthBytes];
    qToLittleEndian<qint32>(length, bytes);
    return block.write(0, bytes, LengthBytes);
}

int SharedFileTable::newSharedFileId() const
{
    // The lowest free id wins, so the id of a closed entry is given out again to a later block.
    for (int id = FirstId; id <= LastId; ++id) {
        if (!hasSharedFile(id))
            return id;
    }
    return -1;
}

int SharedFileTable::sharedFileIndex(int id) const
{
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i].id == id)
            return int(i);
    }
    return -1;
}

int SharedFileTable::sharedFileIndexByName(const QString &name) const
{
    if (name.isEmpty())
        return -1;
    // Creating and opening do not look for the name in the table first; if two entries share it,
    // the earlier one is found.
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (!m_files[i].name.isEmpty() && m_files[i].name == name)
            return int(i);
    }
    return -1;
}

int SharedFileTable::addEntry(std::unique_ptr<SharedBlock> handle, char *view, int size, const QString &name)
{
    SharedFile file;
    file.id = newSharedFileId();
    file.handle = std::move(handle);
    file.view = view;
    // The cursor starts at the first content byte, for opened blocks too; readSharedFile moves it
    // to the end.
    file.cursor = LengthBytes;
    file.size = size;
    file.name = name;
    m_files.push_back(std::move(file));
    return m_files.back().id;
}

int SharedFileTable::createSharedFile(const QString &name, int capacity)
{
    if (count() >= MaxEntries) {
        BridgeError::set(TableFull);
        return -1;
    }
    // The sum is made in 64 bits, as a capacity near the int limit would overflow when the 4 bytes
    // are added.
    if (capacity < 0 || qint64(capacity) + LengthBytes > MaxBlockBytes) {
        BridgeError::set(EINVAL);
        return -1;
    }
    const int size = capacity + LengthBytes;
    std::unique_ptr<SharedBlock> handle = m_transport.createBlock(name, size);
    if (!handle)
        return -1;
    char *view = handle->map();
    if (!view) {
        (void)handle->close();
        BridgeError::set(MapFailed);
        return -1;
    }
    // A new block starts with a used length of 0, since appendSharedFile adds to whatever the
    // field holds. A capacity of 100 makes a block of 104 bytes.
    if (!writeLengthField(*handle, 0)) {
        (void)handle->close();
        return -1;
    }
    return addEntry(std::move(handle), view, size, name);
}

int SharedFileTable::openSharedFile(const QString &name)
{
    if (count() >= MaxEntries) {
        BridgeError::set(TableFull);
        return -1;
    }
    std::unique_ptr<SharedBlock> handle = m_transport.openBlock(name);
    if (!handle)
        return -1;
    const qint64 realSize = handle->size();
    if (realSize < LengthBytes) {
        (void)handle->close();
        BridgeError::set(LengthInvalid);
        return -1;
    }
    char *view = handle->map();
    if (!view) {
        (void)handle->close();
        BridgeError::set(MapFailed);
        return -1;
    }
    // The peer's length field is believed only within the block, and read
    // through the handle: the peer may cut the block short at any moment.
    qint32 length = -1;
    if (!readLengthField(*handle, &length) || length < 0 || qint64(length) > realSize - LengthBytes
        || qint64(length) + LengthBytes > MaxBlockBytes) {
        (void)handle->close();
        BridgeError::set(LengthInvalid);
        return -1;
    }
    // The entry's size follows the used length, not the real size: a 104-byte block with length 20
    // is entered with size 24.
    return addEntry(std::move(handle), view, length + LengthBytes, name);
}

QByteArray SharedFileTable::readSharedFile(int id)
{
    const int index = sharedFileIndex(id);
    if (index < 0) {
        BridgeError::set(NoSuchEntry);
        return QByteArray();
    }
    SharedFile &file = m_files[size_t(index)];
    // The amount comes from the entry's size, not from the length field at this moment: a block
    // created with capacity 100 gives 100 bytes, however few were appended.
    if (!file.view || file.size - LengthBytes <= 0)
        return QByteArray();
    // Read through the handle: bounded by the block's real size even when
    // the peer has cut it short meanwhile (then no bytes, and its error).
    QByteArray bytes(file.size - LengthBytes, Qt::Uninitialized);
    // Must come before the read, because the copy is what first touches the pages.
    preferLargePages(bytes.data(), bytes.size());
    if (!file.handle->read(LengthBytes, bytes.data(), bytes.size()))
        return QByteArray();
    file.cursor = file.size;
    // Set on success as well, so this code together with bytes is no failure.
    BridgeError::set(ReadToEnd);
    return bytes;
}

int SharedFileTable::appendSharedFile(int id, const char *bytes, int count)
{
    const int index = sharedFileIndex(id);
    if (index < 0) {
        BridgeError::set(NoSuchEntry);
        return 0;
    }
    SharedFile &file = m_files[size_t(index)];
    if (!file.view) {
        BridgeError::set(NoView);
        return 0;
    }
    if (count <= 0 || !bytes)
        return 0;
    // Comparing with the room left avoids the overflow that cursor + count could give. grow
    // changes the entry in place, so the reference stays good and the cursor is the same
    // afterwards.
    if (count > file.size - file.cursor && !grow(file, count))
        return 0;
    if (!file.handle->write(file.cursor, bytes, count))
        return 0;
    // The length is raised only after the bytes are in, so a failed write leaves the old length
    // standing. The sum is unsigned because signed overflow would be undefined.
    qint32 length = 0;
    if (!readLengthField(*file.handle, &length)
        || !writeLengthField(*file.handle, qint32(quint32(length) + quint32(count))))
        return 0;
    file.cursor += count;
    return count;
}

bool SharedFileTable::grow(SharedFile &file, int count)
{
    // The name is re-created for the larger block, which is only possible
    // once no one else holds the old one; until then the old one stays.
    if (file.handle->heldElsewhere()) {
        BridgeError::set(GrowFailed);
        return false;
    }
    QByteArray old;
    try {
        // The whole block is saved, length field included, since closing the last handle frees the
        // contents along with the name.
        old = QByteArray(file.size, Qt::Uninitialized);
    } catch (const std::bad_alloc &) {
        BridgeError::set(CopyFailed);
        return false;
    }
    if (old.size() != file.size || !file.handle->read(0, old.data(), old.size())) {
        BridgeError::set(CopyFailed);
        return false;
    }
    const int offset = file.cursor;
    const bool unmapped = file.handle->unmap();
    file.view = nullptr;
    if (!unmapped) {
        BridgeError::set(UnmapFailed);
        return false;
    }
    const bool closed = file.handle->close();
    // The handle goes even when closing failed. The entry then has neither handle nor view, which
    // appendSharedFile answers with NoView and closeSharedFile accepts.
    file.handle.reset();
    if (!closed) {
        BridgeError::set(CloseFailed);
        return false;
    }

    // The block grows by a third, or to the new bytes plus a tenth if they are more. With size
    // 1000 and cursor 900, 50 bytes give capacity 1333; 2000 bytes give 2200, which the last step
    // raises to 2896, so that the 2900-byte block just holds cursor + count.
    const qint64 grown = qint64(file.size) + file.size / 3;
    qint64 capacity = count < grown ? grown : qint64(count) + count / 10;
    capacity = qMax(capacity, qint64(offset) + count - LengthBytes);

    const auto remake = [this, &file, &old, offset](qint64 size) {
        if (size > MaxBlockBytes || size < old.size())
            return false;
        std::unique_ptr<SharedBlock> handle = m_transport.createBlock(file.name, size);
        char *view = handle ? handle->map() : nullptr;
        // The entry takes the new handle only once the old contents are in. On failure the local
        // handle is destroyed, which lets go of the name for another try.
        if (!view || !handle->write(0, old.constData(), old.size()))
            return false;
        file.handle = std::move(handle);
        file.view = view;
        file.size = int(size);
        file.cursor = offset;
        return true;
    };
    // If the larger block cannot be had, one of the old size is made to keep the contents. The
    // result is still false, because the new bytes do not fit; if that fails too, the entry stays
    // without a handle.
    if (remake(capacity + LengthBytes))
        return true;
    (void)remake(old.size());
    BridgeError::set(GrowFailed);
    return false;
}

bool SharedFileTable::unmapSharedFile(int id)
{
    const int index = sharedFileIndex(id);
    if (index < 0)
        return false;
    SharedFile &file = m_files[size_t(index)];
    if (!file.view) {
        BridgeError::set(UnmapFailed);
        return false;
    }
    // Only the view goes: the handle still holds the block and its name until closeSharedFile.
    // Reads then give no bytes and appends fail with NoView.
    const bool unmapped = file.handle->unmap();
    file.view = nullptr;
    file.cursor = 0;
    if (!unmapped) {
        BridgeError::set(UnmapFailed);
        return false;
    }
    return true;
}

bool SharedFileTable::closeSharedFile(int index)
{
    if (index < 0 || index >= count()) {
        BridgeError::set(NoSuchEntry);
        return false;
    }
    SharedFile &file = m_files[size_t(index)];
    if (file.view) {
        const bool unmapped = file.handle->unmap();
        // Cleared before the result is checked, so a second call after a failure skips the
        // unmapping and goes on to close the handle.
        file.view = nullptr;
        if (!unmapped) {
            BridgeError::set(UnmapFailed);
            return false;
        }
    }
    if (file.handle && !file.handle->close()) {
        BridgeError::set(CloseFailed);
        return false;
    }
    // Later entries move down by one, so indexes found earlier no longer hold; ids do.
    m_files.erase(m_files.begin() + index);
    return true;
}

bool SharedFileTable::closeSharedFileByName(const QString &name)
{
    const int index = sharedFileIndexByName(name);
    // An unknown or empty name gives false without setting an error.
    return index >= 0 && closeSharedFile(index);
}
