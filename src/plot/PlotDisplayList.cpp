/*
 * Records drawing commands as a byte array, each an opcode byte followed by its operands, and
 * converts that array to and from a stream record. Recording starts with beginRecording, goes on
 * through the record methods and closes with endRecording; polygon points are collected apart and
 * copied in as one command. While recording, the write position marks the end of the commands
 * inside a larger, zero-filled array; afterwards it is 0 and the whole array counts. A command is
 * equally long in both forms, so conversion never moves one.
 */
#include "plot/PlotDisplayList.h"

#include "core/ColorPalette.h"
#include "core/RecordTags.h"
#include "core/ZPException.h"
#include "plot/DisplayCommandCursor.h"
#include "core/StreamPrimitives.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// The largest array QByteArray can hold, with room for its header.
constexpr qint64 kMaxArrayBytes = std::numeric_limits<int>::max() - 64;
// Records are read in pieces of this size, so that a length read from a
// damaged stream allocates no more than the bytes really there.
constexpr qint64 kReadChunk = 1 << 20;

// Doubles travel at double precision inside the record whatever the
// stream's setting; the setting is restored afterwards.
class DoublePrecisionScope
{
public:
    explicit DoublePrecisionScope(QDataStream &s) : m_stream(s), m_saved(s.floatingPointPrecision())
    {
        s.setFloatingPointPrecision(QDataStream::DoublePrecision);
    }
    // Also runs when read() throws on a damaged record, so the caller's stream gets its precision
    // back there too.
    ~DoublePrecisionScope() { m_stream.setFloatingPointPrecision(m_saved); }

private:
    QDataStream &m_stream;
    QDataStream::FloatingPointPrecision m_saved;
};

// Integers and doubles in the stream's byte order.
template <typename T>
T fromStream(const char *p, bool bigEndian)
{
    // Operands follow a one-byte opcode and so lie at odd addresses as well; Qt's pointer forms of
    // these conversions need no alignment.
    return bigEndian ? qFromBigEndian<T>(p) : qFromLittleEndian<T>(p);
}

template <typename T>
void toStream(T v, char *p, bool bigEndian)
{
    if (bigEndian)
        qToBigEndian<T>(v, p);
    else
        qToLittleEndian<T>(v, p);
}

double doubleFromStream(const char *p, bool bigEndian)
{
    // The bytes are swapped as an integer and only then copied into a double, so the bit pattern
    // arrives unchanged.
    const quint64 bits = fromStream<quint64>(p, bigEndian);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void doubleToStream(double v, char *p, bool bigEndian)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    toStream<quint64>(bits, p, bigEndian);
}

// One array command (already bounds-checked by the cursor) in stream form.
void commandToStream(const DisplayCommandCursor &cmd, char *out, bool big)
{
    *out++ = char(cmd.opcode());
    // The helpers below move in and out forward together, so they must be called in the order in
    // which the operands are stored.
    const char *in = cmd.operands();
    auto int16s = [&](int count) {
        for (int i = 0; i < count; ++i, in += 2, out += 2)
            toStream<qint16>(DisplayBytes::int16At(in), out, big);
    };
    auto doubles = [&](qint64 count) {
        for (qint64 i = 0; i < count; ++i, in += 8, out += 8)
            doubleToStream(DisplayBytes::doubleAt(in), out, big);
    };
    // Qt's rectangle form: left, top, width, height.
    auto rect = [&]() {
        const QRectF r = DisplayBytes::rectAt(in);
        doubleToStream(r.left(), out, big);
        doubleToStream(r.top(), out + 8, big);
        doubleToStream(r.width(), out + 16, big);
        doubleToStream(r.height(), out + 24, big);
        in += DisplayRectBytes;
        out += DisplayRectBytes;
    };
    switch (cmd.operandLayout()) {
    case DisplayOperands::None: break;
    case DisplayOperands::Int16: int16s(1); break;
    case DisplayOperands::TwoInt16: int16s(2); break;
    case DisplayOperands::Int32:
        // The raw block's value is not kept.
        toStream<qint32>(0, out, big);
        break;
    case DisplayOperands::Point: doubles(2); break;
    case DisplayOperands::Rect: rect(); break;
    case DisplayOperands::RectInt16: rect(); int16s(1); break;
    case DisplayOperands::RectTwoInt16: rect(); int16s(2); break;
    case DisplayOperands::Polygon:
    case DisplayOperands::PolygonInt16:
        toStream<qint32>(cmd.pointCount(), out, big);
        in += 4;
        out += 4;
        // Widened before the multiplication, as twice a large point count would not fit an int.
        doubles(2 * qint64(cmd.pointCount()));
        if (cmd.operandLayout() == DisplayOperands::PolygonInt16)
            int16s(1);
        break;
    }
}

