/*
 * Runs a two-column palette of tool buttons, one of which stands for all shapes and shows the one
 * in m_objectTool. A press switches the icon and, for text, line and object, starts a hold timer;
 * if the button is still down when it fires, a pop-up opens. A shorter press ends in a click,
 * which goes through setCurrentTool to currentToolChanged. The plot's own requests end in
 * setCurrentTool too. Tool ids double as indexes into m_buttons, so the names, the wiring table
 * and the ids must keep one order.
 */
#include "plotwindow/tools/PlotToolGroup.h"

#include "core/AppServices.h"
#include "core/RecentFonts.h"
#include "objects/ArrowHeadSpec.h"
#include "plot/Plot.h"
#include "plot/PlotTools.h"
#include "plotwindow/pickers/AlignWidgetAction.h"
#include "plotwindow/pickers/ArrowWidgetAction.h"
#include "plotwindow/pickers/ObjectWidgetAction.h"
#include "plotwindow/pickers/PlotColorPaletteAction.h"
#include "plotwindow/pickers/StylePopupMenu.h"
#include "plotwindow/tools/PlotTextMenuAction.h"
#include "plotwindow/tools/PlotToolButton.h"

#include <QFrame>
#include <QGridLayout>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kDefaultHoldInterval = 500;
// Follows from the button size: two columns of 26 make 52 and five rows of 20 make 100, and the
// one-pixel box frame adds 2 to both. Change the two sizes together.
constexpr QSize kGroupSize(54, 102);
constexpr QSize kButtonSize(26, 20);

// MenuStrings of the pop-up titles.
constexpr int kTextColorTitle = 254;
constexpr int kAlignmentTitle = 255;

// The first shape id: a shape pop-up cell is its offset from it.
constexpr int kFirstShape = PlotTool::Box;
// The arrowhead pop-up's extra row, which reverses lines.
constexpr int kReverseArrow = 11;

// The alignment code of each cell of the alignment pop-up (codes of
// Plot::alignSelection).
constexpr int kAlignCodes[] = {0, 2, 5, 4, 3, 1};

// In button index order, which fills the grid row by row: "alignTool" at index 7 lands in row 3,
// column 1.
const char *const kButtonNames[PlotToolGroup::ButtonCount] = {
    "arrowTool", "textTool", "lineTool", "objectTool", "tableTool",
    "eraserTool", "identTool", "alignTool", "dataTool", "zoomTool"};

// The function-local static makes one interval shared by all groups, so a change also affects
// groups that already exist from their next press on.
int &holdIntervalSetting()
{
    static int interval = kDefaultHoldInterval;
    return interval;
}

// True both for the object button's own id and for the concrete shapes from Box to Bezier.
bool isShape(int tool)
{
    return tool == PlotTool::ObjectButton || (tool >= PlotTool::Box && tool <= PlotTool::Bezier);
}

} // namespace

// A negative value restores the default of 500 ms. Zero is kept and makes the hold fire on the
// next pass of the event loop.
void PlotToolGroup::setHoldInterval(int milliseconds)
{
    holdIntervalSetting() = milliseconds >= 0 ? milliseconds : kDefaultHoldInterval;
}

int PlotToolGroup::holdInterval()
{
    return holdIntervalSetting();
}

