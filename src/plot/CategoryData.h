#pragma once

#include <QVector>
#include <QtGlobal>

#include <array>

// The categories of a column, bar, stack, floating or pie plot: the first
// selected column names them, one per row, and each further column is a
// variable with one value per category. Names that repeat are combined by
// the duplicate-names mode. The lists are rebuilt by every recalculation;
// the two modes are the plot's own.
struct CategoryData
{
    static constexpr int MaxVariables = 99;

    // How repeated names are combined, in the order the choice is offered.
    enum DuplicateMode : qint32 {
        EachOccurrence = 0,
        FirstOccurrence = 1,
        Sum = 2,
        Average = 3,
        Largest = 4,
        Lowest = 5,
        Count = 6
    };

    struct Point
    {
        qint32 row = 0;
        qint32 mark = 0;   // 1 for every entry of a group of equal names but its last
    };
    struct Merged
    {
        qint32 row = 0;           // first occurrence
        qint32 sortedIndex = 0;   // where that occurrence stands in the point list
    };

    // The lists and counts emptied; the window, the modes and the columns stay.
    void clear()
    {
        variableCount = 0;
        categoryCount = 0;
        points.clear();
        merged.clear();
        sourceValid = false;
    }

    qint32 windowId = 0;
    qint32 variableCount = 0;
    qint32 categoryCount = 0;
    qint32 duplicateMode = EachOccurrence;
    qint32 rememberedChoice = EachOccurrence;
    qint32 categoryColumn = 0;
    std::array<qint32, MaxVariables> variableColumns{};
    std::array<quint8, MaxVariables + 1> onY2{};
    QVector<Point> points;
    QVector<Merged> merged;
    // Set while the lists describe a live window (windowId).
    bool sourceValid = false;
};
