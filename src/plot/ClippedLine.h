#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>

// The parts of a line s -> e that the display list's clipped line commands
// draw, in drawing order (each part is drawn in the line style, so a dash
// pattern starts where the visible part starts).
struct ClippedLine
{
    int count = 0;
    QLineF parts[2];

    // Clipped to the clip frame (the frame is taken as given, edges inside).
    static ClippedLine toFrame(const QPointF &s, const QPointF &e, const QRectF &frame);
    // Clipped to the ellipse inscribed in the frame (a circle when the frame
    // is square).
    static ClippedLine toOval(const QPointF &s, const QPointF &e, const QRectF &frame);

    static bool insideFrame(const QRectF &frame, const QPointF &p);
    static bool insideOval(const QRectF &frame, const QPointF &p);

    void add(const QPointF &a, const QPointF &b)
    {
        if (count < 2)
            parts[count++] = QLineF(a, b);
    }
};
