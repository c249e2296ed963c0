#include "plotwindow/pickers/PaletteToolButton.h"

#include "plotwindow/pickers/StylePopupMenu.h"

#include <QMenu>
#include <QPointer>
#include <QWidgetAction>

namespace {

// The menu took the release that belonged to the press which opened it; the
// button lets go as Qt's own menu buttons do.
void letGoAfterMenu(const QPointer<PaletteToolButton> &tool)
{
    if (tool && tool->isDown())
        tool->setDown(false);
}

} // namespace

PaletteToolButton::PaletteToolButton(const QSize &size, QWidget *parent)
    : QToolButton(parent), m_toolRect(QPoint(0, 0), size)
{
    setContentsMargins(0, 0, 0, 0);
}

PaletteToolButton::~PaletteToolButton() = default;

void PaletteToolButton::runPopup(QWidgetAction *action)
{
    QPointer<PaletteToolButton> self(this);
    StylePopupMenu::run(action, mapToGlobal(popupPoint()));
    letGoAfterMenu(self);
}

void PaletteToolButton::runMenu(QMenu &menu)
{
    QPointer<PaletteToolButton> self(this);
    StylePopupMenu::exec(menu, mapToGlobal(popupPoint()));
    letGoAfterMenu(self);
}
