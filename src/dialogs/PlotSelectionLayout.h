#pragma once

#include <QFlags>
#include <QStringList>
#include <QVector>

// What the variable selection dialog offers for a plot type: which roles
// its columns take (the mode word) and the check columns of its column
// table.
namespace PlotSelectionMode {
enum Flag : quint32 {
    ModeX = 0x1,            // the plot takes an X column
    ModeX1X2 = 0x2,         // a group's X is either an X1 or an X2
    ModeY = 0x4,            // the plot takes Y columns
    ModeSecondList = 0x8,   // a second list of columns (Y2, or Marker)
    ModePolar = 0x40,       // X and Y are named Theta and R
    ModeOneGroup = 0x100,   // one group only: Add replaces it
    ModeOneY = 0x200,       // at most one Y column
    ModeOneSecond = 0x400,  // at most one second-list column
    ModeMarker = 0x800,     // the second list is named Marker
    ModeTwoY = 0x8000       // a group needs at least two Y columns
};
Q_DECLARE_FLAGS(Flags, Flag)
} // namespace PlotSelectionMode
Q_DECLARE_OPERATORS_FOR_FLAGS(PlotSelectionMode::Flags)

// The role a check column gives its row; X stands for X1 and Theta too, Y
// for Y1 and R, Second for Y2 and Marker.
enum class PlotSelectionColumnRole { None, X, X2, Y, Second };

// The mode and the column table of one plot type: the check columns come
// first, then "Name", then "Position". A type without columns (Function,
// Text, Template, none) has an empty table.
struct PlotSelectionLayout
{
    // MiscStrings numbers of the header texts.
    static constexpr int XText = 666;
    static constexpr int X1Text = 667;
    static constexpr int X2Text = 668;
    static constexpr int YText = 669;
    static constexpr int Y1Text = 670;
    static constexpr int Y2Text = 671;
    static constexpr int MarkerText = 672;
    static constexpr int RText = 673;
    static constexpr int ThetaText = 674;
    static constexpr int NameText = 664;
    static constexpr int PositionText = 663;

    // polarAngleRadius: a Polar plot reads its columns as angle and radius.
    static PlotSelectionLayout forPlotType(int plotType, bool polarAngleRadius);
    // The mode word alone.
    static PlotSelectionMode::Flags modeOf(int plotType, bool polarAngleRadius);

    int columnCount() const { return int(headerTexts.size()); }
    QStringList headerLabels() const;
    PlotSelectionColumnRole roleOfColumn(int column) const;
    // The check column of a role; -1 when the table has none.
    int columnOfRole(PlotSelectionColumnRole role) const;
    bool has(PlotSelectionMode::Flag flag) const { return mode.testFlag(flag); }

    PlotSelectionMode::Flags mode;
    QVector<int> headerTexts;
    int xColumn = -1;
    int x2Column = -1;
    int yColumn = -1;
    int secondColumn = -1;
    int nameColumn = -1;
    int positionColumn = -1;
};
