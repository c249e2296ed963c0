#include "dialogs/PlotSelectionLayout.h"

#include "core/AppServices.h"
#include "plot/PlotTypes.h"

#include <array>

namespace {

using namespace PlotSelectionMode;

// The mode word of every plot type code, in code order.
constexpr std::array<quint32, 30> kModes = {
    0,                                  // 0 none
    ModeX | ModeY,                      // 1 Line
    ModeX | ModeY,                      // 2 Scatter
    ModeY,                              // 3 Histogram
    ModeY | ModeSecondList | ModeMarker, // 4 Box
    ModeY,                              // 5 Probability
    ModeX | ModeY | ModeOneGroup | ModeOneY, // 6 Pie
    ModeX | ModeY | ModeSecondList,     // 7 Double Y
    ModeX | ModeY,                      // 8 Polar (angle and radius: ModePolar added)
    ModeX | ModeY | ModeOneGroup,       // 9 Stack Column
    ModeX | ModeY | ModeOneGroup,       // 10 Column
    0,                                  // 11 Template
    ModeY | ModeSecondList | ModeMarker, // 12 Percentile
    ModeX | ModeY,                      // 13 XY Probability
    ModeX | ModeY | ModeOneGroup,       // 14 Horizontal Bar
    ModeX | ModeY | ModeOneGroup,       // 15 Stack Bar
    0,                                  // 16 Text
    ModeX | ModeY,                      // 17 High/Low
    ModeX | ModeX1X2 | ModeY,           // 18 Double X
    ModeX | ModeX1X2 | ModeY | ModeSecondList, // 19 Double XY
    ModeX | ModeY,                      // 20 Step
    0,                                  // 21 Function
    ModeX | ModeY | ModeSecondList | ModeOneGroup, // 22 Double Y Column
    ModeX | ModeY | ModeSecondList | ModeOneGroup, // 23 Double Y Bar
    ModeY,                              // 24 Dot
    ModeY,                              // 25 Summary Column
    ModeX | ModeY | ModeOneGroup | ModeTwoY, // 26 Floating Column
    ModeX | ModeY | ModeOneGroup | ModeTwoY, // 27 Floating Bar
    ModeX | ModeY | ModeOneGroup,       // 28 Fill
    ModeX | ModeY | ModeSecondList | ModeOneSecond, // 29 Bubble
};

} // namespace

PlotSelectionMode::Flags PlotSelectionLayout::modeOf(int plotType, bool polarAngleRadius)
{
    if (plotType < 0 || plotType >= int(kModes.size()))
        return {};
    Flags mode(kModes[size_t(plotType)]);
    if (plotType == PlotType::Polar && polarAngleRadius)
        mode |= ModePolar;
    return mode;
}

PlotSelectionLayout PlotSelectionLayout::forPlotType(int plotType, bool polarAngleRadius)
{
    PlotSelectionLayout layout;
    layout.mode = modeOf(plotType, polarAngleRadius);
    if (!layout.mode)
        return layout;
    auto add = [&layout](int text) {
        layout.headerTexts.append(text);
        return layout.columnCount() - 1;
    };
    const bool polar = layout.has(ModePolar);
    if (layout.has(ModeX1X2)) {
        layout.xColumn = add(X1Text);
        layout.x2Column = add(X2Text);
    } else if (layout.has(ModeX)) {
        layout.xColumn = add(polar ? ThetaText : XText);
    }
    const bool second = layout.has(ModeSecondList);
    const bool marker = layout.has(ModeMarker);
    if (layout.has(ModeY))
        layout.yColumn = add(polar ? RText : second && !marker ? Y1Text : YText);
    if (second)
        layout.secondColumn = add(marker ? MarkerText : Y2Text);
    layout.nameColumn = add(NameText);
    layout.positionColumn = add(PositionText);
    return layout;
}

QStringList PlotSelectionLayout::headerLabels() const
{
    QStringList labels;
    for (int text : headerTexts)
        labels << appText(text);
    return labels;
}

PlotSelectionColumnRole PlotSelectionLayout::roleOfColumn(int column) const
{
    if (column < 0)
        return PlotSelectionColumnRole::None;
    if (column == xColumn)
        return PlotSelectionColumnRole::X;
    if (column == x2Column)
        return PlotSelectionColumnRole::X2;
    if (column == yColumn)
        return PlotSelectionColumnRole::Y;
    if (column == secondColumn)
        return PlotSelectionColumnRole::Second;
    return PlotSelectionColumnRole::None;
}

int PlotSelectionLayout::columnOfRole(PlotSelectionColumnRole role) const
{
    switch (role) {
    case PlotSelectionColumnRole::X: return xColumn;
    case PlotSelectionColumnRole::X2: return x2Column;
    case PlotSelectionColumnRole::Y: return yColumn;
    case PlotSelectionColumnRole::Second: return secondColumn;
    case PlotSelectionColumnRole::None: break;
    }
    return -1;
}
