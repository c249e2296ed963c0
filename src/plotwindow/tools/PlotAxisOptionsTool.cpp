/*
 * Shows a pop-up menu of one axis's options and applies the chosen entry to the plot. A mouse
 * press copies the axis state with readAxis(), builds the menu from that copy and runs it; the
 * slots then write to the plot's own settings, not to the copy. Changes end in
 * rememberAndRebuild(), which stores the settings as defaults and asks for a rebuild. For a second
 * axis that is linked to its primary one, the menu gains a link submenu and loses the entries that
 * the primary axis decides.
 */
#include "plotwindow/tools/PlotAxisOptionsTool.h"

#include "core/AppServices.h"
#include "core/FormatNameLists.h"
#include "core/PlotTypeCodes.h"
#include "plot/Plot.h"
#include "plot/PlotDialogPrompt.h"
#include "plotwindow/tools/AxisToolPainting.h"

#include <QMenu>
#include <QMouseEvent>

#include <initializer_list>

namespace {

constexpr int OptionsToolIcon = 186;

// MenuStrings.
constexpr int ScaleMenuText = 279;
constexpr int ReverseText = 280;
constexpr int AutoScaleText = 281;
constexpr int MajorMenuText = 282;
constexpr int MinorMenuText = 283;
constexpr int FormatMenuText = 284;
constexpr int LinkMenuText = 285;
// The texts are consecutive and buildMenu adds the scale type to this number: type 2 reads 288,
// "Ln".
constexpr int FirstScaleText = 286;      // "Linear", "Log", "Ln", "Log2"
// The offset from here is also the entry's data, which doTicMenu switches on: 292, "Solid", is
// case 2.
constexpr int FirstTicText = 290;        // "Auto", "Grid", "Solid", "Inside", "Outside"
// Eight texts in a row: offsets 0 to 3 are notations, 4 to 7 are on/off flags.
constexpr int FirstNumberText = 295;     // "General" ... "Show Suffix"
// MiscStrings.
constexpr int LinkTexts[4] = {579, 580, 582, 584};
constexpr int XCaption = 666;
constexpr int X2Caption = 668;
constexpr int YCaption = 669;
constexpr int Y2Caption = 671;

// The notation each of the first four number format items sets.
constexpr int ItemNotation[4] = {2, 1, 0, 3};

bool isOneOf(int value, std::initializer_list<int> list)
{
    for (int v : list)
        if (v == value)
            return true;
    return false;
}

// A negative data value leaves the action without data. The reverse and auto-scale entries use
// that, since their slots take the checked state instead of the action.
QAction *addCheckable(QMenu &menu, const QString &text, int data, bool checked)
{
    QAction *a = menu.addAction(text);
    a->setCheckable(true);
    a->setChecked(checked);
    if (data >= 0)
        a->setData(data);
    return a;
}

} // namespace

PlotAxisOptionsTool::PlotAxisOptionsTool(Plot *plot, QWidget *parent)
    : PaletteToolButton(AxisToolPainting::ToolSize, parent), m_plot(plot), m_icon(appIcon(OptionsToolIcon))
{
}

PlotAxisOptionsTool::~PlotAxisOptionsTool() = default;

void PlotAxisOptionsTool::setAxis(int axisId)
{
    m_axisId = axisId;
    // The repaint is what changes the caption, as paintEvent chooses it from m_axisId.
    update();
}

// Y2 and X2 count as linked unless the plot type is in their list; any other axis is never linked.
// On a DoubleY plot, for example, Y2 is independent while X2 is still linked.
bool PlotAxisOptionsTool::axisIsLinked(int axisId, int plotType)
{
    // On these types the second axis is an axis of its own.
    using namespace PlotType;
    if (axisId == Axis::Y2Index)
        return !isOneOf(plotType, {DoubleY, DoubleXY, DoubleYColumn, DoubleYBar, Bubble});
    if (axisId == Axis::X2Index)
        return !isOneOf(plotType, {DoubleX, DoubleXY});
    return false;
}

// Points into the plot's settings, so writes through it take effect there. The slots fetch it anew
// each time and do nothing when it is null.
Axis *PlotAxisOptionsTool::plotAxis() const
{
    return m_plot ? m_plot->settings.axes.axisById(m_axisId) : nullptr;
}

