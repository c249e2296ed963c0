#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QVector>

class ObjectAttributes;
class Plot;
class PlotDimensions;
class PlotLabel;
class PlotObject;

// What every undoable edit of a plot's items goes through. The plot calls
// one push per kind of change; the plot window records each as an undo
// step (its stack then makes the change), while this base makes the change
// at once and records nothing: the behaviour with undo recording off, and
// of a plot that has no window.
//
// The edit, line-position and one-sided pushes change nothing here: their
// callers have made the change already, or the step only matters when it
// is undone or redone. Item indices are order indices, groups the order
// index of a group (the root 1 for the whole plot).
class PlotEditRecorder
{
public:
    explicit PlotEditRecorder(Plot *plot = nullptr) : m_recordedPlot(plot) {}
    virtual ~PlotEditRecorder();

    Plot *recordedPlot() const { return m_recordedPlot; }
    void setRecordedPlot(Plot *plot) { m_recordedPlot = plot; }

    // The adds answer the order index obtained, -1 when the item could not
    // be made.
    virtual int pushAddGroup(int parent, int before, int subtype, int wantedIndex, bool deselectFirst,
                             bool notify);
    virtual int pushAddLabel(const PlotLabel &label, int parent, int before, bool select, bool deselectFirst);
    virtual int pushAddObject(const PlotObject &holder, int parent, int before, bool select, bool deselectFirst);
    virtual void pushDeleteOrderListItem(int parent, int item, bool reselect);
    // Answers the group's order index, or wantedIndex when nothing was grouped.
    virtual int pushGroupPlotItems(int parent, int wantedIndex, const QVector<int> &members, bool deselectFirst,
                                   bool selectGroup);
    virtual void pushUnGroupPlotItem(int parent, int group, bool deselectFirst, bool reselect);
    virtual void pushEditLabel(int item, const PlotLabel &oldLabel, const PlotLabel &newLabel);
    virtual void pushEditObject(int item, const PlotObject &oldObject, const PlotObject &newObject);
    virtual void pushMoveObject(int item, const QPointF &offset, bool repaint, bool recalcGroups);
    virtual void pushMovePieSection(int item, int slice, const QPointF &offset, bool recalc);
    virtual void pushResizeObject(int item, const QRectF &oldBounds, const QRectF &newBounds, bool repaint,
                                  bool recalcGroups);
    virtual void pushSetLinePosition(int item, const QLineF &oldLine, const QLineF &newLine);
    virtual void pushSelectItem(int item, bool repaint);
    virtual void pushShiftListOrderItem(int parent, int item, bool towardsFront, bool toEnd);
    virtual void pushSetPlotSize(const PlotDimensions &oldDimensions, const PlotDimensions &newDimensions);
    // The layout background belongs to the window: nothing here.
    virtual void pushSetLayoutBackground(const ObjectAttributes &oldAttributes,
                                         const ObjectAttributes &newAttributes);
    virtual void pushSetDisplayLegend(bool show);
    virtual void pushSetDisplayTitle(bool show);
    virtual void pushSetDisplayFitEqn(bool show);
    virtual void pushRebuildThePlot(int mode);
    virtual void pushRecalcGroupFrame(int group);
    virtual void pushDoRecalcGroupList(int group);
    virtual void pushSetLegend(const QRectF &legendRect, int group);
    virtual void pushUndoRecalcGroupFrames(int group);
    virtual void pushUndoRecalcGroupList(int group);
    virtual void pushUndoSetLegend(const QRectF &legendRect, int group);
    virtual void pushRedoToolRefresh();
    virtual void pushUndoToolRefresh();

    // One undo step of the pushes in between, named by a MiscStrings
    // number; nothing here.
    virtual void beginUndoMacro(int textId);
    virtual void endUndoMacro();
    // Macros open now.
    virtual int openUndoMacros() const { return 0; }
    // The history forgotten (a rebuild renumbers the items its steps name);
    // nothing here.
    virtual void clearUndoHistory() {}

private:
    Plot *m_recordedPlot;
};
