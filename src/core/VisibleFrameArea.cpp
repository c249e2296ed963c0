#include "core/VisibleFrameArea.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/CascadePlacement.h"
#include "core/WindowBase.h"

#include <QWidget>

QRect visibleFrameArea(const QWidget *frame)
{
    const AppShell *shell = appShell();
    const QWidget *parent = frame ? frame->parentWidget() : nullptr;
    const QWidget *main = shell ? shell->mainWindowWidget() : nullptr;
    if (!frame || frame->isWindow() || !parent || !main || !main->isAncestorOf(parent))
        return availableScreenGeometry(frame);
    return CascadePlacement::areaForFrame(frame, shell->availableGeometry());
}
