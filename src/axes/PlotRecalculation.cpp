#include "axes/PlotRecalculation.h"

#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "plot/AxisFrame.h"
#include "axes/MinorTicks.h"
#include "axes/PlotDataGathering.h"
#include "axes/PlotRebuildHost.h"
#include "axes/PlotRebuildSteps.h"
#include "axes/PlotRebuildWork.h"
#include "axes/PlotTypeRoute.h"
#include "objects/GroupObject.h"
#include "objects/PlotDataObject.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotItemList.h"
#include "plot/PlotRebuildState.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"

#include <algorithm>

namespace {

constexpr int NoDataMessage = 128;
using PlotRebuildScriptFlag::KeepAxisBreaks;
using PlotRebuildScriptFlag::KeepColumnLinkLists;

int effectiveMode(int mode)
{
    return mode == 4 ? 1 : mode;
}

// Everything a rebuild changes on its way and must not leave behind: the
// busy flag, the moved first rows, a half-recorded display list, the
// plot-data item held unready with repaints off, and category data made
// for this rebuild. The normal path takes each back at its own step; an
// early return or an exception leaves the rest to the destructor.
class RebuildScope
{
public:
    RebuildScope(PlotRebuildHost &host, PlotRebuildSteps &steps) : m_host(host), m_steps(steps)
    {
        m_host.state().rebuildInProgress = true;
    }
    RebuildScope(const RebuildScope &) = delete;
    RebuildScope &operator=(const RebuildScope &) = delete;

    ~RebuildScope()
    {
        if (m_recording) {
            // Back to the commands the plot showed before.
            m_host.state().displayList = m_savedList;
        }
        if (m_drawing) {
            setPlotDataItemReady(m_host.items(), m_mainGroup, true);
            m_host.setUpdatesEnabled(true);
        }
        restoreFirstRows();
        clearCategoryData();
        m_host.state().rebuildInProgress = false;
    }

    void saveFirstRows()
    {
        m_firstRows = m_host.selection().saveFirstRows();
        m_rowsSaved = true;
    }
    void restoreFirstRows()
    {
        if (!m_rowsSaved)
            return;
        m_host.selection().restoreFirstRows(m_firstRows);
        m_rowsSaved = false;
    }
    // From the extents step on, category data may belong to this rebuild.
    void categoryDataMade() { m_categoryData = true; }
    void clearCategoryData()
    {
        if (!m_categoryData)
            return;
        m_categoryData = false;
        m_steps.clearCategoryData(m_host);
    }

