#pragma once

#include "plot/RasterShortcuts.h"

#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QVector>

class PlotDisplayList;
class QPainter;

// Whether two pens are one shared pen (copies of each other): a quicker
// test than comparing them, for pens that come and go a million times.
inline bool sharedPen(const QPen &a, const QPen &b)
{
    return const_cast<QPen &>(a).data_ptr() == const_cast<QPen &>(b).data_ptr();
}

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
//
// Pen changes go through setPen: one that changes nothing keeps the lines
// collected, and so does one that changes only the ends of such lines
// one device pixel wide (opaque, of one colour: their pixels are the union
// of each line's, in any order). The lines of each end are then drawn at
// the flush, flat-ended ones in the form with caps that paints their pixels
// (flatLineWithCaps).
class DisplayLineDrawer
{
public:
    // Whether column runs merge and lines wait through changes of their
    // ends (on unless a comparison turns them off).
    static void setLineMergingAllowed(bool allowed);
    static bool lineMergingAllowed();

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

    // The painter's pen for the lines that follow; the lines collected are
    // drawn first unless they can wait, and then the painter takes the pen
    // at the flush (the pen of the lines to come is pen()).
    void setPen(const QPen &pen);
    const QPen &pen() const;

    void flush();

private:
    // The lines so far, drawn with the pen of their ends, when the ends
    // changed since the last flush.
    void flushEnds();
    // Whether lines of this pen can wait through a change of their ends.
    bool keepsThroughEnds(const QPen &pen);
    QVector<QLineF> &linesOfPen();
    void syncPen();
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
    // Since a change of ends: the flat-ended lines (m_lines has the others).
    QVector<QLineF> m_flatLines;
    bool m_endsChanged = false;
    // A pen set while lines wait, not yet the painter's: one of two, kept
    // as they alternate (no copy of a pen met just before), with whether
    // it has flat ends.
    QPen m_aheadPens[2];
    bool m_aheadFlat[2] = {false, false};
    int m_ahead = 0;
    bool m_penAhead = false;
    // The painter's mapping to its device, once asked.
    bool m_deviceKnown = false;
    bool m_deviceApplies = false;
    double m_deviceScale = 1;
    // Two pens known to keep lines through the change from one to the other.
    QPen m_keptPens[2];
    bool m_keptKnown = false;
    // Whether the collected lines are dashes (drawn with the dash pen).
    bool m_dashes = false;
    QPen m_dashPen;
    QRectF m_visible;
    bool m_bounded = false;
    RasterShortcuts m_shortcuts = RasterShortcuts::Off;
    static bool s_lineMerging;
};

// One line command each, drawn at once.
void lineToInStyle(PlotDisplayList &list, QPainter &painter, const QPointF &end);
void clippedLineTo(PlotDisplayList &list, QPainter &painter, const QPointF &end);
void ovalClippedLineTo(PlotDisplayList &list, QPainter &painter, const QPointF &end);
