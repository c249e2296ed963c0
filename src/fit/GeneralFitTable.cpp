/*
 * Keeps a list of fit entries beside a fixed-length list of slots whose values are indices into
 * it, and writes and reads both as one record. Appending adds the entry first and then hands its
 * index to assignSlot, which picks a slot or moves the entry. Lookups go from slot to index to
 * entry, or back by searching the slots. Because slots hold positions, reordering the entries
 * without rewriting the slots would make fit codes mean other equations. Reading fills a separate
 * table and assigns it to the caller's only at the end.
 */
#include "fit/GeneralFitTable.h"

#include "core/AppServices.h"
#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "fit/FitRecordHead.h"

#include <QDataStream>

namespace {

// MiscStrings texts of the default library.
constexpr int DefaultFitNameText = 838;
constexpr int DefaultFitEquationText = 840;
constexpr int DefaultFitFirstPartialText = 841;
constexpr int DefaultFitSecondPartialText = 842;
constexpr int DefaultFitParameterCount = 2;

// The least a GeneralFit record takes on a stream: tag, version, two
// flags, the allowable error, two text counts and the partial count.
constexpr qint64 MinimumFitBytes = 4 + 2 + 1 + 1 + 8 + 4 + 4 + 4;
constexpr qint64 SlotBytes = 4;

const GeneralFit &emptyFit()
{
    // Static, because callers keep a reference to it after the function returns.
    static const GeneralFit fit;
    return fit;
}

} // namespace

GeneralFitTable::GeneralFitTable()
    : m_slots(SlotCount, -1)
{
}

// m_spare is left out of copying, assignment and comparison: it is scratch space, not part of the
// library.
GeneralFitTable::GeneralFitTable(const GeneralFitTable &other)
    : m_entries(other.m_entries), m_slots(other.m_slots)
{
}

GeneralFitTable &GeneralFitTable::operator=(const GeneralFitTable &other)
{
    m_entries = other.m_entries;
    m_slots = other.m_slots;
    return *this;
}

GeneralFitTable::~GeneralFitTable() = default;

void GeneralFitTable::setDefault()
{
    clear();
    GeneralFit fit(appText(DefaultFitNameText));
    fit.equation = appText(DefaultFitEquationText);
    fit.setPartial(0, appText(DefaultFitFirstPartialText));
    fit.setPartial(1, appText(DefaultFitSecondPartialText));
    // The mask stays 0 until the first compile.
    fit.parameterCount = DefaultFitParameterCount;
    appendFit(fit, -1);
}

void GeneralFitTable::clear()
{
    m_entries.clear();
    m_slots.fill(-1, SlotCount);
}

int GeneralFitTable::appendFit(const GeneralFit &fit, int slot)
{
    if (m_entries.size() >= MaximumEntries)
        return -1;
    m_entries.append(fit);
    const int index = m_entries.size() - 1;
    // Must follow the append, since assignSlot ignores an index that is not yet in the list.
    assignSlot(index, slot);
    return index;
}

void GeneralFitTable::assignSlot(int entry, int slot)
{
    if (!isValidEntry(entry))
        return;
    const int held = slotOfEntry(entry);
    // -1 is tested before clamping, which would turn it into a request for slot 0; other values
    // are clamped, so -5 gives 0 and 42 gives 29.
    int target = slot == -1 ? -1 : clampedSlot(slot);
    // Without this return, an entry asked for the slot it already holds would be written there and
    // then freed by the last step, as held equals target.
    if (target >= 0 && m_slots.at(target) == entry)
        return;
    // A slot whose value names no entry counts as free.
    if (target < 0 || isValidEntry(m_slots.at(target))) {
        // An entry keeps the slot it holds unless it can have the one asked
        // for, so its fit code never changes by chance.
        if (held >= 0)
            return;
        target = firstFreeSlot();
        if (target < 0)
            return;
    }
    // For example, entry 2 moving from slot 4 to free slot 7 sets slot 7 to 2, then slot 4 to -1.
    m_slots[target] = entry;
    // One entry, one slot: it moves.
    if (held >= 0)
        m_slots[held] = -1;
}

const GeneralFit &GeneralFitTable::entryAt(int i) const
{
    if (m_entries.isEmpty())
        return emptyFit();
    return m_entries.at(qBound(0, i, m_entries.size() - 1));
}