    void beginDrawing(int mainGroup)
    {
        m_mainGroup = mainGroup;
        m_drawing = true;
        setPlotDataItemReady(m_host.items(), mainGroup, false);
        m_host.setUpdatesEnabled(false);
    }
    void endDrawing()
    {
        m_drawing = false;
        setPlotDataItemReady(m_host.items(), m_mainGroup, true);
        m_host.setUpdatesEnabled(true);
    }
    void beginRecording(const QRectF &frame)
    {
        PlotDisplayList &list = m_host.state().displayList;
        // Shares the bytes until recording writes: no copy is made unless
        // the old list must come back.
        m_savedList = list;
        m_recording = true;
        list.beginRecording(frame);
    }
    void endRecording()
    {
        m_host.state().displayList.endRecording();
        m_recording = false;
        m_savedList = PlotDisplayList();
    }

private:
    PlotRebuildHost &m_host;
    PlotRebuildSteps &m_steps;
    QVector<int> m_firstRows;
    PlotDisplayList m_savedList;
    int m_mainGroup = -1;
    bool m_rowsSaved = false;
    bool m_categoryData = false;
    bool m_drawing = false;
    bool m_recording = false;
};

bool anyXRows(const PlotDataSelection &selection, const PlotRebuildWork &work)
{
    for (int e = 0; e < selection.count(); ++e)
        if (work.rowCount(e, selection.entries[e].columns[0]) != 0)
            return true;
    return false;
}

bool runExtentsStep(PlotRebuildHost &host, PlotRebuildSteps &steps, PlotRebuildWork &work,
                    const PlotTypeRoute &route, int mode, bool isTemplate)
{
    switch (route.extents) {
    case PlotExtentsStep::ColumnExtents:
        return steps.gatherAxisExtents(host, work, route.extentsMode)
            || steps.scaleAxesForPlot(host, work, mode, isTemplate);
    case PlotExtentsStep::CategoryAxes:
        return steps.scaleCategoryAxes(host, work, mode);
    case PlotExtentsStep::PieData:
        return steps.gatherPieData(host, work, mode);
    case PlotExtentsStep::FillData:
        return steps.gatherFillData(host, work) || steps.scaleAxesForPlot(host, work, mode, isTemplate);
    case PlotExtentsStep::None:
        break;
    }
    return false;
}

void applyTypeLayout(PlotRebuildHost &host, bool keepPage)
{
    PlotSettings &s = host.settings();
    PlotRebuildState &state = host.state();
    s.resetPlotUnitRect();
    state.frameGeometry = host.defaultLayoutForType(std::clamp(s.plotType, 1, PlotSettings::MaxPlotType));
    const PlotFrameGeometry &g = state.frameGeometry;
    s.dimensions.innerRect = g.innerRect;
    s.dimensions.canvasRect = g.canvasRect;
    s.hideLegend = g.hideLegend;
    s.hideTitle = g.hideTitle;
    s.showValues = g.showValues;
    s.legendBoxAttributes = g.legendBoxAttributes;
    if (!keepPage) {
        s.dimensions.pageRect = g.pageRect;
        host.resetWindowSize();
    }
}

qint16 derivedMinorCount(double step, int majorCount, qint32 current)
{
    qint16 count = qint16(std::clamp(current, qint32(0), qint32(32767)));
    autoMinorCount(step, majorCount, count);
    return count;
}

// Minor tick counts that follow the major steps auto-scaling chose.
void setAutoMinorCounts(PlotSettings &s, const PlotRebuildWork &work)
{
    struct AxisAndExtent
    {
        Axis *axis;
        const ALimits *extent;
    };
    const AxisAndExtent axes[] = {{&s.axes.xAxis, &work.extents.x},
                                  {&s.axes.yAxis, &work.extents.y},
                                  {&s.axes.y2Axis, &work.extents.y2},
                                  {&s.axes.x2Axis, &work.extents.x2}};
    for (const AxisAndExtent &a : axes) {
        Axis &axis = *a.axis;
        if (axis.minorTics.tickMode != ATics::FixedCount)
            axis.minorTics.count = derivedMinorCount(axis.limits.majorStep, a.extent->intervalCount,
                                                     axis.minorTics.count);
        ABreakInfo &b = axis.breakInfo;
        if (!b.breakOn || b.postBreakMinorTickMode != 1)
            continue;
        if (axis.isLogarithmic() && b.postBreakScaleType == AxisPosition::LinearScale)
            b.postBreakMinorCount = derivedMinorCount(b.postBreakMajorStep, int(b.postBreakMajorCount),
                                                      qint32(b.postBreakMinorCount));
        else
            b.postBreakMinorCount = axis.minorTics.count;
    }
}

void runBuilders(PlotRebuildHost &host, PlotRebuildSteps &steps, PlotRebuildWork &work, const PlotTypeRoute &route,
                 int mode)
{
    if (route.builder == PlotBuilder::None)
        return;
    const PlotSettings &s = host.settings();
    if (route.builder == PlotBuilder::Fill)
        work.variableCounter = work.fill.count;
    if (route.builder == PlotBuilder::Histogram) {
        // The builder works on a copy of the bin counts.
        const QVector<QVector<int>> bins = work.binCounts;
        steps.runBuilder(host, work, route.builder, false, mode);
        work.binCounts = bins;
    } else {
        steps.runBuilder(host, work, route.builder, false, mode);
    }
    if (route.builder == PlotBuilder::Bubble)
        steps.computeBubbleLegendValues(host, work);

    const bool overlay = s.boxShowsPoints
        && (route.overlay == DotOverlay::WhenAsked
            || (route.overlay == DotOverlay::WhenNoColumnFlagged && !host.selection().anyColumnFlagged()));
    if (overlay)
        steps.runBuilder(host, work, PlotBuilder::Dot, true, mode);
}

int findGroup(const PlotItemList &items, int under, int subtype)
{
    return items.findItemOfKind(under, AbstractPObject::Group, subtype, 1);
}

// Drops the labels no step re-used, and the group when nothing is left.
// Returns the group, or -1 when it was deleted.
int purgeGroup(PlotItemList &items, int group)
{
    items.deleteMarkedLabels(group);
    if (items.isEmptyGroup(group)) {
        items.deleteOrderListItem(group);
        return -1;
    }
    return group;
}

} // namespace

