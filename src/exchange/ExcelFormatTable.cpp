/*
 * Builds and searches the slot table that cell formats resolve through. Entries and ids are
 * appended in pairs to two parallel vectors, so one slot number indexes both, and lookups that
 * find nothing fall back to slot 0.
 */
#include "exchange/ExcelFormatTable.h"

#include "exchange/ExcelBuiltinFormats.h"

namespace {

ExcelFormatTable builtins(bool xlsx)
{
    ExcelFormatTable table;
    for (const ExcelBuiltinFormat &row : excelBuiltinFormats()) {
        if (xlsx || !row.xlsxOnly)
            table.append(row.id, row.entry);
    }
    return table;
}

} // namespace

ExcelFormatTable ExcelFormatTable::withBiffBuiltins()
{
    return builtins(false);
}

ExcelFormatTable ExcelFormatTable::withXlsxBuiltins()
{
    return builtins(true);
}

bool ExcelFormatTable::append(qint16 id, const ExcelFormatEntry &entry)
{
    if (isFull())
        return false;
    m_entries.append(entry);
    m_ids.append(id);
    return true;
}

const ExcelFormatEntry &ExcelFormatTable::entry(int slot) const
{
    static const ExcelFormatEntry unfilled;
    if (slot >= 0 && slot < m_entries.size())
        return m_entries.at(slot);
    return m_entries.isEmpty() ? unfilled : m_entries.at(0);
}

int ExcelFormatTable::firstSlotOf(int id) const
{
    // An id outside 16 bits would wrap in the cast and could match a wrong row: 65537 would be
    // looked up as 1.
    if (id != qint16(id))
        return 0;
    return qMax(0, m_ids.indexOf(qint16(id)));
}

int ExcelFormatTable::lastSlotOf(int id) const
{
    if (id != qint16(id))
        return 0;
    return qMax(0, m_ids.lastIndexOf(qint16(id)));
}
