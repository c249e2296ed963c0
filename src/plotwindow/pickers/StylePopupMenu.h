#pragma once

#include <QPoint>

#include <functional>

class QMenu;
class QWidgetAction;

// Runs a style pop-up the way every owner does: the action, already made
// with its value and connected, goes alone into a menu without parent that
// runs modally at a screen point; when it returns the action (and with it
// the pop-up) and the menu are deleted.
class StylePopupMenu
{
public:
    // What runs the menu; QMenu::exec at the point unless a test puts its own
    // in place (an empty function brings exec back).
    using Runner = std::function<void(QMenu &menu, const QPoint &globalPos)>;

    static void run(QWidgetAction *action, const QPoint &globalPos);
    // Runs an owner's own menu (the interior tool's switches) the same way,
    // through the same runner; the menu stays the caller's.
    static void exec(QMenu &menu, const QPoint &globalPos);
    static void setRunner(Runner runner);
};
