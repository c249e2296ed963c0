/*
 * Turns painter calls into enhanced-metafile records appended to one byte buffer. begin leaves
 * room for the header and sets the modes; updateState remembers the painter's state and writes
 * clip changes. A drawing call maps its geometry to units, lets usePen, useBrush and the like
 * bring the playback state up to date, then writes its record. end closes the stream and fills in
 * the header from the final size and record count. The cached slots, keys and modes must mirror
 * what a player would have selected at that point, so code that writes a state record has to
 * update them too.
 */
#include "core/EmfPaintEngine.h"

#include "core/EmfPaintDevice.h"
#include "core/EmfRecordTypes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Buffers are reserved up to this much at the start whatever the hint: a
// hint can ask for gigabytes that a small picture never fills.
constexpr qint64 MostReservedAtStart = 1 << 20;
// Lines are gathered into records of at most this many.
constexpr int LinesPerRecord = 8192;

// Packs the colour as 0x00BBGGRR: pure red gives 0x0000FF, pure blue 0xFF0000. Alpha is dropped,
// so a half transparent colour is written as an opaque one.
quint32 colorRef(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return quint32(rgb.red()) | quint32(rgb.green()) << 8 | quint32(rgb.blue()) << 16;
}

// Rounds to whole units, with 0 for a value that is not a number. The limits are half the int
// range, so the difference of two results still fits: 1073741823 - (-1073741824) is exactly
// INT_MAX.
qint32 clampUnits(double v)
{
    if (!(v == v))
        return 0;
    return qint32(std::max<double>(INT_MIN / 2, std::min<double>(INT_MAX / 2, std::lround(v))));
}

// The scale of a transform along its vertical axis, which is what font
// sizes and pen widths follow.
double lengthScale(const QTransform &t)
{
    // The root of the determinant is the geometric mean of both axis scales: 2 across and 8 down
    // give 4, and a rotation gives 1. A singular transform has 0, and 1 is used in its place so
    // that sizes do not vanish.
    const double s = std::sqrt(std::abs(t.determinant()));
    return s > 0 ? s : 1.0;
}

// Picks the nearest Qt weight and numbers the steps 100 to 900: 50 is at index 3 and gives 400, 75
// at index 6 gives 700. On a tie the lighter step stays, because only a smaller distance replaces
// it.
qint32 gdiWeight(int qtWeight)
{
    static const int qt[] = {0, 12, 25, 50, 57, 63, 75, 81, 87};
    int best = 0;
    for (int i = 1; i < 9; ++i)
        if (std::abs(qt[i] - qtWeight) < std::abs(qt[best] - qtWeight))
            best = i;
    return (best + 1) * 100;
}

quint32 hatchOf(Qt::BrushStyle style, bool &hatched)
{
    hatched = true;
    switch (style) {
    case Qt::HorPattern:
        return Emf::HatchHorizontal;
    case Qt::VerPattern:
        return Emf::HatchVertical;
    case Qt::CrossPattern:
        return Emf::HatchCross;
    case Qt::BDiagPattern:
        return Emf::HatchBDiagonal;
    case Qt::FDiagPattern:
        return Emf::HatchFDiagonal;
    case Qt::DiagCrossPattern:
        return Emf::HatchDiagCross;
    default:
        hatched = false;
        return 0;
    }
}

// The colour a brush paints with: a gradient's first stop, a texture's
// middle grey.
QColor brushColor(const QBrush &brush)
{
    if (const QGradient *g = brush.gradient())
        return g->stops().isEmpty() ? QColor(Qt::black) : g->stops().first().second;
    if (brush.style() == Qt::TexturePattern)
        return QColor(Qt::gray);
    return brush.color();
}

} // namespace

EmfPaintEngine::EmfPaintEngine(const QSize &pixelSize, qint64 bufferHint)
    : QPaintEngine(AllFeatures), m_size(pixelSize)
{
    m_bytes.reserve(int(std::max<qint64>(Emf::HeaderBytes, std::min(bufferHint, MostReservedAtStart))));
}

// Writing -------------------------------------------------------------------

void EmfPaintEngine::put32(quint32 v)
{
    const quint32 le = qToLittleEndian(v);
    m_bytes.append(reinterpret_cast<const char *>(&le), 4);
}

