#pragma once

#include "plot/DisplayOp.h"
#include "core/LineDashState.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QVector>

class QDataStream;

// The drawing commands of one plot, recorded once in the plot's internal
// coordinates by the recalculation and the plot-type builders, and played
// into any target at any resolution (DisplayListPlayer.h). The command bytes
// are described in DisplayOp.h; the list is stored in plot documents as the
// record 0xF000002D.
//
// Recording runs from beginRecording to endRecording; in between the array
// is longer than the recorded part, and only the recorded part (up to the
// write position) holds commands. Afterwards the array holds exactly the
// commands and the write position is 0.
class PlotDisplayList
{
public:
    // The palette starts as the program's built-in 72 colours; playback
    // replaces it by the plot's.
    PlotDisplayList();
    explicit PlotDisplayList(const QVector<QColor> &colorPalette);
    PlotDisplayList(const PlotDisplayList &) = default;
    PlotDisplayList &operator=(const PlotDisplayList &) = default;
    virtual ~PlotDisplayList();

    // Room a new recording starts with, and the least each growth adds.
    static constexpr int GrowthBytes = 8192;
    // The most points a polygon holds; further points are dropped. An area
    // between two curves of the most rows a column holds (1,000,000) runs
    // along one and back along the other, and closes: 2 n + 1 points, with
    // room for two more.
    static constexpr int MaxPolygonPoints = 2 * 1000000 + 3;

    // --- Recording ---------------------------------------------------------
    // Empties the list and writes Version 2 and Frame (36 bytes).
    void beginRecording(const QRectF &frame);
    // Cuts the array to the recorded commands; nothing when none were.
    void endRecording();
    // Empties the bytes and the current polygon; the write position is 0.
    void clear();

    void recordPenSize(int size);
    void recordPenPattern(int pattern);
    void recordPenNormal();
    void recordForeColor(int color);
    void recordBackColor(int color);
    void recordPaintRect(const QRectF &rect);
    void recordEraseRect(const QRectF &rect);
    void recordBeginGroup();
    void recordEndGroup();
    void recordMoveTo(double x, double y);
    void recordLineTo(double x, double y);
    void recordClippedLineTo(double x, double y);
    void recordOvalClippedLineTo(double x, double y);
    void recordLineStyle(int style);
    void recordLinePattern(int style);
    void recordSavePenState();
    void recordRestorePenState();
    void recordLineWidth(int percentage, int widthCode);
    void recordVariableFill(const QRectF &rect, int variable);
    void recordForeColorOnWhite(int color);
    void recordPlotBackColor();
    void recordSaveDashPhase();
    void recordRestoreDashPhase();
    void recordFrameOval(const QRectF &rect);
    void recordPaintOval(const QRectF &rect);
    void recordEraseOval(const QRectF &rect);
    void recordClipFrame(const QRectF &rect);
    void recordClipRect(const QRectF &rect);
    void recordFrameArc(const QRectF &rect, int startAngle, int arcAngle);
    void recordSaveClip();
    void recordRestoreClip();
    void recordCapStyle(int cap);

    // The current polygon, collected point by point for the next polygon
    // command.
    void startPolygon(double x, double y);
    void addPolygonPoint(double x, double y);
    void clearPolygon();
    const QVector<QPointF> &currentPolygon() const { return m_polygon; }
    // Appends FramePoly, PaintPoly or ErasePoly (15, 16, 17; other opcodes
    // record nothing) with the current polygon, which is left as it is.
    void recordPolygon(int opcode);
    // Appends FillPoly with the current polygon and the pattern.
    void recordFillPoly(int pattern);

    // Generic appenders (the recorders above and the legacy conversion):
    // int16 operands are the low 16 bits of the values given.
    void appendCommand(DisplayOp op);
    void appendCommand(DisplayOp op, int a);
    void appendCommand(DisplayOp op, int a, int b);
    void appendInt32Command(DisplayOp op, qint32 value);
    void appendPointCommand(DisplayOp op, double x, double y);
    // Room for that many more commands of one point (moves and lines), so
    // that a million of them are recorded without the array growing and
    // being copied on the way. A number beyond the list's limit reserves
    // nothing.
    void reservePointCommands(qint64 count);
    void appendRectCommand(DisplayOp op, const QRectF &rect);
    void appendRectCommand(DisplayOp op, const QRectF &rect, int a);
    void appendRectCommand(DisplayOp op, const QRectF &rect, int a, int b);

    // --- Content -----------------------------------------------------------
    // The whole array; during recording longer than the commands.
    const QByteArray &bytes() const { return m_bytes; }
    // Bytes recorded so far; -1 in a list never recorded.
    qint32 writePosition() const { return m_writePosition; }
    // The number of leading bytes of the array that hold commands: the
    // write position while recording, else the whole array. Playback,
    // writing and conversion read no further.
    int commandBytes() const;
    // Those bytes.
    QByteArray commands() const { return m_bytes.left(commandBytes()); }

    // --- Stream record 0xF000002D ------------------------------------------
    // Tag, version 2, int32 length and the commands in the stream's byte
    // order (rectangles as left, top, width, height).
    QDataStream &write(QDataStream &out) const;
    // Replaces the content by the record's commands. A wrong tag throws
    // ZPException(9, 14), a version other than 1 or 2 (10, 15); a negative
    // length, a length beyond the stream's bytes and commands that run past
    // the length throw (8, 16). The list then holds the commands read before
    // the failure.
    QDataStream &read(QDataStream &in);

    // --- Playback state (DisplayListPlayer.h, DashWalker.h) ----------------
    QPointF currentPoint;
    // The clip frame in device units, one unit larger right and bottom than
    // the ClipFrame rectangle.
    QRectF clipFrame;
    QVector<QColor> palette;
    // Black, width 1, square cap, miter join.
    QPen basePen;
    // The pattern the pen paints with; -2 is the plain pen.
    qint32 penPattern = -2;
    LineDashState dashState;
    QColor foreColor;
    QColor backColor;
    // The 32 x 32 stencils of patterns -6 (horizontal) and -7 (vertical),
    // black bits set; loaded on first use.
    QImage horizontalStencil;
    QImage verticalStencil;

private:
    // Room for n more bytes at the write position; returns where they go
    // and advances the write position.
    char *appendBytes(int n);
    void appendPolygon(DisplayOp op, bool withPattern, int pattern);
    // Reads the length bytes of a record's commands into the array.
    void readBody(QDataStream &in, qint32 length);

    QByteArray m_bytes;
    qint32 m_writePosition = -1;
    QVector<QPointF> m_polygon;
};

QDataStream &operator<<(QDataStream &out, const PlotDisplayList &list);
QDataStream &operator>>(QDataStream &in, PlotDisplayList &list);
