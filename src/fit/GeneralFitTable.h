#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One entry of the general fit library, as far as the menus and the fit
// results need it.
struct GeneralFitEntry
{
    explicit GeneralFitEntry(const QString &name = QString(), qint32 menuSlot = -1) : name(name), menuSlot(menuSlot) {}

    QString name;
    qint32 menuSlot;        // 0 to 29, or -1 when the entry has no menu slot
    QString equation;       // statements of the formula language, ';' between
    // Set when the equation is compiled, not stored: bit i (1-9) for each
    // fitted parameter mi, and one display label per parameter m1..m9.
    quint32 parameterMask = 0;
    QStringList parameterLabels;
};

// The library of user-defined general fits, at most 30, each shown in one
// of 30 menu slots.
class GeneralFitTable
{
public:
    static constexpr int SlotCount = 30;

    // An empty library with its 30 menu slots free.
    GeneralFitTable();

    // Replaces the library by the built-in defaults.
    void loadDefaults();

    // Appends an entry; its menu slot is kept only when it is 0 to 29 and
    // still free, else the entry has none. Answers the entry's index.
    int addEntry(const GeneralFitEntry &entry);

    int count() const { return m_entries.size(); }
    // The entry at i; an empty entry for an index out of range.
    GeneralFitEntry entryAt(int i) const;
    // The menu slot of entry i, or -1.
    int slotOfEntry(int i) const;
    // The slot of the first entry of that name (case-sensitive); -1 for an
    // empty name or when there is none.
    int slotOfName(const QString &name) const;
    // True when 0 <= s < 30 and slot s holds an entry.
    bool isSlotUsed(int s) const;
    // The entry slot s holds; an empty entry when it holds none.
    GeneralFitEntry entryOfSlot(int s) const;


private:
    QVector<GeneralFitEntry> m_entries;
    QVector<qint32> m_slots;   // entry index shown in each slot, -1 for none
};
