#include "plotwindow/TogglePlotTools.h"

#include "core/AppServices.h"

namespace {

constexpr int ShowToolsIcon = 187;
constexpr int HideToolsIcon = 188;
constexpr int ToggleToolTip = 469;   // "Show or Hide the Plot Window Tools"

} // namespace

TogglePlotTools::TogglePlotTools(QWidget *parent)
    : QToolButton(parent)
{
    setIcon(appIcon(HideToolsIcon));
    setIconSize(QSize(19, 13));
    connect(this, &QToolButton::clicked, this, &TogglePlotTools::togglePlotToolsClicked);
    setToolTip(appText(ToggleToolTip));
    setFocusPolicy(Qt::NoFocus);
}

void TogglePlotTools::updateIcon()
{
    setIcon(appIcon(toolsShown ? HideToolsIcon : ShowToolsIcon));
    setIconSize(QSize(19, 13));
}
