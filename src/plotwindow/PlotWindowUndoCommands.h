#pragma once

#include "objects/ObjectAttributes.h"
#include "objects/PlotObject.h"
#include "plot/PlotDimensions.h"
#include "plot/PlotLabel.h"

#include <QByteArray>
#include <QLineF>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QUndoCommand>
#include <QVector>

class Plot;
class PlotWindow;

// The undo commands of a plot window. Each is made by one push operation
// of PlotWindow, which pushes it; QUndoStack::push runs its first redo, so
// the push is also what makes the change, except for the edit and
// line-position commands, whose callers have made the change already and
// whose first redo only clears the skip flag. A command holds the window
// (not owned) and reaches the plot through it; the window's stack owns
// the commands, so none outlives its window.
//
// Adds remember the order index their first redo obtained and ask for it
// again on every later redo; grouping does the same with its group, and a
// delete puts the item back at its old index: so the indices that later
// commands hold stay valid through any sequence of undo and redo.
//
// Merge ids: 1 selection, 3 move, 5 line position, 7 resize, 8 label edit,
// 9 object edit, 10 plot size, 11 pie segment move; the others never merge.

// The MiscStrings text of an add (or, with edit, an edit) of an object kind.
int objectCommandTextId(int kind, bool edit);

class PlotWindowCommand : public QUndoCommand
{
public:
    enum MergeId { SelectId = 1, MoveId = 3, LinePositionId = 5, ResizeId = 7, EditLabelId = 8,
                   EditObjectId = 9, PlotSizeId = 10, PieSectionId = 11 };

protected:
    // textId: a MiscStrings number, -1 for no text.
    PlotWindowCommand(PlotWindow *window, int textId);
    Plot &plot() const;
    void repaint() const;
    // The plot's selectionChanged and a repaint.
    void notify() const;
    // The group, or the root when it is no longer a group.
    int liveGroup(int group) const;
    // The other command when it is of this one's kind (by its id), else null.
    template <class Command>
    const Command *sameKind(const QUndoCommand *other) const
    {
        return other->id() == id() ? static_cast<const Command *>(other) : nullptr;
    }
    // True once, at the redo that QUndoStack::push runs, for the commands
    // whose caller has made the change already.
    static bool isFirstRedo(bool &skipFlag)
    {
        const bool first = skipFlag;
        skipFlag = false;
        return first;
    }

    PlotWindow *m_window;
};

// Adding, deleting, grouping ----------------------------------------------

class PWin_AddGroup : public PlotWindowCommand
{
public:
    PWin_AddGroup(PlotWindow *window, int parent, int before, int subtype, int wantedIndex, bool notify,
                  bool deselectFirst);
    void undo() override;
    void redo() override;
    int orderIndex() const { return m_orderIndex; }

private:
    int m_parent, m_before, m_subtype, m_orderIndex;
    bool m_notify, m_deselectFirst;
};

class PWin_AddLabel : public PlotWindowCommand
{
public:
    PWin_AddLabel(PlotWindow *window, const PlotLabel &label, int parent, int before, bool select,
                  bool deselectFirst);
    void undo() override;
    void redo() override;
    int orderIndex() const { return m_orderIndex; }

private:
    PlotLabel m_label;
    int m_parent, m_before, m_orderIndex = -1;
    bool m_select, m_deselectFirst;
};

class PWin_AddObject : public PlotWindowCommand
{
public:
    PWin_AddObject(PlotWindow *window, const PlotObject &holder, int parent, int before, bool select,
                   bool deselectFirst);
    void undo() override;
    void redo() override;
    int orderIndex() const { return m_orderIndex; }

private:
    PlotObject m_object;
    int m_parent, m_before, m_orderIndex = -1;
    bool m_select, m_deselectFirst;
};

// The snapshot is taken when the command is made, before its redo deletes;
// it holds the item, or the outermost group that the delete leaves empty,
// and goes back before the sibling that followed it.
class PWin_DeleteOrderListItem : public PlotWindowCommand
{
public:
    PWin_DeleteOrderListItem(PlotWindow *window, int parent, int item, bool reselect);
    void undo() override;
    void redo() override;

private:
    int m_parent, m_item, m_taken, m_follower = -1;
    bool m_reselect;
    QByteArray m_snapshot;
};