GeneralFit &GeneralFitTable::entry(int i)
{
    if (m_entries.isEmpty()) {
        // Reset on each call, so that what an earlier caller wrote here does not show up as a
        // default entry.
        m_spare = GeneralFit();
        return m_spare;
    }
    return m_entries[qBound(0, i, m_entries.size() - 1)];
}

const GeneralFit &GeneralFitTable::entryOfSlot(int s) const
{
    // A free slot's -1 is clamped to index 0, so it answers the first entry rather than an empty
    // one.
    return entryAt(m_slots.at(clampedSlot(s)));
}

GeneralFit &GeneralFitTable::entryOfSlot(int s)
{
    return entry(m_slots.at(clampedSlot(s)));
}

int GeneralFitTable::slotOfEntry(int i) const
{
    if (!isValidEntry(i))
        return -1;
    return m_slots.indexOf(i);
}

int GeneralFitTable::slotValue(int s) const
{
    return m_slots.at(clampedSlot(s));
}

bool GeneralFitTable::isSlotUsed(int s) const
{
    return s >= 0 && s < SlotCount && isValidEntry(m_slots.at(s));
}

int GeneralFitTable::slotOfName(const QString &name) const
{
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        // The search stops at the first match even if that entry has no slot; a later entry of the
        // same name is not tried.
        if (m_entries.at(i).name == name)
            return slotOfEntry(i);
    }
    return -1;
}

bool GeneralFitTable::operator==(const GeneralFitTable &o) const
{
    return m_entries == o.m_entries && m_slots == o.m_slots;
}

int GeneralFitTable::firstFreeSlot() const
{
    return m_slots.indexOf(-1);
}

int GeneralFitTable::clampedSlot(int s)
{
    return qBound(0, s, SlotCount - 1);
}

QDataStream &writeGeneralFitTable(QDataStream &out, const GeneralFitTable &table)
{
    writeRecordHeader(out, RecordTags::GeneralFitTable);
    out << qint32(table.count());
    for (const GeneralFit &fit : table.entries())
        writeGeneralFit(out, fit);
    out << qint32(table.slotValues().size());
    for (qint32 value : table.slotValues())
        out << value;
    return out;
}

QDataStream &readGeneralFitTable(QDataStream &in, GeneralFitTable &table)
{
    const qint16 version = readFitRecordHead(in, RecordTags::GeneralFitTable);
    qint32 count = 0;
    in >> count;
    checkFitStream(in);
    // Checked before the count is used to reserve memory or to drive the loop.
    checkStreamCount(in, count, MinimumFitBytes);
    // Entries beyond the thirtieth are read past and dropped.
    QVector<GeneralFit> entries;
    entries.reserve(qMin<qint32>(count, GeneralFitTable::MaximumEntries));
    for (qint32 i = 0; i < count; ++i) {
        GeneralFit fit;
        // Surplus records must still be read, because the slot list follows them in the stream.
        readGeneralFit(in, fit);
        if (entries.size() < GeneralFitTable::MaximumEntries)
            entries.append(fit);
    }

    GeneralFitTable read;
    if (version == 1) {
        for (const GeneralFit &fit : qAsConst(entries))
            read.appendFit(fit, -1);
    } else {
        qint32 slotCount = 0;
        in >> slotCount;
        checkFitStream(in);
        checkStreamCount(in, slotCount, SlotBytes);
        // The writer always gives 30 sound slots; anything else is brought
        // to that, so no operation can index outside the lists.
        QVector<bool> named(entries.size(), false);
        for (qint32 s = 0; s < slotCount; ++s) {
            qint32 value = -1;
            in >> value;
            checkFitStream(in);
            // The range tests come before named.at(value), which needs a valid index. With two
            // entries, the stored slots 1, 1, 5, 0 become 1, -1, -1, 0; slots the record does not
            // supply stay -1.
            if (s >= GeneralFitTable::SlotCount || value < 0 || value >= entries.size() || named.at(value))
                continue;
            named[value] = true;
            // Written directly, because assignSlot would refuse every index while the new table
            // has no entries.
            read.m_slots[s] = value;
        }
        read.m_entries = entries;
    }
    table = read;
    return in;
}
