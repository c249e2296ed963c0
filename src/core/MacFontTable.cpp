#include "core/MacFontTable.h"

#include "core/AppServices.h"
#include "core/StreamPrimitives.h"

#include <QDataStream>
#include <QFont>

namespace {

constexpr int EntryBytes = MacFontEntry::NameFieldBytes + 2 + 2 + 4;

QByteArray nameFieldOf(const QString &family)
{
    // At most 254 bytes of the name: the field keeps its length byte and a
    // terminating zero.
    QByteArray bytes = encodeWithAppCodec(family);
    if (bytes.size() > MacFontEntry::NameFieldBytes - 2)
        bytes.truncate(MacFontEntry::NameFieldBytes - 2);
    QByteArray field = toShortString(bytes);
    field.append(QByteArray(MacFontEntry::NameFieldBytes - field.size(), '\0'));
    return field;
}

} // namespace

MacFontEntry::MacFontEntry(const QString &family, qint16 number)
    : family(family), number(number), matchNumber(number), nameField(nameFieldOf(family))
{
}

MacFontTable::MacFontTable() : m_defaultFamily(appFont(0).family()) {}

MacFontTable &MacFontTable::operator=(const MacFontTable &other)
{
    m_nextNumber = other.m_nextNumber;
    m_entries = other.m_entries;
    return *this;
}

void MacFontTable::addFamily(const QString &family)
{
    if (contains(family))
        return;
    m_entries.append(MacFontEntry(family, m_nextNumber));
    m_nextNumber = qint16(m_nextNumber + 1);
}

void MacFontTable::addFamilies(const QStringList &families)
{
    for (const QString &f : families)
        addFamily(f);
}

void MacFontTable::addEntry(const MacFontEntry &entry)
{
    if (!contains(entry.family))
        m_entries.append(entry);
}

bool MacFontTable::contains(const QString &family) const
{
    for (const MacFontEntry &e : m_entries)
        if (e.family == family)
            return true;
    return false;
}

qint16 MacFontTable::numberForFamily(const QString &family) const
{
    for (const MacFontEntry &e : m_entries)
        if (e.family == family)
            return e.number;
    return 1;
}

QString MacFontTable::familyForNumber(int number) const
{
    for (const MacFontEntry &e : m_entries)
        if (e.matchNumber == number)
            return e.family;
    return m_defaultFamily;
}

QStringList MacFontTable::families() const
{
    QStringList out;
    for (const MacFontEntry &e : m_entries)
        out << e.family;
    return out;
}

void MacFontTable::setDefaultFamily(const QString &family)
{
    if (!family.isEmpty())
        m_defaultFamily = family;
}

void readMacFontTable(QDataStream &in, MacFontTable &table)
{
    qint16 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count <= 0)
        return;
    checkStreamCount(in, count, EntryBytes, MacFontTable::MaxEntries);
    QVector<MacFontEntry> entries;
    for (int i = 0; i < count; ++i) {
        MacFontEntry e;
        e.nameField = QByteArray(MacFontEntry::NameFieldBytes, '\0');
        if (in.readRawData(e.nameField.data(), e.nameField.size()) != e.nameField.size())
            return;
        in >> e.number >> e.matchNumber >> e.reserved;
        if (in.status() != QDataStream::Ok)
            return;
        const QByteArray name = fromShortString(e.nameField.constData(), e.nameField.size());
        e.family = decodeWithAppCodec(name);
        if (uchar(e.nameField.at(0)) != 0 && !e.family.isEmpty())
            entries.append(e);
    }
    table.m_entries = entries;
}

void writeMacFontTable(QDataStream &out, const MacFontTable &table)
{
    out << qint16(table.entries().size());
    for (const MacFontEntry &e : table.entries()) {
        const QByteArray field = e.nameField.size() == MacFontEntry::NameFieldBytes ? e.nameField
                                                                                    : nameFieldOf(e.family);
        out.writeRawData(field.constData(), field.size());
        out << e.number << e.matchNumber << e.reserved;
    }
}