// Works without a plot: the arrow style then starts at 0, the plot's signals are not connected,
// and the handlers that need a plot do nothing further.
PlotToolGroup::PlotToolGroup(Plot *plot, QWidget *parent)
    : QWidget(parent), m_plot(plot), m_arrowStyle(plot ? plot->arrowStyle : 0)
{
    setupUi();

    using Slot = void (PlotToolGroup::*)();
    struct Wiring
    {
        Slot pressed;
        Slot released;
        Slot clicked;   // null: the button is not a tool
    };
    // Row i belongs to m_buttons[i]; swapping rows would give a button another tool's handlers.
    const Wiring wiring[ButtonCount] = {
        {&PlotToolGroup::arrowPressed, &PlotToolGroup::arrowReleased, &PlotToolGroup::arrowClicked},
        {&PlotToolGroup::textPressed, &PlotToolGroup::textReleased, &PlotToolGroup::textClicked},
        {&PlotToolGroup::linePressed, &PlotToolGroup::lineReleased, &PlotToolGroup::lineClicked},
        {&PlotToolGroup::objectPressed, &PlotToolGroup::objectReleased, &PlotToolGroup::objectClicked},
        {&PlotToolGroup::tablePressed, &PlotToolGroup::tableReleased, &PlotToolGroup::tableClicked},
        {&PlotToolGroup::eraserPressed, &PlotToolGroup::eraserReleased, &PlotToolGroup::eraserClicked},
        {&PlotToolGroup::identPressed, &PlotToolGroup::identReleased, &PlotToolGroup::identClicked},
        {&PlotToolGroup::alignPressed, &PlotToolGroup::alignReleased, nullptr},
        {&PlotToolGroup::dataPressed, &PlotToolGroup::dataReleased, &PlotToolGroup::dataClicked},
        {&PlotToolGroup::zoomPressed, &PlotToolGroup::zoomReleased, &PlotToolGroup::zoomClicked},
    };
    // Qt emits released before clicked, so a click first redraws the button as unpressed and then
    // makes its tool current, which redraws it as selected.
    for (int i = 0; i < ButtonCount; ++i) {
        connect(m_buttons[i], &QAbstractButton::pressed, this, wiring[i].pressed);
        if (wiring[i].clicked)
            connect(m_buttons[i], &QAbstractButton::clicked, this, wiring[i].clicked);
        connect(m_buttons[i], &QAbstractButton::released, this, wiring[i].released);
    }
    connect(m_buttons[PlotTool::Select], &PlotToolButton::buttonDblClick, this, &PlotToolGroup::arrowDblClicked);
    connect(m_buttons[PlotTool::DataSelection], &PlotToolButton::buttonDblClick, this,
            &PlotToolGroup::dataDblClicked);
    connect(m_buttons[PlotTool::Zoom], &PlotToolButton::buttonDblClick, this, &PlotToolGroup::zoomDblClicked);
    if (plot) {
        connect(plot, &Plot::changeCurrentTool, this, &PlotToolGroup::receiveToolChange);
        connect(plot, &Plot::changeObjectTool, this, &PlotToolGroup::receiveObjectToolChange);
        connect(plot, &Plot::setPlotToolEnableState, this, &PlotToolGroup::receiveToolEnableState);
    }

    refreshAllIcons();
    for (PlotToolButton *b : m_buttons)
        b->setEnabled(true);
}

void PlotToolGroup::setupUi()
{
    setObjectName(QStringLiteral("PlotToolGroup"));
    setWindowTitle(QStringLiteral("Form"));
    setFixedSize(kGroupSize);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    verticalLayout->addWidget(frame);

    auto *gridLayout = new QGridLayout(frame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < ButtonCount; ++i) {
        auto *b = new PlotToolButton(frame);
        b->setObjectName(QLatin1String(kButtonNames[i]));
        b->setFixedSize(kButtonSize);
        b->setStyleSheet(QStringLiteral("border: 0"));
        b->setText(QStringLiteral("..."));
        b->setIconSize(kButtonSize);
        b->setFocusPolicy(Qt::NoFocus);
        gridLayout->addWidget(b, i / 2, i % 2);
        m_buttons[i] = b;
    }
}

// Any shape id resolves to the remembered shape, not to the id passed in, because the shared
// button can show only one shape. Code that changes the shape must therefore set m_objectTool
// before it refreshes the icon.
int PlotToolGroup::shownTool(int tool) const
{
    return isShape(tool) ? m_objectTool : tool;
}

// Gives null for ids outside 0 to ToolCount - 1. Shape ids are mapped to the object button before
// the array is read.
PlotToolButton *PlotToolGroup::button(int tool) const
{
    if (tool < 0 || tool >= ToolCount)
        return nullptr;
    return m_buttons[isShape(tool) ? PlotTool::ObjectButton : tool];
}

int PlotToolGroup::shownIcon(int tool) const
{
    if (tool < 0 || tool >= ToolCount)
        return 0;
    return m_shownIcons[isShape(tool) ? PlotTool::ObjectButton : tool];
}

