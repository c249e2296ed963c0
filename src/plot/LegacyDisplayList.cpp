/*
 * Converts a display list to and from the older big-endian block. Reading goes opcode by opcode: a
 * table gives the size of the fixed operands, which is checked against the bytes left before the
 * switch reads them, while polygons and raw blocks check their variable part themselves. Writing
 * walks the list with a cursor and puts out the operands in the old layout. The table and both
 * switches must agree on the operand sizes, because a block has no separators and one wrong size
 * would make operand bytes read as opcodes.
 */
#include "plot/LegacyDisplayList.h"

#include "plot/DisplayCommandCursor.h"
#include "plot/PlotDisplayList.h"

#include <QtEndian>

#include <algorithm>

namespace {

// Applied only when writing. The reader takes whatever count the block gives, as long as the
// points are there.
constexpr int kLegacyMaxPolygon = 16000;

// Big-endian values of a legacy block, never read past its end.
class LegacyReader
{
public:
    // Keeps a pointer into the array without copying it, so the array must outlive the reader.
    explicit LegacyReader(const QByteArray &bytes) : m_data(bytes.constData()), m_size(bytes.size()) {}

    bool atEnd() const { return m_pos >= m_size; }
    // The reading methods below check nothing themselves; their caller must first have asked here,
    // or atEnd for a single byte. A negative n is refused.
    bool has(qint64 n) const { return n >= 0 && m_size - m_pos >= n; }
    // Goes through quint8 so that a byte of 200 gives 200, and not -56 where char is signed.
    int byte() { return quint8(m_data[m_pos++]); }
    qint16 int16()
    {
        const qint16 v = qFromBigEndian<qint16>(m_data + m_pos);
        m_pos += 2;
        return v;
    }
    qint32 int32()
    {
        const qint32 v = qFromBigEndian<qint32>(m_data + m_pos);
        m_pos += 4;
        return v;
    }
    // Vertical, then horizontal.
    QPointF point()
    {
        // Separate statements fix the order of the reads. As two arguments of one call they could
        // be evaluated in either order, which would exchange the coordinates.
        const double v = int16();
        const double h = int16();
        return QPointF(h, v);
    }
    QRectF rect()
    {
        const double top = int16();
        const double left = int16();
        const double bottom = int16();
        const double right = int16();
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    void skip(qint64 n) { m_pos += n; }

private:
    const char *m_data;
    qint64 m_size;
    qint64 m_pos = 0;
};

// Bytes of the operands of a legacy opcode before any points or block; -1
// for opcodes that do not exist there.
int legacyOperandBytes(int op)
{
    // The sizes follow from the 16-bit fields: 4 for a point or two words, 8 for a rectangle, 10
    // for a rectangle and a word, 12 for a rectangle and two words.
    switch (DisplayOp(op)) {
    case DisplayOp::Version:
    case DisplayOp::IgnoredWord:
    case DisplayOp::PenPattern:
    case DisplayOp::ForeColor:
    case DisplayOp::BackColor:
    case DisplayOp::LineStyle:
    case DisplayOp::LinePattern:
    case DisplayOp::ForeColorOnWhite:
    // For polygons this is the point count alone. readPolygon checks the points and, for FillPoly,
    // the word behind them.
    case DisplayOp::FramePoly:
    case DisplayOp::PaintPoly:
    case DisplayOp::ErasePoly:
    case DisplayOp::FillPoly:
        return 2;
    case DisplayOp::LegacyMoveTo:
    case DisplayOp::LegacyLineTo:
    case DisplayOp::PenSize:
    case DisplayOp::MoveTo:
    case DisplayOp::LineTo:
    case DisplayOp::ClippedLineTo:
    case DisplayOp::OvalClippedLineTo:
    case DisplayOp::LineWidth:
    // Here the 4 bytes are the int32 length; the block itself is checked where it is skipped.
    case DisplayOp::RawBlock:
        return 4;
    case DisplayOp::Frame:
    case DisplayOp::FrameRect:
    case DisplayOp::PaintRect:
    case DisplayOp::EraseRect:
    case DisplayOp::FrameOval:
    case DisplayOp::PaintOval:
    case DisplayOp::EraseOval:
    case DisplayOp::ClipFrame:
    case DisplayOp::ClipRect:
        return 8;
    case DisplayOp::FillRect:
    case DisplayOp::VariableFill:
    case DisplayOp::FillOval:
    case DisplayOp::FillRectColor:
        return 10;
    case DisplayOp::FrameArc:
    case DisplayOp::PaintArc:
    case DisplayOp::EraseArc:
        return 12;
    case DisplayOp::PenNormal:
    case DisplayOp::BeginGroup:
    case DisplayOp::EndGroup:
    case DisplayOp::SavePenState:
    case DisplayOp::RestorePenState:
    case DisplayOp::PlotBackColor:
    case DisplayOp::PlotBackgroundColor:
    case DisplayOp::SaveDashPhase:
    case DisplayOp::RestoreDashPhase:
    case DisplayOp::SaveClip:
    case DisplayOp::RestoreClip:
        return 0;
    // Leaves the switch to reach the -1 below, so a cap style in a legacy block counts as damage.
    case DisplayOp::CapStyle:
        break;
    }
    // A zero byte is a command without operands: it adds nothing to the list and is not damage.
    return op == 0 ? 0 : -1;
}

// Reads a legacy polygon (count, points) into the list's current polygon;
// false when the block ends inside it.
bool readPolygon(LegacyReader &in, PlotDisplayList &list, int trailingBytes)
{
    // The points and trailingBytes are checked together, before the list is touched. A count of 3
    // with 2 trailing bytes needs 3 * 4 + 2 = 14 bytes.
    const int count = in.int16();
    // A count below 1 announces no points.
    if (!in.has(qint64(std::max(count, 0)) * 4 + trailingBytes))
        return false;
    // Done for an empty polygon too, or the points of an earlier one would be recorded again.
    list.clearPolygon();
    for (int i = 0; i < count; ++i) {
        const QPointF p = in.point();
        if (i == 0)
            list.startPolygon(p.x(), p.y());
        else
            list.addPolygonPoint(p.x(), p.y());
    }
    return true;
}

// Big-endian output of the legacy block.
class LegacyWriter
{
public:
    void byte(int v) { m_out.append(char(v)); }
    void int16(int v)
    {
        char b[2];
        // The cast keeps the low 16 bits and limits nothing, so coordinates must go through unit
        // first.
        qToBigEndian<qint16>(qint16(v), b);
        m_out.append(b, 2);
    }
    void int32(qint32 v)
    {
        char b[4];
        qToBigEndian<qint32>(v, b);
        m_out.append(b, 4);
    }
    // Whole units within the int16 range.
    static int unit(double v)
    {
        // True only for NaN, which compares unequal to itself and has no defined conversion to
        // int.
        if (!(v == v))
            return 0;
        // Limits before rounding, so that the conversion to int can't overflow: 40000 gives 32767
        // and 12.5 gives 13.
        return qRound(qBound(-32768.0, v, 32767.0));
    }
    void point(const QPointF &p)
    {
        int16(unit(p.y()));
        int16(unit(p.x()));
    }
    void rect(const QRectF &r)
    {
        // Each edge is rounded on its own, so the written size can differ from the rounded height
        // or width: a top of 0.4 and a bottom of 0.8 become 0 and 1.
        int16(unit(r.top()));
        int16(unit(r.left()));
        int16(unit(r.bottom()));
        int16(unit(r.right()));
    }
    QByteArray &bytes() { return m_out; }

private:
    QByteArray m_out;
};

} // namespace

// Clears the list and converts the block in one pass. The reader points into legacy, which
// therefore has to stay unchanged during the call.
bool LegacyDisplayList::convertFromLegacy(PlotDisplayList &list, const QByteArray &legacy)
{
    list.clear();
    LegacyReader in(legacy);
    // There are two kinds of damage. An unknown opcode sets damaged and reading goes on with the
    // next byte; a command that runs past the end sets cutShort, which ends the loop. Either one
    // makes the result false.
    bool damaged = false;
    bool cutShort = false;
    while (!cutShort && !in.atEnd()) {
        const int op = in.byte();
        const int operandBytes = legacyOperandBytes(op);
        if (operandBytes < 0) {
            // An opcode the legacy layout does not have: skipped alone.
            damaged = true;
            continue;
        }
        // After this check the cases below may read their fixed operands without asking again.
        if (!in.has(operandBytes)) {
            cutShort = true;
            break;
        }
        const DisplayOp cmd = DisplayOp(op);
        switch (cmd) {
        case DisplayOp::Version:
            // Read only to step over the word; the version of the block adds no command and is not
            // checked.
            in.int16();
            break;
        case DisplayOp::Frame:
            // The frame starts the recording instead of being added as an ordinary rectangle
            // command.
            list.beginRecording(in.rect());
            break;
        case DisplayOp::LegacyMoveTo:
        case DisplayOp::LegacyLineTo:
        case DisplayOp::MoveTo:
        case DisplayOp::LineTo:
        case DisplayOp::ClippedLineTo:
        case DisplayOp::OvalClippedLineTo: {
            const QPointF p = in.point();
            list.appendPointCommand(cmd, p.x(), p.y());
            break;
        }
        case DisplayOp::PenSize: {
            const int v = in.int16();
            const int h = in.int16();
            // The list takes a single pen size, so the two are averaged with halves rounded up: 1
            // and 2 give (1 + 2 + 1) / 2 = 2, while 3 and 3 give 3.
            list.recordPenSize((v + h + 1) / 2);
            break;
        }
        case DisplayOp::IgnoredWord:
        case DisplayOp::ForeColor:
        case DisplayOp::BackColor:
        case DisplayOp::LineStyle:
        case DisplayOp::ForeColorOnWhite:
            list.appendCommand(cmd, in.int16());
            break;
        case DisplayOp::PenPattern: {
            // Legacy patterns count from 1 and those of the list from 0, so 5 becomes 4. The
            // values -6 and -7 stand for line patterns; zero and the other negative values pass
            // unchanged.
            const int p = in.int16();
            if (p == -6)
                list.recordLinePattern(-1);
            else if (p == -7)
                list.recordLinePattern(-2);
            else
                list.recordPenPattern(p > 0 ? p - 1 : p);
            break;
        }
        case DisplayOp::PenNormal:
        case DisplayOp::BeginGroup:
        case DisplayOp::EndGroup:
        case DisplayOp::SavePenState:
        case DisplayOp::RestorePenState:
        case DisplayOp::PlotBackColor:
        case DisplayOp::PlotBackgroundColor:
        case DisplayOp::SaveDashPhase:
        case DisplayOp::RestoreDashPhase:
        case DisplayOp::SaveClip:
        case DisplayOp::RestoreClip:
            list.appendCommand(cmd);
            break;
        case DisplayOp::FrameRect:
        case DisplayOp::PaintRect:
        case DisplayOp::EraseRect:
        case DisplayOp::FrameOval:
        case DisplayOp::PaintOval:
        case DisplayOp::EraseOval:
        case DisplayOp::ClipFrame:
        case DisplayOp::ClipRect:
            list.appendRectCommand(cmd, in.rect());
            break;
        case DisplayOp::FillRect:
        case DisplayOp::VariableFill:
        case DisplayOp::FillOval:
        case DisplayOp::FillRectColor: {
            const QRectF r = in.rect();
            list.appendRectCommand(cmd, r, in.int16());
            break;
        }
        case DisplayOp::FrameArc:
        case DisplayOp::PaintArc:
        case DisplayOp::EraseArc: {
            // The rectangle and the start are read into variables first, so that the last word is
            // the only read left inside the call.
            const QRectF r = in.rect();
            const int start = in.int16();
            list.appendRectCommand(cmd, r, start, in.int16());
            break;
        }
        case DisplayOp::LineWidth: {
            const int percentage = in.int16();
            list.recordLineWidth(percentage, in.int16());
            break;
        }
        case DisplayOp::LinePattern:
            list.recordLinePattern(in.int16());
            break;
        case DisplayOp::FramePoly:
        case DisplayOp::PaintPoly:
        case DisplayOp::ErasePoly:
            if (!readPolygon(in, list, 0)) {
                // The break leaves only the inner switch; it is this flag that ends the loop.
                cutShort = true;
                break;
            }
            list.recordPolygon(op);
            break;
        case DisplayOp::FillPoly:
            // The 2 reserves the word read by recordFillPoly's argument below, which the operand
            // table does not count.
            if (!readPolygon(in, list, 2)) {
                cutShort = true;
                break;
            }
            list.recordFillPoly(in.int16());
            list.clearPolygon();
            break;
        case DisplayOp::RawBlock: {
            // The content of a raw block is stepped over and adds nothing to the list. A length
            // below 1 means that no bytes follow.
            const qint32 n = in.int32();
            if (n >= 1) {
                if (!in.has(n)) {
                    cutShort = true;
                    break;
                }
                in.skip(n);
            }
            break;
        }
        case DisplayOp::CapStyle:
            break;
        }
    }
    damaged = damaged || cutShort;
    // A damaged list stays open: the write position marks its commands, and
    // the room beyond is zero (no commands).
    if (!damaged)
        list.endRecording();
    return !damaged;
}

// Walks the commands up to commandBytes and writes for each its opcode byte, then its operands in
// the legacy layout. Commands without a legacy form are left out whole, since a lone opcode byte
// would make the reader take the next command for its operands.
QByteArray LegacyDisplayList::convertToLegacy(const PlotDisplayList &list)
{
    LegacyWriter out;
    DisplayCommandCursor cmd(list.bytes().constData(), list.commandBytes());
    while (cmd.next()) {
        const int op = cmd.opcode();
        const char *p = cmd.operands();
        const DisplayOp command = DisplayOp(op);
        // These three can't have their opcode written in advance: a pattern may be dropped or
        // change its opcode, and a cap style is never written. The pattern cases below write the
        // byte themselves.
        if (command != DisplayOp::PenPattern && command != DisplayOp::LinePattern
            && command != DisplayOp::CapStyle)
            out.byte(op);
        // An opcode that isDisplayOp refuses keeps just the byte already written.
        if (!isDisplayOp(op))
            continue;
        switch (command) {
        case DisplayOp::Version:
            // A fixed 1, whatever version the list itself carries.
            out.int16(1);
            break;
        case DisplayOp::Frame:
        case DisplayOp::FrameRect:
        case DisplayOp::PaintRect:
        case DisplayOp::EraseRect:
        case DisplayOp::FrameOval:
        case DisplayOp::PaintOval:
        case DisplayOp::EraseOval:
        case DisplayOp::ClipFrame:
        case DisplayOp::ClipRect:
            out.rect(DisplayBytes::rectAt(p));
            break;
        case DisplayOp::LegacyMoveTo:
        case DisplayOp::LegacyLineTo:
        case DisplayOp::MoveTo:
        case DisplayOp::LineTo:
        case DisplayOp::ClippedLineTo:
        case DisplayOp::OvalClippedLineTo:
            out.point(DisplayBytes::pointAt(p));
            break;
        // The two words go out in reverse order. convertFromLegacy later merges them into one
        // size, so unequal values don't survive a round trip: 1 and 2 come back as 2.
        case DisplayOp::PenSize:
            // A legacy size: vertical the height, horizontal the width.
            out.int16(DisplayBytes::int16At(p + 2));
            out.int16(DisplayBytes::int16At(p));
            break;
        case DisplayOp::IgnoredWord:
        case DisplayOp::ForeColor:
        case DisplayOp::BackColor:
        case DisplayOp::LineStyle:
        case DisplayOp::ForeColorOnWhite:
            out.int16(DisplayBytes::int16At(p));
            break;
        case DisplayOp::PenPattern: {
            const int pattern = DisplayBytes::int16At(p);
            // Leaves the case before the opcode byte is written, so nothing of the command
            // remains.
            if (pattern == 22 || pattern == 23)
                break;
            out.byte(op);
            // Pattern 4 becomes 5, and negative values pass unchanged. Patterns 20 and 21 share
            // the codes 1 and 2 with patterns 0 and 1, so they come back as 0 and 1.
            out.int16(pattern < 0 ? pattern : pattern == 20 ? 1 : pattern == 21 ? 2 : pattern + 1);
            break;
        }
        case DisplayOp::LinePattern: {
            const int style = DisplayBytes::int16At(p);
            // The reverse of the reading side: line patterns -1 and -2 travel as pen patterns -6
            // and -7, under the PenPattern opcode.
            if (style == -1 || style == -2) {
                out.byte(int(DisplayOp::PenPattern));
                out.int16(style == -1 ? -6 : -7);
            } else {
                out.byte(op);
                out.int16(style);
            }
            break;
        }
        case DisplayOp::FillRect:
        case DisplayOp::VariableFill:
        case DisplayOp::FillOval:
        case DisplayOp::FillRectColor:
            out.rect(DisplayBytes::rectAt(p));
            out.int16(DisplayBytes::int16At(p + DisplayRectBytes));
            break;
        case DisplayOp::FrameArc:
        case DisplayOp::PaintArc:
        case DisplayOp::EraseArc:
            out.rect(DisplayBytes::rectAt(p));
            out.int16(DisplayBytes::int16At(p + DisplayRectBytes));
            out.int16(DisplayBytes::int16At(p + DisplayRectBytes + 2));
            break;
        case DisplayOp::FramePoly:
        case DisplayOp::PaintPoly:
        case DisplayOp::ErasePoly:
        case DisplayOp::FillPoly: {
            // The limited count is used for both the count word and the loop; if they differed,
            // the reader would lose its place.
            const int count = qBound(0, cmd.pointCount(), kLegacyMaxPolygon);
            out.int16(count);
            const char *point = cmd.points();
            for (int i = 0; i < count; ++i, point += DisplayPointBytes)
                out.point(DisplayBytes::pointAt(point));
            // The word is taken from the cursor and not from the point pointer, which in a polygon
            // of 20000 points would stop at the 16001st point.
            if (command == DisplayOp::FillPoly)
                out.int16(DisplayBytes::int16At(cmd.trailing()));
            break;
        }
        case DisplayOp::LineWidth:
            out.int16(DisplayBytes::int16At(p));
            out.int16(DisplayBytes::int16At(p + 2));
            break;
        case DisplayOp::RawBlock:
            // The block's content is not carried over. A length of zero keeps the command well
            // formed for the reader.
            out.int32(0);
            break;
        // Nothing to add: the opcode byte is already out, except for CapStyle, which leaves no
        // trace.
        case DisplayOp::PenNormal:
        case DisplayOp::BeginGroup:
        case DisplayOp::EndGroup:
        case DisplayOp::SavePenState:
        case DisplayOp::RestorePenState:
        case DisplayOp::PlotBackColor:
        case DisplayOp::PlotBackgroundColor:
        case DisplayOp::SaveDashPhase:
        case DisplayOp::RestoreDashPhase:
        case DisplayOp::SaveClip:
        case DisplayOp::RestoreClip:
        case DisplayOp::CapStyle:
            break;
        }
    }
    return out.bytes();
}