void setPlotDataItemReady(PlotItemList &items, int group, bool ready)
{
    if (group < 0)
        return;
    const int item = items.findItemOfKind(group, AbstractPObject::PlotData, -1, 1);
    if (item < 0)
        return;
    const PListObject &entry = items.order.at(item);
    if (entry.itemIndex < 0 || entry.itemIndex >= items.objects.size())
        return;
    if (AbstractPObject *o = items.objects.at(entry.itemIndex).object())
        if (o->kind == AbstractPObject::PlotData)
            static_cast<PlotDataObject *>(o)->ready = ready;
}

void clearMarkPoints(PlotRebuildState &state)
{
    state.markPoints.resize(0);
}

void resetPlotForRebuild(PlotRebuildHost &host, int mode, int scriptFlags)
{
    PlotSettings &s = host.settings();
    PlotRebuildState &state = host.state();
    if (mode == 1) {
        if (!(scriptFlags & KeepColumnLinkLists))
            host.clearColumnLinkLists(true);
        host.removeAllErrorBars();
        PlotItemList &items = host.items();
        items.deleteItemChain(items.firstChildOf(PlotItemList::kRoot));
        items.initOrderList();
        host.clearDeferredWarnings();
        s.axes.secondSwapFlag = s.axes.axesSwapped;
        if (!(scriptFlags & KeepAxisBreaks))
            s.clearAxisBreaks();
    }
    state.workingLabelStyles = s.labelKindAttributes;
    host.clearLabelLayoutMemory();
    s.recalcClearedFlag = false;
    s.templateClearedFlag = false;
    s.pie.sliceCount = 0;
    state.fresh = false;
    s.notYetCalculated = false;
    host.markWindowModified(true);
    clearMarkPoints(state);
    state.points.entries.resize(0);
    state.points.values.resize(0);
    state.legacyPicture.clear();
    state.legacyInnerPicture.clear();
}

void clearPlotForReload(PlotRebuildHost &host)
{
    PlotSettings &s = host.settings();
    PlotRebuildState &state = host.state();
    host.clearLinkedColumnFits(true);
    host.removeAllErrorBars();
    PlotItemList &items = host.items();
    items.deleteItemChain(items.firstChildOf(PlotItemList::kRoot));
    items.initOrderList();
    host.clearDeferredWarnings();
    s.axes.secondSwapFlag = s.axes.axesSwapped;
    s.clearAxisBreaks();
    state.workingLabelStyles = s.labelKindAttributes;
    s.recalcClearedFlag = false;
    s.templateClearedFlag = false;
    s.pie.sliceCount = 0;
    clearMarkPoints(state);
    state.points.entries.resize(0);
    state.points.values.resize(0);
    state.legacyPicture.clear();
    state.legacyInnerPicture.clear();
    host.markWindowModified(true);
}

