#pragma once

#include "plot/RasterShortcuts.h"

#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QVector>

class PlotDisplayList;
class QPainter;

// The line commands of a display list: lines in the list's line style from
// its current point, plain or clipped to its clip frame or to the oval in it.
// Lines are collected and drawn many at a time; flush() draws them and must
// come before the painter's pen changes or anything else is drawn (the
// destructor flushes too). Lines drawn together paint what single lines
// would.
//
// With the shortcuts allowed, on a raster device whose pixel ratio is not
// 1, a thin solid line (one unit wide or less) is drawn at the device's
// resolution by one-pixel lines, which the painter draws without its
// general stroker: one where the line is less than 1.5 device pixels wide,
// else as many side by side as it is wide. Its pixels lie within a device
// pixel of the stroked line's. And lines a whole device pixel wide with caps
// drawn together merge their runs within one pixel column
// (mergePixelColumnRuns): the same pixels from far fewer lines.
class DisplayLineDrawer
{
public:
    // Whether the runs merge (on unless a comparison turns them off).
    static void setColumnRunsAllowed(bool allowed);
    static bool columnRunsAllowed();

    DisplayLineDrawer(QPainter &painter, PlotDisplayList &list,
                      RasterShortcuts shortcuts = RasterShortcuts::Off);
    ~DisplayLineDrawer();

    DisplayLineDrawer(const DisplayLineDrawer &) = delete;
    DisplayLineDrawer &operator=(const DisplayLineDrawer &) = delete;

    // A solid line with the painter's pen, whatever the line style.
    void solidLineTo(const QPointF &end);
    // A line in the current line style.
    void lineToInStyle(const QPointF &end);
    // The line clipped to the clip frame, and to the ellipse inscribed in it.
    void clippedLineTo(const QPointF &end);
    void ovalClippedLineTo(const QPointF &end);

    void flush();

private:
    void lineInStyle(const QPointF &from, const QPointF &to);
    void usePainterPen();
    void useDashPen();
    void collected();
    // Draws lines as one call or singly.
    void drawLines(const QLineF *lines, int count, bool together);
    // The kept lines the fast way; false when they must be stroked.
    bool drawAtDeviceResolution(int count, bool together);

    QPainter &m_painter;
    PlotDisplayList &m_list;
    QVector<QLineF> m_lines;
    QVector<QLineF> m_passes;   // device-pixel passes of wider thin lines
    // Whether the collected lines are dashes (drawn with the dash pen).
    bool m_dashes = false;
    QPen m_dashPen;
    QRectF m_visible;
    bool m_bounded = false;
    RasterShortcuts m_shortcuts = RasterShortcuts::Off;
    static bool s_columnRuns;
};

// One line command each, drawn at once.
void lineToInStyle(PlotDisplayList &list, QPainter &painter, const QPointF &end);
void clippedLineTo(PlotDisplayList &list, QPainter &painter, const QPointF &end);
void ovalClippedLineTo(PlotDisplayList &list, QPainter &painter, const QPointF &end);
