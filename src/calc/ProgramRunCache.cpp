/*
 * Holds results in two small lists, ordered from oldest to newest and searched from the front. A
 * caller looks up first, and on a miss computes and stores. A full list gives up its front entry.
 * Writes to a column and clear take out what may no longer hold.
 */
#include "calc/ProgramRunCache.h"

bool ProgramRunCache::findStatistic(int code, int firstColumn, int lastColumn, int firstRow, int lastRow,
                                    double &value, bool &failed) const
{
    // All five keys must match. A failed statistic is a hit too, so the caller must look at failed
    // before using value.
    for (const Statistic &s : m_statistics) {
        if (s.code == code && s.firstColumn == firstColumn && s.lastColumn == lastColumn && s.firstRow == firstRow
            && s.lastRow == lastRow) {
            value = s.value;
            failed = s.failed;
            return true;
        }
    }
    return false;
}

void ProgramRunCache::storeStatistic(int code, int firstColumn, int lastColumn, int firstRow, int lastRow,
                                     double value, bool failed)
{
    if (m_statistics.size() >= MaxStatistics)
        m_statistics.removeFirst();
    m_statistics.append({code, firstColumn, lastColumn, firstRow, lastRow, value, failed});
}

const ProgramRunCache::Pairs *ProgramRunCache::findPairs(int xColumn, int yColumn) const
{
    for (const Pairs &p : m_pairs) {
        if (p.xColumn == xColumn && p.yColumn == yColumn)
            return &p;
    }
    return nullptr;
}

const ProgramRunCache::Pairs &ProgramRunCache::storePairs(Pairs pairs)
{
    if (m_pairs.size() >= MaxPairs)
        m_pairs.removeFirst();
    m_pairs.append(std::move(pairs));
    // The reference points into the list, so it holds only until the next storePairs,
    // columnWritten or clear.
    return m_pairs.last();
}

void ProgramRunCache::columnWritten(int c)
{
    if (m_statistics.isEmpty() && m_pairs.isEmpty())
        return;
    // Runs backwards because remove shifts later entries down. A block over columns 2 to 5 goes
    // when column 3 is written.
    for (int i = m_statistics.size() - 1; i >= 0; --i) {
        if (c >= m_statistics.at(i).firstColumn && c <= m_statistics.at(i).lastColumn)
            m_statistics.remove(i);
    }
    for (int i = m_pairs.size() - 1; i >= 0; --i) {
        if (m_pairs.at(i).xColumn == c || m_pairs.at(i).yColumn == c)
            m_pairs.remove(i);
    }
}

void ProgramRunCache::clear()
{
    m_statistics.clear();
    m_pairs.clear();
}
