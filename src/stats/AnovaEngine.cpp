/*
 * Resets the analysis record and allocates its two tables, refusing sizes beyond the limit first.
 * allocateCounts works from the two level numbers, allocateValues also from cellSize, so those
 * fields must be set before the calls.
 */
#include "stats/AnovaEngine.h"

#include <new>

AnovaEngine::AnovaEngine(const Worksheet *sheet, AnovaTestFamily family)
    : sheet(sheet), testFamily(family)
{
}

void AnovaEngine::reset()
{
    AnovaEngine cleared(sheet, testFamily);
    cleared.postTest = postTest;
    cleared.alphaIndex = alphaIndex;
    cleared.comparisonJoin = std::move(comparisonJoin);
    cleared.chooseControlGroup = std::move(chooseControlGroup);
    *this = std::move(cleared);
}

bool AnovaEngine::tableFits(qint64 levelsA, qint64 levelsB, qint64 cellSize)
{
    if (levelsA < 0 || levelsB < 0 || cellSize < 0)
        return false;
    if (levelsA == 0 || levelsB == 0)
        return true;
    // Dividing the limit avoids a product that could overflow: with levelsB 3, levelsA may be at
    // most 89478485.
    if (levelsA > MaxTableSlots / levelsB)
        return false;
    const qint64 cells = levelsA * levelsB;
    return cellSize == 0 || cellSize <= MaxTableSlots / cells;
}

bool AnovaEngine::allocateCounts()
{
    cellCounts.clear();
    if (!tableFits(levelsA, levelsB, 0))
        return false;
    try {
        // The product is formed in 64 bits because two qint32 levels can overflow 32.
        cellCounts.assign(size_t(qint64(levelsA) * levelsB), 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

bool AnovaEngine::allocateValues()
{
    values.clear();
    if (!tableFits(levelsA, levelsB, cellSize))
        return false;
    try {
        values.assign(size_t(qint64(levelsA) * levelsB * cellSize), 0.0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}
