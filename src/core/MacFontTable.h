#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class QDataStream;

// One font of a legacy font table: the family and the number that legacy
// records store for it. Entries read from a file keep both numbers as
// read; lookups by number use matchNumber.
struct MacFontEntry
{
    static constexpr int NameFieldBytes = 256;

    MacFontEntry() = default;
    MacFontEntry(const QString &family, qint16 number);

    QString family;
    qint16 number = 0;
    qint16 matchNumber = 0;
    qint32 reserved = 0;
    // The family as a length-prefixed string in the application's text
    // encoding, zero padded to the field's width.
    QByteArray nameField;
};

// The numbered font list of an older document.
class MacFontTable
{
public:
    static constexpr qint16 FirstNumber = 40;
    // No file holds more fonts than the numbers legacy records can name.
    static constexpr int MaxEntries = 32767;

    // nextNumber 40, the application font's family as the default.
    MacFontTable();
    MacFontTable(const MacFontTable &) = default;
    // Takes the entries and the next number and keeps this table's default
    // family.
    MacFontTable &operator=(const MacFontTable &other);

    void addFamily(const QString &family);
    void addFamilies(const QStringList &families);
    void addEntry(const MacFontEntry &entry);
    bool contains(const QString &family) const;
    // The number of the first entry of that family; 1 when none.
    qint16 numberForFamily(const QString &family) const;
    // The family of the first entry whose matchNumber is the number; the
    // default family when none.
    QString familyForNumber(int number) const;
    QStringList families() const;
    // Ignored for an empty text.
    void setDefaultFamily(const QString &family);
    QString defaultFamily() const { return m_defaultFamily; }
    void clear() { m_entries.clear(); }

    const QVector<MacFontEntry> &entries() const { return m_entries; }
    qint16 nextNumber() const { return m_nextNumber; }

private:
    friend void readMacFontTable(QDataStream &in, MacFontTable &table);

    qint16 m_nextNumber = FirstNumber;
    QString m_defaultFamily;
    QVector<MacFontEntry> m_entries;
};

// int16 count, then per entry the 256-byte name field, int16 number, int16
// matchNumber, int32 reserved. A count of 0 or less leaves the table as it
// is; else the entries are replaced by those with a non-empty name. A count
// whose entries cannot all be on the stream throws ZPException(8, 16)
// before anything is read.
void readMacFontTable(QDataStream &in, MacFontTable &table);
void writeMacFontTable(QDataStream &out, const MacFontTable &table);
