#include "plotwindow/pickers/PlotInteriorTool.h"

#include "core/AppServices.h"
#include "plotwindow/pickers/PickerTables.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr QSize ToolSize(51, 25);
constexpr int InteriorToolIcon = 184;

} // namespace

PlotInteriorTool::PlotInteriorTool(QWidget *parent)
    : PaletteToolButton(ToolSize, parent), m_icon(appIcon(InteriorToolIcon))
{
}

PlotInteriorTool::~PlotInteriorTool() = default;

void PlotInteriorTool::setNoInterior(bool checked)
{
    m_noInterior = checked;
}

void PlotInteriorTool::setNoBackground(bool checked)
{
    m_noBackground = checked;
}

void PlotInteriorTool::setNoFrame(bool checked, bool offered)
{
    m_noFrame = checked;
    m_frameOffered = offered;
}

void PlotInteriorTool::setChecks(bool noInterior, bool noBackground, bool noFrame)
{
    m_noInterior = noInterior;
    m_noBackground = noBackground;
    setNoFrame(noFrame, true);
}

void PlotInteriorTool::mousePressEvent(QMouseEvent *event)
{
    QToolButton::mousePressEvent(event);
    if (toolRect().contains(event->pos()))
        runSwitchMenu();
}

void PlotInteriorTool::runSwitchMenu()
{
    QMenu menu;
    auto addSwitch = [&](int text, bool checked, void (PlotInteriorTool::*signal)(bool)) {
        QAction *entry = menu.addAction(appMenuText(text));
        entry->setCheckable(true);
        entry->setChecked(checked);
        connect(entry, &QAction::triggered, this, signal);
    };
    addSwitch(PickerText::NoInterior, m_noInterior, &PlotInteriorTool::showInteriorChanged);
    addSwitch(PickerText::NoBackground, m_noBackground, &PlotInteriorTool::showBackgroundChanged);
    if (m_frameOffered)
        addSwitch(PickerText::NoFrame, m_noFrame, &PlotInteriorTool::showFrameChanged);
    runMenu(menu);
}

void PlotInteriorTool::paintEvent(QPaintEvent *event)
{
    if (event->region().isEmpty() || !event->region().intersects(toolRect()))
        return;
    QPainter painter(this);
    painter.setBackground(Qt::white);
    const QRect picture = toolRect().adjusted(10, 3, -9, -3);
    painter.eraseRect(picture);
    m_icon.paint(&painter, picture, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}
