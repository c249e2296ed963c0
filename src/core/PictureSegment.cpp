#include "core/PictureSegment.h"

#include <QBuffer>
#include <QDataStream>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The picture format's command codes for what a segment records.
enum PictureCommand : quint8 {
    DrawEllipse = 7,
    DrawPolyline = 12,
    DrawPolygon = 13,
    DrawPath = 25,
    SetBrushOrigin = 43,
    SetPen = 46,
    SetBrush = 47,
    SetRenderHint = 63,
};

// A record's length is one byte below 255, else 255 and four bytes.
constexpr int kShortLengthLimit = 255;
// The most a segment holds: what a byte array can.
constexpr qint64 kMaxBytes = std::numeric_limits<int>::max() - 64;

// What the segment cannot record; QPainter marks these dirty only when
// the drawing changes them.
constexpr QPaintEngine::DirtyFlags kUnrecordedState =
    QPaintEngine::DirtyFont | QPaintEngine::DirtyBackground | QPaintEngine::DirtyBackgroundMode
    | QPaintEngine::DirtyTransform | QPaintEngine::DirtyClipRegion | QPaintEngine::DirtyClipPath
    | QPaintEngine::DirtyClipEnabled | QPaintEngine::DirtyCompositionMode | QPaintEngine::DirtyOpacity;

} // namespace

class PictureSegment::Engine : public QPaintEngine
{
public:
    Engine(QByteArray &buffer, int start, const Place &place)
        : QPaintEngine(AllFeatures), m_buffer(buffer), m_place(place), m_size(start), m_pen(place.pen),
          m_brush(place.brush), m_origin(place.brushOrigin), m_hints(place.hints)
    {
    }

    bool begin(QPaintDevice *) override
    {
        setActive(true);
        return true;
    }
    bool end() override
    {
        m_buffer.resize(m_size);
        setActive(false);
        return true;
    }
    Type type() const override { return Picture; }

    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags dirty = state.state();
        if (dirty & kUnrecordedState)
            m_failed = true;
        if ((dirty & DirtyPen) && state.pen() != m_pen) {
            m_pen = state.pen();
            writeStreamed(SetPen, [&](QDataStream &s) { s << m_pen; });
        }
        if ((dirty & DirtyBrush) && state.brush() != m_brush) {
            m_brush = state.brush();
            writeStreamed(SetBrush, [&](QDataStream &s) { s << m_brush; });
        }
        if ((dirty & DirtyBrushOrigin) && state.brushOrigin() != m_origin) {
            m_origin = state.brushOrigin();
            writeStreamed(SetBrushOrigin, [&](QDataStream &s) { s << m_origin; });
        }
        if ((dirty & DirtyHints) && state.renderHints() != m_hints) {
            m_hints = state.renderHints();
            char *p = beginRecord(SetRenderHint, 4);
            putU32(p, quint32(m_hints));
        }
    }

    void drawEllipse(const QRectF &rect) override
    {
        char *p = beginRecord(DrawEllipse, 32);
        putRect(p, rect);
        countBounds(rect, true);
    }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        const bool polyline = mode == PolylineMode;
        const qint64 length = 4 + 16 * qint64(count) + (polyline ? 0 : 1);
        if (count < 0 || length > kMaxBytes - 6) {
            m_failed = true;
            return;
        }
        char *p = beginRecord(polyline ? DrawPolyline : DrawPolygon, length);
        p = putU32(p, quint32(count));
        QRectF bounds;
        if (count > 0) {
            double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
            for (int i = 0; i < count; ++i) {
                const double x = points[i].x(), y = points[i].y();
                p = putDouble(putDouble(p, x), y);
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            bounds = QRectF(left, top, right - left, bottom - top);
        }
        if (!polyline)
            *p = char(mode == OddEvenMode ? 0 : 1);
        countBounds(bounds, true);
    }

    void drawPath(const QPainterPath &path) override
    {
        if (path.isEmpty()) {
            char *p = beginRecord(DrawPath, 4);
            putU32(p, 0);
        } else {
            // The element count, each element's type and point, the index
            // of the last subpath's start and the fill rule.
            const int n = path.elementCount();
            if (4 + 20 * qint64(n) + 8 > kMaxBytes - 6) {
                m_failed = true;
                return;
            }
            char *p = beginRecord(DrawPath, 4 + 20 * qint64(n) + 8);
            p = putU32(p, quint32(n));
            int start = 0;
            for (int i = 0; i < n; ++i) {
                const QPainterPath::Element e = path.elementAt(i);
                if (e.type == QPainterPath::MoveToElement)
                    start = i;
                p = putDouble(putDouble(putU32(p, quint32(e.type)), e.x), e.y);
            }
            putU32(putU32(p, quint32(start)), quint32(path.fillRule()));
        }
        countBounds(path.boundingRect(), true);
    }

    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { m_failed = true; }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { m_failed = true; }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        m_failed = true;
    }
    void drawTextItem(const QPointF &, const QTextItem &) override { m_failed = true; }

    int records() const { return m_records; }
    QRect bounds() const { return m_bounds; }
    bool failed() const { return m_failed; }

