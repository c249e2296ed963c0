#pragma once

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
class DisplayLineDrawer
{
public:
    DisplayLineDrawer(QPainter &painter, PlotDisplayList &list);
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

    QPainter &m_painter;
    PlotDisplayList &m_list;
    QVector<QLineF> m_lines;
    // Whether the collected lines are dashes (drawn with the dash pen).
    bool m_dashes = false;
    QPen m_dashPen;
    QRectF m_visible;
    bool m_bounded = false;
};

// One line command each, drawn at once.
void lineToInStyle(PlotDisplayList &list, QPainter &painter, const QPointF &end);
void clippedLineTo(PlotDisplayList &list, QPainter &painter, const QPointF &end);
void ovalClippedLineTo(PlotDisplayList &list, QPainter &painter, const QPointF &end);