void EmfPaintEngine::put16(quint16 v)
{
    const quint16 le = qToLittleEndian(v);
    m_bytes.append(reinterpret_cast<const char *>(&le), 2);
}

// Starts a record with its type and a zero size that endRecord fills in. m_recordStart holds one
// position, so records cannot be nested.
void EmfPaintEngine::beginRecord(quint32 type)
{
    m_recordStart = m_bytes.size();
    put32(type);
    put32(0);
}

// Pads the record to a multiple of four bytes before measuring it, so the size stored four bytes
// after its start covers the padding too. The count kept here ends up in the header.
void EmfPaintEngine::endRecord()
{
    while (m_bytes.size() % 4)
        m_bytes.append('\0');
    qToLittleEndian<quint32>(quint32(m_bytes.size() - m_recordStart), m_bytes.data() + m_recordStart + 4);
    ++m_records;
}

void EmfPaintEngine::putRect(const QRect &r)
{
    // QRect's right and bottom are the last pixels inside, as in the format's bounds: QRect(0, 0,
    // 100, 50) is written as 0, 0, 99, 49, and the empty QRect(0, 0, 0, 0) as 0, 0, -1, -1.
    put32(quint32(r.left()));
    put32(quint32(r.top()));
    put32(quint32(r.right()));
    put32(quint32(r.bottom()));
}

void EmfPaintEngine::putPoints(const QVector<QPoint> &points)
{
    for (const QPoint &p : points) {
        put32(quint32(p.x()));
        put32(quint32(p.y()));
    }
}

void EmfPaintEngine::simpleRecord(quint32 type, std::initializer_list<qint32> values)
{
    beginRecord(type);
    for (qint32 v : values)
        put32(quint32(v));
    endRecord();
}

// Geometry --------------------------------------------------------------------

QPoint EmfPaintEngine::toUnits(const QPointF &p) const
{
    return QPoint(clampUnits(p.x() * UnitsPerPixel), clampUnits(p.y() * UnitsPerPixel));
}

QVector<QPoint> EmfPaintEngine::mapPoints(const QPointF *points, int count) const
{
    QVector<QPoint> out(count);
    for (int i = 0; i < count; ++i)
        out[i] = toUnits(m_transform.map(points[i]));
    return out;
}

// Expects points that went through m_transform before; mapping them here again would apply it
// twice.
QVector<QPoint> EmfPaintEngine::mapPolygon(const QPolygonF &polygon) const
{
    QVector<QPoint> out(polygon.size());
    for (int i = 0; i < polygon.size(); ++i)
        out[i] = toUnits(polygon[i]);
    return out;
}

QRect EmfPaintEngine::unitBounds(const QVector<QPoint> &points) const
{
    if (points.isEmpty())
        return QRect(0, 0, 0, 0);
    int l = points[0].x(), r = l, t = points[0].y(), b = t;
    for (const QPoint &p : points) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    return QRect(QPoint(l / UnitsPerPixel, t / UnitsPerPixel), QPoint(r / UnitsPerPixel, b / UnitsPerPixel));
}

// State ---------------------------------------------------------------------

bool EmfPaintEngine::begin(QPaintDevice *)
{
    // The slots and keys are reset along with the buffer, so a second painter on the same device
    // does not refer to objects whose records are gone.
    m_bytes.clear();
    m_records = 0;
    m_finished = false;
    m_penSlot = m_brushSlot = m_fontSlot = 0;
    m_nullPen = m_nullBrush = false;
    m_fontKey.clear();
    m_textColor = -1;
    m_clipSaved = false;

    // The header is filled in at the end, when its counts are known.
    m_bytes.fill('\0', Emf::HeaderBytes);
    // The header counts as a record but does not pass through endRecord.
    ++m_records;
    // The window spans the size in units and the viewport the same size in pixels, so one unit
    // plays back as 1 / UnitsPerPixel of a pixel. The map mode comes first, because GDI ignores
    // extents in its fixed modes.
    if (UnitsPerPixel != 1) {
        simpleRecord(Emf::SetMapMode, {Emf::MapAnisotropic});
        simpleRecord(Emf::SetWindowOrgEx, {0, 0});
        simpleRecord(Emf::SetWindowExtEx, {m_size.width() * UnitsPerPixel, m_size.height() * UnitsPerPixel});
        simpleRecord(Emf::SetViewportOrgEx, {0, 0});
        simpleRecord(Emf::SetViewportExtEx, {m_size.width(), m_size.height()});
    }
    simpleRecord(Emf::SetBkMode, {Emf::BkTransparent});
    simpleRecord(Emf::SetTextAlign, {Emf::TextAlignBaseline});
    useFillMode(Qt::OddEvenFill);
    setActive(true);
    return true;
}

