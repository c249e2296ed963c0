/*
 * Opens a compound file in the order its parts depend on each other: the header gives the sector
 * count and the starting sectors, the allocation list tells nextSector where the table lies, and
 * nextSector then walks the directory. openStream looks a name up in that directory and turns the
 * entry into a list of sector numbers, from which a CompoundStream later reads by itself. A broken
 * chain is cut short without an error here, so a stream that lacks sectors still opens and fails
 * only when a read needs them.
 */
#include "exchange/CompoundFile.h"

#include "exchange/CompoundStream.h"

#include <QtEndian>

#include <limits>

namespace {

// Header fields (all little-endian).
constexpr int SectorShiftField = 0x1E;
constexpr int FirstDirectorySectorField = 0x30;
constexpr int FirstMiniTableSectorField = 0x3C;
constexpr int MiniTableSectorCountField = 0x40;
constexpr int FirstExtensionSectorField = 0x44;
constexpr int ExtensionSectorCountField = 0x48;
// The 109 entries of 4 bytes run from byte 76 to byte 512, which is exactly the end of the header
// sector.
constexpr int HeaderAllocationListField = 0x4C;
constexpr int SectorShift512 = 9;

// Directory entries: four of 128 bytes to a sector.
constexpr int DirEntryLength = 128;
constexpr int NameFieldLength = 64;
constexpr int NameLengthField = 0x40;
constexpr int TypeField = 0x42;
constexpr int StartSectorField = 0x74;
constexpr int SizeField = 0x78;

// A table sector holds 128 entries of 4 bytes; in an extension sector the last of these is the
// link to the next one.
constexpr int EntriesPerSector = CompoundFile::SectorLength / 4;
constexpr int MiniSectorsPerSector = CompoundFile::SectorLength / CompoundFile::MiniSectorLength;

qint32 int32At(const char *p)
{
    return qFromLittleEndian<qint32>(p);
}

} // namespace

CompoundFile::CompoundFile(QIODevice *device)
    : m_device(device)
{
}

// The device must still exist at this point, because it is used here although the reader does not
// own it.
CompoundFile::~CompoundFile()
{
    if (m_device && m_device->isOpen())
        m_device->close();
}

bool CompoundFile::open(QIODevice::OpenMode mode)
{
    // A second open starts afresh. The cached table sector goes too, since the device may hold
    // other content by now and the same number would then stand for other bytes.
    m_directory.clear();
    m_allocationList.clear();
    m_fatSectorNumber = -1;
    if (!readHeader(mode))
        return false;
    // This must come before readDirectory, which follows the directory's chain through nextSector
    // and so needs the list.
    readAllocationList();
    return readDirectory();
}

bool CompoundFile::readHeader(QIODevice::OpenMode mode)
{
    // A device that is already open is used as it is, and mode then has no effect.
    if (!m_device || (!m_device->isOpen() && !m_device->open(mode)))
        return false;
    if (!m_device->seek(0))
        return false;
    m_header = m_device->read(SectorLength);
    if (m_header.size() != SectorLength)
        return false;
    // Version 4 files have 4096-byte sectors; read as 512-byte ones they
    // give nothing but garbage.
    if (qFromLittleEndian<quint16>(m_header.constData() + SectorShiftField) != SectorShift512)
        return false;
    const qint64 fileSize = m_device->size();
    // Rounds up, so a sector cut short by the end of the file still counts. With 1300 bytes, (1300
    // - 512 + 511) / 512 gives 2: sector 0 is whole and sector 1 starts at 1024 with 276 bytes.
    // readSector fails on such a sector, while CompoundStream accepts it if the stream's own bytes
    // are there.
    m_sectorCount = qint32(qBound<qint64>(0, (fileSize - SectorLength + SectorLength - 1) / SectorLength,
                                          std::numeric_limits<qint32>::max()));
    return true;
}

