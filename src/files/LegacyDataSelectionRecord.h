#pragma once

#include <QtGlobal>

class PlotDataSelection;
class QDataStream;

// A plot's data selection in the older documents; the readers also know
// it as LegacyDataSelection. One array per field over the 40 entries, the
// whole of one field before the next:
//   entry count              int16
//   window id                40 int16
//   column count             40 int16
//   column numbers           40 x 100 int16 (form 0) or 40 x 21 (forms 1
//                            and 2; columns 21 to 99 are 0), entry by entry
//   first row, last row      40 int32 each (int16 in form 2)
//   start column, end column, range-from-selection word   40 int16 each
//   second window id         40 int32
//   flag word                40 int32
//   column flags             40 x 100 int16 (form 0 only)
// In forms 1 and 2 the flag word of an entry packs the flags of its first
// 21 columns into bits 0 to 20 (bit 0 of each flag) and keeps only bit 31
// as the entry's own flag word. Form 0 is that of versions 19 and 20 and
// of the newer plot scripts, form 1 of versions 14 to 18, form 2 of
// versions 12 and 13 and 7 to 11.
struct LegacyDataSelectionRecord
{
    static constexpr int Entries = 40;
    static constexpr int Columns = 100;
    static constexpr int PackedColumns = 21;
    static constexpr quint32 EntryFlagBit = 0x80000000u;
    enum Form : int { Form0 = 0, Form1 = 1, Form2 = 2 };

    // Every field of all 40 entry slots; window ids cut to int16.
    static LegacyDataSelectionRecord fromSelection(const PlotDataSelection &selection);
    // Columns a form stores per entry.
    static int columnsOfForm(int form) { return form == Form0 ? Columns : PackedColumns; }
    // The bytes one record takes on the stream in a form.
    static constexpr int streamBytes(int form)
    {
        const int packed = form == Form1 || form == Form2;
        const int columns = packed ? PackedColumns : Columns;
        const int rowBytes = form == Form2 ? 2 : 4;
        return 2 + Entries * (2 + 2 + 2 * columns + 2 * rowBytes + 3 * 2 + 4 + 4 + (packed ? 0 : 2 * Columns));
    }

    qint16 count = 0;
    qint16 windowIds[Entries] = {};
    qint16 columnCounts[Entries] = {};
    qint16 columns[Entries][Columns] = {};
    qint32 firstRows[Entries] = {};
    qint32 lastRows[Entries] = {};
    qint16 startColumns[Entries] = {};
    qint16 endColumns[Entries] = {};
    qint16 rangeWords[Entries] = {};
    qint32 secondWindowIds[Entries] = {};
    qint32 flagWords[Entries] = {};
    qint16 columnFlags[Entries][Columns] = {};
    // The form the record was read in (form 0 when built): the columns an
    // entry can hold.
    int form = Form0;
};

// Field by field into all 40 slots, the window id widened with its sign;
// the entry count kept within 0..40 and each column count within 0 and the
// columns the record's form holds (100, or 21).
PlotDataSelection convertLegacyDataSelection(const LegacyDataSelectionRecord &record);

// A short stream throws ZPException(8, 16) and leaves the record as it was.
QDataStream &readLegacyDataSelection(QDataStream &in, LegacyDataSelectionRecord &record, int form);
// Form 2 writes the rows clamped into the int16 range.
QDataStream &writeLegacyDataSelection(QDataStream &out, const LegacyDataSelectionRecord &record, int form);