// Converts the commands of a record body in place into array form. Returns
// the number of bytes converted: the whole body, or the bytes before the
// first command that runs past its end.
qint64 bodyToArray(char *data, qint64 size, bool big)
{
    qint64 pos = 0;
    while (pos < size) {
        const int opcode = quint8(data[pos]);
        const DisplayOperands layout = displayOperands(opcode);
        // The bytes left after the opcode; the operands must fit into these.
        const qint64 left = size - pos - 1;
        qint64 length = displayFixedOperandBytes(layout);
        // Has to come before the count of a polygon is read, which would otherwise reach past the
        // end of the body.
        if (length > left)
            return pos;
        char *p = data + pos + 1;
        qint32 count = 0;
        if (layout == DisplayOperands::Polygon || layout == DisplayOperands::PolygonInt16) {
            // Kept in a variable because the length depends on it here, while its own bytes are
            // rewritten only further down.
            count = fromStream<qint32>(p, big);
            if (count < 0)
                return pos;
            // In 64 bits even the largest count times 16 bytes cannot overflow; it just comes out
            // larger than what is left and ends the conversion.
            length += qint64(count) * DisplayPointBytes + displayTrailingOperandBytes(layout);
            if (length > left)
                return pos;
        }
        auto int16s = [&](int n) {
            for (int i = 0; i < n; ++i, p += 2)
                DisplayBytes::putInt16(p, fromStream<qint16>(p, big));
        };
        auto doubles = [&](qint64 n) {
            for (qint64 i = 0; i < n; ++i, p += 8)
                DisplayBytes::putDouble(p, doubleFromStream(p, big));
        };
        auto rect = [&]() {
            // All four values are taken out first, since putRect writes over the bytes they come
            // from.
            const double x = doubleFromStream(p, big);
            const double y = doubleFromStream(p + 8, big);
            const double w = doubleFromStream(p + 16, big);
            const double h = doubleFromStream(p + 24, big);
            // The stream holds a width and a height: 10, 20, 30, 40 becomes the corners (10, 20)
            // and (40, 60).
            DisplayBytes::putRect(p, QRectF(QPointF(x, y), QPointF(x + w, y + h)));
            p += DisplayRectBytes;
        };
        switch (layout) {
        case DisplayOperands::None: break;
        case DisplayOperands::Int16: int16s(1); break;
        case DisplayOperands::TwoInt16: int16s(2); break;
        case DisplayOperands::Int32: DisplayBytes::putInt32(p, fromStream<qint32>(p, big)); break;
        case DisplayOperands::Point: doubles(2); break;
        case DisplayOperands::Rect: rect(); break;
        case DisplayOperands::RectInt16: rect(); int16s(1); break;
        case DisplayOperands::RectTwoInt16: rect(); int16s(2); break;
        case DisplayOperands::Polygon:
        case DisplayOperands::PolygonInt16:
            DisplayBytes::putInt32(p, count);
            p += 4;
            doubles(2 * qint64(count));
            if (layout == DisplayOperands::PolygonInt16)
                int16s(1);
            break;
        }
        // One for the opcode, then the operands: a polygon of 3 points without a pattern takes 1 +
        // 4 + 48 = 53 bytes.
        pos += 1 + length;
    }
    return pos;
}

} // namespace