bool EmfPaintEngine::end()
{
    // An open SaveDC is closed first so that saves and restores stay in pairs; -1 means the latest
    // saved state.
    if (m_clipSaved)
        simpleRecord(Emf::RestoreDC, {-1});
    m_clipSaved = false;
    // No palette entries, their offset, and the record's own size again, 8 + 3 * 4 = 20, which the
    // format wants as the last value. The file size and record count include this record, so the
    // header is filled in after it.
    simpleRecord(Emf::EndOfFile, {0, 16, 20});

    // The bounds are the whole device, not only what was drawn: the
    // picture's rectangle is the export rectangle, margins included, and
    // readers size the picture by its bounds.
    const int w = m_size.width(), h = m_size.height();
    const QRect bounds(0, 0, w, h);
    const int dpi = EmfPaintDevice::ReferenceDpi;
    // A reference device of 1920 x 1440 pixels, exactly 508 x 381 mm at 96 dpi.
    const QSize devicePixels(1920, 1440);
    const QSize deviceMillimetres(508, 381);
    // Taken after the last append; another append could move the buffer and leave the pointer
    // dangling.
    char *h0 = m_bytes.data();
    auto at = [h0](int offset, quint32 v) { qToLittleEndian<quint32>(v, h0 + offset); };
    at(0, Emf::Header);
    at(4, Emf::HeaderBytes);
    at(8, quint32(bounds.left()));
    at(12, quint32(bounds.top()));
    at(16, quint32(bounds.right()));
    at(20, quint32(bounds.bottom()));
    at(24, 0);
    at(28, 0);
    // The frame is in hundredths of a millimetre: 960 pixels give 960 * 2540 / 96 = 25400, which
    // is 254 mm.
    at(32, quint32(qRound(w * 2540.0 / dpi)));
    at(36, quint32(qRound(h * 2540.0 / dpi)));
    at(40, Emf::Signature);
    at(44, Emf::Version);
    at(48, quint32(m_bytes.size()));
    at(52, m_records);
    // A 16-bit field. The handles in use are 1 and 2 for pens, 3 and 4 for brushes, 5 and 6 for
    // fonts, and the format keeps index 0 for itself.
    qToLittleEndian<quint16>(HandleCount, h0 + 56);
    at(60, 0);   // no description
    at(64, 0);
    at(68, 0);   // no palette
    at(72, quint32(devicePixels.width()));
    at(76, quint32(devicePixels.height()));
    at(80, quint32(deviceMillimetres.width()));
    at(84, quint32(deviceMillimetres.height()));
    at(88, 0);   // no pixel format, no OpenGL
    at(92, 0);
    at(96, 0);
    at(100, quint32(deviceMillimetres.width() * 1000));
    at(104, quint32(deviceMillimetres.height() * 1000));
    m_finished = true;
    setActive(false);
    return true;
}

// Pen and brush are only remembered; their records wait until a drawing call needs them, so
// changes that nothing is drawn with write nothing. The clip is the exception and is written at
// once.
void EmfPaintEngine::updateState(const QPaintEngineState &state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyTransform)
        m_transform = state.transform();
    if (flags & DirtyPen)
        m_pen = state.pen();
    if (flags & DirtyBrush)
        m_brush = state.brush();
    if (flags & DirtyFont)
        m_font = state.font();
    if (flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled))
        setClip();
}

// IntersectClipRect can only narrow a clip, so each new one is set on a saved state that is
// restored before the next; at most one save is open at a time. With clipping switched off, only
// the restore is written.
void EmfPaintEngine::setClip()
{
    if (m_clipSaved) {
        simpleRecord(Emf::RestoreDC, {-1});
        m_clipSaved = false;
        reselectAfterRestore();
    }
    QPainter *p = painter();
    if (!p || !p->hasClipping())
        return;
    // The clip is reduced to its bounding rectangle, taken from logical to device coordinates and
    // cut to the picture's size.
    const QRectF device = p->combinedTransform().mapRect(p->clipBoundingRect());
    const QRectF r = device.intersected(QRectF(QPointF(0, 0), QSizeF(m_size)));
    simpleRecord(Emf::SaveDC, {});
    m_clipSaved = true;
    const QPoint tl = toUnits(r.topLeft()), br = toUnits(r.bottomRight());
    simpleRecord(Emf::IntersectClipRect, {tl.x(), tl.y(), std::max(tl.x(), br.x()), std::max(tl.y(), br.y())});
}