// Goes by the axis id alone and answers for Y2 and X2 on every plot type. Whether the link is in
// force is for axisIsLinked() to say, so callers ask that first.
ALink *PlotAxisOptionsTool::plotLink() const
{
    if (!m_plot)
        return nullptr;
    if (m_axisId == Axis::Y2Index)
        return &m_plot->settings.axes.yLink;
    if (m_axisId == Axis::X2Index)
        return &m_plot->settings.axes.xLink;
    return nullptr;
}

// Uses m_plot unchecked: a caller must have tested it, directly or by getting a non-null
// plotAxis().
void PlotAxisOptionsTool::rememberAndRebuild(bool recalcFits)
{
    m_plot->rememberSettingsAsDefaults();
    emit m_plot->rebuildThePlot(0, recalcFits ? PlotRebuildFlags(PlotRebuildFlag::RecalcFits) : PlotRebuildFlags());
}

void PlotAxisOptionsTool::mousePressEvent(QMouseEvent *event)
{
    QToolButton::mousePressEvent(event);
    if (!toolRect().contains(event->pos()) || !plotAxis())
        return;
    // Must come before buildMenu(), which reads the members filled here.
    readAxis();
    QMenu menu;
    buildMenu(menu);
    runMenu(menu);
}

// Takes a fresh snapshot on each press. The flags are cleared first because they are otherwise
// only ever set, and would carry over from an earlier axis or plot type.
void PlotAxisOptionsTool::readAxis()
{
    m_axis = *plotAxis();
    m_linkApplies = m_dates = m_times = false;
    int dateAxis = m_axisId;
    if (axisIsLinked(m_axisId, m_plot->settings.plotType)) {
        // The dereference relies on axisIsLinked() being true only for Y2 and X2, the two axes for
        // which plotLink() has a link.
        m_link = *plotLink();
        m_linkApplies = true;
        // A linked axis shows its primary axis's values, so the date or time question is put to
        // that axis: Y2 asks Y, X2 asks X.
        dateAxis = m_axisId == Axis::Y2Index ? Axis::YIndex : Axis::XIndex;
    }
    short code = 0;
    bool usesTimeCode = false;
    // At most one of the two flags gets set; with neither, addFormatMenu offers the number
    // formats.
    if (m_plot->dateColumnFormatForAxis(dateAxis, code, usesTimeCode)) {
        if (usesTimeCode)
            m_times = true;
        else
            m_dates = true;
    }
}

