#pragma once

#include "files/LegacyGeneralFitRecord.h"

#include <QVector>

class GeneralFitTable;
class QDataStream;

// The fit library of the older big-endian layout (version 1): a length
// that counts the bytes after itself (40 + 2608 per record), two reserved
// fields, the count, 16 menu slots (the record index shown there, -1 for
// none) and version-2 records.
struct LegacyGeneralFitTable
{
    static constexpr int SlotCount = 16;
    static constexpr int FixedBytes = 40;
    // What the reader keeps; the library of today holds no more.
    static constexpr int MaximumRecords = 30;

    explicit LegacyGeneralFitTable(int version = 1);

    // The fits that sit in menu slots 0 to 15, at most 16; the others are
    // left out. Slot k names the record of the fit shown there.
    static LegacyGeneralFitTable fromFitTable(const GeneralFitTable &table, int version);
    // Each record appended in order, in the last slot that names it.
    GeneralFitTable toFitTable() const;

    int version;
    qint32 length = 0;
    qint32 reserved = 1;
    qint16 reserved2 = 0;
    qint16 count = 0;
    qint16 menuSlots[SlotCount];
    QVector<LegacyGeneralFitRecord> records;
};

// Reading takes (length - 40) / 2608 records: the bytes for all of them
// must be there, and the first 30 are kept; count becomes what was kept.
// A short or damaged table throws ZPException(8, 16) and leaves table
// alone. A table whose version is not 1 is neither read nor written.
QDataStream &operator>>(QDataStream &in, LegacyGeneralFitTable &table);
// A table without records writes one default record, so that the length
// holds.
QDataStream &operator<<(QDataStream &out, const LegacyGeneralFitTable &table);

// The fit library of the documents that keep one general fit (plot
// documents 7 to 11, and 12 to 20 without the library): that fit as "fit 1"
// in the first slot, using its partial derivatives when the low byte of
// flagsWord is not 0 and weighting its data when the word, unsigned, is
// above 255.
GeneralFitTable singleLegacyFitTable(const LegacyGeneralFitRecord &record, qint16 flagsWord);
