#pragma once

#include "fit/GeneralFit.h"

#include <QVector>

class QDataStream;

// The library of general fits: at most 30 entries in the order the user
// arranged them, and 30 menu slots. Slot s holds the index of the entry
// that fit code 10 + s means, or -1 when it is free. Plot variables store
// only the fit code, so an entry keeps its slot while it exists; one entry
// is in at most one slot.
class GeneralFitTable
{
public:
    static constexpr int SlotCount = 30;
    static constexpr int MaximumEntries = 30;

    // No entries, every slot free.
    GeneralFitTable();
    GeneralFitTable(const GeneralFitTable &other);
    GeneralFitTable &operator=(const GeneralFitTable &other);
    virtual ~GeneralFitTable();

    // The library a user starts with: "fit 1", a straight line, in slot 0.
    void setDefault();
    // Removes every entry and frees every slot.
    void clear();
    // Appends a copy of fit and gives it a slot (assignSlot); -1, and
    // nothing changed, when the library is full. Answers the new index.
    int appendFit(const GeneralFit &fit, int slot = -1);
    // Puts entry into slot: any slot but -1 is clamped into 0 to 29 and
    // taken when it holds no entry; an entry that holds a slot then leaves
    // it. Asked for -1 or a taken slot, an entry without a slot takes the
    // first free one and one with a slot keeps it. Nothing for an entry out
    // of range or when no slot is free.
    void assignSlot(int entry, int slot);

    int count() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QVector<GeneralFit> &entries() const { return m_entries; }
    // The 30 slot values.
    const QVector<qint32> &slotValues() const { return m_slots; }

    // The entry at i clamped into the list; an empty library answers a
    // default entry (its writable form one that belongs to no list).
    const GeneralFit &entryAt(int i) const;
    GeneralFit &entry(int i);
    // The entry that slot s (clamped into 0 to 29) names, its value clamped
    // into the list; callers test isSlotUsed first.
    const GeneralFit &entryOfSlot(int s) const;
    GeneralFit &entryOfSlot(int s);

    // The first slot holding entry i, or -1.
    int slotOfEntry(int i) const;
    // The value of slot s clamped into 0 to 29: an entry index or -1.
    int slotValue(int s) const;
    // Whether s is a slot that holds an entry.
    bool isSlotUsed(int s) const;
    bool isValidEntry(int i) const { return i >= 0 && i < m_entries.size(); }
    // The slot of the first entry whose name is exactly name (case
    // sensitive); -1 for an empty name, an unknown one or an entry without
    // a slot.
    int slotOfName(const QString &name) const;

    bool operator==(const GeneralFitTable &o) const;
    bool operator!=(const GeneralFitTable &o) const { return !(*this == o); }

private:
    friend QDataStream &readGeneralFitTable(QDataStream &in, GeneralFitTable &table);

    int firstFreeSlot() const;
    static int clampedSlot(int s);

    QVector<GeneralFit> m_entries;
    QVector<qint32> m_slots;
    // What entry(i) hands out while the library is empty; never stored.
    GeneralFit m_spare;
};

// The record (version 2): tag, version, the int32 entry count, each entry
// as a complete GeneralFit record, the int32 slot count and the slots.
QDataStream &writeGeneralFitTable(QDataStream &out, const GeneralFitTable &table);
// Version 1 (entries only) gives the first 30 entries the slots 0 to 29.
// Version 2 keeps its slots, made sound: 30 of them, at most 30 entries,
// and a slot naming no entry or one an earlier slot names is freed. A
// foreign tag throws ZPException(9, 14), another version (10, 15), a record
// cut short or a count the stream cannot hold (8, 16); the table is then
// left as it was.
QDataStream &readGeneralFitTable(QDataStream &in, GeneralFitTable &table);
