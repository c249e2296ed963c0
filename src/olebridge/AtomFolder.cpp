/*
 * Shares short texts between processes as counted files in one folder. Adding, looking up and
 * removing each take the folder's lock and hold it until they return, so a count that was read is
 * still current when the changed one is stored. The entry reader and writer take no lock
 * themselves and rely on their caller for it.
 */
#include "olebridge/AtomFolder.h"

#include "olebridge/OleProtocol.h"
#include "olebridge/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSet>
#include <QtEndian>

namespace {

constexpr int LockWaitMs = 5000;
constexpr int CountBytes = 4;
constexpr int MaxEntryBytes = CountBytes + 2 * OleProtocol::AtomMaxUnits;

} // namespace

AtomFolder::AtomFolder(const QString &folder) : m_folder(folder) {}

QString AtomFolder::pathOf(quint16 atom) const
{
    return m_folder + QLatin1Char('/') + QString::number(atom, 16).toUpper();
}

// Rejects a file without a whole count and at least one UTF-16 unit, so 6 bytes is the least. A
// zero count also gives false, though by then both outputs have been set.
bool AtomFolder::readEntry(quint16 atom, quint32 *count, QString *text) const
{
    QFile file(pathOf(atom));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Asks for one byte more than the largest entry, so an oversized file shows up as too long
    // instead of being cut to a valid size.
    const QByteArray bytes = file.read(MaxEntryBytes + 1);
    if (bytes.size() < CountBytes + 2 || bytes.size() > MaxEntryBytes || bytes.size() % 2 != 0)
        return false;
    *count = qFromLittleEndian<quint32>(bytes.constData());
    const int units = (bytes.size() - CountBytes) / 2;
    QString read(units, Qt::Uninitialized);
    for (int i = 0; i < units; ++i)
        read[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + CountBytes + 2 * i));
    *text = read;
    return *count > 0;
}

// Both numbers are little-endian: "ab" with count 1 becomes the 8 bytes 01 00 00 00 61 00 62 00.
bool AtomFolder::writeEntry(quint16 atom, quint32 count, const QString &text) const
{
    QByteArray bytes(CountBytes + 2 * text.size(), '\0');
    qToLittleEndian<quint32>(count, bytes.data());
    for (int i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), bytes.data() + CountBytes + 2 * i);
    QFile file(pathOf(atom));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Narrowed to the owner before the text is written.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return file.write(bytes) == bytes.size() && file.flush();
}

quint16 AtomFolder::add(const QString &text)
{
    if (text.isEmpty() || text.size() > OleProtocol::AtomMaxUnits || !PrivateFolder::ensure(m_folder))
        return 0;
    QLockFile lock(m_folder + QStringLiteral("/.lock"));
    if (!lock.tryLock(LockWaitMs))
        return 0;
    QSet<quint16> used;
    const QStringList names = QDir(m_folder).entryList(QDir::Files);
    for (const QString &name : names) {
        bool ok = false;
        const uint value = name.toUInt(&ok, 16);
        // Takes only the spelling pathOf produces: "c000" parses to 0xC000 but is skipped, as
        // pathOf would name that file "C000".
        if (!ok || value < FirstAtom || value > LastAtom || name != QString::number(value, 16).toUpper())
            continue;
        const auto atom = quint16(value);
        quint32 count = 0;
        QString existing;
        // A damaged entry is not marked as used, so its number can be given out again and its file
        // overwritten.
        if (!readEntry(atom, &count, &existing))
            continue;
        used.insert(atom);
        // A full count would wrap to 0, which reads as no entry; the text then gets a second atom
        // instead.
        if (existing == text && count < 0xFFFFFFFFu)
            return writeEntry(atom, count + 1, text) ? atom : 0;
    }
    // The counter is 32 bits wide because a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would never end.
    for (quint32 atom = FirstAtom; atom <= LastAtom; ++atom) {
        if (!used.contains(quint16(atom)))
            return writeEntry(quint16(atom), 1, text) ? quint16(atom) : 0;
    }
    return 0;
}

std::optional<QString> AtomFolder::text(quint16 atom) const
{
    if (atom < FirstAtom)
        return std::nullopt;
    QLockFile lock(m_folder + QStringLiteral("/.lock"));
    if (!lock.tryLock(LockWaitMs))
        return std::nullopt;
    quint32 count = 0;
    QString read;
    if (!readEntry(atom, &count, &read))
        return std::nullopt;
    return read;
}

bool AtomFolder::remove(quint16 atom)
{
    if (atom < FirstAtom)
        return false;
    QLockFile lock(m_folder + QStringLiteral("/.lock"));
    if (!lock.tryLock(LockWaitMs))
        return false;
    quint32 count = 0;
    QString read;
    if (!readEntry(atom, &count, &read))
        return false;
    // Only the last use deletes the file and frees the number; with count 2 the file stays with
    // count 1.
    if (count > 1)
        return writeEntry(atom, count - 1, read);
    return QFile::remove(pathOf(atom));
}
