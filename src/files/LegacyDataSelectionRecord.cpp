/*
 * Converts a plot's data selection to and from a record of parallel arrays, and streams that
 * record in three forms. The forms differ in the number of columns per entry, the width of row
 * numbers and the way column flags are kept. The reader unpacks every form into the same
 * full-width arrays and notes the form, which the conversion to a live selection later uses to
 * limit column counts. The writer goes by the form it is given, not the one noted in the record.
 */
#include "files/LegacyDataSelectionRecord.h"

#include "core/StreamPrimitives.h"
#include "files/LegacyTextFields.h"
#include "plot/PlotDataSelection.h"

#include <QDataStream>

#include <memory>

namespace {

using Record = LegacyDataSelectionRecord;

// Form 2 rows are widened from 16 to 32 bits, so the rest of the code sees one row type.
void readRows(QDataStream &in, qint32 *rows, int form)
{
    if (form == Record::Form2)
        readInt16sAsInt32s(in, rows, Record::Entries);
    else
        readInt32s(in, rows, Record::Entries);
}

void writeRows(QDataStream &out, const qint32 *rows, int form)
{
    if (form != Record::Form2) {
        writeInt32s(out, rows, Record::Entries);
        return;
    }
    // Clamping keeps a large row at the end of the range instead of wrapping it: 40000 is written
    // as 32767, where a plain cast would give -25536.
    for (int i = 0; i < Record::Entries; ++i)
        out << qint16(qBound(-32768, int(rows[i]), 32767));
}

} // namespace

LegacyDataSelectionRecord LegacyDataSelectionRecord::fromSelection(const PlotDataSelection &selection)
{
    LegacyDataSelectionRecord r;
    r.count = qint16(selection.count());
    // All slots are copied, not just those in use, so the selection must have 40 entries to index.
    for (int i = 0; i < Entries; ++i) {
        const PlotDataSelectionEntry &e = selection.entries[i];
        r.windowIds[i] = qint16(e.dataWindowId);
        r.columnCounts[i] = e.columnCount;
        // The copy has no bound of its own: the source must hold no more than the 100 columns of a
        // row here.
        std::copy(e.columns.begin(), e.columns.end(), r.columns[i]);
        r.firstRows[i] = e.firstRow;
        r.lastRows[i] = e.lastRow;
        r.startColumns[i] = e.firstColumn;
        r.endColumns[i] = e.lastColumn;
        r.rangeWords[i] = e.rangeFromSelection;
        r.secondWindowIds[i] = e.secondWindowId;
        r.flagWords[i] = e.groupWord;
        std::copy(e.columnFlags.begin(), e.columnFlags.end(), r.columnFlags[i]);
    }
    return r;
}

PlotDataSelection convertLegacyDataSelection(const LegacyDataSelectionRecord &r)
{
    PlotDataSelection selection;
    // A damaged count cannot run past the slots: -3 becomes 0 and 50 becomes 40.
    const int count = qBound(0, int(r.count), int(Record::Entries));
    const int columns = Record::columnsOfForm(r.form);
    for (int i = 0; i < Record::Entries; ++i) {
        PlotDataSelectionEntry e(r.windowIds[i]);
        // A count of 30 in a form 1 record becomes 21, because columns past that were never on the
        // stream.
        e.columnCount = qint16(qBound(0, int(r.columnCounts[i]), columns));
        std::copy(r.columns[i], r.columns[i] + Record::Columns, e.columns.begin());
        e.firstRow = r.firstRows[i];
        e.lastRow = r.lastRows[i];
        e.firstColumn = r.startColumns[i];
        e.lastColumn = r.endColumns[i];
        e.rangeFromSelection = r.rangeWords[i];
        e.secondWindowId = r.secondWindowIds[i];
        e.groupWord = r.flagWords[i];
        std::copy(r.columnFlags[i], r.columnFlags[i] + Record::Columns, e.columnFlags.begin());
        // The slots past the count keep what they hold but are not in use.
        if (i < count)
            selection.entries.append(e);
        else
            selection.entries[i] = e;
    }
    return selection;
}

