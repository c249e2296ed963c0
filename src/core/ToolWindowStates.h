#pragma once

#include "core/ToolWindowLayout.h"

#include <QPoint>

// The tool-window part of the preferences file: whether each window is
// visible now and where it is, in the order of ToolWindowLayout.
struct ToolWindowStates
{
    bool visible[ToolWindowLayout::WindowCount] = {false, false, false, false, false, false};
    QPoint sparePositions[2] = {QPoint(-1, -1), QPoint(-1, -1)};
    QPoint positions[ToolWindowLayout::WindowCount] = {QPoint(-1, -1), QPoint(-1, -1), QPoint(-1, -1),
                                                       QPoint(-1, -1), QPoint(-1, -1), QPoint(-1, -1)};
};