// Undo dissolves the group and puts each member back where it stood.
class PW_GroupPlotItems : public PlotWindowCommand
{
public:
    PW_GroupPlotItems(PlotWindow *window, int parent, int groupItem, const QVector<int> &members,
                      bool deselectFirst, bool selectGroup);
    void undo() override;
    void redo() override;
    int groupItem() const { return m_groupItem; }

private:
    int m_parent, m_groupItem;
    QVector<int> m_members;
    bool m_deselectFirst, m_selectGroup;
    // Each member and the sibling that followed it, the last in its chain first.
    QVector<QPair<int, int>> m_places;
};

// Undo makes the group again in its order and object slots.
class PW_UnGroupPlotItem : public PlotWindowCommand
{
public:
    PW_UnGroupPlotItem(PlotWindow *window, int parent, int groupItem, bool deselectFirst, bool reselect);
    void undo() override;
    void redo() override;

private:
    int m_parent, m_groupItem;
    bool m_deselectFirst, m_reselect;
    QVector<int> m_members;
    int m_objectSlot = -1;
};

// Editing, moving, selecting ----------------------------------------------

class PWin_EditLabel : public PlotWindowCommand
{
public:
    PWin_EditLabel(PlotWindow *window, const PlotLabel &oldLabel, const PlotLabel &newLabel, int item);
    void undo() override;
    void redo() override;
    int id() const override { return EditLabelId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    PlotLabel m_oldLabel, m_newLabel;
    int m_item;
    bool m_skipFirstRedo = true;
};

class PWin_EditObject : public PlotWindowCommand
{
public:
    PWin_EditObject(PlotWindow *window, const PlotObject &oldObject, const PlotObject &newObject, int item);
    void undo() override;
    void redo() override;
    int id() const override { return EditObjectId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    PlotObject m_oldObject, m_newObject;
    int m_item;
    bool m_skipFirstRedo = true;
};

class PWin_MoveObject : public PlotWindowCommand
{
public:
    PWin_MoveObject(PlotWindow *window, int item, const QPointF &offset, bool recalc);
    void undo() override;
    void redo() override;
    int id() const override { return MoveId; }
    bool mergeWith(const QUndoCommand *other) override;
    QPointF offset() const { return m_offset; }

private:
    // The item as it stands, when it is a label or a drawing object that
    // moves alone (a group moves its members and goes by the offset).
    bool snapshot(PlotObject &object, PlotLabel &label) const;
    void restore(const PlotObject &object, const PlotLabel &label);

