#include "core/PictureBytesCheck.h"

#include "core/ImageStreamBounds.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <cmath>
#include <cstring>

namespace {

// The command numbers of the picture format, as its player reads them.
enum Command : quint8 {
    NoOperation = 0, DrawPoint = 1, DrawLine = 4, DrawRect = 5, DrawRoundRect = 6, DrawEllipse = 7,
    DrawArc = 8, DrawPie = 9, DrawChord = 10, DrawLineSegments = 11, DrawPolyline = 12, DrawPolygon = 13,
    DrawCubicBezier = 14, DrawText = 15, DrawTextFormatted = 16, DrawPixmap = 17, DrawImage = 18,
    DrawText2 = 19, DrawText2Formatted = 20, DrawTextItem = 21, DrawTiledPixmap = 24, DrawPath = 25,
    Begin = 30, End = 31, Save = 32, Restore = 33, SetBkColor = 40, SetBkMode = 41, SetROP = 42,
    SetBrushOrigin = 43, SetFont = 45, SetPen = 46, SetBrush = 47, SetVXform = 51, SetWindow = 52,
    SetViewport = 53, SetWXform = 54, SetWMatrix = 55, SetClip = 60, SetClipRegion = 61, SetClipPath = 62,
    SetRenderHint = 63, SetCompositionMode = 64, SetClipEnabled = 65, SetOpacity = 66
};

constexpr char kTag[4] = {'Q', 'P', 'I', 'C'};
// Tag, check sum, major and minor version.
constexpr int kHeaderLength = 10;
constexpr int kOldestMajor = QDataStream::Qt_5_6;
constexpr int kNewestMajor = QDataStream::Qt_5_13;

constexpr double kCoordinateLimit = 1073741824.0;   // 2^30
constexpr quint32 kPolygonLimit = 1u << 24;
constexpr quint32 kDashLimit = 1024;
constexpr quint32 kStopLimit = 4096;
constexpr quint32 kFamilyLimit = 256;
constexpr quint32 kClipRectLimit = 65536;
constexpr int kSaveDepthLimit = 64;
constexpr double kFontSizeLimit = 10000;
constexpr double kTextScaleLimit = 1000;
constexpr double kPenWidthLimit = 1e6;

// The clip region form every Qt since 2.0 writes: its rectangles.
constexpr qint32 kRegionRects = 10;

// QPen's style word: style, cap and join fields.
constexpr quint16 kPenStyleMask = 0x0F;
constexpr quint16 kPenCapMask = 0x30;
constexpr quint16 kPenJoinMask = 0x1C0;

bool isCoordinate(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kCoordinateLimit;
}

// Reads the picture's big-endian fields, every read checked against the
// bytes left; a failed check or a bad value makes the walk fail for good.
class Walker
{
public:
    Walker(const char *data, qint64 size, int version) : m_data(data), m_size(size), m_version(version) {}

    bool ok() const { return m_ok; }
    qint64 pos() const { return m_pos; }
    qint64 left() const { return m_size - m_pos; }
    int version() const { return m_version; }
    bool fail() { return m_ok = false; }
    bool require(bool condition) { return condition ? m_ok : fail(); }

