#include "plotwindow/tools/PlotToolGroup.h"

#include "plot/PlotTools.h"

namespace {

// The application's icon numbers of each tool id, 0-15: normal, disabled,
// selected. Only identify, data selection and zoom have a picture of their
// own for a disabled button.
const PlotToolGroup::ToolIcons kToolIcons[PlotToolGroup::ToolCount] = {
    {133, 133, 134},   // 0 arrow
    {145, 145, 146},   // 1 text
    {135, 135, 136},   // 2 line
    {147, 147, 148},   // 3 the current shape
    {137, 137, 138},   // 4 table
    {173, 173, 174},   // 5 eraser
    {139, 140, 141},   // 6 identify
    {159, 159, 160},   // 7 align
    {142, 143, 144},   // 8 data selection
    {175, 176, 177},   // 9 zoom
    {147, 147, 148},   // 10 rectangle
    {151, 151, 152},   // 11 rounded rectangle
    {149, 149, 150},   // 12 oval
    {153, 153, 154},   // 13 polygon
    {155, 155, 156},   // 14 arc
    {157, 157, 158},   // 15 Bezier curve
};

} // namespace

const PlotToolGroup::ToolIcons &PlotToolGroup::toolIcons(int tool)
{
    return kToolIcons[tool >= 0 && tool < ToolCount ? tool : PlotTool::Select];
}