QDataStream &readLegacyDataSelection(QDataStream &in, LegacyDataSelectionRecord &record, int form)
{
    // About 17 kB: kept off the stack.
    auto r = std::make_unique<Record>();
    // Any unknown form is read as form 0, and the corrected value is what the record remembers.
    r->form = form == Record::Form1 || form == Record::Form2 ? form : int(Record::Form0);
    // In the packed forms only the first 21 columns of a row are filled; the others keep the zeros
    // the new record starts with.
    const int columns = Record::columnsOfForm(r->form);
    in >> r->count;
    readInt16s(in, r->windowIds, Record::Entries);
    readInt16s(in, r->columnCounts, Record::Entries);
    for (auto &entryColumns : r->columns)
        readInt16s(in, entryColumns, columns);
    readRows(in, r->firstRows, r->form);
    readRows(in, r->lastRows, r->form);
    readInt16s(in, r->startColumns, Record::Entries);
    readInt16s(in, r->endColumns, Record::Entries);
    readInt16s(in, r->rangeWords, Record::Entries);
    readInt32s(in, r->secondWindowIds, Record::Entries);
    readInt32s(in, r->flagWords, Record::Entries);
    if (r->form == Record::Form0) {
        for (auto &flags : r->columnFlags)
            readInt16s(in, flags, Record::Columns);
    } else {
        // The flag words now hold packed column flags, so they are spread out here. A word of
        // 0x80000005 sets the flags of columns 0 and 2 and leaves 0x80000000 as the entry's own
        // word.
        for (int i = 0; i < Record::Entries; ++i) {
            // Unsigned, so that bit 31 shifts down as an ordinary bit and not as a sign.
            const quint32 packed = quint32(r->flagWords[i]);
            for (int j = 0; j < Record::PackedColumns; ++j)
                r->columnFlags[i][j] = qint16((packed >> j) & 1);
            // Must follow the loop's unpacking, since it clears the column bits; bits 21 to 30 are
            // dropped.
            r->flagWords[i] = qint32(packed & Record::EntryFlagBit);
        }
    }
    checkLegacyStream(in);
    record = *r;
    return in;
}

QDataStream &writeLegacyDataSelection(QDataStream &out, const LegacyDataSelectionRecord &record, int form)
{
    // Unknown forms fall to form 0 here, and writeRows likewise gives them 32-bit rows, so the
    // layout stays consistent. A record takes 17042 bytes in form 0, 2722 in form 1 and 2562 in
    // form 2.
    const bool packed = form == Record::Form1 || form == Record::Form2;
    const int columns = packed ? int(Record::PackedColumns) : int(Record::Columns);
    out << record.count;
    writeInt16s(out, record.windowIds, Record::Entries);
    writeInt16s(out, record.columnCounts, Record::Entries);
    for (const auto &entryColumns : record.columns)
        writeInt16s(out, entryColumns, columns);
    writeRows(out, record.firstRows, form);
    writeRows(out, record.lastRows, form);
    writeInt16s(out, record.startColumns, Record::Entries);
    writeInt16s(out, record.endColumns, Record::Entries);
    writeInt16s(out, record.rangeWords, Record::Entries);
    writeInt32s(out, record.secondWindowIds, Record::Entries);
    // Form 0 writes the entry's flag word whole and the column flags after it; the packed forms
    // merge the two below.
    if (!packed) {
        writeInt32s(out, record.flagWords, Record::Entries);
        for (const auto &flags : record.columnFlags)
            writeInt16s(out, flags, Record::Columns);
        return out;
    }
    for (int i = 0; i < Record::Entries; ++i) {
        // Starting from bit 31 alone keeps stray low bits of the entry's word from being read back
        // as column flags.
        quint32 word = quint32(record.flagWords[i]) & Record::EntryFlagBit;
        // Only bit 0 of a flag counts, so a flag of 2 is written as 0, and flags of columns from
        // 21 on are not written.
        for (int j = 0; j < Record::PackedColumns; ++j)
            if (record.columnFlags[i][j] & 1)
                word |= 1u << j;
        out << qint32(word);
    }
    return out;
}
