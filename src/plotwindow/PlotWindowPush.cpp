// The plot window's push operations and undo macros: with recording on each
// push makes its command and pushes it (the stack runs its first redo);
// with recording off the base makes the change at once.

#include "plotwindow/PlotWindow.h"

#include "core/AppServices.h"
#include "plotwindow/PlotWindowUndoCommands.h"

#include <QUndoStack>

int PlotWindow::pushAddGroup(int parent, int before, int subtype, int wantedIndex, bool deselectFirst, bool notify)
{
    if (undoRecordingOff)
        return PlotEditRecorder::pushAddGroup(parent, before, subtype, wantedIndex, deselectFirst, notify);
    // notify goes before deselectFirst here, the reverse of this method's own parameters. Both are
    // bool, so the compiler would accept them swapped.
    auto *command = new PWin_AddGroup(this, parent, before, subtype, wantedIndex, notify, deselectFirst);
    m_undoStack->push(command);
    // The index is read after push because the command's first redo is what adds the group. The
    // stack owns the command by then and would delete one that merged into the step before it, so
    // this kind of command must not merge.
    return command->orderIndex();
}

int PlotWindow::pushAddLabel(const PlotLabel &label, int parent, int before, bool select, bool deselectFirst)
{
    if (undoRecordingOff)
        return PlotEditRecorder::pushAddLabel(label, parent, before, select, deselectFirst);
    auto *command = new PWin_AddLabel(this, label, parent, before, select, deselectFirst);
    m_undoStack->push(command);
    return command->orderIndex();
}

int PlotWindow::pushAddObject(const PlotObject &holder, int parent, int before, bool select, bool deselectFirst)
{
    if (undoRecordingOff)
        return PlotEditRecorder::pushAddObject(holder, parent, before, select, deselectFirst);
    auto *command = new PWin_AddObject(this, holder, parent, before, select, deselectFirst);
    m_undoStack->push(command);
    return command->orderIndex();
}

void PlotWindow::pushDeleteOrderListItem(int parent, int item, bool reselect)
{
    if (undoRecordingOff)
        PlotEditRecorder::pushDeleteOrderListItem(parent, item, reselect);
    else
        m_undoStack->push(new PWin_DeleteOrderListItem(this, parent, item, reselect));
}

int PlotWindow::pushGroupPlotItems(int parent, int wantedIndex, const QVector<int> &members, bool deselectFirst,
                                   bool selectGroup)
{
    if (undoRecordingOff)
        return PlotEditRecorder::pushGroupPlotItems(parent, wantedIndex, members, deselectFirst, selectGroup);
    auto *command = new PW_GroupPlotItems(this, parent, wantedIndex, members, deselectFirst, selectGroup);
    m_undoStack->push(command);
    // Read after push for the same reason as orderIndex: the grouping is done by the first redo.
    return command->groupItem();
}

void PlotWindow::pushUnGroupPlotItem(int parent, int group, bool deselectFirst, bool reselect)
{
    if (undoRecordingOff)
        PlotEditRecorder::pushUnGroupPlotItem(parent, group, deselectFirst, reselect);
    else
        m_undoStack->push(new PW_UnGroupPlotItem(this, parent, group, deselectFirst, reselect));
}

// With recording off nothing happens here, not even a base call, so a caller cannot count on this
// method to put the new label in place. The command takes the item last, after both labels.
void PlotWindow::pushEditLabel(int item, const PlotLabel &oldLabel, const PlotLabel &newLabel)
{
    if (!undoRecordingOff)
        m_undoStack->push(new PWin_EditLabel(this, oldLabel, newLabel, item));
}

void PlotWindow::pushEditObject(int item, const PlotObject &oldObject, const PlotObject &newObject)
{
    // Both objects are passed so that undo can bring back the old one and redo the new one; with
    // recording off the call has no effect.
    if (!undoRecordingOff)
        m_undoStack->push(new PWin_EditObject(this, oldObject, newObject, item));
}

