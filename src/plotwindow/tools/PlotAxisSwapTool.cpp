/*
 * A press inside the tool rectangle builds a checkable menu on the spot from the stored flags and
 * runs it; a press elsewhere ends after the normal button handling. The chosen entry's state goes
 * out through a signal, and the stored flags stay as they were until setSwapValues is called.
 */
#include "plotwindow/tools/PlotAxisSwapTool.h"

#include "core/AppServices.h"
#include "plotwindow/tools/AxisToolPainting.h"

#include <QMenu>
#include <QMouseEvent>

namespace {

constexpr int SwapToolIcon = 185;
constexpr int SwapXYText = 277;
constexpr int NoAxisText = 278;

} // namespace

PlotAxisSwapTool::PlotAxisSwapTool(QWidget *parent)
    : PaletteToolButton(AxisToolPainting::ToolSize, parent), m_icon(appIcon(SwapToolIcon))
{
}

PlotAxisSwapTool::~PlotAxisSwapTool() = default;

void PlotAxisSwapTool::setSwapValues(bool axesSwapped, bool noAxis)
{
    m_swapped = axesSwapped;
    m_noAxis = noAxis;
}

void PlotAxisSwapTool::mousePressEvent(QMouseEvent *event)
{
    QToolButton::mousePressEvent(event);
    if (!toolRect().contains(event->pos()))
        return;
    QMenu menu;
    auto addSwitch = [&](int text, bool checked, void (PlotAxisSwapTool::*signal)(bool)) {
        QAction *entry = menu.addAction(appMenuText(text));
        entry->setCheckable(true);
        entry->setChecked(checked);
        // QAction::triggered carries the state after the toggle, so an entry opened as checked
        // sends false when chosen.
        connect(entry, &QAction::triggered, this, signal);
    };
    addSwitch(SwapXYText, m_swapped, &PlotAxisSwapTool::swapXYChanged);
    addSwitch(NoAxisText, m_noAxis, &PlotAxisSwapTool::noAxisChanged);
    runMenu(menu);
}

void PlotAxisSwapTool::paintEvent(QPaintEvent *event)
{
    AxisToolPainting::paint(*this, *event, m_icon, QString());
}
