#pragma once

#include "fit/GeneralFitTable.h"

#include <QVector>

// One row of the fit library as the user arranges it: the entry, whether
// its definition was edited, and the slot it held when the arranging began
// (-1 for an entry added meanwhile).
struct GeneralFitLibraryRow
{
    GeneralFit fit;
    bool edited = false;
    int slot = -1;
};

// The library a list of rows gives, and what the plot must forget because
// of it. Plot variables store only the fit code 10 + slot, so:
// - every row that held a slot keeps it, wherever it was moved;
// - only then do the new rows take the free slots, lowest first, in list
//   order, so that a new row above an old one never takes the old one's
//   slot (its fits would then run the new equation);
// - the results under the code of an edited entry, of a slot freed by a
//   removal and of a slot given to a new row are cleared and a refit is
//   asked for, so that no table shows numbers another equation computed.
// At most 30 rows are taken.
class GeneralFitLibraryArrangement
{
public:
    GeneralFitLibraryArrangement(const QVector<GeneralFitLibraryRow> &rows, const GeneralFitTable &before);

    const GeneralFitTable &table() const { return m_table; }
    // Rising, each once.
    const QVector<int> &fitCodesToClear() const { return m_codes; }
    bool needsRefit() const { return m_refit; }

private:
    void clearCode(int slot);

    GeneralFitTable m_table;
    QVector<int> m_codes;
    bool m_refit = false;
};