void PlotAxisOptionsTool::buildMenu(QMenu &menu)
{
    using namespace PlotType;
    const int type = m_plot->settings.plotType;

    QMenu *scale = menu.addMenu(appMenuText(ScaleMenuText));
    for (int s = 0; s < 4; ++s)
        addCheckable(*scale, appMenuText(FirstScaleText + s), s, m_axis.position.scaleType == s);
    connect(scale, &QMenu::triggered, this, &PlotAxisOptionsTool::doScaleMenu);

    QAction *reverse = addCheckable(menu, appMenuText(ReverseText), -1, m_axis.position.reverseDirection);
    connect(reverse, &QAction::triggered, this, &PlotAxisOptionsTool::doReverseAxis);
    QAction *autoScale = addCheckable(menu, appMenuText(AutoScaleText), -1, m_axis.limits.isAuto());
    connect(autoScale, &QAction::triggered, this, &PlotAxisOptionsTool::doAutoScale);

    QMenu *major = addTicMenu(menu, MajorMenuText, m_axis.majorTics, &PlotAxisOptionsTool::doMajorTicMenu);
    QMenu *minor = addTicMenu(menu, MinorMenuText, m_axis.minorTics, &PlotAxisOptionsTool::doMinorTicMenu);
    addFormatMenu(menu);

    if (m_linkApplies) {
        QMenu *link = menu.addMenu(appMenuText(LinkMenuText));
        for (int mode = 0; mode < 4; ++mode)
            addCheckable(*link, appText(LinkTexts[mode]), mode, m_link.linkMode == mode);
        // A polar plot rules out the custom entry on either second axis; the list below adds
        // further types for X2 only.
        bool customOff = type == Polar;
        if (m_axisId == Axis::X2Index) {
            customOff = customOff
                || isOneOf(type, {Box, StackColumn, Column, Percentile, HorizontalBar, StackBar, DoubleYColumn,
                                  DoubleYBar, Dot, SummaryColumn, FloatingColumn, FloatingBar})
                || (isOneOf(type, {Probability, XYProbability}) && m_plot->settings.generalOptions.probabilityScale == 1);
        }
        // Entries are added in mode order, so the mode doubles as the index into actions().
        // Inserting an entry or separator before it would disable the wrong one.
        link->actions().at(ALink::CustomTicksAndLabels)->setEnabled(!customOff);
        connect(link, &QMenu::triggered, this, &PlotAxisOptionsTool::doLinkMenu);
        // A linked axis takes its scale, direction and limits from its
        // primary axis, and its ticks too unless they come from the formula.
        scale->menuAction()->setEnabled(false);
        reverse->setEnabled(false);
        autoScale->setEnabled(false);
        if (m_link.linkMode != ALink::CustomTicksAndLabels) {
            major->menuAction()->setEnabled(false);
            minor->menuAction()->setEnabled(false);
        }
    }

    // Plot type limits for the primary axes. They only disable entries, so they add to what the
    // link block above has already switched off.
    if (m_axisId == Axis::XIndex) {
        if (isOneOf(type, {Histogram, Box, Probability, Polar, StackColumn, Column, Percentile, XYProbability,
                           HorizontalBar, StackBar, DoubleYColumn, DoubleYBar, Dot, SummaryColumn, FloatingColumn,
                           FloatingBar}))
            scale->menuAction()->setEnabled(false);
        // The list above without Histogram and Polar: on those two, X loses the scale choice but
        // keeps auto scale.
        if (isOneOf(type, {Box, Probability, StackColumn, Column, Percentile, XYProbability, HorizontalBar, StackBar,
                           DoubleYColumn, DoubleYBar, Dot, SummaryColumn, FloatingColumn, FloatingBar}))
            autoScale->setEnabled(false);
    } else if (m_axisId == Axis::YIndex) {
        if (isOneOf(type, {Histogram, StackColumn, StackBar}))
            scale->menuAction()->setEnabled(false);
    }
    // Stands outside the axis tests, so it holds for whichever axis the tool shows.
    if (type == Polar)
        reverse->setEnabled(false);
}

// Builds both tick submenus; tics supplies the check marks and slot decides whether the choice
// lands in the major or the minor ticks.
QMenu *PlotAxisOptionsTool::addTicMenu(QMenu &menu, int text, const ATics &tics,
                                       void (PlotAxisOptionsTool::*slot)(QAction *))
{
    // On a circular polar grid the grey entry is disabled and a stored GreyGrid is shown as
    // "Solid" instead. Clicking that checked entry unchecks it, and doTicMenu then stores NoGrid.
    const bool polarGrid = m_plot->settings.plotType == PlotType::Polar
        && m_plot->settings.generalOptions.polarGridType == GeneralPlotOptions::CircularPolarGrid;
    QMenu *sub = menu.addMenu(appMenuText(text));
    // Automatic ticks cannot be picked on a logarithmic axis, in step with doScaleMenu, which
    // moves such an axis to FixedCount.
    addCheckable(*sub, appMenuText(FirstTicText), 0, tics.tickMode == ATics::AutomaticTicks)
        ->setEnabled(!m_axis.isLogarithmic());
    addCheckable(*sub, appMenuText(FirstTicText + 1), 1, tics.grid == ATics::GreyGrid)->setEnabled(!polarGrid);
    addCheckable(*sub, appMenuText(FirstTicText + 2), 2,
                 tics.grid == ATics::SolidGrid || (polarGrid && tics.grid == ATics::GreyGrid));
    addCheckable(*sub, appMenuText(FirstTicText + 3), 3, tics.insideTicks);
    addCheckable(*sub, appMenuText(FirstTicText + 4), 4, tics.outsideTicks);
    connect(sub, &QMenu::triggered, this, slot);
    return sub;
}

