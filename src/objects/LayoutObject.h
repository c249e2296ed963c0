#pragma once

#include "objects/LayoutGeometry.h"
#include "objects/RectPObject.h"

class LayoutPlotWindow;

// A plot window placed on the layout page: the item draws the whole page of
// the window's plot, scaled into its place, with the plot's own drawing
// objects and labels. While the program runs the window is named by its id
// (-1 none) and found again at every use (LayoutPlotWindow::at); only the
// layout documents name it by its place among the plot windows (see
// Plot::mapLayoutPlotWindows). The placement is kept in hundredths of an
// inch on the layout page (LayoutGeometry); rect, in plot units of the
// layout, is the shown page as last computed from it.
//
// Rectangles of the geometry operations are in layout page points.
class LayoutObject : public RectPObject
{
public:
    // Bits of flags.
    enum Flag : qint16 { Hidden = 0x1 };

    explicit LayoutObject(const ObjectAttributes &attributes = ObjectAttributes());
    LayoutObject(const QRectF &plotRect, int plotWindowId, const LayoutGeometry &geometry,
                 const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new LayoutObject(*this); }
    // The shown plot's items (order entry 1 on) at the resolution and text
    // scale that fit the item, clipped to its page; a window that is
    // missing, or that is already being drawn further up (layout items of
    // plots that show each other), as the outline of its frame. On screen
    // the caption (the window's name, or "Position n") in a label, and the
    // selection frame.
    void draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
              const QRectF &pageRect, int selectionMode, bool onScreen, int outputMode,
              bool beingDrawn) override;
    // Of the page rectangle of computeRects; KeepsAspect cuts it to
    // aspectRatio.
    QRectF bounds(const PObjectHost &plot, int mode) const override;
    int hitHandle(const PObjectHost &plot, const QPointF &pagePoint, int selectionMode) const override;
    // The offset follows the move.
    void moveTo(PObjectHost &plot, const QPointF &point, bool relative) override;
    // Scales the page (and the frame with it) onto the rectangle, switching
    // the item to the stored size.
    void setGeometry(PObjectHost &plot, const QRectF &pageRect) override;
    // Writes version 2; reads versions 1 (whole-number sizes) and 2.
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    // The frame and page the geometry gives on the layout page; answers
    // whether the anchor is the page.
    bool computeRects(QRectF &frame, QRectF &page) const;
    // The shown plot's frame on its page and its page, rounded to whole
    // points; without a window (or with one whose rectangles are damaged) a
    // 3-inch page with a 1.5-inch frame in its middle, and the answer true.
    bool sourceRects(QRectF &frame, QRectF &page) const;
    // Width / height of the shown plot's anchor rectangle; 1 without a
    // window, a side of 0 or less counting as 1.
    double aspectRatio() const;
    // The bounds of the anchor rectangle (page or frame of computeRects).
    QRectF anchorBounds(const PObjectHost &plot, int mode) const;
    // Stores a frame and a page placed on the layout page: mode 0 natural
    // size, 1 stored size, -1 keeps the mode. In the stored-size mode with
    // keepZero, a size component that was 0 stays 0.
    void storeGeometry(const QRectF &frame, const QRectF &page, int mode, bool keepZero);

    // Number and geometry, each with the rectangle computed again for the
    // plot, or alone.
    void setPlotWindow(PObjectHost &plot, int number);
    void setPlotWindowId(int id) { plotWindowId = id; }
    void applyGeometryRecord(PObjectHost &plot, const LayoutGeometry &g);
    void setGeometryRecord(const LayoutGeometry &g) { geometry = g; }

    bool isHidden() const { return flags & Hidden; }
    void setHidden(bool hidden);
    void setFlags(int value) { flags = qint16(value); }
    // The shown plot is a Pie or Polar plot: the arrangement keeps its ratio.
    bool showsPieOrPolar() const;

    // The window the item shows, or null.
    LayoutPlotWindow *plotWindow() const;

    // The record keeps it in 16 bits.
    qint32 plotWindowId = -1;
    qint16 flags = 0;
    LayoutGeometry geometry;

private:
    void updateRect(PObjectHost &plot);
    void drawCaption(QPainter &painter, const QRectF &itemRect, const QString &caption) const;
    void drawSelection(QPainter &painter, const PObjectHost &plot, const QRectF &pageRect) const;
};
