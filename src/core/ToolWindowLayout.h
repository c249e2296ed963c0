#pragma once

#include <QPoint>

// Which tool windows open at start-up and where they were. The six windows
// in order: formula entry, macro calculator, clipboard, undo history, plot
// script, layout.
struct ToolWindowLayout
{
    static constexpr int WindowCount = 6;

    bool openAtStart[WindowCount] = {true, true, false, false, false, false};
    // positions[0] and [1] are spare; positions[2 + i] is the remembered
    // place of window i. (-1, -1) means none.
    QPoint positions[8] = {QPoint(-1, -1), QPoint(-1, -1), QPoint(-1, -1), QPoint(-1, -1),
                           QPoint(-1, -1), QPoint(-1, -1), QPoint(-1, -1), QPoint(-1, -1)};
};

void initToolWindowLayout(ToolWindowLayout &layout);
