/*
 * Plays the opcodes of a QuickDraw picture onto a QPainter. The constructor keeps the bytes and
 * reads size and frame; renderPict() then resets the drawing state, reads the header, maps the
 * source rectangle to the target and hands opcodes to play() until the end opcode or the end of
 * the data. The handlers read from m_in, draw on m_painter and share m_state, all of which
 * renderPict() sets up first. Each opcode's data must be consumed exactly, drawn or not, because
 * the next opcode is read right behind it.
 */
#include "core/PictRenderer.h"

#include "core/PainterSaver.h"
#include "core/PictImageReader.h"
#include "core/PictOpcodes.h"
#include "core/PictStream.h"
#include "core/StreamPrimitives.h"

#include <QDataStream>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPolygonF>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace {

using namespace PictOpcode;

// The two bytes after the frame that mark a version-1 picture.
constexpr quint8 kVersionOpcode = 0x11;
constexpr quint8 kVersion1 = 0x01;
// The header version of the extended version-2 header (int16 -2, int16 0).
constexpr quint32 kExtendedHeader = 0xFFFE0000u;
constexpr int kVersion2HeaderRest = 2 + 2;   // the version word, the header opcode
// Fixed values of the version -1 header: left, top, right, bottom.
constexpr int kFixedRectBytes = 16;
// A polygon's size word and bounding box.
constexpr int kPolygonHeadBytes = 10;
// QuickDraw's TxSize is in its own units of 96 a inch.
constexpr double kTextSizeToPoints = 72.0 / 96.0;
// Image copy mode 64 (ditherCopy) copies like mode 0.
constexpr int kDitherCopy = 64;
// DHText within this many units of the last text's width follows it.
constexpr int kTextFollowsWithin = 20;
// Text sizes beyond any real picture's are held here, so that damaged
// bytes cannot ask for glyphs of enormous size.
constexpr double kLargestPointSize = 4096;
// Glyphs drawn as glyphs at most this many pixels high, and stretched at
// most this much one way against the other; beyond, text is filled as a
// path. Qt's glyph cache fails on glyphs of enormous or lopsided size
// (a damaged frame of 1 by 256 units maps them so), reading memory it
// never filled.
constexpr double kLargestGlyphPixels = 256;
constexpr double kLargestGlyphStretch = 4;

// True when the painter can draw the font's glyphs through its glyph cache.
bool glyphsDrawSafely(const QPainter &painter, const QFont &font)
{
    // The combined transform includes the picture's scaling, so the limits apply to device pixels.
    // Rotation, shear and mirroring go to the path route; the negated comparisons make a NaN scale
    // fail too.
    const QTransform t = painter.combinedTransform();
    if (t.type() > QTransform::TxScale || !(t.m11() > 0) || !(t.m22() > 0))
        return false;
    const double stretch = t.m11() / t.m22();
    if (!(stretch <= kLargestGlyphStretch && stretch >= 1 / kLargestGlyphStretch))
        return false;
    // A font 12 pixels high under scales 2 and 5 counts as 60 pixels, and its stretch of 0.4 is
    // within the limits, so it is drawn as glyphs.
    const double pixels = QFontInfo(font).pixelSize() * std::max(t.m11(), t.m22());
    return pixels <= kLargestGlyphPixels;
}

// Bytes of data of the opcodes with fixed sizes that are read and not used.
int fixedSkip(int op)
{
    switch (op) {
    case SpExtra: return 4;
    case TxRatio: return 8;
    case PnLocHFrac: case ChExtra: return 2;
    case OpColor: return 6;
    case LineJustify: return 10;
    case ShortComment: return 2;
    default: break;
    }
    // The unused verbs 5 to 7 of a shape still carry its data: a rectangle of 8 bytes, and for
    // arcs two angles more, 12 in all.
    if ((op >= 0x35 && op <= 0x37) || (op >= 0x45 && op <= 0x47) || (op >= 0x55 && op <= 0x57))
        return 8;
    if (op >= 0x65 && op <= 0x67)
        return 12;
    // On the last rectangle an arc has only its two angles as data.
    if (op >= 0x6D && op <= 0x6F)
        return 4;
    // Not 0, because play() takes every result from 0 up as an opcode dealt with here.
    return -1;
}

