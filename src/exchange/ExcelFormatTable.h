#pragma once

#include "exchange/ExcelFormatEntry.h"

#include <QVector>

// The number formats of one workbook: at most 128 entries in slots, each
// with the format id the file refers to it by. A reader looks a cell's
// format up by id (or, in the oldest files, by slot); whatever it does not
// find resolves to slot 0, and a slot never filled holds the default entry.
class ExcelFormatTable
{
public:
    static constexpr int Capacity = 128;

    // Empty: the stand-alone worksheets define every format they use.
    ExcelFormatTable() = default;
    // The 20 built-in rows of the binary workbooks, or all 26 of the zipped
    // XML ones, in id order.
    static ExcelFormatTable withBiffBuiltins();
    static ExcelFormatTable withXlsxBuiltins();

    int count() const { return m_entries.size(); }
    bool isFull() const { return count() >= Capacity; }
    // Fills the next slot; false, changing nothing, when all are taken.
    bool append(qint16 id, const ExcelFormatEntry &entry);

    // The entry of a slot; slot 0 for one outside the filled slots, and the
    // default entry while nothing is filled.
    const ExcelFormatEntry &entry(int slot) const;
    qint16 idAt(int slot) const { return m_ids.value(slot); }
    // The first (last) slot that holds the id; 0 when none does.
    int firstSlotOf(int id) const;
    int lastSlotOf(int id) const;

private:
    QVector<ExcelFormatEntry> m_entries;
    QVector<qint16> m_ids;
};