void PlotToolGroup::setButtonIcon(QAbstractButton *button, int tool, bool pressed)
{
    if (!button)
        return;
    const ToolIcons &icons = toolIcons(tool);
    int number;
    // Disabled wins over everything. Otherwise pressing inverts the look: the current tool shows
    // its normal icon while pressed, and another tool shows its selected icon, so the press is
    // visible in both cases.
    if (!button->isEnabled())
        number = icons.disabled;
    else if (tool == m_currentTool)
        number = pressed ? icons.normal : icons.selected;
    else
        number = pressed ? icons.selected : icons.normal;
    // Records the number under the button's index so that shownIcon can report it. A button that
    // is not in the group still gets the icon but leaves no record.
    const auto it = std::find(m_buttons.begin(), m_buttons.end(), button);
    if (it != m_buttons.end())
        m_shownIcons[std::size_t(it - m_buttons.begin())] = number;
    button->setIcon(appIcon(number));
    button->setIconSize(kButtonSize);
}

void PlotToolGroup::refreshToolIcon(int tool, bool pressed)
{
    setButtonIcon(button(tool), shownTool(tool), pressed);
}

void PlotToolGroup::refreshAllIcons()
{
    for (int i = 0; i < ButtonCount; ++i)
        setButtonIcon(m_buttons[i], shownTool(i), false);
}

void PlotToolGroup::setCurrentTool(int tool)
{
    // m_currentTool has to change before the refreshes, since setButtonIcon compares against it;
    // refreshing the previous button earlier would leave it looking selected.
    const int previous = m_currentTool;
    m_currentTool = tool;
    if (tool != previous)
        refreshToolIcon(previous, false);
    refreshToolIcon(tool, false);
    // Also for the same tool: the plot reads two within the double-click
    // interval as a double-click on the tool.
    emit currentToolChanged(m_currentTool);
}

void PlotToolGroup::setToolEnabled(int tool, bool enabled)
{
    PlotToolButton *b = button(tool);
    if (!b)
        return;
    b->setEnabled(enabled);
    // The data tools cannot stay current once they no longer apply.
    const bool dataTool = tool >= PlotTool::Identify && tool <= PlotTool::Zoom;
    // Going through setCurrentTool also emits currentToolChanged, so listeners learn of the fall
    // back to Select. Disabling a tool that is not current leaves the selection alone.
    if (dataTool && !enabled && m_currentTool == tool)
        setCurrentTool(PlotTool::Select);
}

// False for an id without a button, which makes receiveToolChange ignore such ids.
bool PlotToolGroup::isToolEnabled(int tool) const
{
    PlotToolButton *b = button(tool);
    return b && b->isEnabled();
}

// Offsets count from the button's top right pixel, and a negative dy moves up. For a button 26
// wide that pixel is (25, 0), so an offset of (2, -5) gives (27, -5) in button coordinates before
// mapping.
QPoint PlotToolGroup::popupPoint(QAbstractButton *button, int dx, int dy) const
{
    return button->mapToGlobal(button->rect().topRight()) + QPoint(dx, dy);
}

// Releasing the button does not cancel the timer, so a slot passed here must itself check that the
// button is still down and return if not.
void PlotToolGroup::startHold(void (PlotToolGroup::*slot)())
{
    // The group is the timer's context: a pending hold dies with it.
    QTimer::singleShot(holdInterval(), this, slot);
}

void PlotToolGroup::arrowPressed() { refreshToolIcon(PlotTool::Select, true); }
void PlotToolGroup::arrowReleased() { refreshToolIcon(PlotTool::Select, false); }
void PlotToolGroup::arrowClicked() { setCurrentTool(PlotTool::Select); }

void PlotToolGroup::arrowDblClicked()
{
    if (m_plot)
        m_plot->receiveArrowToolDblClick();
}

void PlotToolGroup::textPressed()
{
    refreshToolIcon(PlotTool::Text, true);
    startHold(&PlotToolGroup::isTextStillDown);
}

void PlotToolGroup::textReleased() { refreshToolIcon(PlotTool::Text, false); }
void PlotToolGroup::textClicked() { setCurrentTool(PlotTool::Text); }

void PlotToolGroup::linePressed()
{
    refreshToolIcon(PlotTool::Line, true);
    startHold(&PlotToolGroup::isArrowStillDown);
}

void PlotToolGroup::lineReleased() { refreshToolIcon(PlotTool::Line, false); }
void PlotToolGroup::lineClicked() { setCurrentTool(PlotTool::Line); }

