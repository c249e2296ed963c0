#pragma once

#include <QByteArray>
#include <QVector>

class CompoundFile;

// One stream of a compound file, read in order or from any position
// through a buffer of two sectors, so that the small records of a workbook
// are mostly copied from memory. Made by CompoundFile::openStream.
class CompoundStream
{
public:
    // Why the last read failed.
    enum class Error { None = 0, Read = 6, Seek = 7 };
    enum SeekOrigin { FromStart = 0, FromCurrent = 1 };

    ~CompoundStream();
    CompoundStream(const CompoundStream &) = delete;
    CompoundStream &operator=(const CompoundStream &) = delete;

    const QByteArray &name() const { return m_name; }
    qint64 size() const { return m_size; }
    qint64 position() const { return m_position; }
    bool isInMiniStream() const { return m_mini; }
    Error error() const { return m_error; }

    // Up to count bytes from the position, never past the end: true with
    // the bytes read (0 at the end), false when the position is past the
    // end or a sector could not be read (bytesRead then counts what was
    // copied before it).
    bool read(char *buffer, qint64 count, qint64 &bytesRead);
    // Moves the position to offset from the start or from the current
    // position; the sectors are read when the next read needs them. False,
    // moving nothing, for a position below 0.
    bool seek(qint64 offset, SeekOrigin origin, qint64 &newPosition);

private:
    friend class CompoundFile;
    // sectors: the stream's sectors (mini sectors for a mini stream) in
    // order; container: the sectors that hold the mini stream.
    CompoundStream(CompoundFile *file, const QByteArray &name, qint64 size, bool mini, QVector<qint32> sectors,
                   QVector<qint32> container);

    // Brings sector m_index into the buffer's first half.
    bool loadCurrent();
    // Reads the stream's sector index into half of the buffer.
    bool loadSector(int index, int half, Error &error);
    int sectorLength() const;

    CompoundFile *m_file = nullptr;
    QByteArray m_name;
    qint64 m_size = 0;
    bool m_mini = false;
    QVector<qint32> m_sectors;
    QVector<qint32> m_container;
    // Two sectors; the list indices they hold, -1 for none.
    QByteArray m_buffer;
    int m_bufferIndex[2] = {-1, -1};
    // The list index and the offset inside that sector of the position.
    qint64 m_index = 0;
    int m_offset = 0;
    qint64 m_position = 0;
    Error m_error = Error::None;
};