PlotDisplayList::PlotDisplayList()
    : basePen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin),
      foreColor(Qt::black),
      backColor(Qt::white)
{
    initColorPalette(palette);
}

PlotDisplayList::PlotDisplayList(const QVector<QColor> &colorPalette) : PlotDisplayList()
{
    // Replaces the standard palette that the delegated constructor has just filled in.
    palette = colorPalette;
}

PlotDisplayList::~PlotDisplayList() = default;

// --- Recording -------------------------------------------------------------

char *PlotDisplayList::appendBytes(int n)
{
    // The pointer returned at the end holds only until the next append, which may move the array.
    if (m_writePosition < 0)
        m_writePosition = 0;
    const qint64 need = qint64(m_writePosition) + n;
    const qint64 size = m_bytes.size();
    // Growing already when need equals size leaves at least one zero byte behind the last command
    // while recording.
    if (need >= size) {
        // Doubling keeps a million appends linear; the fixed step beyond the
        // need keeps small lists in one allocation.
        const qint64 grown = std::min(std::max(size + GrowthBytes + n, 2 * size), kMaxArrayBytes);
        // Reached when the size limit caps the growth. The write position has not moved yet, so
        // the commands recorded so far stay intact.
        if (need >= grown)
            throw std::bad_alloc();
        m_bytes.resize(int(grown));
        // QByteArray::resize leaves the added bytes uninitialised, and the unused tail has to be
        // zero.
        std::memset(m_bytes.data() + size, 0, size_t(grown - size));
    }
    char *p = m_bytes.data() + m_writePosition;
    m_writePosition += n;
    return p;
}

void PlotDisplayList::reservePointCommands(qint64 count)
{
    // A point command takes 17 bytes, the opcode and two doubles, so 1000 of them need 17000. A
    // negative count adds nothing.
    const qint64 need = qint64(std::max(m_writePosition, 0)) + std::max<qint64>(count, 0) * (1 + DisplayPointBytes);
    // This is only a hint: when the room is there already or the request is too large, nothing
    // happens and appendBytes grows the array or throws as the commands come in.
    if (need < m_bytes.size() || need + GrowthBytes > kMaxArrayBytes)
        return;
    const qint64 size = m_bytes.size();
    m_bytes.resize(int(need + GrowthBytes));
    std::memset(m_bytes.data() + size, 0, size_t(m_bytes.size() - size));
}

void PlotDisplayList::beginRecording(const QRectF &frame)
{
    // Drops whatever the list held before, recorded or read.
    m_bytes = QByteArray(GrowthBytes, '\0');
    m_writePosition = 0;
    m_polygon.clear();
    // These two commands open a recorded list, the version ahead of the frame.
    appendCommand(DisplayOp::Version, 2);
    appendRectCommand(DisplayOp::Frame, frame);
}

void PlotDisplayList::endRecording()
{
    // Without this a finished or freshly read list, whose write position is 0, would be cut to
    // nothing.
    if (m_writePosition <= 0)
        return;
    m_bytes.truncate(m_writePosition);
    m_bytes.squeeze();
    // Marks the list as finished, and must follow the truncation that uses the position. Another
    // append would now write over the first command, so further recording starts with
    // beginRecording.
    m_writePosition = 0;
    m_polygon.clear();
}

void PlotDisplayList::clear()
{
    m_bytes.clear();
    m_writePosition = 0;
    m_polygon.clear();
}

int PlotDisplayList::commandBytes() const
{
    // A positive position means recording is under way and the rest of the array is spare room;
    // otherwise the array holds commands to its end.
    if (m_writePosition > 0)
        return std::min(m_writePosition, m_bytes.size());
    return m_bytes.size();
}