void PlotToolGroup::objectPressed()
{
    refreshToolIcon(m_objectTool, true);
    startHold(&PlotToolGroup::isObjectStillDown);
}

void PlotToolGroup::objectReleased() { refreshToolIcon(m_objectTool, false); }
void PlotToolGroup::objectClicked() { setCurrentTool(m_objectTool); }
void PlotToolGroup::tablePressed() { refreshToolIcon(PlotTool::Table, true); }
void PlotToolGroup::tableReleased() { refreshToolIcon(PlotTool::Table, false); }
void PlotToolGroup::tableClicked() { setCurrentTool(PlotTool::Table); }
void PlotToolGroup::eraserPressed() { refreshToolIcon(PlotTool::Eraser, true); }
void PlotToolGroup::eraserReleased() { refreshToolIcon(PlotTool::Eraser, false); }
void PlotToolGroup::eraserClicked() { setCurrentTool(PlotTool::Eraser); }
void PlotToolGroup::identPressed() { refreshToolIcon(PlotTool::Identify, true); }
void PlotToolGroup::identReleased() { refreshToolIcon(PlotTool::Identify, false); }
void PlotToolGroup::identClicked() { setCurrentTool(PlotTool::Identify); }

// Opens its pop-up at once instead of after a hold. The button has no clicked handler, so using it
// does not make Align the current tool; the result leaves through alignToolSelected.
void PlotToolGroup::alignPressed()
{
    refreshToolIcon(PlotTool::Align, true);
    if (m_buttons[PlotTool::Align]->isDown())
        openAlignPopup();
}

void PlotToolGroup::alignReleased() { refreshToolIcon(PlotTool::Align, false); }
void PlotToolGroup::dataPressed() { refreshToolIcon(PlotTool::DataSelection, true); }
void PlotToolGroup::dataReleased() { refreshToolIcon(PlotTool::DataSelection, false); }
void PlotToolGroup::dataClicked() { setCurrentTool(PlotTool::DataSelection); }

void PlotToolGroup::dataDblClicked()
{
    if (m_plot)
        m_plot->receiveDataSelectionDblClick();
}

void PlotToolGroup::zoomPressed() { refreshToolIcon(PlotTool::Zoom, true); }
void PlotToolGroup::zoomReleased() { refreshToolIcon(PlotTool::Zoom, false); }
void PlotToolGroup::zoomClicked() { setCurrentTool(PlotTool::Zoom); }

void PlotToolGroup::zoomDblClicked()
{
    if (m_plot)
        m_plot->receiveZoomDblClick();
}

void PlotToolGroup::isObjectStillDown()
{
    if (!m_buttons[PlotTool::ObjectButton]->isDown())
        return;
    auto *action = new ObjectWidgetAction(-1, QString(), this);
    // Connected before the pop-up runs, so that a choice made while it is open is received.
    connect(action, &StylePopupAction::currentValueChanged, this, &PlotToolGroup::receiveObjectSelection);
    runPopup(action, PlotTool::ObjectButton, QPoint(2, -5));
}

// The value is a cell number, with -1 for no choice: cell 0 gives Box and cell 2 gives Box + 2.
// The shape is stored before setCurrentTool because the icon refresh there reads m_objectTool.
void PlotToolGroup::receiveObjectSelection(int value)
{
    if (value == -1)
        return;
    m_objectTool = value + kFirstShape;
    setCurrentTool(m_objectTool);
}

void PlotToolGroup::isAlignStillDown()
{
    if (m_buttons[PlotTool::Align]->isDown())
        openAlignPopup();
}

void PlotToolGroup::openAlignPopup()
{
    auto *action = new AlignWidgetAction(-1, appMenuText(kAlignmentTitle), this);
    connect(action, &StylePopupAction::currentValueChanged, this, &PlotToolGroup::receiveAlignSelection);
    runPopup(action, PlotTool::Align, QPoint(2, -19));
}

// The tool must be a button index here, not a shape id, as it is used on m_buttons directly. Since
// setDown emits no released signal, the icon is put back by hand first. With the button already
// up, the later mouse release produces no click either, so opening a pop-up does not also select
// the tool.
void PlotToolGroup::runPopup(StylePopupAction *action, int tool, const QPoint &offset)
{
    PlotToolButton *b = m_buttons[tool];
    refreshToolIcon(tool, false);
    // The menu takes the mouse: the button must not stay down after it.
    b->setDown(false);
    StylePopupMenu::run(action, popupPoint(b, offset.x(), offset.y()));
}

