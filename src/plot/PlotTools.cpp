#include "plot/PlotTools.h"

namespace PlotTool {

int cursorId(int tool, bool altHeld)
{
    switch (tool) {
    case Text:
        return -2;
    case Eraser:
        return 1;
    case Identify:
        return 2;
    case DataSelection:
        return 6;
    case Zoom:
        return altHeld ? 4 : 3;
    case Line:
    case ObjectButton:
    case Table:
    case Box:
    case RoundedBox:
    case Oval:
    case Polygon:
    case Arc:
    case Bezier:
        return 5;
    default:
        // The select and align tools and anything else.
        return -1;
    }
}

} // namespace PlotTool
