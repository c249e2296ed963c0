/*
 * Gives a tool button its fixed size and swaps its picture with its state. The pressed and
 * released signals, a change of the enabled state and a new icon set all end in showIcon(), which
 * records the number and sets the picture. Except while pressed, the picture comes from
 * restingIcon(), which reads the enabled state at that moment, so there is no separate state to
 * keep in step.
 */
#include "datawindow/DataTool.h"

#include "core/AppServices.h"
#include "core/AppShell.h"

#include <QEvent>

namespace {

constexpr int ToolSize = 24;

} // namespace

bool operator==(const DataToolIcons &a, const DataToolIcons &b)
{
    return a.normalIcon == b.normalIcon && a.disabledIcon == b.disabledIcon && a.pressedIcon == b.pressedIcon;
}

DataTool::DataTool(const DataToolIcons &icons, QWidget *parent)
    : QToolButton(parent)
    , m_icons(icons)
{
    connect(this, &QAbstractButton::pressed, this, &DataTool::setToolPressed);
    connect(this, &QAbstractButton::released, this, &DataTool::setToolReleased);
    setIconSize(QSize(ToolSize, ToolSize));
    setContentsMargins(0, 0, 0, 0);
    setStyleSheet(QStringLiteral("QToolButton {border: 0;}"));
    setFocusPolicy(Qt::NoFocus);
    showIcon(restingIcon());
}

DataTool::~DataTool() = default;

QSize DataTool::sizeHint() const
{
    return QSize(ToolSize, ToolSize);
}

QSize DataTool::minimumSizeHint() const
{
    return QSize(ToolSize, ToolSize);
}

void DataTool::setIcons(const DataToolIcons &icons)
{
    m_icons = icons;
    showIcon(restingIcon());
}

void DataTool::setToolPressed()
{
    showIcon(m_icons.pressedIcon);
}

void DataTool::setToolReleased()
{
    showIcon(restingIcon());
}

void DataTool::changeEvent(QEvent *event)
{
    // The base class goes first: it lifts a held button that gets disabled, so isDown() below
    // already tells the new state.
    QToolButton::changeEvent(event);
    // A button disabled or enabled later shows its own picture for the new
    // state, not one the style greys out.
    if (event->type() == QEvent::EnabledChange && !isDown())
        showIcon(restingIcon());
}

int DataTool::restingIcon() const
{
    return isEnabled() ? m_icons.normalIcon : m_icons.disabledIcon;
}

void DataTool::showIcon(int number)
{
    // The number is recorded even when no picture can be set, so shownIcon() works without an
    // application.
    m_shownIcon = number;
    // Without an application the tool shows no picture.
    setIcon(appShell() ? appIcon(number) : QIcon());
}