// A restored state selects what was selected when it was saved, which may
// have been deleted since: the objects in use are selected again, and the
// modes written again when next needed.
void EmfPaintEngine::reselectAfterRestore()
{
    if (m_penSlot && !m_nullPen)
        simpleRecord(Emf::SelectObject, {m_penSlot});
    else if (m_nullPen)
        simpleRecord(Emf::SelectObject, {qint32(Emf::NullPen)});
    if (m_brushSlot && !m_nullBrush)
        simpleRecord(Emf::SelectObject, {m_brushSlot});
    else if (m_nullBrush)
        simpleRecord(Emf::SelectObject, {qint32(Emf::NullBrush)});
    if (m_fontSlot)
        simpleRecord(Emf::SelectObject, {m_fontSlot});
    // 0 is neither of GDI's fill modes and -1 is no colour, so the next useFillMode and
    // useTextColor write their records.
    m_fillMode = 0;
    m_textColor = -1;
}

bool EmfPaintEngine::penVisible() const
{
    return m_pen.style() != Qt::NoPen && m_pen.brush().style() != Qt::NoBrush && brushColor(m_pen.brush()).alpha() > 0;
}

bool EmfPaintEngine::brushVisible() const
{
    return m_brush.style() != Qt::NoBrush && brushColor(m_brush).alpha() > 0;
}

// Brings the selected pen in line with m_pen, or selects the stock null pen when on is false or
// the pen shows nothing. The last pen made stays in its slot while the null pen is selected, so
// coming back to it takes one SelectObject.
void EmfPaintEngine::usePen(bool on)
{
    if (!on || !penVisible()) {
        if (!m_nullPen) {
            simpleRecord(Emf::SelectObject, {qint32(Emf::NullPen)});
            m_nullPen = true;
        }
        return;
    }
    PenKey key;
    // A cosmetic pen keeps its width under a transform but is at least one pixel wide; others grow
    // with it, so width 2 under a scale of 3 gives 6 pixels.
    const double width = m_pen.isCosmetic() ? std::max(1.0, m_pen.widthF())
                                            : m_pen.widthF() * lengthScale(m_transform);
    key.width = std::max(1, clampUnits(width * UnitsPerPixel));
    key.color = colorRef(brushColor(m_pen.brush()));
    quint32 dash = Emf::PenSolid;
    switch (m_pen.style()) {
    case Qt::DashLine:
        dash = Emf::PenDash;
        break;
    case Qt::DotLine:
        dash = Emf::PenDot;
        break;
    case Qt::DashDotLine:
        dash = Emf::PenDashDot;
        break;
    case Qt::DashDotDotLine:
        dash = Emf::PenDashDotDot;
        break;
    case Qt::CustomDashLine:
        dash = Emf::PenUserStyle;
        // Qt gives dash lengths in pen widths, the record wants units: a pattern of 4, 2 with a 3
        // pixel pen gives 12 and 6 pixels, times UnitsPerPixel.
        for (qreal d : m_pen.dashPattern())
            key.dashes.append(quint32(std::max(1, clampUnits(d * width * UnitsPerPixel))));
        // With an odd count dashes and gaps would change places at each repeat.
        if (key.dashes.size() % 2)
            key.dashes.append(key.dashes.last());
        break;
    default:
        break;
    }
    const quint32 cap = m_pen.capStyle() == Qt::FlatCap    ? Emf::CapFlat
                        : m_pen.capStyle() == Qt::RoundCap ? Emf::CapRound
                                                           : Emf::CapSquare;
    const quint32 join = m_pen.joinStyle() == Qt::BevelJoin   ? Emf::JoinBevel
                         : m_pen.joinStyle() == Qt::RoundJoin ? Emf::JoinRound
                                                              : Emf::JoinMiter;
    key.style = Emf::PenGeometric | dash | cap | join;
    if (m_penSlot && key == m_penKey) {
        if (m_nullPen) {
            simpleRecord(Emf::SelectObject, {m_penSlot});
            m_nullPen = false;
        }
        return;
    }
    // The new pen takes the other one of slots 1 and 2 and is selected before the old one is
    // deleted, because an object still selected must not be deleted. The first pen finds slot 0
    // and takes 1, with nothing to delete.
    const int slot = m_penSlot == 1 ? 2 : 1;
    beginRecord(Emf::ExtCreatePen);
    const quint32 fixed = 52 + 4 * quint32(key.dashes.size());
    put32(quint32(slot));
    put32(fixed);   // no bitmap: its offsets point past the pen
    put32(0);
    put32(fixed);
    put32(0);
    put32(key.style);
    put32(quint32(key.width));
    put32(Emf::BrushSolid);
    put32(key.color);
    put32(0);
    put32(quint32(key.dashes.size()));
    for (quint32 d : key.dashes)
        put32(d);
    endRecord();
    simpleRecord(Emf::SelectObject, {slot});
    if (m_penSlot)
        simpleRecord(Emf::DeleteObject, {m_penSlot});
    m_penSlot = slot;
    m_penKey = key;
    m_nullPen = false;
}