// Translates the cell into an alignment code: cell 1 sends 2 and cell 5 sends 1. A cell beyond the
// table sends 0, while -1 sends nothing.
void PlotToolGroup::receiveAlignSelection(int value)
{
    if (value == -1)
        return;
    const int cells = int(sizeof kAlignCodes / sizeof kAlignCodes[0]);
    emit alignToolSelected(value >= 0 && value < cells ? kAlignCodes[value] : 0);
}

void PlotToolGroup::isArrowStillDown()
{
    if (!m_buttons[PlotTool::Line]->isDown())
        return;
    // Head n is built from style n, so positions in the list and style numbers agree, and
    // m_arrowStyle can be passed along as the current one.
    QVector<ArrowHeadSpec> heads;
    for (int style = 0; style < ArrowHeadSpec::TableSize; ++style)
        heads.append(ArrowHeadSpec(qint16(style)));
    auto *action = new ArrowWidgetAction(&heads, m_arrowStyle, true, QString(), this);
    connect(action, &StylePopupAction::currentValueChanged, this, &PlotToolGroup::receiveArrowSelected);
    runPopup(action, PlotTool::Line, QPoint(2, -3));
}

// With style 3 remembered, choosing cell 11 emits 11 but leaves 3 as the style passed to the next
// pop-up. Other choices are both remembered and emitted.
void PlotToolGroup::receiveArrowSelected(int value)
{
    if (value == -1)
        return;
    // Reverse turns the selected lines round; it is no style to keep.
    if (value != kReverseArrow)
        m_arrowStyle = value;
    emit arrowToolSelected(value);
}

void PlotToolGroup::isTextStillDown()
{
    PlotToolButton *b = m_buttons[PlotTool::Text];
    if (!b->isDown() || !m_plot)
        return;
    // The menu edits this local record through the pointer given to textAction, so the plot sees
    // nothing until the menu has closed. The record is declared before textAction because it must
    // outlive it.
    LAttributes attributes = m_plot->selectionTextAttributes();
    QStringList fonts = RecentFonts::instance()->families();
    fonts.sort(Qt::CaseSensitive);
    PlotColorPaletteAction colourAction(m_plot->colorPalette, -1, appMenuText(kTextColorTitle));
    PlotTextMenuAction textAction(&attributes, fonts, m_plot->settings.labelOptions.linkTextColor, false);
    // The menu runs its own event loop, during which the plot can be destroyed; the guarded
    // pointer then turns null and the final step is skipped.
    QPointer<Plot> plot = m_plot;
    // The menu is the plot's child: it may go with the plot while it runs.
    QPointer<QMenu> menu(textAction.buildMenu(plot, &colourAction));
    menu->adjustSize();
    refreshToolIcon(PlotTool::Text, false);
    b->setDown(false);
    StylePopupMenu::exec(*menu, popupPoint(b, 2, -3));
    // The menu goes before the actions it holds.
    delete menu.data();
    // Closing the menu without a choice leaves the plot untouched. After several choices the code
    // names just the last one, though the record holds them all.
    if (plot && textAction.isChanged())
        plot->applyTextAttributes(textAction.changedCode(), attributes);
}

// The object button's id stands for the remembered shape and is replaced by it, so m_currentTool
// gets the concrete shape. Requests for a disabled tool are dropped without a signal.
void PlotToolGroup::receiveToolChange(int tool)
{
    if (tool == PlotTool::ObjectButton) {
        if (!isToolEnabled(PlotTool::ObjectButton))
            return;
        tool = m_objectTool;
    } else if (!isToolEnabled(tool)) {
        return;
    }
    setCurrentTool(tool);
}

// Changes the remembered shape along with the current tool, so later clicks on the object button
// choose the same shape again.
void PlotToolGroup::receiveObjectToolChange(int tool)
{
    m_objectTool = tool;
    setCurrentTool(tool);
}

void PlotToolGroup::receiveToolEnableState(int tool, bool enabled)
{
    setToolEnabled(tool, enabled);
}