void CompoundFile::readAllocationList()
{
    const char *h = m_header.constData();
    m_allocationList.reserve(HeaderEntries);
    for (int i = 0; i < HeaderEntries; ++i)
        m_allocationList.append(int32At(h + HeaderAllocationListField + 4 * i));

    // The extension sectors: 127 entries each, then the number of the next
    // one. Their count comes from the header, so it is held to what the
    // file can hold, and the chain ends at a sector it has already been
    // through or one that cannot be read.
    qint32 next = int32At(h + FirstExtensionSectorField);
    // Read as unsigned, a count with the top bit set is a large number that the sector count cuts
    // down, not a negative one.
    const qint64 count = qMin<qint64>(qFromLittleEndian<quint32>(h + ExtensionSectorCountField), m_sectorCount);
    QVector<bool> seen;
    char sector[SectorLength];
    for (qint64 read = 0; read < count && isValidSector(next); ++read) {
        // Allocated only when there is an extension sector to follow. The loop condition has
        // already checked next, so it is a valid index.
        if (seen.isEmpty())
            seen.resize(m_sectorCount);
        if (seen[next])
            break;
        seen[next] = true;
        if (!readSector(next, sector))
            break;
        for (int i = 0; i < EntriesPerSector - 1; ++i)
            m_allocationList.append(int32At(sector + 4 * i));
        next = int32At(sector + SectorLength - 4);
    }
}

bool CompoundFile::readDirectory()
{
    qint32 sector = int32At(m_header.constData() + FirstDirectorySectorField);
    char buffer[SectorLength];
    // Success also proves that sector is within the file, which makes it a valid index into seen
    // below.
    if (!readSector(sector, buffer))
        return false;
    QVector<bool> seen(m_sectorCount);
    seen[sector] = true;
    takeDirectorySector(buffer);
    for (;;) {
        sector = nextSector(sector);
        // The range check has to come first, as the marks that end a chain are negative and must
        // not index seen. Entries taken so far are kept however the chain ends.
        if (!isValidSector(sector) || seen[sector])
            break;
        seen[sector] = true;
        if (!readSector(sector, buffer))
            break;
        takeDirectorySector(buffer);
    }
    return true;
}

// Every used entry of the sector: an unused one (a freed slot) is passed
// over, not taken for the end of the directory.
void CompoundFile::takeDirectorySector(const char *sector)
{
    for (int e = 0; e < SectorLength / DirEntryLength; ++e) {
        const char *p = sector + e * DirEntryLength;
        CompoundDirEntry entry;
        entry.type = quint8(p[TypeField]);
        if (entry.type == CompoundDirEntry::Unused)
            continue;
        // The length is in bytes and comes from the file, so it is held to the 64 bytes of the
        // field. Names are stored as UTF-16; leaving out the zero bytes turns an ASCII name into
        // one byte per letter and drops its terminator, so the 10 bytes of "Book" become 4.
        const int nameLength = qBound(0, int(qFromLittleEndian<qint16>(p + NameLengthField)), NameFieldLength);
        QByteArray name;
        name.reserve(nameLength);
        for (int i = 0; i < nameLength; ++i) {
            if (p[i] != 0)
                name.append(p[i]);
        }
        if (!name.isEmpty() && qint8(name.at(0)) < 0x20)
            name.remove(0, 1);
        entry.name = name;
        entry.startSector = int32At(p + StartSectorField);
        // Only the low 32 bits are read, and as a signed number: a size of 2 GB or more turns
        // negative, which openStream refuses.
        entry.size = int32At(p + SizeField);
        m_directory.append(entry);
    }
}

qint32 CompoundFile::nextSector(qint32 n)
{
    if (n < 0 || n / EntriesPerSector >= m_allocationList.size())
        return EndOfChain;
    // Sector 300 has its entry in the third table sector (300 / 128 = 2), at entry 300 % 128 = 44,
    // which is byte 176.
    const qint32 tableSector = m_allocationList.at(n / EntriesPerSector);
    if (tableSector != m_fatSectorNumber) {
        // The number is dropped before the read, because a failed read may leave the buffer partly
        // overwritten; it is set again only when the whole sector is in.
        m_fatSectorNumber = -1;
        if (!readSector(tableSector, m_fatBuffer))
            return EndOfChain;
        m_fatSectorNumber = tableSector;
    }
    return int32At(m_fatBuffer + 4 * (n % EntriesPerSector));
}

bool CompoundFile::readSector(qint32 n, char *buffer)
{
    if (!isValidSector(n) || (m_device->pos() != sectorOffset(n) && !m_device->seek(sectorOffset(n))))
        return false;
    return m_device->read(buffer, SectorLength) == SectorLength;
}