    int m_item;
    QPointF m_offset;
    bool m_recalc;
    // Moving maps plot units to the page and back, which rounds: undo and
    // redo put back the item as it was before and after, to the last bit.
    bool m_exact = false;
    bool m_pushed = false;
    PlotObject m_objectBefore, m_objectAfter;
    PlotLabel m_labelBefore, m_labelAfter;
};

class PWin_MovePieSection : public PlotWindowCommand
{
public:
    PWin_MovePieSection(PlotWindow *window, int item, int slice, const QPointF &offset, bool recalc);
    void undo() override;
    void redo() override;
    int id() const override { return PieSectionId; }
    bool mergeWith(const QUndoCommand *other) override;
    QPointF offset() const { return m_offset; }

private:
    int m_item, m_slice;
    QPointF m_offset;
    bool m_recalc;
};

class PWin_ResizeObject : public PlotWindowCommand
{
public:
    PWin_ResizeObject(PlotWindow *window, const QRectF &oldBounds, const QRectF &newBounds, int item, bool repaint,
                      bool recalc);
    void undo() override;
    void redo() override;
    int id() const override { return ResizeId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    QRectF m_oldBounds, m_newBounds;
    int m_item;
    bool m_repaint, m_recalc;
};

class PWin_SetLinePosition : public PlotWindowCommand
{
public:
    PWin_SetLinePosition(PlotWindow *window, int item, const QLineF &oldLine, const QLineF &newLine);
    void undo() override;
    void redo() override;
    int id() const override { return LinePositionId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    int m_item;
    QLineF m_oldLine, m_newLine;
    bool m_skipFirstRedo = true;
};

class PWin_SelectItem : public PlotWindowCommand
{
public:
    PWin_SelectItem(PlotWindow *window, int item);
    void undo() override;
    void redo() override;
    int id() const override { return SelectId; }
    bool mergeWith(const QUndoCommand *other) override;
    const QVector<int> &items() const { return m_items; }

private:
    QVector<int> m_items;
};

class PWin_ShiftListOrderItem : public PlotWindowCommand
{
public:
    PWin_ShiftListOrderItem(PlotWindow *window, int parent, int item, bool towardsFront, bool toEnd);
    void undo() override;
    void redo() override;

private:
    int m_parent, m_item, m_oldNext = -1;
    bool m_towardsFront, m_toEnd;
};

class PWin_SetPlotSize : public PlotWindowCommand
{
public:
    PWin_SetPlotSize(PlotWindow *window, const PlotDimensions &oldDimensions, const PlotDimensions &newDimensions);
    void undo() override;
    void redo() override;
    int id() const override { return PlotSizeId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    PlotDimensions m_old, m_new;
};

class PWin_SetLayoutBackground : public PlotWindowCommand
{
public:
    PWin_SetLayoutBackground(PlotWindow *window, const ObjectAttributes &oldAttributes,
                             const ObjectAttributes &newAttributes);
    void undo() override;
    void redo() override;

private:
    void apply(const ObjectAttributes &attributes);
    ObjectAttributes m_old, m_new;
};

// Display switches ---------------------------------------------------------

// The three display switches share one shape; each class names its switch.
class PWin_DisplaySwitch : public PlotWindowCommand
{
public:
    enum Switch { Legend, Title, FitEquations };
    void undo() override { apply(!m_show); }
    void redo() override { apply(m_show); }

protected:
    PWin_DisplaySwitch(PlotWindow *window, Switch which, bool show);

private:
    void apply(bool show);
    Switch m_switch;
    bool m_show;
};

class PWin_SetDisplayLegend : public PWin_DisplaySwitch
{
public:
    PWin_SetDisplayLegend(PlotWindow *window, bool show) : PWin_DisplaySwitch(window, Legend, show) {}
};

class PWin_SetDisplayTitle : public PWin_DisplaySwitch
{
public:
    PWin_SetDisplayTitle(PlotWindow *window, bool show) : PWin_DisplaySwitch(window, Title, show) {}
};

class PWin_SetDisplayFitEqn : public PWin_DisplaySwitch
{
public:
    PWin_SetDisplayFitEqn(PlotWindow *window, bool show) : PWin_DisplaySwitch(window, FitEquations, show) {}
};

// One-sided commands: each acts only on redo or only on undo, pushed in
// pairs around the changes of one action so that the recomputation runs
// after the changes in both directions.

class PWin_RebuildThePlot : public PlotWindowCommand
{
public:
    PWin_RebuildThePlot(PlotWindow *window, int mode);
    void redo() override;

private:
    int m_mode;
    bool m_pushed = false;
};

class PWin_RecalcGroupFrame : public PlotWindowCommand
{
public:
    PWin_RecalcGroupFrame(PlotWindow *window, int group);
    void redo() override;

private:
    int m_group;
};

class PWin_UndoRecalcGroupFrames : public PlotWindowCommand
{
public:
    PWin_UndoRecalcGroupFrames(PlotWindow *window, int group);
    void undo() override;

private:
    int m_group;
};

class PWin_DoRecalcGroupList : public PlotWindowCommand
{
public:
    PWin_DoRecalcGroupList(PlotWindow *window, int group);
    void redo() override;

private:
    int m_group;
};

class PWin_UndoRecalcGroupList : public PlotWindowCommand
{
public:
    PWin_UndoRecalcGroupList(PlotWindow *window, int group);
    void undo() override;

private:
    int m_group;
};

class PWin_SetLegend : public PlotWindowCommand
{
public:
    PWin_SetLegend(PlotWindow *window, const QRectF &legendRect, int group);
    void redo() override;

private:
    QRectF m_rect;
    int m_group;
};

class PWin_UndoSetLegend : public PlotWindowCommand
{
public:
    PWin_UndoSetLegend(PlotWindow *window, const QRectF &legendRect, int group);
    void undo() override;

private:
    QRectF m_rect;
    int m_group;
};

class PWin_RedoToolRefresh : public PlotWindowCommand
{
public:
    explicit PWin_RedoToolRefresh(PlotWindow *window);
    void redo() override;
};

class PWin_UndoToolRefresh : public PlotWindowCommand
{
public:
    explicit PWin_UndoToolRefresh(PlotWindow *window);
    void undo() override;
};