// Works as usePen does, with slots 3 and 4. Gradients and textures have no hatch and become solid
// brushes of the one colour that brushColor picks.
void EmfPaintEngine::useBrush(bool on)
{
    if (!on || !brushVisible()) {
        if (!m_nullBrush) {
            simpleRecord(Emf::SelectObject, {qint32(Emf::NullBrush)});
            m_nullBrush = true;
        }
        return;
    }
    BrushKey key;
    bool hatched = false;
    key.hatch = hatchOf(m_brush.style(), hatched);
    key.style = hatched ? Emf::BrushHatched : Emf::BrushSolid;
    QColor color = brushColor(m_brush);
    // The dense patterns have no hatch of their own: their share of ink on
    // white.
    if (m_brush.style() >= Qt::Dense1Pattern && m_brush.style() <= Qt::Dense7Pattern) {
        static const double ink[] = {0.94, 0.88, 0.63, 0.5, 0.37, 0.12, 0.06};
        // Each channel moves towards white by the share without ink: black at 0.5 gives 1 - 0.5 *
        // (1 - 0) = 0.5, a middle grey.
        const double k = ink[m_brush.style() - Qt::Dense1Pattern];
        color = QColor::fromRgbF(1 - k * (1 - color.redF()), 1 - k * (1 - color.greenF()),
                                 1 - k * (1 - color.blueF()));
    }
    key.color = colorRef(color);
    if (m_brushSlot && key == m_brushKey) {
        if (m_nullBrush) {
            simpleRecord(Emf::SelectObject, {m_brushSlot});
            m_nullBrush = false;
        }
        return;
    }
    const int slot = m_brushSlot == 3 ? 4 : 3;
    simpleRecord(Emf::CreateBrushIndirect, {slot, qint32(key.style), qint32(key.color), qint32(key.hatch)});
    simpleRecord(Emf::SelectObject, {slot});
    if (m_brushSlot)
        simpleRecord(Emf::DeleteObject, {m_brushSlot});
    m_brushSlot = slot;
    m_brushKey = key;
    m_nullBrush = false;
}

void EmfPaintEngine::useFillMode(Qt::FillRule rule)
{
    const int mode = rule == Qt::WindingFill ? Emf::FillWinding : Emf::FillAlternate;
    if (mode != m_fillMode) {
        simpleRecord(Emf::SetPolyFillMode, {mode});
        m_fillMode = mode;
    }
}

void EmfPaintEngine::useTextColor(quint32 color)
{
    if (qint64(color) != m_textColor) {
        simpleRecord(Emf::SetTextColor, {qint32(color)});
        m_textColor = color;
    }
}

// Drawing ---------------------------------------------------------------------

void EmfPaintEngine::writePolygonRecord(quint32 type, const QVector<QPoint> &points)
{
    beginRecord(type);
    putRect(unitBounds(points));
    put32(quint32(points.size()));
    putPoints(points);
    endRecord();
}