void PlotWindow::pushMoveObject(int item, const QPointF &offset, bool repaint, bool recalcGroups)
{
    // repaint reaches only the base version. The command is not given it, so a caller's false has
    // no influence while recording is on.
    if (undoRecordingOff)
        PlotEditRecorder::pushMoveObject(item, offset, repaint, recalcGroups);
    else
        m_undoStack->push(new PWin_MoveObject(this, item, offset, recalcGroups));
}

void PlotWindow::pushMovePieSection(int item, int slice, const QPointF &offset, bool recalc)
{
    if (undoRecordingOff)
        PlotEditRecorder::pushMovePieSection(item, slice, offset, recalc);
    else
        m_undoStack->push(new PWin_MovePieSection(this, item, slice, offset, recalc));
}

void PlotWindow::pushResizeObject(int item, const QRectF &oldBounds, const QRectF &newBounds, bool repaint,
                                  bool recalcGroups)
{
    // Unlike for a move, the command does get repaint. It takes the two rectangles first and the
    // item after them.
    if (undoRecordingOff)
        PlotEditRecorder::pushResizeObject(item, oldBounds, newBounds, repaint, recalcGroups);
    else
        m_undoStack->push(new PWin_ResizeObject(this, oldBounds, newBounds, item, repaint, recalcGroups));
}

void PlotWindow::pushSetLinePosition(int item, const QLineF &oldLine, const QLineF &newLine)
{
    if (!undoRecordingOff)
        m_undoStack->push(new PWin_SetLinePosition(this, item, oldLine, newLine));
}

void PlotWindow::pushSelectItem(int item, bool repaint)
{
    // As for moves, repaint counts only while recording is off.
    if (undoRecordingOff)
        PlotEditRecorder::pushSelectItem(item, repaint);
    else
        m_undoStack->push(new PWin_SelectItem(this, item));
}

void PlotWindow::pushShiftListOrderItem(int parent, int item, bool towardsFront, bool toEnd)
{
    if (undoRecordingOff)
        PlotEditRecorder::pushShiftListOrderItem(parent, item, towardsFront, toEnd);
    else
        m_undoStack->push(new PWin_ShiftListOrderItem(this, parent, item, towardsFront, toEnd));
}

void PlotWindow::pushSetPlotSize(const PlotDimensions &oldDimensions, const PlotDimensions &newDimensions)
{
    if (undoRecordingOff)
        PlotEditRecorder::pushSetPlotSize(oldDimensions, newDimensions);
    else
        m_undoStack->push(new PWin_SetPlotSize(this, oldDimensions, newDimensions));
}

void PlotWindow::pushSetLayoutBackground(const ObjectAttributes &oldAttributes, const ObjectAttributes &newAttributes)
{
    // The recorded branch returns early. The lines after it serve the case of recording off and
    // set the window's own layoutBackground instead of calling the base.
    if (!undoRecordingOff) {
        m_undoStack->push(new PWin_SetLayoutBackground(this, oldAttributes, newAttributes));
        return;
    }
    // The attributes are stored before the redraw so that the page is drawn with the new ones.
    // oldAttributes goes unused on this path, since no undo step is made.
    layoutBackground = newAttributes;
    m_plot->markWindowModified(true);
    m_plot->redrawPage();
}

void PlotWindow::pushSetDisplayLegend(bool show)
{
    if (undoRecordingOff)
        PlotEditRecorder::pushSetDisplayLegend(show);
    else
        m_undoStack->push(new PWin_SetDisplayLegend(this, show));
}

void PlotWindow::pushSetDisplayTitle(bool show)
{
    if (undoRecordingOff)
        PlotEditRecorder::pushSetDisplayTitle(show);
    else
        m_undoStack->push(new PWin_SetDisplayTitle(this, show));
}

void PlotWindow::pushSetDisplayFitEqn(bool show)
{
    if (undoRecordingOff)
        PlotEditRecorder::pushSetDisplayFitEqn(show);
    else
        m_undoStack->push(new PWin_SetDisplayFitEqn(this, show));
}

