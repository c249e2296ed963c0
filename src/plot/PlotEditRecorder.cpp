#include "plot/PlotEditRecorder.h"

#include "plot/Plot.h"

PlotEditRecorder::~PlotEditRecorder() = default;

int PlotEditRecorder::pushAddGroup(int parent, int before, int subtype, int wantedIndex, bool, bool)
{
    return m_recordedPlot ? m_recordedPlot->items.addGroupItem(parent, before, subtype, wantedIndex) : -1;
}

int PlotEditRecorder::pushAddLabel(const PlotLabel &label, int parent, int before, bool select, bool)
{
    return m_recordedPlot ? m_recordedPlot->items.addNewLabelItem(label, parent, before, -1, select) : -1;
}

int PlotEditRecorder::pushAddObject(const PlotObject &holder, int parent, int before, bool select, bool)
{
    return m_recordedPlot ? m_recordedPlot->items.addObjectItem(holder, parent, before, -1, select) : -1;
}

void PlotEditRecorder::pushDeleteOrderListItem(int, int item, bool)
{
    if (m_recordedPlot)
        m_recordedPlot->items.deleteOrderListItem(item);
}

int PlotEditRecorder::pushGroupPlotItems(int parent, int wantedIndex, const QVector<int> &members,
                                         bool deselectFirst, bool selectGroup)
{
    return m_recordedPlot ? m_recordedPlot->groupItems(parent, wantedIndex, members, deselectFirst, selectGroup)
                          : wantedIndex;
}

void PlotEditRecorder::pushUnGroupPlotItem(int, int group, bool, bool reselect)
{
    if (m_recordedPlot)
        m_recordedPlot->ungroupItem(group, reselect);
}

void PlotEditRecorder::pushEditLabel(int, const PlotLabel &, const PlotLabel &) {}
void PlotEditRecorder::pushEditObject(int, const PlotObject &, const PlotObject &) {}

void PlotEditRecorder::pushMoveObject(int item, const QPointF &offset, bool repaint, bool recalcGroups)
{
    if (m_recordedPlot)
        m_recordedPlot->moveItem(item, offset, true, repaint, recalcGroups);
}

void PlotEditRecorder::pushMovePieSection(int item, int slice, const QPointF &offset, bool recalc)
{
    if (m_recordedPlot)
        m_recordedPlot->movePieSlice(item, slice, offset, true, recalc);
}

void PlotEditRecorder::pushResizeObject(int item, const QRectF &, const QRectF &newBounds, bool repaint,
                                        bool recalcGroups)
{
    if (m_recordedPlot)
        m_recordedPlot->setItemBounds(item, newBounds, repaint, recalcGroups);
}

void PlotEditRecorder::pushSetLinePosition(int, const QLineF &, const QLineF &) {}

void PlotEditRecorder::pushSelectItem(int item, bool repaint)
{
    if (m_recordedPlot)
        m_recordedPlot->selectItem(item, repaint);
}

void PlotEditRecorder::pushShiftListOrderItem(int parent, int item, bool towardsFront, bool toEnd)
{
    if (m_recordedPlot)
        m_recordedPlot->shiftItem(parent, item, towardsFront, toEnd);
}

void PlotEditRecorder::pushSetPlotSize(const PlotDimensions &, const PlotDimensions &newDimensions)
{
    if (m_recordedPlot)
        m_recordedPlot->setPageGeometry(newDimensions, false);
}

void PlotEditRecorder::pushSetLayoutBackground(const ObjectAttributes &, const ObjectAttributes &) {}

void PlotEditRecorder::pushSetDisplayLegend(bool show)
{
    if (m_recordedPlot)
        m_recordedPlot->setDisplayLegend(show);
}

void PlotEditRecorder::pushSetDisplayTitle(bool show)
{
    if (m_recordedPlot)
        m_recordedPlot->setDisplayTitle(show);
}

void PlotEditRecorder::pushSetDisplayFitEqn(bool show)
{
    if (m_recordedPlot)
        m_recordedPlot->setDisplayFitEqn(show);
}

void PlotEditRecorder::pushRebuildThePlot(int mode)
{
    if (m_recordedPlot)
        emit m_recordedPlot->rebuildThePlot(mode, PlotRebuildFlags(), 0);
}

void PlotEditRecorder::pushRecalcGroupFrame(int group)
{
    if (m_recordedPlot)
        m_recordedPlot->items.recalcGroupFrame(group);
}

void PlotEditRecorder::pushDoRecalcGroupList(int group)
{
    if (m_recordedPlot)
        m_recordedPlot->items.recalcGroupList(group);
}

void PlotEditRecorder::pushSetLegend(const QRectF &legendRect, int group)
{
    if (m_recordedPlot)
        m_recordedPlot->arrangeLegendLabels(legendRect, group);
}

void PlotEditRecorder::pushUndoRecalcGroupFrames(int) {}
void PlotEditRecorder::pushUndoRecalcGroupList(int) {}
void PlotEditRecorder::pushUndoSetLegend(const QRectF &, int) {}
void PlotEditRecorder::pushRedoToolRefresh() {}
void PlotEditRecorder::pushUndoToolRefresh() {}

void PlotEditRecorder::beginUndoMacro(int) {}

void PlotEditRecorder::endUndoMacro() {}
