#pragma once

#include "exchange/CompoundDirEntry.h"

#include <QByteArray>
#include <QIODevice>
#include <QVector>

#include <memory>

class CompoundStream;

// A read-only reader of OLE2 compound files with 512-byte sectors (version
// 3, the container of the binary workbooks): the header, the list of the
// allocation table's sectors, the directory, and streams opened by name.
// Everything is read through the device, which the reader closes when it
// is destroyed but does not own.
//
// A damaged file never makes the reader read outside what it holds: every
// sector number is checked against the file's size and every table index
// against its table before use, every chain is bounded, a chain that comes
// back to a sector it has been through ends there, and a count read from
// the file is limited by what the file can hold.
class CompoundFile
{
public:
    static constexpr int SectorLength = 512;
    static constexpr int MiniSectorLength = 64;
    // Streams shorter than this live in the mini stream.
    static constexpr qint64 MiniStreamCutoff = 4096;
    static constexpr int HeaderEntries = 109;
    static constexpr qint32 EndOfChain = -2;

    explicit CompoundFile(QIODevice *device);
    ~CompoundFile();
    CompoundFile(const CompoundFile &) = delete;
    CompoundFile &operator=(const CompoundFile &) = delete;

    // Opens the device (unless it is open already) and reads the header,
    // the allocation list and the directory; false when the device does not
    // open, the header cannot be read or is not one of 512-byte sectors, or
    // the first directory sector cannot be read.
    bool open(QIODevice::OpenMode mode = QIODevice::ReadOnly);

    // The first stream entry whose name begins with name, ignoring the case
    // of ASCII letters, opened at position 0; false, creating nothing, when
    // none does, when its size is negative or more than the file holds, or
    // when it lives in the mini stream and the directory has no root entry.
    // The stream reads through this reader, which must outlive it.
    bool openStream(const QByteArray &name, std::unique_ptr<CompoundStream> &stream);

    const QVector<CompoundDirEntry> &directory() const { return m_directory; }
    // The allocation table's sectors: the header's 109 entries, then 127
    // from each extension sector.
    const QVector<qint32> &allocationList() const { return m_allocationList; }

    QIODevice *device() const { return m_device; }
    // Sectors that start inside the file; a sector number outside
    // 0 .. sectorCount() - 1 is never read.
    qint32 sectorCount() const { return m_sectorCount; }
    bool isValidSector(qint32 n) const { return n >= 0 && n < m_sectorCount; }
    // The file offset of sector n.
    static qint64 sectorOffset(qint32 n) { return (qint64(n) + 1) * SectorLength; }

    // The allocation table's entry for sector n, EndOfChain when n or the
    // table sector that holds its entry is not in the file or cannot be
    // read.
    qint32 nextSector(qint32 n);
    // Reads sector n whole into buffer (SectorLength bytes); false when n
    // is not a sector of the file, the device fails or the file ends inside
    // the sector.
    bool readSector(qint32 n, char *buffer);

private:
    bool readHeader(QIODevice::OpenMode mode);
    void readAllocationList();
    bool readDirectory();
    void takeDirectorySector(const char *sector);
    // The chain from first, at most limit sectors long and never through a
    // sector twice. (The chains of mini sectors are bounded the same way.)
    QVector<qint32> chain(qint32 first, qint64 limit);
    bool buildMiniSectorList(const CompoundDirEntry &entry, QVector<qint32> &sectors,
                             QVector<qint32> &container);

    QIODevice *m_device = nullptr;
    qint32 m_sectorCount = 0;
    QByteArray m_header;
    QVector<qint32> m_allocationList;
    QVector<CompoundDirEntry> m_directory;
    // The allocation-table sector last read, by its number (-1 none): a
    // chain that stays inside one table sector reads it once.
    qint32 m_fatSectorNumber = -1;
    char m_fatBuffer[SectorLength] = {};
};
