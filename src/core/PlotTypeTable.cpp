#include "core/PlotTypeTable.h"

#include "core/AppServices.h"

namespace {

struct PlotTypeEntry
{
    int code;
    int nameNumber;   // MiscStrings long name; the short name's number is 29 higher
    int icon;         // ZPIcons; -1 none
};

constexpr int ShortNameOffset = 29;

// By code, in code order.
constexpr PlotTypeEntry kPlotTypes[PlotTypeCount] = {
    {0, 589, -1},
    {1, 590, 1},
    {2, 591, 2},
    {3, 601, 13},
    {4, 602, 14},
    {5, 599, 11},
    {6, 615, 28},
    {7, 592, 3},
    {8, 614, 27},
    {9, 611, 24},
    {10, 610, 23},
    {11, 618, 31},
    {12, 603, 15},
    {13, 600, 12},
    {14, 606, 19},
    {15, 607, 20},
    {16, 617, 30},
    {17, 595, 6},
    {18, 593, 4},
    {19, 594, 5},
    {20, 596, 7},
    {21, 616, 29},
    {22, 612, 25},
    {23, 608, 21},
    {24, 604, 16},
    {25, 605, 17},
    {26, 613, 26},
    {27, 609, 22},
    {28, 597, 8},
    {29, 598, 9},
};

bool isPlotType(int code)
{
    return code >= 1 && code < PlotTypeCount;
}

} // namespace

QString plotTypeName(int code)
{
    if (code < 0 || code >= PlotTypeCount)
        return QString();
    return appText(kPlotTypes[code].nameNumber);
}

QString plotTypeShortName(int code)
{
    if (!isPlotType(code))
        return QString();
    return appText(kPlotTypes[code].nameNumber + ShortNameOffset);
}

int plotTypeIconNumber(int code)
{
    return isPlotType(code) ? kPlotTypes[code].icon : -1;
}

QIcon plotTypeIcon(int code)
{
    if (!isPlotType(code))
        return QIcon();
    return appIcon(kPlotTypes[code].icon);
}