// Reserved opcodes whose data is a uint16 length and that many bytes.
bool isLengthPrefixed(int op)
{
    return (op >= 0x24 && op <= 0x27) || op == 0x2E || op == 0x2F || (op >= 0x75 && op <= 0x77)
        || (op >= 0x92 && op <= 0x97) || (op >= 0x9C && op <= 0x9F) || (op >= 0xA2 && op <= 0xAF);
}

// Rectangles, rounded rectangles, ovals and arcs: the five verbs, then
// the five verbs on the last rectangle.
bool isShape(int op)
{
    // The low digit picks the verb: 0x3C has 12, fill on the last rectangle, and is a shape, while
    // 0x3D has 13 and is not.
    const int verb = op & 0x0F;
    return op >= FrameRect && op < FramePoly && (verb <= int(PictVerb::Fill) || (verb >= 8 && verb <= 8 + int(PictVerb::Fill)));
}

QFont::Weight weightOfFace(int face)
{
    return (face & 1) ? QFont::Bold : QFont::Normal;
}

} // namespace

PictRenderer::PictRenderer(const QByteArray &pict)
{
    if (pict.size() < HeaderBytes)
        return;
    // QDataStream reads big-endian unless told otherwise, the byte order of these pictures. The
    // bytes are kept whole, with size and frame, which is why renderPict() skips HeaderBytes
    // before it plays them.
    QDataStream in(pict);
    in >> m_size >> m_frame;
    m_bytes = pict;
}

void PictRenderer::writePictBytes(QDataStream &out) const
{
    // writeRawData() adds no length of its own, so the count is written ahead of the bytes.
    out << qint32(m_bytes.size());
    out.writeRawData(m_bytes.constData(), m_bytes.size());
}