bool recalculatePlot(PlotRebuildHost &host, PlotRebuildSteps &steps, int modeArgument, PlotRebuildFlags flags,
                     int scriptFlags)
{
    bool recalcFits = flags.testFlag(PlotRebuildFlag::RecalcFits);
    const bool noTitle = flags.testFlag(PlotRebuildFlag::NoTitle);
    const bool isTemplate = flags.testFlag(PlotRebuildFlag::Template);
    PlotRebuildState &state = host.state();
    if (state.rebuildInProgress)
        return false;
    RebuildScope scope(host, steps);

    PlotSettings &s = host.settings();
    PlotDataSelection &selection = host.selection();
    const int type = s.plotType;
    const bool textPlot = type == PlotType::Text;

    if (!state.legacyPicture.isEmpty() || !state.legacyInnerPicture.isEmpty())
        recalcFits = true;
    if (selection.isEmpty() && !textPlot) {
        showMessage(NoDataMessage);
        return true;
    }
    if (selection.validate(true) || selection.checkTextColumns(type))
        return true;

    const int mode = effectiveMode(modeArgument);
    if (mode == 1 && !(scriptFlags & KeepAxisBreaks))
        s.clearAxisBreaks();
    if (type == PlotType::Histogram && s.generalOptions.binsBySize())
        s.axes.xAxis.limits.setMinMaxAuto();

    PlotRebuildWork work(selection.count());
    scope.saveFirstRows();
    gatherPlotData(type, selection, work.rowCounts);
    if (!textPlot && (selection.isEmpty() || !anyXRows(selection, work))) {
        scope.restoreFirstRows();
        showMessage(NoDataMessage);
        return true;
    }

    const PlotTypeRoute route = plotTypeRoute(type);
    scope.categoryDataMade();
    if (runExtentsStep(host, steps, work, route, mode, isTemplate))
        return true;

    host.clearUndoStack();
    if (mode == 1)
        applyTypeLayout(host, modeArgument == 4);
    if (!textPlot)
        setAutoMinorCounts(s, work);
    s.setFrameValues(s.axisFrameRect());
    resetPlotForRebuild(host, mode, scriptFlags);

    PlotItemList &items = host.items();
    bool failed = false;
    const int mainGroup = items.ensurePlotDataObject();
    if (mainGroup < 0) {
        failed = true;
    } else {
        const QRectF frame = s.dimensions.internalRect();
        scope.beginDrawing(mainGroup);
        if (mode != 1)
            steps.rememberGeneratedLabels(host, mode);

        scope.beginRecording(frame);
        PlotDisplayList &list = state.displayList;
        list.recordPenNormal();
        list.recordForeColorOnWhite(BlackColorIndex);

        AxisFrame::placeAxes(s);
        if (mode != 1 && s.axes.axesSwapped != s.axes.secondSwapFlag)
            steps.reseatAxisTitles(host);
        s.axes.secondSwapFlag = s.axes.axesSwapped;

        if (type == PlotType::Pie) {
            if (mode == 1 || mode == 3)
                steps.makePieLabel(host, mode);
        } else if (!textPlot) {
            steps.recordGrids(host, work);
            steps.makeTickLabels(host, work, mode);
            // A retitle renews the axis titles with the plot title, so that
            // they name the columns now plotted.
            if (mode == 1 || (mode == 3 && !noTitle))
                steps.makeAxisTitles(host, mode);
        }
        if (!noTitle && (mode == 1 || mode == 3))
            steps.makePlotTitle(host, mode);

        if (recalcFits) {
            if (isTemplate) {
                const int fits = findGroup(items, PlotItemList::kRoot, GroupObject::FitEquations);
                if (fits >= 0)
                    items.markGroupLabels(fits);
                items.refreshLinkedTables(PlotItemList::kRoot);
            }
            host.recalculateCurveFits(true);
        }

        runBuilders(host, steps, work, route, mode);

        if (type == PlotType::Bubble || (mode != 0 && !textPlot)) {
            const bool boxLegend = type == PlotType::Box || type == PlotType::Percentile;
            steps.makeLegend(host, work, boxLegend ? work.boxLegendCount : work.variableCounter, mode, mainGroup);
        }
        if (type != PlotType::Pie && !textPlot)
            steps.recordAxisLines(host, work);
        scope.endRecording();

        const int values = findGroup(items, mainGroup, GroupObject::BuilderLabels);
        if (values >= 0 && purgeGroup(items, values) >= 0)
            items.recalcGroupTreeFrames(values);
        const int fits = findGroup(items, PlotItemList::kRoot, GroupObject::FitEquations);
        if (fits >= 0 && purgeGroup(items, fits) >= 0) {
            PListObject &entry = items.order[fits];
            entry.setVisible(s.showFitEquations);
            if (!s.showFitEquations)
                entry.setSelected(false);
            items.recalcGroupTreeFrames(fits);
        }
        if (recalcFits && isTemplate)
            items.deleteMarkedLinkedTables(PlotItemList::kRoot);

        host.setFitTablesVisible(s.showFitEquations, PlotItemList::kRoot);
        items.recalcGroupFrame(mainGroup);
        scope.endDrawing();
    }

    scope.clearCategoryData();
    scope.restoreFirstRows();
    host.showDeferredWarnings();
    if (!failed)
        host.updateLayoutForPlot(host.windowId());
    return failed;
}
