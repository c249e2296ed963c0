/*
 * Copies a stream's bytes out of a buffer of two sectors, the current one and the one after it.
 * read takes bytes from the first half and has loadCurrent fill it, which in turn uses loadSector
 * to find a list index on the device. The position is kept twice, as m_position and as m_index
 * with m_offset, and these must always move together. seek changes only them, leaving the buffer
 * to the next read.
 */
#include "exchange/CompoundStream.h"

#include "exchange/CompoundFile.h"

#include <cstring>
#include <limits>

// The buffer is 1024 bytes, or 128 for a mini stream, and all offsets into it rely on that size.
CompoundStream::CompoundStream(CompoundFile *file, const QByteArray &name, qint64 size, bool mini,
                               QVector<qint32> sectors, QVector<qint32> container)
    : m_file(file)
    , m_name(name)
    , m_size(size)
    , m_mini(mini)
    , m_sectors(std::move(sectors))
    , m_container(std::move(container))
    , m_buffer(2 * (mini ? CompoundFile::MiniSectorLength : CompoundFile::SectorLength), '\0')
{
}

CompoundStream::~CompoundStream() = default;

int CompoundStream::sectorLength() const
{
    return m_mini ? CompoundFile::MiniSectorLength : CompoundFile::SectorLength;
}

bool CompoundStream::read(char *buffer, qint64 count, qint64 &bytesRead)
{
    bytesRead = 0;
    if (m_position > m_size)
        return false;
    // A negative count reads nothing and succeeds. At the very end remaining is 0 too, so no
    // sector past the last is asked for.
    qint64 remaining = qBound<qint64>(0, count, m_size - m_position);
    const int length = sectorLength();
    while (remaining > 0) {
        if (!loadCurrent())
            return false;
        // Stops at the sector's end: 100 bytes from position 500 are copied as 12 and then 88 with
        // sectors of 512.
        const qint64 chunk = qMin<qint64>(remaining, length - m_offset);
        std::memcpy(buffer + bytesRead, m_buffer.constData() + m_offset, size_t(chunk));
        bytesRead += chunk;
        remaining -= chunk;
        m_position += chunk;
        m_offset += int(chunk);
        if (m_offset == length) {
            ++m_index;
            m_offset = 0;
        }
    }
    return true;
}

bool CompoundStream::seek(qint64 offset, SeekOrigin origin, qint64 &newPosition)
{
    qint64 target = offset;
    if (origin == FromCurrent) {
        // Checked before adding, as signed overflow is undefined. A negative offset cannot
        // overflow, since the position is never below 0.
        if ((offset > 0 && m_position > std::numeric_limits<qint64>::max() - offset))
            return false;
        target += m_position;
    }
    if (target < 0) {
        newPosition = m_position;
        return false;
    }
    // A target past the end is accepted here and refused by read. With sectors of 512, position
    // 1300 becomes index 2 and offset 276.
    m_position = target;
    m_index = target / sectorLength();
    m_offset = int(target % sectorLength());
    newPosition = m_position;
    return true;
}

bool CompoundStream::loadCurrent()
{
    if (m_bufferIndex[0] == m_index)
        return true;
    const int length = sectorLength();
    Error error = Error::None;
    if (m_bufferIndex[1] == m_index) {
        // Reading on into the second half: it becomes the first.
        std::memcpy(m_buffer.data(), m_buffer.constData() + length, size_t(length));
        m_bufferIndex[0] = m_bufferIndex[1];
        m_bufferIndex[1] = -1;
    } else if (!loadSector(int(qMin<qint64>(m_index, std::numeric_limits<int>::max())), 0, error)) {
        m_error = error;
        return false;
    }
    // The sector after it, when the stream goes on there; a failure counts
    // only once a read needs that sector.
    const qint64 next = m_index + 1;
    // The size test skips the spare sector a chain may carry: at 4096 bytes, index 8 would start
    // at the end itself. A failure here leaves m_error alone.
    if (next < m_sectors.size() && next * length < m_size)
        loadSector(int(next), 1, error);
    return true;
}

bool CompoundStream::loadSector(int index, int half, Error &error)
{
    const int length = sectorLength();
    // Marked empty first, so a failed or partial read never passes for a loaded sector.
    m_bufferIndex[half] = -1;
    if (index < 0 || index >= m_sectors.size()) {
        // The chain ends before the size says.
        error = Error::Read;
        return false;
    }
    qint64 offset;
    const qint32 n = m_sectors.at(index);
    if (m_mini) {
        // Mini sector 21 lies in the container's sector at index 2 (21 / 8), 5 * 64 = 320 bytes
        // into it.
        const qint32 holder = n / (CompoundFile::SectorLength / CompoundFile::MiniSectorLength);
        if (n < 0 || holder >= m_container.size()) {
            error = Error::Read;
            return false;
        }
        offset = CompoundFile::sectorOffset(m_container.at(holder))
                 + qint64(n % (CompoundFile::SectorLength / CompoundFile::MiniSectorLength)) * length;
    } else {
        offset = CompoundFile::sectorOffset(n);
    }
    QIODevice *device = m_file->device();
    // Sectors in file order need no seek, which would also drop the
    // device's read buffer.
    if (device->pos() != offset && !device->seek(offset)) {
        error = Error::Seek;
        return false;
    }
    char *target = m_buffer.data() + half * length;
    const qint64 got = device->read(target, length);
    // The last sector of a file may be cut short after the stream's own
    // bytes; the stream's bytes themselves must all be there.
    const qint64 needed = qMin<qint64>(length, m_size - qint64(index) * length);
    if (got < 0 || got < needed) {
        error = Error::Read;
        return false;
    }
    // Clears what an earlier sector left in the rest of this half.
    if (got < length)
        std::memset(target + got, 0, size_t(length - got));
    m_bufferIndex[half] = index;
    return true;
}
