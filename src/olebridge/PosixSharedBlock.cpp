#include "olebridge/PosixSharedBlock.h"

#include "olebridge/BridgeError.h"

#include <QList>

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t OwnerOnly = S_IRUSR | S_IWUSR;

void failWith(int error)
{
    BridgeError::set(quint32(error));
}

// All count bytes at offset through pread or pwrite, within the block's
// size (checked first, so a write never grows the block); a shorter turn
// goes on with the rest, and none at all means the block has become
// shorter since the check.
template <typename Bytes, typename Call>
bool whole(int fd, Bytes *bytes, qint64 offset, qint64 count, qint64 size, Call call)
{
    if (offset < 0 || count < 0 || offset > size - count) {
        failWith(EINVAL);
        return false;
    }
    while (count > 0) {
        const ssize_t done = call(fd, bytes, size_t(count), off_t(offset));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            failWith(done < 0 ? errno : EIO);
            return false;
        }
        bytes += done;
        offset += done;
        count -= done;
    }
    return true;
}

} // namespace

PosixSharedBlock::PosixSharedBlock(const QString &name, const QByteArray &systemName, int fd)
    : m_name(name), m_systemName(systemName), m_fd(fd)
{
}

PosixSharedBlock::~PosixSharedBlock()
{
    (void)close();
}

std::unique_ptr<PosixSharedBlock> PosixSharedBlock::create(const QString &name, const QByteArray &systemName,
                                                           qint64 size)
{
    if (size < 0) {
        failWith(EINVAL);
        return nullptr;
    }
    int fd = ::shm_open(systemName.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, OwnerOnly);
    int error = fd < 0 ? errno : 0;
    // A block of ours under the name that nobody holds is left from a peer
    // that was killed: it goes, and the name is made anew once.
    if (fd < 0 && error == EEXIST && removeIfStale(systemName, 0)) {
        fd = ::shm_open(systemName.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, OwnerOnly);
        error = fd < 0 ? errno : 0;
    }
    if (fd < 0) {
        failWith(error);
        return nullptr;
    }
    // The umask may have taken bits away; the mode must be exactly 0600.
    if (::fchmod(fd, OwnerOnly) != 0 || ::ftruncate(fd, off_t(size)) != 0
        || ::flock(fd, LOCK_SH) != 0) {
        const int error = errno;
        ::shm_unlink(systemName.constData());
        ::close(fd);
        failWith(error);
        return nullptr;
    }
    return std::unique_ptr<PosixSharedBlock>(new PosixSharedBlock(name, systemName, fd));
}

bool PosixSharedBlock::removeIfStale(const QByteArray &systemName, qint64 minimumAgeSeconds)
{
    const int fd = ::shm_open(systemName.constData(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat info {};
    // Only blocks of this user that are made as ours are (mode 0600), and
    // none that a live process holds: every handle holds a shared lock for
    // as long as it lives.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & 07777) == OwnerOnly && qint64(::time(nullptr)) - qint64(info.st_ctime) >= minimumAgeSeconds
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const int current = ::shm_open(systemName.constData(), O_RDONLY | O_CLOEXEC, 0);
        struct stat named {};
        if (current >= 0 && ::fstat(current, &named) == 0 && named.st_dev == info.st_dev
            && named.st_ino == info.st_ino)
            removed = ::shm_unlink(systemName.constData()) == 0;
        if (current >= 0)
            ::close(current);
    }
    ::close(fd);
    return removed;
}

int PosixSharedBlock::removeStaleBlocks(const QByteArray &prefix, qint64 minimumAgeSeconds)
{
    // POSIX shared memory of this system lives as files in /dev/shm.
    DIR *folder = ::opendir("/dev/shm");
    if (!folder)
        return 0;
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(folder)) {
        const QByteArray name = QByteArray("/") + entry->d_name;
        if (name.startsWith(prefix))
            names.append(name);
    }
    ::closedir(folder);
    int removed = 0;
    for (const QByteArray &name : names)
        removed += removeIfStale(name, minimumAgeSeconds) ? 1 : 0;
    return removed;
}

bool PosixSharedBlock::unlinkName()
{
    if (m_fd < 0 || m_systemName.isEmpty())
        return false;
    // Only while the name still stands for this very block.
    bool done = false;
    const int current = ::shm_open(m_systemName.constData(), O_RDONLY | O_CLOEXEC, 0);
    if (current >= 0) {
        struct stat mine {}, named {};
        if (::fstat(m_fd, &mine) == 0 && ::fstat(current, &named) == 0 && mine.st_dev == named.st_dev
            && mine.st_ino == named.st_ino)
            done = ::shm_unlink(m_systemName.constData()) == 0;
        ::close(current);
    }
    return done;
}

std::unique_ptr<PosixSharedBlock> PosixSharedBlock::open(const QString &name, const QByteArray &systemName)
{
    const int fd = ::shm_open(systemName.constData(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) {
        failWith(errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & 07777) != OwnerOnly) {
        ::close(fd);
        failWith(EACCES);
        return nullptr;
    }
    if (::flock(fd, LOCK_SH) != 0) {
        const int error = errno;
        ::close(fd);
        failWith(error);
        return nullptr;
    }
    return std::unique_ptr<PosixSharedBlock>(new PosixSharedBlock(name, systemName, fd));
}

qint64 PosixSharedBlock::size() const
{
    if (m_fd < 0)
        return 0;
    struct stat info {};
    return ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : 0;
}

char *PosixSharedBlock::map()
{
    if (m_view)
        return m_view;
    const qint64 bytes = size();
    if (m_fd < 0 || bytes <= 0) {
        failWith(EINVAL);
        return nullptr;
    }
    // Not populated: the table's appends and reads go through the
    // descriptor, so the view's pages are mapped only where it is used.
    void *address = ::mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (address == MAP_FAILED) {
        failWith(errno);
        return nullptr;
    }
    m_view = static_cast<char *>(address);
    m_mappedSize = bytes;
    return m_view;
}

bool PosixSharedBlock::unmap()
{
    if (!m_view)
        return false;
    const bool done = ::munmap(m_view, size_t(m_mappedSize)) == 0;
    m_view = nullptr;
    m_mappedSize = 0;
    return done;
}

bool PosixSharedBlock::close()
{
    if (m_fd < 0)
        return false;
    if (m_view)
        (void)unmap();
    ::flock(m_fd, LOCK_UN);
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        // No other handle holds the block: its name goes with this one,
        // unless the name has meanwhile come to stand for another block.
        const int current = ::shm_open(m_systemName.constData(), O_RDONLY | O_CLOEXEC, 0);
        if (current >= 0) {
            struct stat mine {}, named {};
            if (::fstat(m_fd, &mine) == 0 && ::fstat(current, &named) == 0 && mine.st_dev == named.st_dev
                && mine.st_ino == named.st_ino)
                ::shm_unlink(m_systemName.constData());
            ::close(current);
        }
    }
    const bool done = ::close(m_fd) == 0;
    m_fd = -1;
    return done;
}

bool PosixSharedBlock::heldElsewhere() const
{
    if (m_fd < 0)
        return false;
    // A failed change of the lock may drop the shared one; take it again.
    const bool alone = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    ::flock(m_fd, LOCK_SH);
    return !alone;
}

bool PosixSharedBlock::write(qint64 offset, const char *bytes, qint64 count)
{
    return m_fd >= 0 && whole(m_fd, bytes, offset, count, size(), ::pwrite);
}

bool PosixSharedBlock::read(qint64 offset, char *bytes, qint64 count) const
{
    return m_fd >= 0 && whole(m_fd, bytes, offset, count, size(), ::pread);
}