private:
    // Room for a record of that many bytes after its command and length,
    // which are written; the place for the rest. A record the buffer
    // cannot hold fails the segment and goes to a scratch area.
    char *beginRecord(quint8 command, qint64 length)
    {
        const bool longForm = length >= kShortLengthLimit;
        const int head = longForm ? 6 : 2;
        char *p = reserve(head + length);
        if (!p) {
            m_failed = true;
            m_scratch.resize(int(std::min<qint64>(head + length, kMaxBytes)));
            return m_scratch.data() + head;
        }
        p[0] = char(command);
        if (longForm) {
            p[1] = char(kShortLengthLimit);
            putU32(p + 2, quint32(length));
        } else {
            p[1] = char(length);
        }
        m_size += int(head + length);
        ++m_records;
        return p + head;
    }

    template <class Write>
    void writeStreamed(quint8 command, Write write)
    {
        QByteArray payload;
        {
            QDataStream s(&payload, QIODevice::WriteOnly);
            s.setVersion(m_place.formatVersion);
            write(s);
        }
        char *p = beginRecord(command, payload.size());
        if (!m_failed)
            std::memcpy(p, payload.constData(), size_t(payload.size()));
    }

    // Null when the buffer would pass the largest byte array.
    char *reserve(qint64 bytes)
    {
        const qint64 needed = qint64(m_size) + bytes;
        if (needed > kMaxBytes)
            return nullptr;
        if (needed > m_buffer.size()) {
            const qint64 grown = std::max<qint64>(needed, std::max<qint64>(4096, 2 * qint64(m_buffer.size())));
            m_buffer.resize(int(std::min<qint64>(grown, kMaxBytes)));
        }
        return m_buffer.data() + m_size;
    }

    static char *putU32(char *p, quint32 v)
    {
        qToBigEndian(v, p);
        return p + 4;
    }
    static char *putDouble(char *p, double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        qToBigEndian(bits, p);
        return p + 8;
    }
    static void putRect(char *p, const QRectF &r)
    {
        putDouble(putDouble(putDouble(putDouble(p, r.x()), r.y()), r.width()), r.height());
    }

    // A record's bounding rectangle counted into the picture's, widened by
    // half the pen's whole width where the pen draws around it.
    void countBounds(const QRectF &r, bool widen)
    {
        QRectF br(r);
        if (!(br.width() > 0.0 || br.height() > 0.0))
            return;
        if (widen) {
            const int w2 = painter()->pen().width() / 2;
            br.setCoords(br.left() - w2, br.top() - w2, br.right() + w2, br.bottom() + w2);
        }
        br = m_place.transform.mapRect(br);
        if (m_place.clipping)
            br &= m_place.clipBounds;
        if (!(br.width() > 0.0 || br.height() > 0.0))
            return;
        int minx = qFloor(br.left()), miny = qFloor(br.top());
        int maxx = qCeil(br.right()), maxy = qCeil(br.bottom());
        if (m_bounds.width() > 0 || m_bounds.height() > 0) {
            minx = std::min(minx, m_bounds.left());
            miny = std::min(miny, m_bounds.top());
            maxx = std::max(maxx, m_bounds.x() + m_bounds.width());
            maxy = std::max(maxy, m_bounds.y() + m_bounds.height());
        }
        m_bounds = QRect(minx, miny, maxx - minx, maxy - miny);
    }

    QByteArray &m_buffer;
    QByteArray m_scratch;
    const Place &m_place;
    int m_size;
    int m_records = 0;
    // The state the records leave in force.
    QPen m_pen;
    QBrush m_brush;
    QPointF m_origin;
    QPainter::RenderHints m_hints;
    QRect m_bounds;
    bool m_failed = false;
};

PictureSegment::PictureSegment(QByteArray &buffer, int start, const Place &place)
    : m_place(place), m_engine(new Engine(buffer, start, m_place))
{
}

PictureSegment::~PictureSegment() = default;

QPaintEngine *PictureSegment::paintEngine() const
{
    return m_engine.get();
}

int PictureSegment::recordCount() const
{
    return m_engine->records();
}

QRect PictureSegment::bounds() const
{
    return m_engine->bounds();
}

bool PictureSegment::failed() const
{
    return m_engine->failed();
}

int PictureSegment::metric(PaintDeviceMetric metric) const
{
    const QPaintDevice *d = m_place.picture;
    if (!d)
        return 0;
    switch (metric) {
    case PdmWidth:
        return d->width();
    case PdmHeight:
        return d->height();
    case PdmWidthMM:
        return d->widthMM();
    case PdmHeightMM:
        return d->heightMM();
    case PdmNumColors:
        return d->colorCount();
    case PdmDepth:
        return d->depth();
    case PdmDpiX:
        return d->logicalDpiX();
    case PdmDpiY:
        return d->logicalDpiY();
    case PdmPhysicalDpiX:
        return d->physicalDpiX();
    case PdmPhysicalDpiY:
        return d->physicalDpiY();
    case PdmDevicePixelRatio:
        return int(d->devicePixelRatioF());
    case PdmDevicePixelRatioScaled:
        return int(d->devicePixelRatioF() * devicePixelRatioFScale());
    }
    return 0;
}
