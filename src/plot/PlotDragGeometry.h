#pragma once

#include <QPointF>
#include <QRectF>

// The rectangles and constraints of dragging on a plot, as plain functions
// of values: what a handle drag makes of a rectangle under the drag flags,
// which constraint class an item kind has and which flags a class gives.
//
// Handles of a rectangle: 0 top-left, 1 top-right, 2 bottom-right,
// 3 bottom-left, 4 top edge, 5 right edge, 6 bottom edge, 7 left edge.
class PlotDragGeometry
{
public:
    // Drag flags, a bit set.
    enum Flag {
        Constrained = 0x01,      // a constraint set is in force
        KeepRatio = 0x02,        // keep the width-to-height ratio
        HorizontalOnly = 0x10,   // the vertical offset counts as 0
        VerticalOnly = 0x20,     // the horizontal offset counts as 0 (HorizontalOnly wins)
        Symmetric = 0x40,        // resize about the centre
        Square = 0x80,           // width and height equal
        Duplicate = 0x100        // copy the selection instead of moving it
    };

    // The modifier keys of one event.
    struct Keys
    {
        bool shift = false;
        bool control = false;
        bool meta = false;
        bool alt = false;
    };

    // The rectangle after moving handle h by the offset under the flags,
    // normalised.
    static QRectF resizedRect(const QRectF &rect, const QPointF &offset, int handle, int flags);
    // The offset with the axis locks of the flags applied.
    static QPointF lockedOffset(const QPointF &offset, int flags);
    // With either axis lock both components become the one of larger size
    // (its sign kept); otherwise the offset as it is.
    static QPointF squareOffset(const QPointF &offset, int flags);

    // Constraint class of an item kind (labels are kind 0) on a plot type.
    static int constraintClass(int kind, int plotType);
    // The flags a class gives: flags is what is in force now (class 0
    // without Alt keeps it), offset the move so far, direction the
    // horizontal choice of class 6.
    static int flagsForClass(int constraintClass, int handle, const Keys &keys, const QPointF &offset,
                             bool direction, int flags);
    // The flags of the page's frame handle: 2 the corner (square with
    // Shift), 6 the bottom edge, 5 the right edge.
    static int pageHandleFlags(int handle, bool shift);
};
