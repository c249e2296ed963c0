/*
 * Translates the fit library between GeneralFitTable and the version-1 stream layout. Saving runs
 * through fromFitTable and then operator<<, loading through operator>> and then toFitTable. A menu
 * slot refers to a record by its index, so records cannot be reordered without changing menuSlots
 * too. The reader takes the number of records from the length, which the writer works out afresh
 * from the records it holds.
 */
#include "files/LegacyGeneralFitTable.h"

#include "core/StreamPrimitives.h"
#include "fit/GeneralFitTable.h"

#include <QDataStream>

#include <algorithm>

LegacyGeneralFitTable::LegacyGeneralFitTable(int version_) : version(version_)
{
    std::fill(std::begin(menuSlots), std::end(menuSlots), qint16(-1));
}

LegacyGeneralFitTable LegacyGeneralFitTable::fromFitTable(const GeneralFitTable &table, int version)
{
    LegacyGeneralFitTable legacy(version);
    const int fits = qBound(0, table.count(), int(SlotCount));
    for (int i = 0; i < fits; ++i) {
        // Entries 0, 1 and 2 in slots 3, -1 and 5 give two records, with menuSlots[3] = 0 and
        // menuSlots[5] = 1.
        const int s = table.slotOfEntry(i);
        if (s < 0 || s >= SlotCount)
            continue;
        // The slot names the record, which is not the entry's index once an
        // earlier fit has been left out.
        legacy.menuSlots[s] = qint16(legacy.records.size());
        legacy.records.append(LegacyGeneralFitRecord::fromGeneralFit(table.entryAt(i), 2));
    }
    legacy.count = qint16(legacy.records.size());
    // An empty table still counts one record, 40 + 2608 = 2648, because operator<< writes a
    // default one for it.
    legacy.length = FixedBytes + LegacyGeneralFitRecord::Version2Bytes * qMax(1, legacy.records.size());
    return legacy;
}

GeneralFitTable LegacyGeneralFitTable::toFitTable() const
{
    GeneralFitTable table;
    const int n = qMin(int(count), records.size());
    for (int i = 0; i < n; ++i) {
        // Stays -1 when no slot names record i; if slots 2 and 7 both do, 7 wins.
        int slot = -1;
        for (int k = 0; k < SlotCount; ++k) {
            if (menuSlots[k] == i)
                slot = k;
        }
        table.appendFit(records.at(i).toGeneralFit(), slot);
    }
    return table;
}

QDataStream &operator>>(QDataStream &in, LegacyGeneralFitTable &table)
{
    if (table.version != 1)
        return in;
    LegacyGeneralFitTable read(table.version);
    in >> read.length >> read.reserved >> read.reserved2 >> read.count;
    readInt16s(in, read.menuSlots, LegacyGeneralFitTable::SlotCount);
    if (in.status() != QDataStream::Ok)
        throwDamagedStream();
    // A length below 40 would make the difference negative, so it counts as no records. The
    // division drops a partial record: 5000 gives 4960 / 2608 = 1.
    const qint64 stored = read.length < LegacyGeneralFitTable::FixedBytes
                              ? 0
                              : (qint64(read.length) - LegacyGeneralFitTable::FixedBytes)
                                    / LegacyGeneralFitRecord::Version2Bytes;
    checkStreamCount(in, stored, LegacyGeneralFitRecord::Version2Bytes);
    for (qint64 i = 0; i < stored; ++i) {
        LegacyGeneralFitRecord record(2);
        readLegacyGeneralFitRecord(in, record);
        // Records past the limit are still read, so that the stream ends up behind the last stored
        // one.
        if (read.records.size() < LegacyGeneralFitTable::MaximumRecords)
            read.records.append(record);
    }
    read.count = qint16(read.records.size());
    table = read;
    return in;
}

QDataStream &operator<<(QDataStream &out, const LegacyGeneralFitTable &table)
{
    if (table.version != 1)
        return out;
    const int stored = qMax(1, table.records.size());
    out << qint32(LegacyGeneralFitTable::FixedBytes + LegacyGeneralFitRecord::Version2Bytes * stored)
        << table.reserved << table.reserved2 << qint16(table.records.size());
    writeInt16s(out, table.menuSlots, LegacyGeneralFitTable::SlotCount);
    if (table.records.isEmpty())
        writeLegacyGeneralFitRecord(out, LegacyGeneralFitRecord(2));
    for (const LegacyGeneralFitRecord &record : table.records) {
        // The length above assumes version-2 records, so each goes out as a copy set to that
        // version.
        LegacyGeneralFitRecord v2 = record;
        v2.version = 2;
        writeLegacyGeneralFitRecord(out, v2);
    }
    return out;
}

GeneralFitTable singleLegacyFitTable(const LegacyGeneralFitRecord &record, qint16 flagsWord)
{
    GeneralFit fit = record.toGeneralFit();
    fit.name = QStringLiteral("fit 1");
    fit.usePartials = (flagsWord & 0xFF) != 0;
    // Unsigned, so that a word with its top bit set also counts as above 255. 0x0100 turns on
    // weighting alone, 0x0001 the partial derivatives alone, and -1 (65535) both.
    fit.weightData = quint16(flagsWord) > 255;
    GeneralFitTable table;
    table.appendFit(fit, 0);
    return table;
}