void PlotWindow::pushRebuildThePlot(int mode)
{
    if (undoRecordingOff)
        PlotEditRecorder::pushRebuildThePlot(mode);
    else
        m_undoStack->push(new PWin_RebuildThePlot(this, mode));
}

void PlotWindow::pushRecalcGroupFrame(int group)
{
    if (undoRecordingOff)
        PlotEditRecorder::pushRecalcGroupFrame(group);
    else
        m_undoStack->push(new PWin_RecalcGroupFrame(this, group));
}

void PlotWindow::pushDoRecalcGroupList(int group)
{
    if (undoRecordingOff)
        PlotEditRecorder::pushDoRecalcGroupList(group);
    else
        m_undoStack->push(new PWin_DoRecalcGroupList(this, group));
}

void PlotWindow::pushSetLegend(const QRectF &legendRect, int group)
{
    if (undoRecordingOff)
        PlotEditRecorder::pushSetLegend(legendRect, group);
    else
        m_undoStack->push(new PWin_SetLegend(this, legendRect, group));
}

void PlotWindow::pushUndoRecalcGroupFrames(int group)
{
    // With recording off there is no history for this command to serve, so unlike
    // pushRecalcGroupFrame it has no base call to fall back on.
    if (!undoRecordingOff)
        m_undoStack->push(new PWin_UndoRecalcGroupFrames(this, group));
}

void PlotWindow::pushUndoRecalcGroupList(int group)
{
    if (!undoRecordingOff)
        m_undoStack->push(new PWin_UndoRecalcGroupList(this, group));
}

void PlotWindow::pushUndoSetLegend(const QRectF &legendRect, int group)
{
    if (!undoRecordingOff)
        m_undoStack->push(new PWin_UndoSetLegend(this, legendRect, group));
}

void PlotWindow::pushRedoToolRefresh()
{
    // The two tool refresh commands are made only as steps of the history; without recording
    // neither refresh takes place here.
    if (!undoRecordingOff)
        m_undoStack->push(new PWin_RedoToolRefresh(this));
}

void PlotWindow::pushUndoToolRefresh()
{
    if (!undoRecordingOff)
        m_undoStack->push(new PWin_UndoToolRefresh(this));
}

void PlotWindow::beginUndoMacro(int textId)
{
    // The depth is left alone while recording is off, so recording must not be switched between a
    // begin and its end: the count would no longer match the open macros.
    if (undoRecordingOff)
        return;
    // Commands pushed from here to the matching endMacro become parts of one step, and QUndoStack
    // allows no undo or redo in between.
    m_undoStack->beginMacro(appText(textId));
    // This count tells the outermost end from the inner ones: for two nested macros it runs 1, 2,
    // 1, 0.
    ++undoMacroDepth;
}

void PlotWindow::endUndoMacro()
{
    if (undoRecordingOff)
        return;
    if (undoMacroDepth < 1) {
        // No macro is open: the history is no longer to be trusted. Every
        // macro of the program is paired by its guard, so this is a fault.
        Q_ASSERT_X(!unpairedMacroEndIsFault, "PlotWindow::endUndoMacro", "an undo macro ended without its begin");
        // Q_ASSERT_X does nothing in a release build, so there the history is simply emptied and
        // the program goes on. The depth is not decremented on this path, which keeps it from
        // falling below 0.
        clearUndoStack();
    } else {
        m_undoStack->endMacro();
        --undoMacroDepth;
        // A clear asked for while macros are open waits until the outermost one has ended;
        // clearing earlier would drop a macro that is still being filled.
        if (undoMacroDepth == 0 && clearAfterMacros)
            clearUndoStack();
    }
    // Warnings held back during nested macros are shown once, after the outermost end and after
    // any clear. Inner ends leave the depth above 0 and skip this.
    if (undoMacroDepth == 0)
        m_plot->showDeferredWarnings(0);
}