QVector<qint32> CompoundFile::chain(qint32 first, qint64 limit)
{
    QVector<qint32> sectors;
    limit = qMin<qint64>(limit, m_sectorCount);
    if (limit <= 0 || !isValidSector(first))
        return sectors;
    QVector<bool> seen(m_sectorCount);
    // The sector is checked before it indexes seen, and it is listed before its successor is
    // looked up, so a chain whose next link cannot be read keeps the sectors up to there.
    for (qint32 n = first; isValidSector(n) && !seen[n] && sectors.size() < limit; n = nextSector(n)) {
        seen[n] = true;
        sectors.append(n);
    }
    return sectors;
}

bool CompoundFile::openStream(const QByteArray &name, std::unique_ptr<CompoundStream> &stream)
{
    const CompoundDirEntry *found = nullptr;
    for (const CompoundDirEntry &entry : qAsConst(m_directory)) {
        // This is a match of the beginning: "Book" also finds "Book2" if that entry comes first in
        // the directory. The size test keeps entries shorter than name out.
        if (entry.type == CompoundDirEntry::Stream && entry.name.size() >= name.size()
            && qstrnicmp(entry.name.constData(), name.constData(), uint(name.size())) == 0) {
            found = &entry;
            break;
        }
    }
    if (!found || found->size < 0 || found->size > m_device->size())
        return false;

    QVector<qint32> sectors;
    QVector<qint32> container;
    // The size alone decides where the stream lives: 4095 bytes are in mini sectors, 4096 in
    // ordinary ones.
    const bool mini = found->size < MiniStreamCutoff;
    if (mini) {
        if (!buildMiniSectorList(*found, sectors, container))
            return false;
    } else {
        // The limit is enough for any size: 5000 bytes need 10 sectors and 5000 / 512 + 1 is 10.
        // An exact multiple allows one more than needed, which the stream leaves unread because it
        // starts at the stream's end.
        sectors = chain(found->startSector, found->size / SectorLength + 1);
    }
    stream.reset(new CompoundStream(this, found->name, found->size, mini, sectors, container));
    return true;
}

bool CompoundFile::buildMiniSectorList(const CompoundDirEntry &entry, QVector<qint32> &sectors,
                                       QVector<qint32> &container)
{
    const CompoundDirEntry *root = nullptr;
    for (const CompoundDirEntry &e : qAsConst(m_directory)) {
        if (e.type == CompoundDirEntry::Root) {
            root = &e;
            break;
        }
    }
    // Without a root entry there is no mini stream to read from.
    if (!root || root->size < 0)
        return false;
    // The root entry's start sector and size describe the mini stream itself, whose ordinary
    // sectors hold 8 mini sectors each.
    container = chain(root->startSector, root->size / SectorLength + 1);

    const char *h = m_header.constData();
    const QVector<qint32> table = chain(int32At(h + FirstMiniTableSectorField),
                                        qFromLittleEndian<quint32>(h + MiniTableSectorCountField));
    // Mini sectors beyond those the container holds cannot be read, so the
    // list never grows past them either.
    const qint64 held = qint64(container.size()) * MiniSectorsPerSector;
    // With a container of 3 sectors, held is 24, so mini sectors 0 to 23 exist; an entry of 200
    // bytes may take 200 / 64 + 1 = 4 of them.
    const qint64 limit = qMin<qint64>(entry.size / MiniSectorLength + 1, held);
    QVector<bool> seen;
    seen.resize(int(held));
    char buffer[SectorLength];
    qint32 loaded = -1;
    for (qint32 m = entry.startSector; m >= 0 && m < held && !seen[m] && sectors.size() < limit;) {
        seen[m] = true;
        sectors.append(m);
        // The mini sector is already listed, so a table that is too short costs only what follows
        // it.
        if (m / EntriesPerSector >= table.size())
            break;
        // Mini sector 130 has its link in the table's second sector, at entry 2. The sector stays
        // loaded while the chain remains within it.
        const qint32 tableSector = table.at(m / EntriesPerSector);
        if (tableSector != loaded) {
            if (!readSector(tableSector, buffer))
                break;
            loaded = tableSector;
        }
        m = int32At(buffer + 4 * (m % EntriesPerSector));
    }
    return true;
}