QPainter::CompositionMode PictRenderer::compositionMode(int transferMode)
{
    // Mode 0 and every mode not listed draw source-over. Mode 3 is also what setVerb() asks for
    // when it inverts a shape.
    switch (transferMode) {
    case 1: return QPainter::CompositionMode_Multiply;
    case 2: case 3: case 7: return QPainter::RasterOp_NotSourceXorDestination;
    case 4: return QPainter::CompositionMode_DestinationOver;
    case 5: return QPainter::CompositionMode_Screen;
    case 6: return QPainter::CompositionMode_Difference;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

QColor PictRenderer::oldStyleColor(qint32 constant, const QColor &fallback)
{
    // Only these eight constants are known; for others FgColor passes black as the fallback and
    // BkColor white.
    switch (constant) {
    case 33: return Qt::black;
    case 30: return Qt::white;
    case 205: return Qt::red;
    case 341: return Qt::green;
    case 409: return Qt::blue;
    case 273: return Qt::cyan;
    case 137: return Qt::magenta;
    case 69: return Qt::yellow;
    default: return fallback;
    }
}

void PictRenderer::drawLegacyPicture(QPainter &painter, const QByteArray &pict, const QRectF &target, double textScale)
{
    PictRenderer(pict).renderPict(painter, target, textScale);
}

bool PictRenderer::renderPict(QPainter &painter, const QRectF &target, double textScale)
{
    if (isEmpty())
        return true;
    PictStream in(m_bytes);
    in.skip(HeaderBytes);
    // Undoes the clip, the transform and the pens and brushes set below on every way out of the
    // function.
    const PainterSaver saver(&painter, true);
    const QScopedValueRollback<QPainter *> painterWhile(m_painter, &painter);
    // Declared after the stream, so m_in gets its former value back before the stream it points to
    // is destroyed.
    const QScopedValueRollback<PictStream *> streamWhile(m_in, &in);

    // Must come before the setters below, which copy the starting pen, brushes and font from the
    // state to the painter.
    m_state.reset();
    // In opaque mode the clear bits of one-bit patterns are painted in the background brush's
    // colour instead of being left out.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(m_state.pen);
    painter.setBrush(m_state.penPattern);
    painter.setBackground(m_state.backgroundBrush);
    painter.setFont(m_state.font);

    int opcode = 0;
    // The order matters: setMapping() uses the source rectangle that readHeader() chose, and
    // stores an origin that reset() would wipe.
    if (!readHeader(in, opcode) || !setMapping(target))
        return false;
    // Set after reset(), which puts it to 1. A scale that is zero, negative, infinite or NaN
    // counts as 1.
    m_state.textScale = std::isfinite(textScale) && textScale > 0 ? textScale : 1.0;
    const bool version1 = m_version == 1;
    const int end = version1 ? EndOfPicture : EndOfPicture2;
    // The header reading has already fetched the first opcode, so the loop plays before it reads
    // the next one.
    while (opcode != end && !in.atEnd()) {
        play(opcode);
        if (!in.ok())
            break;
        // Version-2 opcodes start on even offsets: after the single data byte of TxFace, one pad
        // byte has to be passed over.
        if (!version1)
            in.alignToWord();
        opcode = version1 ? in.u8() : in.u16();
        if (!in.ok())
            break;
    }
    return false;
}

bool PictRenderer::readHeader(PictStream &in, int &firstOpcode)
{
    // These values stand for version 1, and for version 2 unless its extended header gives usable
    // ones: 72 units an inch and the frame as the source.
    m_version = 1;
    m_hRes = m_vRes = 72;
    m_source = m_frame;
    const quint8 a = in.u8();
    const quint8 b = in.u8();
    if (a == kVersionOpcode && b == kVersion1) {
        firstOpcode = in.u8();
        return in.ok();
    }
    // Any other two bytes are taken as the version-2 opcode, already consumed as a and b, so only
    // the rest of that header's start is skipped.
    m_version = 2;
    in.skip(kVersion2HeaderRest);
    const quint32 headerVersion = quint32(in.s32());
    double hRes = 72, vRes = 72;
    MacRect source;
    // Both branches take 16 bytes, here two fixed-point numbers of 4 and a rectangle of 8, so that
    // the reserved long follows at the same place.
    if (headerVersion == kExtendedHeader) {
        hRes = in.fixed();
        vRes = in.fixed();
        source = in.rect();
    } else {
        // The fixed-point rectangle of the version -1 header is not used.
        in.skip(kFixedRectBytes);
    }
    in.s32();   // reserved
    firstOpcode = in.u16();
    if (!in.ok())
        return false;
    // Resolution and source are taken together or not at all. A rectangle without width or height
    // would leave setMapping() nothing to scale by, so the frame stays in use.
    if (headerVersion == kExtendedHeader && hRes != 0 && vRes != 0 && source.right != source.left
        && source.bottom != source.top) {
        m_hRes = hRes;
        m_vRes = vRes;
        m_source = source;
    }
    return true;
}

bool PictRenderer::setMapping(const QRectF &target)
{
    const qint16 width = qint16(m_source.right - m_source.left);
    const qint16 height = qint16(m_source.bottom - m_source.top);
    // A picture or a target without area draws nothing.
    if (width == 0 || height == 0 || !(target.width() > 0) || !(target.height() > 0)
        || !std::isfinite(target.width()) || !std::isfinite(target.height()) || !std::isfinite(target.x())
        || !std::isfinite(target.y()))
        return false;
    QPainter &p = *m_painter;
    // Within the target and within any clip the painter had already.
    p.setClipRect(target, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // Transform and clip are stored as a pair, after clipping to the target and before the
    // picture's mapping: the clip path is in the coordinates of this transform, and setClip()
    // needs both.
    m_baseTransform = p.worldTransform();
    m_baseClip = p.clipPath();
    // The last call acts on a point first: the source corner is subtracted, then the scale
    // applied, then the target corner added. With source left 10 and width 100, and target x 50
    // and width 200, x 60 lands at (60 - 10) * 2 + 50 = 150.
    p.translate(target.topLeft());
    p.scale(target.width() / width, target.height() / height);
    p.translate(-m_source.left, -m_source.top);
    // Remembers the shift just made, so that the first Origin opcode can take it back before
    // making its own.
    m_state.originOffset = QPointF(m_source.left, m_source.top);
    return true;
}

void PictRenderer::skipData(qint64 n)
{
    // Version-1 data runs on without pad bytes, so an odd length is skipped as it stands.
    if (m_version == 1)
        m_in->skip(n);
    else
        m_in->skipEven(n);
}

void PictRenderer::skipLengthPrefixed()
{
    skipData(m_in->u16());
}

void PictRenderer::skipLongData()
{
    // A length past the end ends the picture: nothing is allocated for it.
    skipData(quint32(m_in->s32()));
}

void PictRenderer::setPenAndBrush()
{
    // The pen takes the pattern as its brush, so lines and painted shapes look alike. The painter
    // holds copies, so this has to run after every change of penPattern.
    m_state.pen.setBrush(m_state.penPattern);
    m_painter->setPen(m_state.pen);
    m_painter->setBrush(m_state.penPattern);
}

void PictRenderer::setForeground(const QColor &colour)
{
    m_state.foreground = colour;
    // setColor() keeps a brush's pattern, so a one-bit pattern set earlier goes on in the new
    // colour.
    m_state.penPattern.setColor(colour);
    m_state.fill.setColor(colour);
    setPenAndBrush();
}

void PictRenderer::setBackground(const QColor &colour)
{
    m_state.background = colour;
    m_state.backgroundBrush.setColor(colour);
    m_painter->setBackground(m_state.backgroundBrush);
}

void PictRenderer::setClip(const MacRect &box)
{
    // The box within the target and the painter's own clip, never beyond.
    QPainter &p = *m_painter;
    // The base clip is in target coordinates and the box in picture coordinates, so the transform
    // is swapped for the first call only. Starting again from the base clip lets a later, larger
    // box widen the clip; intersecting with the current one could only shrink it.
    const QTransform now = p.worldTransform();
    p.setWorldTransform(m_baseTransform);
    p.setClipPath(m_baseClip, Qt::ReplaceClip);
    p.setWorldTransform(now);
    p.setClipRect(box.toRectF().normalized(), Qt::IntersectClip);
}

QString PictRenderer::readText()
{
    return decodeWithAppCodec(m_in->countedBytes());
}

void PictRenderer::line(const QPointF &from, const QPointF &to)
{
    m_painter->drawLine(from, to);
    // LineFrom and ShortLineFrom start here. Text and shapes leave it alone.
    m_state.penLocation = to;
}

void PictRenderer::text(const QPointF *at, int dh, int dv)
{
    // Read before anything is decided, so that the stream is past the text and a failed read moves
    // nothing.
    const QString s = readText();
    if (!m_in->ok())
        return;
    PictDrawingState &st = m_state;
    // textLocation is the start of the last text, not its end, so the offsets count from there.
    if (at) {
        st.textLocation = *at;
    } else if (dv != 0) {
        // With a vertical offset both values are taken as they are; only purely horizontal moves
        // are compared with the last width.
        st.textLocation += QPointF(dh, dv);
    } else if (std::abs(dh - st.lastTextWidth) > kTextFollowsWithin) {
        // After a text 50 wide, a dh of 80 moves by 80, while any dh from 30 to 70 moves by 50.
        st.textLocation.rx() += dh;
    } else {
        // An offset close to the last text's width means "right after
        // it": the text follows it as this font measures it.
        st.textLocation.rx() += st.lastTextWidth;
    }
    QPainter &p = *m_painter;
    // Measured in picture units, before the painter's scaling, so that the width can be compared
    // with the dh of the next text.
    const qreal width = QFontMetricsF(p.font(), p.device()).horizontalAdvance(s);
    {
        // Text colours and modes end with this block, so the picture's pen, pen mode and opaque
        // background apply again to the shapes that follow.
        const PainterSaver saver(&p, true);
        if (st.highlightNext)
            p.setBackground(QBrush(st.highlight));
        else
            p.setBackgroundMode(Qt::TransparentMode);
        p.setCompositionMode(st.textMode);
        if (glyphsDrawSafely(p, p.font())) {
            p.setPen(QPen(st.foreground));
            p.drawText(st.textLocation, s);
        } else {
            // A filled path has no background of its own, so the highlight is painted as a
            // rectangle behind it.
            QPainterPath path;
            path.addText(st.textLocation, p.font(), s);
            if (st.highlightNext)
                p.fillRect(path.boundingRect(), st.highlight);
            p.fillPath(path, st.foreground);
        }
    }
    // Held within qint16 before the cast: a width of 40000 becomes 32767.
    st.lastTextWidth = qint16(qBound(-32768.0, std::round(width), 32767.0));
    st.highlightNext = false;
}

// Changes the painter's pen, brush or mode without putting them back, so callers hold a
// PainterSaver around it.
void PictRenderer::setVerb(PictVerb verb)
{
    QPainter &p = *m_painter;
    const PictDrawingState &st = m_state;
    switch (verb) {
    case PictVerb::Frame:
        p.setPen(st.pen);
        p.setBrush(Qt::NoBrush);
        break;
    case PictVerb::Paint:
        p.setPen(Qt::NoPen);
        p.setBrush(st.penPattern);
        break;
    case PictVerb::Erase:
    case PictVerb::Fill: {
        const QBrush &brush = verb == PictVerb::Erase ? st.backgroundBrush : st.fill;
        // The outline is drawn in the filling brush too, so that the shape covers the same outer
        // edge as its frame.
        QPen pen = st.pen;
        pen.setBrush(brush);
        p.setPen(pen);
        p.setBrush(brush);
        break;
    }
    case PictVerb::Invert:
        // Pen and brush stay as the picture last set them; only the way they combine with what is
        // already drawn changes.
        p.setCompositionMode(compositionMode(3));
        break;
    }
}

void PictRenderer::shape(int opcode)
{
    // The opcode holds three fields: 0x6C is family 0x60 (arc), verb 4 (fill) and the "same" bit
    // 0x08, so it reads two angles and no rectangle.
    const int family = opcode & 0xF0;
    const auto verb = PictVerb(opcode & 0x07);
    const bool same = opcode & 0x08;
    QRectF r = m_state.lastRect;
    if (!same) {
        r = m_in->rect().toRectF();
        m_state.lastRect = r;
    }
    int start = 0;
    int span = 0;
    if (family == FrameArc) {
        const int startAngle = m_in->s16();
        const int arcAngle = m_in->s16();
        // QuickDraw counts degrees clockwise from the top, Qt sixteenths of a degree
        // counter-clockwise from the right. Start 0 and arc 90 become 1440 and -1440, the upper
        // right quarter.
        start = (90 - startAngle) * 16;
        span = -arcAngle * 16;
    }
    if (!m_in->ok())
        return;
    QPainter &p = *m_painter;
    const PainterSaver saver(&p, true);
    const PictDrawingState &st = m_state;
    // fillRect() covers just the rectangle, without the outline that setVerb() would add around
    // it.
    if (family == FrameRect && (verb == PictVerb::Erase || verb == PictVerb::Fill)) {
        p.fillRect(r, verb == PictVerb::Erase ? st.backgroundBrush : st.fill);
        return;
    }
    setVerb(verb);
    switch (family) {
    case FrameRect: p.drawRect(r); break;
    case FrameRRect: p.drawRoundedRect(r, st.ovalRadiusX, st.ovalRadiusY, Qt::AbsoluteSize); break;
    case FrameOval: p.drawEllipse(r); break;
    default:
        // A framed arc is the curve alone; the other verbs cover the wedge to the centre.
        if (verb == PictVerb::Frame)
            p.drawArc(r, start, span);
        else
            p.drawPie(r, start, span);
        break;
    }
}

void PictRenderer::polygon(int verb)
{
    const int size = m_in->s16();
    m_in->rect();   // the bounding box, not used
    // The size counts its own word and the box: 26 gives (26 - 10) / 4 = 4 points. Being a signed
    // 16-bit value, it keeps the reservation below to 8189 points at most, and a size under 10
    // gives none.
    const int count = size >= kPolygonHeadBytes ? (size - kPolygonHeadBytes) / 4 : 0;
    QPolygonF points;
    points.reserve(count);
    for (int i = 0; i < count && m_in->ok(); ++i)
        points << m_in->point().toPointF();
    // Bytes that make no whole point still belong to the opcode: a size of 28 leaves 2 to pass
    // over.
    if (size > kPolygonHeadBytes)
        m_in->skip((size - kPolygonHeadBytes) % 4);
    if (!m_in->ok() || points.isEmpty())
        return;
    QPainter &p = *m_painter;
    const PainterSaver saver(&p, true);
    if (PictVerb(verb) == PictVerb::Frame) {
        p.setPen(m_state.pen);
        // A polyline is not closed: the frame has a last side only if the points return to the
        // start.
        p.drawPolyline(points);
        return;
    }
    setVerb(PictVerb(verb));
    // With the odd-even rule, areas the outline encloses twice stay empty.
    p.drawPolygon(points, Qt::OddEvenFill);
}

void PictRenderer::image(int opcode)
{
    // The map is read in full before drawImage() decides whether to show it, so one that is not
    // drawn still moves the stream on.
    drawImage(PictImageReader::read(*m_in, opcode, m_state.pen.color().rgb(), m_state.backgroundBrush.color().rgb()));
}

void PictRenderer::drawImage(const PictImage &image)
{
    if (image.image.isNull() || !m_in->ok())
        return;
    const MacRect &s = image.source;
    const MacRect &d = image.destination;
    if (s.bottom < s.top || d.bottom < d.top)
        return;
    const QRectF source(0, 0, int(s.right) - int(s.left), int(s.bottom) - int(s.top));
    const QRectF destination = d.toRectF();
    // Without area on either side there is nothing to scale.
    if (!(source.width() > 0) || !(source.height() > 0) || !(destination.width() > 0) || !(destination.height() > 0))
        return;
    QPainter &p = *m_painter;
    // The image's own transfer mode ends with it, and the pen mode holds again for the next shape.
    const PainterSaver saver(&p, true);
    p.setCompositionMode(compositionMode(image.mode == kDitherCopy ? 0 : image.mode));
    p.drawImage(destination, image.image, source);
}

void PictRenderer::play(int op)
{
    PictStream &in = *m_in;
    PictDrawingState &st = m_state;
    QPainter &p = *m_painter;
    // Version-1 opcodes are one byte and never get here. The high bits give the size: 0x0C00 >> 7
    // is 24 bytes; 0x8000 to 0x80FF have no data, and from 0x8100 on a long length comes first.
    if (op > 0xFF) {
        // Version-2 opcodes beyond the table: their size follows from them.
        if (op < 0x8000)
            skipData(op >> 7);
        else if (op >= 0x8100)
            skipLongData();
        return;
    }
    const int skip = fixedSkip(op);
    if (skip >= 0) {
        // All fixed sizes are even, so a plain skip suits both versions.
        in.skip(skip);
        return;
    }
    if (isLengthPrefixed(op)) {
        skipLengthPrefixed();
        return;
    }
    if (isShape(op)) {
        shape(op);
        return;
    }
    if (op >= FramePoly && op <= FramePoly + int(PictVerb::Fill)) {
        polygon(op - FramePoly);
        return;
    }
    if (op >= FrameRgn && op <= 0x87) {
        // Regions are passed over, not drawn. Their size word counts itself, so a size of 10
        // leaves 8 bytes.
        skipData(qint64(in.u16()) - 2);
        return;
    }
    if (op >= 0xD0) {
        skipLongData();
        return;
    }
    switch (op) {
    case Clip: {
        const int size = in.u16();
        const MacRect box = in.rect();
        // Size word and box make 10 bytes; what follows describes a region that is not a
        // rectangle. It is skipped, and the clip is the region's bounding box.
        skipData(size - 10);
        if (in.ok())
            setClip(box);
        break;
    }
    case BkPat:
        st.backgroundBrush = PictImageReader::monoPatternBrush(in.bytes(8), st.background);
        p.setBackground(st.backgroundBrush);
        break;
    case TxFont:
        // The number is resolved now, with the names gathered so far; a FontName that comes later
        // does not change the family already set.
        st.font.setFamily(st.fontNames.familyForNumber(in.s16()));
        p.setFont(st.font);
        break;
    case TxFace: {
        // Bits 1, 2 and 4 are bold, italic and underline, so 5 is bold underlined. Other bits are
        // not used, and family and size stay as they are.
        const int face = in.u8();
        st.font.setWeight(weightOfFace(face));
        st.font.setItalic(face & 2);
        st.font.setUnderline(face & 4);
        p.setFont(st.font);
        break;
    }
    case TxMode:
        // Only stored, for text() to apply while it draws; PnMode goes to the painter at once.
        st.textMode = compositionMode(in.s16());
        break;
    case PnSize: {
        const int v = in.s16();
        const int h = in.s16();
        // A QPen has one width for both directions, so the mean is used: 1 by 4 gives 2. It is at
        // least 1, since Qt draws width 0 as a hairline that ignores the scale.
        st.pen.setWidth(qMax(1, (v + h) / 2));
        p.setPen(st.pen);
        break;
    }
    case PnMode:
        st.penMode = compositionMode(in.s16());
        p.setCompositionMode(st.penMode);
        break;
    case PnPat:
        st.penPattern = PictImageReader::monoPatternBrush(in.bytes(8), st.foreground);
        setPenAndBrush();
        break;
    case FillPat:
        st.fill = PictImageReader::monoPatternBrush(in.bytes(8), st.foreground);
        break;
    case OvSize: {
        const int v = in.s16();
        const int h = in.s16();
        st.ovalRadiusY = v * 0.5;
        st.ovalRadiusX = h * 0.5;
        break;
    }
    case Origin: {
        const int dh = in.s16();
        const int dv = in.s16();
        // The new origin replaces the old one and does not add to it: going from (10, 20) to (30,
        // 20) moves the drawing 20 units left in all.
        if (!st.originOffset.isNull())
            p.translate(st.originOffset);
        p.translate(-dh, -dv);
        st.originOffset = QPointF(dh, dv);
        break;
    }
    case TxSize:
        // At text scale 1, size 12 becomes 12 * 0.75 = 9 points. Zero and negative sizes end up as
        // 1 point, since Qt needs a size above 0.
        st.font.setPointSizeF(qBound(1.0, in.s16() * st.textScale * kTextSizeToPoints, kLargestPointSize));
        p.setFont(st.font);
        break;
    case FgColor: {
        const qint32 c = in.s32();
        setForeground(oldStyleColor(c, Qt::black));
        break;
    }
    case BkColor: {
        const qint32 c = in.s32();
        setBackground(oldStyleColor(c, Qt::white));
        break;
    }
    case VersionOp:
        // Inside a picture the opcode is only passed over; m_version stays as the header set it.
        in.skip(m_version == 1 ? 1 : 2);
        break;
    case BkPixPat:
        st.backgroundBrush = PictImageReader::readPixelPattern(in, st.foreground);
        p.setBackground(st.backgroundBrush);
        break;
    case PnPixPat:
        st.penPattern = PictImageReader::readPixelPattern(in, st.foreground);
        setPenAndBrush();
        break;
    case FillPixPat:
        st.fill = PictImageReader::readPixelPattern(in, st.foreground);
        break;
    case RGBFgCol: {
        const QColor c = in.rgb().toColor();
        st.pen.setColor(c);
        setForeground(c);
        break;
    }
    case RGBBkCol:
        setBackground(in.rgb().toColor());
        break;
    case HiliteMode:
        st.highlightNext = true;
        break;
    case HiliteColor:
        st.highlight = in.rgb().toColor();
        break;
    case DefHilite:
        st.highlight = st.defaultHighlight;
        break;
    case Line: {
        const QPointF a = in.point().toPointF();
        const QPointF b = in.point().toPointF();
        if (in.ok())
            line(a, b);
        break;
    }
    case LineFrom: {
        const QPointF b = in.point().toPointF();
        // Until a line has been drawn the start is (0, 0), from reset().
        if (in.ok())
            line(st.penLocation, b);
        break;
    }
    case ShortLine: {
        const QPointF a = in.point().toPointF();
        // Read into variables one after the other, because C++ does not fix the order in which
        // arguments are evaluated and the stream holds dh first.
        const int dh = in.s8();
        const int dv = in.s8();
        if (in.ok())
            line(a, a + QPointF(dh, dv));
        break;
    }
    case ShortLineFrom: {
        const int dh = in.s8();
        const int dv = in.s8();
        if (in.ok())
            line(st.penLocation, st.penLocation + QPointF(dh, dv));
        break;
    }
    case LongText: {
        const QPointF at = in.point().toPointF();
        // A given point sets the text position outright; the three opcodes below pass null and
        // move from the last one.
        text(&at, 0, 0);
        break;
    }
    case DHText: {
        // Text offsets are unsigned bytes, unlike those of short lines, so they lead only right or
        // down, by up to 255.
        const int dh = in.u8();
        text(nullptr, dh, 0);
        break;
    }
    case DVText: {
        const int dv = in.u8();
        text(nullptr, 0, dv);
        break;
    }
    case DHDVText: {
        const int dh = in.u8();
        const int dv = in.u8();
        text(nullptr, dh, dv);
        break;
    }
    case FontName: {
        in.u16();   // the data length
        const qint16 number = in.s16();
        const QString name = readText();
        // A name already in the table is not added again, even under another number.
        if (in.ok() && !st.fontNames.contains(name))
            st.fontNames.addEntry(MacFontEntry(name, number));
        break;
    }
    case BitsRect: case BitsRgn: case PackBitsRect: case PackBitsRgn: case DirectBitsRect: case DirectBitsRgn:
        image(op);
        break;
    case LongComment: {
        in.s16();   // kind
        // The comment's kind decides nothing here; its data is skipped by its length.
        skipData(in.u16());
        break;
    }
    default:
        // NOP, the same-polygon and same-region opcodes and the reserved
        // ones without data.
        break;
    }
}