void PlotAxisOptionsTool::addFormatMenu(QMenu &menu)
{
    QMenu *sub = menu.addMenu(appMenuText(FormatMenuText));
    const LabelFormat &f = m_axis.labelFormat;
    if (m_dates || m_times) {
        const QVector<QString> names = m_dates ? dateFormatNames() : timeFormatNames();
        const int current = m_dates ? f.dateFormat : f.timeFormat;
        // The position in the name list is the entry's data and is stored unchanged as the format
        // number, so the order of the names matters.
        for (int i = 0; i < names.size(); ++i)
            addCheckable(*sub, names.at(i), i, i == current);
        connect(sub, &QMenu::triggered, this,
                m_dates ? &PlotAxisOptionsTool::doDateFormatMenu : &PlotAxisOptionsTool::doTimeFormatMenu);
        return;
    }
    // Menu order and stored notation differ, so both directions go through ItemNotation: the first
    // entry is checked for notation 2 and also sets 2, while the third stands for 0.
    for (int i = 0; i < 4; ++i)
        addCheckable(*sub, appMenuText(FirstNumberText + i), i, f.notation == ItemNotation[i]);
    const bool flags[4] = {f.showTrailingZeros(), f.showThousands(), f.showPrefix(), f.showSuffix()};
    for (int i = 0; i < 4; ++i)
        addCheckable(*sub, appMenuText(FirstNumberText + 4 + i), 4 + i, flags[i]);
    connect(sub, &QMenu::triggered, this, &PlotAxisOptionsTool::doNumFormatMenu);
}

// Unchecking the entry changes nothing in the plot. The mark returns on the next press, because
// the menu is built again from the plot's limits.
void PlotAxisOptionsTool::doAutoScale(bool value)
{
    Axis *axis = plotAxis();
    // Automatic limits are switched off by fixing a limit, not here.
    if (!axis || !value || axis->limits.isAuto())
        return;
    axis->limits.setMinMaxAuto();
    axis->limits.restoreWorkingLimits();
    rememberAndRebuild();
}

void PlotAxisOptionsTool::doReverseAxis(bool value)
{
    Axis *axis = plotAxis();
    if (!axis || axis->position.reverseDirection == value)
        return;
    axis->position.reverseDirection = value;
    rememberAndRebuild();
}

// The tick modes are reset only when the scale really changes, so choosing the current scale again
// keeps them, though the plot is still rebuilt.
void PlotAxisOptionsTool::doScaleMenu(QAction *action)
{
    Axis *axis = plotAxis();
    if (!axis || !action || !action->data().isValid())
        return;
    const int scale = action->data().toInt();
    if (scale != axis->position.scaleType) {
        axis->position.scaleType = qint16(scale);
        // Automatic ticks follow a linear scale; a logarithmic one is
        // ticked by count.
        const qint16 mode = scale == AxisPosition::LinearScale ? ATics::AutomaticTicks : ATics::FixedCount;
        axis->majorTics.tickMode = mode;
        axis->minorTics.tickMode = mode;
    }
    // Fits are recalculated for a scale chosen on X or X2; on a Y axis the rebuild goes without
    // that flag.
    rememberAndRebuild(m_axisId == Axis::XIndex || m_axisId == Axis::X2Index);
}

void PlotAxisOptionsTool::doMajorTicMenu(QAction *action)
{
    if (Axis *axis = plotAxis())
        doTicMenu(action, axis->majorTics);
}

void PlotAxisOptionsTool::doMinorTicMenu(QAction *action)
{
    if (Axis *axis = plotAxis())
        doTicMenu(action, axis->minorTics);
}

// Works on the plot's own tick settings, passed in by the major or minor slot. Unknown data
// returns before the rebuild.
void PlotAxisOptionsTool::doTicMenu(QAction *action, ATics &tics)
{
    if (!m_plot || !action || !action->data().isValid())
        return;
    // QAction toggles before it emits triggered, so this is the state after the click.
    const bool checked = action->isChecked();
    switch (action->data().toInt()) {
    case 0:
        // Automatic ticks are left by choosing a count in the dialog.
        if (!checked)
            return;
        tics.tickMode = ATics::AutomaticTicks;
        break;
    case 1:
        // Grey and solid share one field, so choosing either replaces the other, and unchecking
        // the current one leaves no grid.
        tics.grid = checked ? ATics::GreyGrid : ATics::NoGrid;
        break;
    case 2:
        tics.grid = checked ? ATics::SolidGrid : ATics::NoGrid;
        break;
    case 3:
        tics.insideTicks = checked;
        break;
    case 4:
        tics.outsideTicks = checked;
        break;
    default:
        return;
    }
    rememberAndRebuild();
}

