/*
 * Reads zip archives through minizip, from a path or from a buffer in memory, behind free
 * functions that share one unzFile handle. The handle carries the state: a current entry, which
 * the directory walk and each lookup move, and the entry open for reading. A reader opens the
 * archive, calls zipOpenEntry for the first chunk and zipReadEntry until it gives 0 or -1, then
 * zipCloseEntry for the checksum verdict and zipCloseArchive at the end. The functions that open
 * or list return true on failure, whereas zipHasEntry returns true on success.
 */
#include "exchange/XlsxZip.h"

#include <cstring>
#include <limits>

namespace {

// minizip's second argument to unzLocateFile: 2 finds names in any case.
constexpr int CaseInsensitive = 2;

// minizip's file functions over a buffer: the opaque value is the buffer,
// the stream a read position of its own.
struct MemoryStream
{
    // Borrowed: memoryClose deletes the stream and leaves the buffer to its owner.
    const QByteArray *bytes;
    ZPOS64_T position = 0;
};

voidpf ZCALLBACK memoryOpen(voidpf opaque, const void *, int mode)
{
    if (mode & ZLIB_FILEFUNC_MODE_WRITE)
        return nullptr;
    return new MemoryStream{static_cast<const QByteArray *>(opaque)};
}

uLong ZCALLBACK memoryRead(voidpf, voidpf stream, void *buffer, uLong size)
{
    auto *s = static_cast<MemoryStream *>(stream);
    const ZPOS64_T length = ZPOS64_T(s->bytes->size());
    // Tested first because the subtraction below is unsigned and would wrap. With 100 bytes and
    // the position at 90, a request for 32 copies 10 and moves to 100; the next read gives 0.
    if (s->position >= length)
        return 0;
    const ZPOS64_T n = qMin<ZPOS64_T>(size, length - s->position);
    std::memcpy(buffer, s->bytes->constData() + s->position, size_t(n));
    s->position += n;
    return uLong(n);
}

uLong ZCALLBACK memoryWrite(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK memoryTell(voidpf, voidpf stream)
{
    return static_cast<MemoryStream *>(stream)->position;
}

long ZCALLBACK memorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *s = static_cast<MemoryStream *>(stream);
    const ZPOS64_T length = ZPOS64_T(s->bytes->size());
    ZPOS64_T base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->position; break;
    // From the end only offset 0 passes the check below, which is how the length can be found with
    // a tell.
    case ZLIB_FILEFUNC_SEEK_END: base = length; break;
    default: return -1;
    }
    // Offsets are unsigned here; one past either end is refused.
    if (offset > length || base + offset > length)
        return -1;
    // Neither term was above the length when they were added, so the sum could not wrap. With 100
    // bytes and the position at 90, a step of 10 lands on the end and is accepted; 11 is refused
    // and the position stays.
    s->position = base + offset;
    return 0;
}

int ZCALLBACK memoryClose(voidpf, voidpf stream)
{
    delete static_cast<MemoryStream *>(stream);
    return 0;
}

int ZCALLBACK memoryError(voidpf, voidpf)
{
    return 0;
}

// Makes the named entry the current one, so that its information can be read or the entry opened
// right after. The chain stops at the first failure, so a null handle or name does not reach
// minizip.
bool locate(unzFile handle, const char *name)
{
    unz_global_info64 info;
    return handle && name && unzGetGlobalInfo64(handle, &info) == UNZ_OK && unzGoToFirstFile(handle) == UNZ_OK
           && unzLocateFile(handle, name, CaseInsensitive) == UNZ_OK;
}

} // namespace

bool zipOpenPath(const QString &path, unzFile &handle)
{
    // Set before any check, so each failure returns a null handle. An archive still open on the
    // handle must be closed first, as its value is overwritten.
    handle = nullptr;
    if (path.isEmpty())
        return true;
    const QByteArray utf8 = path.toUtf8();
    handle = unzOpen64(utf8.constData());
    return handle == nullptr;
}

bool zipOpenMemory(const QByteArray *bytes, unzFile &handle)
{
    handle = nullptr;
    if (!bytes)
        return true;
    zlib_filefunc64_def functions;
    functions.zopen64_file = memoryOpen;
    functions.zread_file = memoryRead;
    functions.zwrite_file = memoryWrite;
    functions.ztell64_file = memoryTell;
    functions.zseek64_file = memorySeek;
    functions.zclose_file = memoryClose;
    functions.zerror_file = memoryError;
    // The table takes a pointer to non-const; memoryOpen turns it back to const and nothing here
    // writes through it.
    functions.opaque = const_cast<QByteArray *>(bytes);
    // The name is a placeholder, since memoryOpen ignores it and finds the buffer through the
    // opaque pointer.
    handle = unzOpen2_64("memory", &functions);
    return handle == nullptr;
}

void zipCloseArchive(unzFile &handle)
{
    if (!handle)
        return;
    // The checksum result is dropped here, so a caller who wants it calls zipCloseEntry first.
    unzCloseCurrentFile(handle);
    unzClose(handle);
    handle = nullptr;
}

bool zipListEntries(ZipEntryList &list, unzFile handle)
{
    // Names from an earlier call go even when this one fails; a step that fails later keeps those
    // gathered so far.
    list.names.clear();
    unz_global_info64 info;
    if (!handle || unzGetGlobalInfo64(handle, &info) != UNZ_OK)
        return true;
    if (unzGoToFirstFile(handle) != UNZ_OK)
        return false;
    char name[ZipEntryList::MaxNameBytes + 1];
    while (list.names.size() < ZipEntryList::MaxEntries) {
        unz_file_info64 file;
        if (unzGetCurrentFileInfo64(handle, &file, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        // minizip adds no terminator when the name fills the buffer. A name of 300 bytes fills all
        // 256, and this cuts it to 255.
        name[ZipEntryList::MaxNameBytes] = '\0';
        list.names.append(QByteArray(name));
        const int step = unzGoToNextFile(handle);
        if (step == UNZ_END_OF_LIST_OF_FILE)
            return false;
        if (step != UNZ_OK)
            return true;
    }
    return false;
}

bool zipHasEntry(unzFile handle, const char *name)
{
    return locate(handle, name);
}

qint64 zipEntrySize(unzFile handle, const char *name)
{
    unz_file_info64 file;
    if (!locate(handle, name) || unzGetCurrentFileInfo64(handle, &file, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return -1;
    // A size above the signed maximum would convert to a negative number and could pass for the -1
    // of a missing entry, so it is held at the maximum.
    return file.uncompressed_size > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                               : qint64(file.uncompressed_size);
}

int zipOpenEntry(unzFile handle, const char *name, char *buffer, int size)
{
    if (!locate(handle, name) || unzOpenCurrentFile(handle) != UNZ_OK)
        return -1;
    // The entry stays open after the first chunk, so further calls to zipReadEntry continue where
    // this one stopped.
    return zipReadEntry(handle, buffer, size);
}

int zipReadEntry(unzFile handle, char *buffer, int size)
{
    if (!handle || !buffer || size < 0)
        return -1;
    const int n = unzReadCurrentFile(handle, buffer, unsigned(size));
    return n < 0 ? -1 : n;
}

bool zipCloseEntry(unzFile handle)
{
    // minizip compares the checksum only once the entry has been read to its end, so closing one
    // partway gives false.
    return handle && unzCloseCurrentFile(handle) == UNZ_CRCERROR;
}
