#include "fit/GeneralFitLibraryArrangement.h"

#include "data/ColumnCurveFit.h"

#include <algorithm>

GeneralFitLibraryArrangement::GeneralFitLibraryArrangement(const QVector<GeneralFitLibraryRow> &rows,
                                                           const GeneralFitTable &before)
{
    const int taken = std::min<int>(rows.size(), GeneralFitTable::MaximumEntries);

    // First pass: the slots the rows keep. A slot outside the table or one
    // an earlier row already keeps counts as none.
    QVector<int> slotOfRow(taken, -1);
    QVector<bool> kept(GeneralFitTable::SlotCount, false);
    for (int r = 0; r < taken; ++r) {
        const int s = rows.at(r).slot;
        if (s >= 0 && s < GeneralFitTable::SlotCount && !kept.at(s)) {
            kept[s] = true;
            slotOfRow[r] = s;
        }
    }
    for (int s = 0; s < GeneralFitTable::SlotCount; ++s) {
        if (before.isSlotUsed(s) && !kept.at(s))
            clearCode(s);
    }

    // Second pass: the new rows take the free slots in list order.
    int next = 0;
    for (int r = 0; r < taken; ++r) {
        if (slotOfRow.at(r) >= 0)
            continue;
        while (next < GeneralFitTable::SlotCount && kept.at(next))
            ++next;
        if (next == GeneralFitTable::SlotCount)
            break;
        kept[next] = true;
        slotOfRow[r] = next;
        clearCode(next);
    }

    for (int r = 0; r < taken; ++r) {
        const GeneralFitLibraryRow &row = rows.at(r);
        m_table.appendFit(row.fit, slotOfRow.at(r));
        if (row.edited)
            clearCode(slotOfRow.at(r));
    }
    std::sort(m_codes.begin(), m_codes.end());
    m_codes.erase(std::unique(m_codes.begin(), m_codes.end()), m_codes.end());
}

void GeneralFitLibraryArrangement::clearCode(int slot)
{
    m_refit = true;
    if (slot >= 0)
        m_codes.append(ColumnCurveFit::FirstGeneralKind + slot);
}