void PlotDisplayList::appendCommand(DisplayOp op)
{
    *appendBytes(1) = char(op);
}

void PlotDisplayList::appendCommand(DisplayOp op, int a)
{
    char *p = appendBytes(3);
    *p++ = char(op);
    // Only 16 bits are stored, so the argument must lie within -32768..32767; 40000 would come
    // back as -25536.
    DisplayBytes::putInt16(p, qint16(a));
}

void PlotDisplayList::appendCommand(DisplayOp op, int a, int b)
{
    char *p = appendBytes(5);
    *p++ = char(op);
    // putInt16 returns the place after the value it wrote, so the inner call stores a and the
    // outer one b behind it.
    DisplayBytes::putInt16(DisplayBytes::putInt16(p, qint16(a)), qint16(b));
}

void PlotDisplayList::appendInt32Command(DisplayOp op, qint32 value)
{
    char *p = appendBytes(5);
    *p++ = char(op);
    DisplayBytes::putInt32(p, value);
}

void PlotDisplayList::appendPointCommand(DisplayOp op, double x, double y)
{
    char *p = appendBytes(1 + DisplayPointBytes);
    *p++ = char(op);
    DisplayBytes::putPoint(p, x, y);
}

void PlotDisplayList::appendRectCommand(DisplayOp op, const QRectF &rect)
{
    char *p = appendBytes(1 + DisplayRectBytes);
    *p++ = char(op);
    DisplayBytes::putRect(p, rect);
}

void PlotDisplayList::appendRectCommand(DisplayOp op, const QRectF &rect, int a)
{
    char *p = appendBytes(1 + DisplayRectBytes + 2);
    *p++ = char(op);
    DisplayBytes::putInt16(DisplayBytes::putRect(p, rect), qint16(a));
}

void PlotDisplayList::appendRectCommand(DisplayOp op, const QRectF &rect, int a, int b)
{
    char *p = appendBytes(1 + DisplayRectBytes + 4);
    *p++ = char(op);
    p = DisplayBytes::putRect(p, rect);
    DisplayBytes::putInt16(DisplayBytes::putInt16(p, qint16(a)), qint16(b));
}

// The command has two operands, and the one size goes into both.
void PlotDisplayList::recordPenSize(int size) { appendCommand(DisplayOp::PenSize, size, size); }
void PlotDisplayList::recordPenPattern(int pattern) { appendCommand(DisplayOp::PenPattern, pattern); }
void PlotDisplayList::recordPenNormal() { appendCommand(DisplayOp::PenNormal); }
void PlotDisplayList::recordForeColor(int color) { appendCommand(DisplayOp::ForeColor, color); }
void PlotDisplayList::recordBackColor(int color) { appendCommand(DisplayOp::BackColor, color); }
void PlotDisplayList::recordPaintRect(const QRectF &rect) { appendRectCommand(DisplayOp::PaintRect, rect); }
void PlotDisplayList::recordEraseRect(const QRectF &rect) { appendRectCommand(DisplayOp::EraseRect, rect); }
void PlotDisplayList::recordBeginGroup() { appendCommand(DisplayOp::BeginGroup); }
void PlotDisplayList::recordEndGroup() { appendCommand(DisplayOp::EndGroup); }
void PlotDisplayList::recordMoveTo(double x, double y) { appendPointCommand(DisplayOp::MoveTo, x, y); }
void PlotDisplayList::recordLineTo(double x, double y) { appendPointCommand(DisplayOp::LineTo, x, y); }

void PlotDisplayList::recordClippedLineTo(double x, double y)
{
    appendPointCommand(DisplayOp::ClippedLineTo, x, y);
}

void PlotDisplayList::recordOvalClippedLineTo(double x, double y)
{
    appendPointCommand(DisplayOp::OvalClippedLineTo, x, y);
}