// After the bounds come the number of parts, the number of all points, the point count of each
// part, then the points of all parts in a row.
void EmfPaintEngine::writePolyRecord(quint32 type, const QVector<QVector<QPoint>> &parts)
{
    QVector<QPoint> all;
    for (const QVector<QPoint> &part : parts)
        all += part;
    beginRecord(type);
    putRect(unitBounds(all));
    put32(quint32(parts.size()));
    put32(quint32(all.size()));
    for (const QVector<QPoint> &part : parts)
        put32(quint32(part.size()));
    putPoints(all);
    endRecord();
}

// Takes subpaths already in device coordinates. Several or open subpaths need two records: the
// fill goes first without a pen, then the outline on top as polylines, so an open end gets no
// closing line. All parts share one fill record, which lets the fill rule cut holes.
void EmfPaintEngine::fillAndStroke(const QList<QPolygonF> &subpaths, Qt::FillRule rule)
{
    if (subpaths.isEmpty())
        return;
    const bool fill = brushVisible(), stroke = penVisible();

    // One closed outline: one polygon with both pen and brush.
    if (subpaths.size() == 1 && subpaths[0].isClosed() && subpaths[0].size() > 2) {
        usePen(stroke);
        useBrush(fill);
        useFillMode(rule);
        QVector<QPoint> points = mapPolygon(subpaths[0]);
        // The closing point repeats the first, and the record closes itself: a rectangle's 5
        // points become 4.
        points.removeLast();
        writePolygonRecord(Emf::Polygon, points);
        return;
    }
    if (fill) {
        usePen(false);
        useBrush(true);
        useFillMode(rule);
        QVector<QVector<QPoint>> parts;
        for (const QPolygonF &poly : subpaths)
            if (poly.size() > 2)
                parts.append(mapPolygon(poly));
        if (!parts.isEmpty())
            writePolyRecord(Emf::PolyPolygon, parts);
    }
    if (stroke) {
        usePen(true);
        QVector<QVector<QPoint>> parts;
        for (const QPolygonF &poly : subpaths)
            if (poly.size() > 1)
                parts.append(mapPolygon(poly));
        if (!parts.isEmpty())
            writePolyRecord(Emf::PolyPolyline, parts);
    }
}

void EmfPaintEngine::drawPath(const QPainterPath &path)
{
    if (path.isEmpty())
        return;
    // Curves are flattened after the transform, so their steps suit the size drawn.
    fillAndStroke(path.toSubpathPolygons(m_transform), path.fillRule());
}

void EmfPaintEngine::drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode)
{
    if (pointCount < 2)
        return;
    QPolygonF device(pointCount);
    for (int i = 0; i < pointCount; ++i)
        device[i] = m_transform.map(points[i]);
    if (mode == PolylineMode) {
        if (!penVisible())
            return;
        usePen(true);
        writePolygonRecord(Emf::Polyline, mapPolygon(device));
        return;
    }
    usePen(true);
    useBrush(true);
    useFillMode(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    writePolygonRecord(Emf::Polygon, mapPolygon(device));
}

void EmfPaintEngine::drawLines(const QLineF *lines, int lineCount)
{
    if (lineCount <= 0 || !penVisible())
        return;
    usePen(true);
    // 20000 lines make records of 8192, 8192 and 3616 parts.
    for (int start = 0; start < lineCount; start += LinesPerRecord) {
        const int n = std::min(LinesPerRecord, lineCount - start);
        QVector<QVector<QPoint>> parts;
        parts.reserve(n);
        for (int i = 0; i < n; ++i) {
            const QLineF line = m_transform.map(lines[start + i]);
            parts.append({toUnits(line.p1()), toUnits(line.p2())});
        }
        writePolyRecord(Emf::PolyPolyline, parts);
    }
}

void EmfPaintEngine::drawRects(const QRectF *rects, int rectCount)
{
    // Only up to scaling does a rectangle stay parallel to the axes, as the Rectangle record
    // needs; rotated or sheared ones go out as paths.
    if (m_transform.type() > QTransform::TxScale) {
        for (int i = 0; i < rectCount; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            drawPath(path);
        }
        return;
    }
    for (int i = 0; i < rectCount; ++i) {
        const QRectF device = m_transform.mapRect(rects[i]).normalized();
        usePen(true);
        useBrush(true);
        const QPoint tl = toUnits(device.topLeft()), br = toUnits(device.bottomRight());
        simpleRecord(Emf::Rectangle, {tl.x(), tl.y(), br.x(), br.y()});
    }
}

void EmfPaintEngine::drawEllipse(const QRectF &rect)
{
    if (m_transform.type() > QTransform::TxScale) {
        QPainterPath path;
        path.addEllipse(rect);
        drawPath(path);
        return;
    }
    const QRectF device = m_transform.mapRect(rect).normalized();
    usePen(true);
    useBrush(true);
    const QPoint tl = toUnits(device.topLeft()), br = toUnits(device.bottomRight());
    simpleRecord(Emf::Ellipse, {tl.x(), tl.y(), br.x(), br.y()});
}

// The integer overloads convert to floating point and forward, so the mapping and the records stay
// in one place.
void EmfPaintEngine::drawPolygon(const QPoint *points, int pointCount, PolygonDrawMode mode)
{
    QVector<QPointF> f(pointCount);
    std::copy(points, points + pointCount, f.begin());
    drawPolygon(f.constData(), pointCount, mode);
}

void EmfPaintEngine::drawLines(const QLine *lines, int lineCount)
{
    QVector<QLineF> f(lineCount);
    std::copy(lines, lines + lineCount, f.begin());
    drawLines(f.constData(), lineCount);
}

void EmfPaintEngine::drawRects(const QRect *rects, int rectCount)
{
    QVector<QRectF> f(rectCount);
    std::copy(rects, rects + rectCount, f.begin());
    drawRects(f.constData(), rectCount);
}

void EmfPaintEngine::drawEllipse(const QRect &rect)
{
    drawEllipse(QRectF(rect));
}

void EmfPaintEngine::drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source)
{
    drawImage(rect, pixmap.toImage(), source);
}