    quint64 unsignedField(int bytes)
    {
        if (!m_ok || left() < bytes) {
            fail();
            return 0;
        }
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | uchar(m_data[m_pos + i]);
        m_pos += bytes;
        return v;
    }
    quint8 u8() { return quint8(unsignedField(1)); }
    qint8 i8() { return qint8(u8()); }
    quint16 u16() { return quint16(unsignedField(2)); }
    qint16 i16() { return qint16(u16()); }
    quint32 u32() { return quint32(unsignedField(4)); }
    qint32 i32() { return qint32(u32()); }
    double f64()
    {
        const quint64 bits = unsignedField(8);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    bool skip(qint64 n) { return require(n >= 0 && n <= left()) && (m_pos += n, true); }
    // A count of elements of at least bytesEach bytes that the rest holds.
    bool countFits(quint32 count, qint64 bytesEach, quint32 limit)
    {
        return require(count <= limit && qint64(count) * bytesEach <= left());
    }

    bool coordinate() { return require(isCoordinate(f64())); }
    bool pointF() { return coordinate() && coordinate(); }
    bool rectF() { return coordinate() && coordinate() && coordinate() && coordinate(); }
    bool point() { return skip(8); }
    bool rect() { return skip(16); }

    bool color()
    {
        const qint8 colourModel = i8();
        return require(colourModel >= QColor::Invalid && colourModel <= QColor::ExtendedRgb) && skip(10);
    }
    // A string in UTF-16 units, or null.
    bool string()
    {
        const quint32 bytes = u32();
        if (!m_ok || bytes == 0xFFFFFFFFu)
            return m_ok;
        return require(bytes % 2 == 0) && skip(bytes);
    }
    bool byteArray()
    {
        const quint32 bytes = u32();
        if (!m_ok || bytes == 0xFFFFFFFFu)
            return m_ok;
        return skip(bytes);
    }
    bool polygon()
    {
        const quint32 n = u32();
        return countFits(n, 8, kPolygonLimit) && skip(qint64(n) * 8);
    }
    bool polygonF()
    {
        const quint32 n = u32();
        if (!countFits(n, 16, kPolygonLimit))
            return false;
        for (quint32 i = 0; i < n && m_ok; ++i)
            pointF();
        return m_ok;
    }
    bool transform()
    {
        for (int i = 0; i < 9 && m_ok; ++i)
            require(std::isfinite(f64()));
        return m_ok;
    }
    // A null marker, or a PNG within the pixel limit that the player's
    // image reader decodes and reads to its end: a PNG that fails half way
    // would leave the player inside it, reading its bytes as commands.
    bool image()
    {
        const qint64 start = m_pos;
        if (i32() == 0 || !m_ok)
            return m_ok;
        const qint64 length = ImageStreamBounds::pngLength(m_data + m_pos, left());
        return require(length > 0 && readsToItsEnd(start, m_pos + length - start)) && skip(length);
    }

    bool readsToItsEnd(qint64 start, qint64 length) const;
    bool path();
    bool region();
    bool brush();
    bool pen();
    bool font();

private:
    const char *m_data;
    qint64 m_size;
    qint64 m_pos = 0;
    int m_version;
    bool m_ok = true;
};

bool Walker::readsToItsEnd(qint64 start, qint64 length) const
{
    QByteArray bytes = QByteArray::fromRawData(m_data + start, int(length));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(m_version);
    QImage image;
    in >> image;
    return !image.isNull() && in.status() == QDataStream::Ok && buffer.pos() == length;
}

// Element types 0 move, 1 line, 2 curve, 3 curve data. Painting relies on
// a path starting with a move and every curve taking its two data points,
// so any other order is refused.
bool Walker::path()
{
    const qint32 size = i32();
    if (!m_ok || size == 0)
        return m_ok;
    // Type and two coordinates each, then the subpath start and fill rule.
    if (!require(size > 0) || !countFits(quint32(size), 20, kPolygonLimit))
        return false;
    int curveData = 0;
    for (qint32 i = 0; i < size && m_ok; ++i) {
        const qint32 type = i32();
        pointF();
        if (i == 0)
            require(type == QPainterPath::MoveToElement);
        if (curveData > 0) {
            require(type == QPainterPath::CurveToDataElement);
            --curveData;
        } else if (type == QPainterPath::CurveToElement) {
            curveData = 2;
        } else {
            require(type == QPainterPath::MoveToElement || type == QPainterPath::LineToElement);
        }
    }
    require(curveData == 0);
    const qint32 subpathStart = i32();
    const qint32 fillRule = i32();
    return require(subpathStart >= 0 && subpathStart < size && (fillRule == Qt::OddEvenFill || fillRule == Qt::WindingFill));
}

// The byte array of the region's commands: none, or its rectangles.
bool Walker::region()
{
    const quint32 bytes = u32();
    if (!m_ok || bytes == 0xFFFFFFFFu || bytes == 0)
        return m_ok;
    if (!require(bytes <= left() && bytes >= 8))
        return false;
    const qint64 end = m_pos + bytes;
    const qint32 id = i32();
    const quint32 n = u32();
    return require(id == kRegionRects && n <= kClipRectLimit && qint64(n) * 16 == end - m_pos) && skip(end - m_pos);
}

bool Walker::brush()
{
    const quint8 style = u8();
    color();
    if (!m_ok)
        return false;
    if (style == Qt::TexturePattern) {
        // A texture image from 5.5 on, a pixmap before: the same bytes.
        image();
    } else if (style >= Qt::LinearGradientPattern && style <= Qt::ConicalGradientPattern) {
        const qint32 type = i32();
        const qint32 spread = i32();
        const qint32 coordinates = i32();
        const qint32 interpolation = i32();
        require(type >= QGradient::LinearGradient && type <= QGradient::ConicalGradient);
        require(spread >= QGradient::PadSpread && spread <= QGradient::RepeatSpread);
        require(coordinates >= QGradient::LogicalMode && coordinates <= QGradient::ObjectMode);
        require(interpolation >= QGradient::ColorInterpolation && interpolation <= QGradient::ComponentInterpolation);
        const quint32 stops = u32();
        if (!countFits(stops, 19, kStopLimit))
            return false;
        for (quint32 i = 0; i < stops && m_ok; ++i) {
            require(std::isfinite(f64()));
            color();
        }
        if (type == QGradient::LinearGradient) {
            pointF();
            pointF();
        } else {
            pointF();
            if (type == QGradient::RadialGradient)
                pointF();
            coordinate();
        }
    } else {
        require(style <= Qt::DiagCrossPattern);
    }
    return transform();
}

bool Walker::pen()
{
    const quint16 style = u16();
    const quint16 cap = style & kPenCapMask;
    const quint16 join = style & kPenJoinMask;
    require((style & ~(kPenStyleMask | kPenCapMask | kPenJoinMask)) == 0 && (style & kPenStyleMask) <= Qt::CustomDashLine);
    require(cap == Qt::FlatCap || cap == Qt::SquareCap || cap == Qt::RoundCap);
    require(join == Qt::MiterJoin || join == Qt::BevelJoin || join == Qt::RoundJoin || join == Qt::SvgMiterJoin);
    skip(1);   // cosmetic
    const double width = f64();
    require(std::isfinite(width) && width >= 0 && width <= kPenWidthLimit);
    brush();
    require(std::isfinite(f64()));   // miter limit
    const quint32 dashes = u32();
    if (!countFits(dashes, 8, kDashLimit))
        return false;
    for (quint32 i = 0; i < dashes && m_ok; ++i) {
        const double d = f64();
        require(std::isfinite(d) && d >= 0 && d <= kCoordinateLimit);
    }
    require(std::isfinite(f64()));   // dash offset
    return skip(1);                  // default width
}

bool Walker::font()
{
    string();   // family
    string();   // style name
    const double pointSize = f64();
    const qint32 pixelSize = i32();
    require(pointSize == -1 || (std::isfinite(pointSize) && pointSize > 0 && pointSize <= kFontSizeLimit));
    require(pixelSize == -1 || (pixelSize >= 0 && pixelSize <= kFontSizeLimit));
    // Style hint, strategy (16 bits), character set, weight, style bits,
    // stretch (16 bits), extended bits, letter and word spacing.
    skip(1 + 2 + 1 + 1 + 1 + 2 + 1 + 4 + 4);
    const quint8 hinting = u8();
    const quint8 capitalization = u8();
    require(hinting <= QFont::PreferFullHinting && capitalization <= QFont::Capitalize);
    if (m_version >= QDataStream::Qt_5_13) {
        const quint32 families = u32();
        if (!countFits(families, 4, kFamilyLimit))
            return false;
        for (quint32 i = 0; i < families && m_ok; ++i)
            string();
    }
    return m_ok;
}

// One command's parameters as the player reads them.
bool readParameters(Walker &w, quint8 command, int &saveDepth)
{
    switch (command) {
    case NoOperation:
        return w.ok();
    case DrawPoint:
    case SetBrushOrigin:
        return w.pointF();
    case DrawLine:
        return w.pointF() && w.pointF();
    case DrawRect:
    case DrawEllipse:
        return w.rectF();
    case DrawRoundRect:
    case DrawArc:
    case DrawPie:
    case DrawChord:
        return w.rectF() && w.skip(4);
    case DrawLineSegments:
        return w.polygon();
    case DrawPolyline:
        return w.polygonF();
    case DrawPolygon:
        return w.polygonF() && w.skip(1);
    case DrawCubicBezier: {
        // The player takes exactly four points without looking.
        const quint32 n = w.u32();
        return w.require(n == 4) && w.skip(32);
    }
    case DrawText:
        return w.point() && w.byteArray();
    case DrawTextFormatted:
        return w.rect() && w.skip(2) && w.byteArray();
    case DrawText2:
        return w.pointF() && w.string();
    case DrawText2Formatted:
        return w.rect() && w.skip(2) && w.string();
    case DrawTextItem: {
        if (!(w.pointF() && w.string() && w.font() && w.skip(4)))
            return false;
        // The scale makes a device of scale x 96 dots per inch.
        const double scale = w.f64();
        const double justification = w.f64();
        return w.require(std::isfinite(scale) && scale > 0 && scale <= kTextScaleLimit && isCoordinate(justification));
    }
    case DrawPixmap:
        return w.rectF() && w.image() && w.rectF();
    case DrawTiledPixmap:
        return w.rectF() && w.image() && w.pointF();
    case DrawImage:
        return w.rectF() && w.image() && w.rectF() && w.skip(4);
    case DrawPath:
        return w.path();
    case Save:
        return w.require(++saveDepth <= kSaveDepthLimit);
    case Restore:
        return w.require(--saveDepth >= 0);
    case SetBkColor:
        return w.color();
    case SetBkMode: {
        const qint8 mode = w.i8();
        return w.require(mode == Qt::TransparentMode || mode == Qt::OpaqueMode);
    }
    case SetROP:
    case SetVXform:
    case SetWXform:
    case SetClip:
    case SetClipEnabled:
        return w.skip(1);
    case SetFont:
        return w.font();
    case SetPen:
        return w.pen();
    case SetBrush:
        return w.brush();
    case SetWindow:
    case SetViewport:
        return w.rectF();
    case SetWMatrix:
        return w.transform() && w.skip(1);
    case SetClipRegion:
    case SetClipPath: {
        if (!(command == SetClipRegion ? w.region() : w.path()))
            return false;
        const qint8 operation = w.i8();
        return w.require(operation >= Qt::NoClip && operation <= Qt::IntersectClip);
    }
    case SetRenderHint:
        return w.skip(4);
    case SetCompositionMode:
        return w.require(w.u32() <= QPainter::RasterOp_NotDestination);
    case SetOpacity:
        return w.require(std::isfinite(w.f64()));
    default:
        // Nested pictures, the player's skipped and unknown commands.
        return w.fail();
    }
}

} // namespace

bool PictureBytesCheck::isPlayable(const char *data, qint64 size)
{
    if (!data || size < kHeaderLength || std::memcmp(data, kTag, 4) != 0)
        return false;
    Walker header(data, size, 0);
    header.skip(4);
    const quint16 sum = header.u16();
    const int major = header.u16();
    header.u16();
    if (size - 6 > 0x7FFFFFFF || qChecksum(data + 6, uint(size - 6)) != sum || major < kOldestMajor
        || major > kNewestMajor)
        return false;

    Walker w(data, size, major);
    w.skip(kHeaderLength);
    // The opening command: its length byte, the bounding rectangle and the
    // number of commands that follow.
    if (w.u8() != Begin || !w.skip(1 + 16))
        return false;
    qint32 records = qint32(w.u32());
    int saveDepth = 0;
    while (w.ok() && records-- != 0 && w.left() > 0) {
        const quint8 command = w.u8();
        const quint8 shortLength = w.u8();
        const qint64 length = shortLength == 255 ? qint64(w.i32()) : qint64(shortLength);
        const qint64 start = w.pos();
        if (command == End) {
            if (!w.require(length == 0))
                break;
            if (records == 0)
                break;
            continue;
        }
        if (!readParameters(w, command, saveDepth))
            return false;
        w.require(w.pos() - start == length);
    }
    return w.ok() && saveDepth == 0;
}

bool PictureBytesCheck::isPlayable(const QByteArray &bytes)
{
    return isPlayable(bytes.constData(), bytes.size());
}

bool PictureBytesCheck::isPlayable(const QPicture &picture)
{
    return isPlayable(picture.data(), picture.size());
}
