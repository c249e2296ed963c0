#pragma once

#include "plot/DisplayBytes.h"
#include "plot/DisplayCommandCursor.h"
#include "plot/DisplayOp.h"
#include "plot/PlotDisplayList.h"

#include <QPointF>
#include <QRectF>
#include <QVector>

// The drawing of a recorded display list read back from its bytes: every
// line with the pen state it was drawn in, the rectangle and ellipse
// commands, the polygons with their points, and the groups, so that tests
// judge what was recorded rather than how.
struct DisplayListTrace
{
    struct Line
    {
        QPointF from;
        QPointF to;
        int color = -1;          // palette index of the last ForeColor or ForeColorOnWhite
        bool clipped = false;    // ClippedLineTo or OvalClippedLineTo
        bool ovalClipped = false; // OvalClippedLineTo: cut at the circle in the clip frame
        QRectF clip;             // the clip frame in force
        int linePattern = 0;     // of the last LineStyle or LinePattern
        int penPattern = -2;
    };
    struct Shape
    {
        int opcode = 0;
        QRectF rect;
        int color = -1;
        int variable = -1;       // of a VariableFill
        int start = 0;           // of a FrameArc: degrees clockwise from the top
        int span = 0;
    };

    struct Polygon
    {
        int opcode = 0;
        QVector<QPointF> points;
        int color = -1;
        int penPattern = -2;
        QRectF clip;             // the ClipRect in force; empty outside one
    };

    QVector<Line> lines;
    QVector<Shape> shapes;
    QVector<Polygon> polygons;
    QVector<QRectF> clipFrames;
    QVector<int> opcodes;
    int groupsOpened = 0;
    int groupsClosed = 0;
    bool damaged = false;

    static DisplayListTrace of(const PlotDisplayList &list)
    {
        DisplayListTrace t;
        const QByteArray bytes = list.commands();
        DisplayCommandCursor c(bytes.constData(), bytes.size());
        QPointF current;
        int color = -1;
        int linePattern = 0;
        int penPattern = -2;
        QRectF clip;
        QRectF clipRect, savedClipRect;
        while (c.next()) {
            const int op = c.opcode();
            const char *a = c.operands();
            t.opcodes.append(op);
            switch (DisplayOp(op)) {
            case DisplayOp::ForeColor:
            case DisplayOp::ForeColorOnWhite:
                color = DisplayBytes::int16At(a);
                break;
            case DisplayOp::LineStyle:
            case DisplayOp::LinePattern:
                linePattern = DisplayBytes::int16At(a);
                break;
            case DisplayOp::PenPattern:
                penPattern = DisplayBytes::int16At(a);
                break;
            case DisplayOp::PenNormal:
                penPattern = -2;
                break;
            case DisplayOp::MoveTo:
                current = DisplayBytes::pointAt(a);
                break;
            case DisplayOp::LineTo:
            case DisplayOp::ClippedLineTo:
            case DisplayOp::OvalClippedLineTo: {
                Line l;
                l.from = current;
                l.to = DisplayBytes::pointAt(a);
                l.color = color;
                l.ovalClipped = op == int(DisplayOp::OvalClippedLineTo);
                l.clipped = l.ovalClipped || op == int(DisplayOp::ClippedLineTo);
                l.clip = clip;
                l.linePattern = linePattern;
                l.penPattern = penPattern;
                t.lines.append(l);
                current = l.to;
                break;
            }
            case DisplayOp::ClipFrame:
                clip = DisplayBytes::rectAt(a);
                t.clipFrames.append(clip);
                break;
            case DisplayOp::PaintRect:
            case DisplayOp::EraseRect:
            case DisplayOp::FrameOval:
            case DisplayOp::PaintOval:
            case DisplayOp::EraseOval:
                t.shapes.append({op, DisplayBytes::rectAt(a), color});
                break;
            case DisplayOp::FrameArc:
                t.shapes.append({op, DisplayBytes::rectAt(a), color, -1, DisplayBytes::int16At(a + DisplayRectBytes),
                                 DisplayBytes::int16At(a + DisplayRectBytes + 2)});
                break;
            case DisplayOp::VariableFill:
                t.shapes.append({op, DisplayBytes::rectAt(a), color, DisplayBytes::int16At(a + 32)});
                break;
            case DisplayOp::FramePoly:
            case DisplayOp::PaintPoly:
            case DisplayOp::ErasePoly:
            case DisplayOp::FillPoly: {
                Polygon p{op, {}, color, penPattern, clipRect};
                p.points.reserve(c.pointCount());
                for (qint32 i = 0; i < c.pointCount(); ++i)
                    p.points.append(DisplayBytes::pointAt(c.points() + qint64(i) * DisplayPointBytes));
                t.polygons.append(p);
                break;
            }
            case DisplayOp::ClipRect:
                clipRect = DisplayBytes::rectAt(a);
                break;
            case DisplayOp::SaveClip:
                savedClipRect = clipRect;
                break;
            case DisplayOp::RestoreClip:
                clipRect = savedClipRect;
                break;
            case DisplayOp::BeginGroup:
                ++t.groupsOpened;
                break;
            case DisplayOp::EndGroup:
                ++t.groupsClosed;
                break;
            default:
                break;
            }
        }
        t.damaged = c.damaged();
        return t;
    }

    QVector<Line> linesOfColor(int index) const
    {
        QVector<Line> out;
        for (const Line &l : lines)
            if (l.color == index)
                out.append(l);
        return out;
    }
};