void EmfPaintEngine::drawImage(const QRectF &rect, const QImage &image, const QRectF &source,
                               Qt::ImageConversionFlags)
{
    const QRect src = source.toAlignedRect().intersected(image.rect());
    if (src.isEmpty())
        return;
    // GDI's bitmaps have no alpha: a translucent image is laid on white.
    QImage rgb(src.size(), QImage::Format_RGB888);
    rgb.fill(Qt::white);
    {
        QPainter p(&rgb);
        p.drawImage(QPoint(0, 0), image, src);
    }
    const QRectF device = m_transform.mapRect(rect).normalized();
    const QPoint tl = toUnits(device.topLeft()), br = toUnits(device.bottomRight());

    const int w = rgb.width(), h = rgb.height();
    // Bitmap rows fill whole groups of four bytes: 5 pixels need 15 bytes and take 16.
    const int stride = (w * 3 + 3) / 4 * 4;
    const quint32 bitsBytes = quint32(stride) * quint32(h);
    beginRecord(Emf::StretchDIBits);
    putRect(QRect(device.toAlignedRect()));
    put32(quint32(tl.x()));
    put32(quint32(tl.y()));
    put32(0);
    put32(0);
    put32(quint32(w));
    put32(quint32(h));
    // Offsets count from the start of the record: 80 fixed bytes, then the 40-byte bitmap header,
    // so the pixels start at 120. A field added before them would shift these values.
    put32(80);   // the bitmap header follows the record's fixed part
    put32(40);
    put32(120);
    put32(bitsBytes);
    put32(0);   // colours as RGB
    put32(Emf::SrcCopy);
    put32(quint32(br.x() - tl.x()));
    put32(quint32(br.y() - tl.y()));
    // BITMAPINFOHEADER: bottom-up rows, 24 bits, no compression.
    put32(40);
    put32(quint32(w));
    put32(quint32(h));
    put16(1);
    put16(24);
    put32(0);
    put32(bitsBytes);
    put32(0);
    put32(0);
    put32(0);
    put32(0);
    QByteArray row(stride, '\0');
    // Rows go from the last to the first, as a positive height asks, and red and blue change
    // places because the bitmap stores blue first. The pad bytes at the end of row stay zero.
    for (int y = h - 1; y >= 0; --y) {
        const uchar *line = rgb.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            row[3 * x] = char(line[3 * x + 2]);
            row[3 * x + 1] = char(line[3 * x + 1]);
            row[3 * x + 2] = char(line[3 * x]);
        }
        m_bytes.append(row);
    }
    endRecord();
}