void PlotDisplayList::recordLineStyle(int style) { appendCommand(DisplayOp::LineStyle, style); }
void PlotDisplayList::recordLinePattern(int style) { appendCommand(DisplayOp::LinePattern, style); }
void PlotDisplayList::recordSavePenState() { appendCommand(DisplayOp::SavePenState); }
void PlotDisplayList::recordRestorePenState() { appendCommand(DisplayOp::RestorePenState); }

void PlotDisplayList::recordLineWidth(int percentage, int widthCode)
{
    appendCommand(DisplayOp::LineWidth, percentage, widthCode);
}

void PlotDisplayList::recordVariableFill(const QRectF &rect, int variable)
{
    appendRectCommand(DisplayOp::VariableFill, rect, variable);
}

void PlotDisplayList::recordForeColorOnWhite(int color) { appendCommand(DisplayOp::ForeColorOnWhite, color); }
void PlotDisplayList::recordPlotBackColor() { appendCommand(DisplayOp::PlotBackColor); }
void PlotDisplayList::recordSaveDashPhase() { appendCommand(DisplayOp::SaveDashPhase); }
void PlotDisplayList::recordRestoreDashPhase() { appendCommand(DisplayOp::RestoreDashPhase); }
void PlotDisplayList::recordFrameOval(const QRectF &rect) { appendRectCommand(DisplayOp::FrameOval, rect); }
void PlotDisplayList::recordPaintOval(const QRectF &rect) { appendRectCommand(DisplayOp::PaintOval, rect); }
void PlotDisplayList::recordEraseOval(const QRectF &rect) { appendRectCommand(DisplayOp::EraseOval, rect); }
void PlotDisplayList::recordClipFrame(const QRectF &rect) { appendRectCommand(DisplayOp::ClipFrame, rect); }
void PlotDisplayList::recordClipRect(const QRectF &rect) { appendRectCommand(DisplayOp::ClipRect, rect); }

void PlotDisplayList::recordFrameArc(const QRectF &rect, int startAngle, int arcAngle)
{
    appendRectCommand(DisplayOp::FrameArc, rect, startAngle, arcAngle);
}

void PlotDisplayList::recordSaveClip() { appendCommand(DisplayOp::SaveClip); }
void PlotDisplayList::recordRestoreClip() { appendCommand(DisplayOp::RestoreClip); }
void PlotDisplayList::recordCapStyle(int cap) { appendCommand(DisplayOp::CapStyle, cap); }

// --- Current polygon -------------------------------------------------------

void PlotDisplayList::startPolygon(double x, double y)
{
    m_polygon.clear();
    // Room for 128 points at once spares a short polygon the repeated growing.
    m_polygon.reserve(128);
    m_polygon.append(QPointF(x, y));
}

void PlotDisplayList::addPolygonPoint(double x, double y)
{
    // Points beyond the limit are dropped without notice, which bounds the size of the command
    // that appendPolygon builds.
    if (m_polygon.size() < MaxPolygonPoints)
        m_polygon.append(QPointF(x, y));
}

void PlotDisplayList::clearPolygon()
{
    m_polygon.clear();
}

void PlotDisplayList::appendPolygon(DisplayOp op, bool withPattern, int pattern)
{
    // The points are read but not cleared, so one polygon can be recorded several times, for
    // example painted and then framed. A polygon without points is recorded with a count of 0.
    const int count = m_polygon.size();
    // With 3 points and a pattern this is 1 + 4 + 48 + 2 = 55 bytes, the same length that
    // bodyToArray works out when it reads the command back.
    char *p = appendBytes(1 + 4 + count * DisplayPointBytes + (withPattern ? 2 : 0));
    *p++ = char(op);
    p = DisplayBytes::putInt32(p, count);
    for (const QPointF &point : qAsConst(m_polygon))
        p = DisplayBytes::putPoint(p, point.x(), point.y());
    if (withPattern)
        DisplayBytes::putInt16(p, qint16(pattern));
}

