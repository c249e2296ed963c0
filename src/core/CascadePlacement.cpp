#include "core/CascadePlacement.h"

#include "core/AppShell.h"
#include "core/WindowBase.h"
#include "core/WindowPlacement.h"

#include <QRect>
#include <QWidget>

namespace {

// The area in the coordinates the frame moves in. The document area is
// measured in the main window's coordinates, while a sub-window moves in
// those of the area's viewport: without the translation every window would
// sit lower by the height of the menu and tool bars.
// Only the part of it that the screen shows counts: a main window taller
// than its screen would otherwise place windows below the screen's edge.
QRect frameArea(const AppShell &shell, const QWidget *frame, const QRect &area)
{
    const QWidget *parent = frame->parentWidget();
    const QWidget *main = shell.mainWindowWidget();
    if (!main || !parent || !main->isAncestorOf(parent))
        return area;
    // The area's own frame lies outside the rectangle windows move in.
    const QRect inParent = QRect(parent->mapFrom(main, area.topLeft()), area.size()) & parent->rect();
    const QRect screen = shell.screenAreaOf(main);
    if (!screen.isValid())
        return inParent;
    const QRect visible = inParent & QRect(parent->mapFromGlobal(screen.topLeft()), screen.size());
    return visible.isEmpty() ? inParent : visible;
}

} // namespace

QRect CascadePlacement::areaForFrame(const QWidget *frame, const QRect &area)
{
    const AppShell *shell = appShell();
    return shell && frame ? frameArea(*shell, frame, area) : area;
}

bool CascadePlacement::place(QWidget *frame, bool restart)
{
    AppShell *app = appShell();
    if (!frame || !app)
        return false;
    if (restart)
        m_first = true;
    const QSize size = frame->frameGeometry().size();
    const QPoint margins = CascadeMargins;
    QPoint p;
    if (m_first) {
        m_first = false;
        p = firstCascadePosition(frameArea(*app, frame, app->availableGeometry()), size, margins);
    } else {
        const QRect area = frameArea(*app, frame, app->availableGeometryAt(m_last));
        p = nextCascadePosition(m_last, size, area, CascadeStep, margins);
    }
    // Wholly inside what the screen shows, whatever the frame's size.
    const QRect kept = rectKeptInside(QRect(p, size), frameArea(*app, frame, app->availableGeometry()));
    if (kept.size() != size)
        frame->resize(kept.size());
    p = kept.topLeft();
    frame->move(p);
    m_last = p;
    return true;
}

void CascadePlacement::placeWindow(WindowBase *window, bool restart)
{
    QWidget *frame = windowFrameWidget(window);
    if (!frame || !appShell())
        return;
    window->positionPending = false;
    place(frame, restart);
}

void CascadePlacement::noteWindowMoved(const WindowBase *window)
{
    if (const QWidget *frame = windowFrameWidget(window))
        noteMoved(frame->pos());
}