void EmfPaintEngine::drawTextItem(const QPointF &p, const QTextItem &textItem)
{
    const QString text = textItem.text();
    if (text.isEmpty() || !penVisible())
        return;
    const QFont font = textItem.font();
    const double dpiY = painter() && painter()->device() ? painter()->device()->logicalDpiY() : 96;
    // pixelSize is -1 for a font set in points, which is then converted: 12 points at 96 dpi give
    // 16 pixels.
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpiY / 72.0;
    const double scale = lengthScale(m_transform);
    const double angle = std::atan2(m_transform.m12(), m_transform.m11()) * 180 / M_PI;
    // Tenths of a degree, counted the other way round from Qt: a turn of 90 degrees gives -900,
    // which becomes 2700.
    qint32 escapement = -qRound(angle * 10) % 3600;
    if (escapement < 0)
        escapement += 3600;

    // LOGFONTW, written only when the font differs from the one selected.
    QByteArray logFont(92, '\0');
    auto at = [&logFont](int offset, qint32 v) { qToLittleEndian<qint32>(v, logFont.data() + offset); };
    // A negative height asks GDI for the character height rather than the cell height with its
    // internal leading.
    at(0, -std::max(1, clampUnits(pixels * scale * UnitsPerPixel)));
    at(8, escapement);
    at(12, escapement);
    at(16, gdiWeight(font.weight()));
    logFont[20] = font.italic() ? 1 : 0;
    logFont[21] = font.underline() ? 1 : 0;
    logFont[22] = font.strikeOut() ? 1 : 0;
    logFont[23] = 1;   // the default character set
    // The name field holds 32 characters, so 31 are kept and the last stays zero as terminator.
    const QString family = font.family().left(31);
    for (int i = 0; i < family.size(); ++i)
        qToLittleEndian<quint16>(family[i].unicode(), logFont.data() + 28 + 2 * i);
    if (logFont != m_fontKey || !m_fontSlot) {
        const int slot = m_fontSlot == 5 ? 6 : 5;
        beginRecord(Emf::ExtCreateFontIndirectW);
        put32(quint32(slot));
        m_bytes.append(logFont);
        endRecord();
        simpleRecord(Emf::SelectObject, {slot});
        if (m_fontSlot)
            simpleRecord(Emf::DeleteObject, {m_fontSlot});
        m_fontSlot = slot;
        m_fontKey = logFont;
    }
    useTextColor(colorRef(brushColor(m_pen.brush())));

    const QFontMetricsF metrics(font, painter() ? painter()->device() : nullptr);
    const int n = text.size();
    // One advance per UTF-16 unit: a surrogate pair is measured as one character, with its width
    // on the first half and 0 on the second.
    QVector<qint32> dx(n, 0);
    for (int i = 0; i < n; ++i) {
        if (text[i].isLowSurrogate())
            continue;
        const QString one = text[i].isHighSurrogate() && i + 1 < n ? text.mid(i, 2) : text.mid(i, 1);
        dx[i] = clampUnits(metrics.horizontalAdvance(one) * scale * UnitsPerPixel);
    }
    const QPointF origin = m_transform.map(p);
    const QPoint ref = toUnits(origin);
    const QRectF box = m_transform.mapRect(
        QRectF(p.x(), p.y() - metrics.ascent(), textItem.width(), metrics.ascent() + metrics.descent()));

    const quint32 fixed = 76;
    // The advances start at a multiple of four: 3 characters take 6 bytes, padded to 8, so they
    // begin at 76 + 8 = 84.
    const quint32 stringBytes = quint32((2 * n + 3) / 4 * 4);
    beginRecord(Emf::ExtTextOutW);
    putRect(box.toAlignedRect());
    put32(1);   // compatible graphics mode
    put32(0);
    put32(0);
    put32(quint32(ref.x()));
    put32(quint32(ref.y()));
    put32(quint32(n));
    put32(fixed);
    put32(0);   // no options: no clipping or opaque box
    putRect(QRect(0, 0, 0, 0));
    put32(fixed + stringBytes);
    for (const QChar c : text)
        put16(c.unicode());
    // Fills up to the offset written above, which the advances must meet exactly.
    while (m_bytes.size() - m_recordStart < int(fixed + stringBytes))
        m_bytes.append('\0');
    for (qint32 d : dx)
        put32(quint32(d));
    endRecord();
}