void PlotAxisOptionsTool::doNumFormatMenu(QAction *action)
{
    Axis *axis = plotAxis();
    if (!axis || !action || !action->data().isValid())
        return;
    LabelFormat &f = axis->labelFormat;
    const int item = action->data().toInt();
    // Matters for entries 4 to 7 only, where it is the new value of the flag.
    const bool checked = action->isChecked();
    switch (item) {
    case 0:
    case 1:
    case 2:
    case 3:
        // A notation is chosen, never taken away: unchecking sets it too.
        f.notation = qint16(ItemNotation[item]);
        break;
    case 4: f.setShowTrailingZeros(checked); break;
    case 5: f.setShowThousands(checked); break;
    case 6: f.setShowPrefix(checked); break;
    case 7: f.setShowSuffix(checked); break;
    default: return;
    }
    rememberAndRebuild();
}

void PlotAxisOptionsTool::doDateFormatMenu(QAction *action)
{
    Axis *axis = plotAxis();
    if (!axis || !action || !action->data().isValid())
        return;
    axis->labelFormat.dateFormat = qint16(action->data().toInt());
    rememberAndRebuild();
}

void PlotAxisOptionsTool::doTimeFormatMenu(QAction *action)
{
    Axis *axis = plotAxis();
    if (!axis || !action || !action->data().isValid())
        return;
    axis->labelFormat.timeFormat = qint16(action->data().toInt());
    rememberAndRebuild();
}

// Tests the link again against the plot's present type, so a plot on which this axis stands alone
// is left unchanged. The plain modes are just stored; the custom one also opens the formula
// dialog.
void PlotAxisOptionsTool::doLinkMenu(QAction *action)
{
    Axis *axis = plotAxis();
    if (!axis || !action || !action->data().isValid() || !axisIsLinked(m_axisId, m_plot->settings.plotType))
        return;
    ALink *link = plotLink();
    const int mode = action->data().toInt();
    if (mode >= ALink::NoTicksNoLabels && mode <= ALink::TicksAndLabels) {
        link->linkMode = qint16(mode);
    } else if (mode == ALink::CustomTicksAndLabels) {
        // Label placement is reset only on entering custom mode; choosing it again just reopens
        // the dialog.
        if (link->linkMode != ALink::CustomTicksAndLabels) {
            // The formula's labels are placed automatically.
            axis->position.labelPlacement = AxisPosition::AutomaticLabels;
            link->linkMode = ALink::CustomTicksAndLabels;
        }
        PlotDialogRequest request;
        request.kind = PlotDialogKind::AxisFormula;
        request.plot = m_plot;
        request.page = m_axisId;
        request.plotType = m_plot->settings.plotType;
        PlotDialogAnswer answer;
        // The dialog works on a copy of the settings, so cancelling drops its edits. The custom
        // mode set above stays, and the plot is rebuilt either way.
        answer.settings = m_plot->settings;
        // The tool or the plot may be destroyed while the dialog is open. self must be tested
        // before m_plot, because reading a member of a deleted tool is undefined behaviour.
        QPointer<PlotAxisOptionsTool> self(this);
        const bool accepted = PlotDialogPrompt::run(request, answer);
        if (!self || !m_plot)
            return;
        if (accepted) {
            // Only this axis's link is taken from the edited copy; other differences in it are
            // ignored. plotLink() is called again instead of reusing the pointer from before the
            // dialog.
            const AxisOptions &edited = answer.settings.axes;
            *plotLink() = m_axisId == Axis::Y2Index ? edited.yLink : edited.xLink;
        }
    } else {
        return;
    }
    rememberAndRebuild();
}

void PlotAxisOptionsTool::paintEvent(QPaintEvent *event)
{
    // The X caption is the default, so it also serves any axis id the switch does not list.
    int caption = XCaption;
    switch (m_axisId) {
    case Axis::YIndex: caption = YCaption; break;
    case Axis::Y2Index: caption = Y2Caption; break;
    case Axis::X2Index: caption = X2Caption; break;
    default: break;
    }
    AxisToolPainting::paint(*this, *event, m_icon, appText(caption));
}