void PlotDisplayList::recordPolygon(int opcode)
{
    // Relies on the polygon opcodes without a pattern being numbered from FramePoly to ErasePoly.
    // Other numbers are ignored, because their operands would not match what appendPolygon writes.
    if (opcode < int(DisplayOp::FramePoly) || opcode > int(DisplayOp::ErasePoly))
        return;
    appendPolygon(DisplayOp(opcode), false, 0);
}

void PlotDisplayList::recordFillPoly(int pattern)
{
    appendPolygon(DisplayOp::FillPoly, true, pattern);
}

// --- Stream record ---------------------------------------------------------

QDataStream &PlotDisplayList::write(QDataStream &out) const
{
    const DoublePrecisionScope precision(out);
    writeRecordHeader(out, RecordTags::PlotDisplayList);
    // Leaves out the spare room, so a list can also be written in the middle of recording.
    const int size = commandBytes();
    out << qint32(size);
    // Every operand has as many bytes in stream form as in the array. A
    // command cut short (never recorded, only possible in a damaged list)
    // leaves zero bytes, which are no commands.
    QByteArray body(size, '\0');
    const bool big = out.byteOrder() == QDataStream::BigEndian;
    DisplayCommandCursor cmd(m_bytes.constData(), size);
    // Each command goes to the offset it has in the array, so the stream form keeps the same
    // layout.
    while (cmd.next())
        commandToStream(cmd, body.data() + cmd.offset(), big);
    // Raw data carries no length of its own, which is why the size was written ahead of it.
    out.writeRawData(body.constData(), size);
    return out;
}

QDataStream &PlotDisplayList::read(QDataStream &in)
{
    readRecordHeader(in, RecordTags::PlotDisplayList);
    // Comes after the header, so a throw from there leaves the old list in place. From here on its
    // commands are gone, whatever the rest of the record brings.
    clear();
    const DoublePrecisionScope precision(in);
    qint32 length = 0;
    in >> length;
    if (in.status() != QDataStream::Ok || length < 0)
        throwDamagedStream();
    readBody(in, length);
    return in;
}

void PlotDisplayList::readBody(QDataStream &in, qint32 length)
{
    // Read piece by piece: a damaged length costs no more memory than the
    // bytes that are really there.
    QByteArray body;
    bool complete = true;
    for (qint64 remaining = length; remaining > 0;) {
        // A length of 2,500,000 is read as two pieces of 1,048,576 bytes and one of 402,848.
        const qint64 chunk = std::min(remaining, kReadChunk);
        const int old = body.size();
        body.resize(old + int(chunk));
        const int got = in.readRawData(body.data() + old, int(chunk));
        if (got < chunk) {
            // readRawData returns -1 on an error, which counts as no bytes here. The bytes that
            // did arrive are kept.
            body.truncate(old + std::max(got, 0));
            complete = false;
            break;
        }
        remaining -= chunk;
    }
    // The body is taken in the stream's current byte order, so the stream must be set as it was
    // for writing.
    const bool big = in.byteOrder() == QDataStream::BigEndian;
    const qint64 converted = bodyToArray(body.data(), body.size(), big);
    body.truncate(int(converted));
    // Stored before the checks below, so that even when they throw the list keeps the whole
    // commands that came before the damage.
    m_bytes = body;
    m_writePosition = 0;
    if (!complete || converted != length) {
        // A body cut short also marks the stream as read past its end; a bad command within a
        // complete body is reported by the throw alone.
        if (!complete)
            in.setStatus(QDataStream::ReadPastEnd);
        throwDamagedStream();
    }
}

QDataStream &operator<<(QDataStream &out, const PlotDisplayList &list)
{
    return list.write(out);
}

QDataStream &operator>>(QDataStream &in, PlotDisplayList &list)
{
    return list.read(in);
}
