#include "plot/MarkerStamper.h"

#include "plot/DevicePixelPainter.h"
#include "plot/MarkerSymbolPainter.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr quint32 Hidden = 0xFFFFFFFFu;
constexpr int StampsPerStyle = MarkerStamper::Phases * MarkerStamper::Phases;
// Device coordinates beyond this are far off any device.
constexpr double CoordinateLimit = 1 << 29;
// The largest area of pixels whose copies are compared (a 4K screen at
// twice the ratio is well inside).
constexpr qint64 MaxComparedPixels = qint64(1) << 26;
// Styles reaching further than this many device pixels are drawn as
// shapes: their images would cost more than they save.
constexpr double MaxStampReach = 200;

// A device coordinate as its pixel and the phase (sixteenths of a pixel)
// beyond it.
void splitCoordinate(double v, qint32 &pixel, int &phase)
{
    const double whole = std::floor(v);
    pixel = qint32(whole);
    phase = int((v - whole) * MarkerStamper::Phases + 0.5);
    if (phase == MarkerStamper::Phases) {
        phase = 0;
        ++pixel;
    }
}

} // namespace

bool MarkerStamper::Style::operator==(const Style &o) const
{
    // reach and direct follow from the rest.
    return type == o.type && size == o.size && resolution == o.resolution && line == o.line && fill == o.fill
        && background == o.background && antialias == o.antialias;
}

MarkerStamper::MarkerStamper(QPainter &painter, DevicePixelPainter &device, const QPen &basePen,
                             const QBrush &baseBrush)
    : m_painter(painter), m_device(device), m_basePen(basePen), m_baseBrush(baseBrush),
      m_hints(painter.renderHints())
{
    const QPointF origin = device.map(QPointF(0, 0));
    m_scale = device.scale();
    m_dx = origin.x();
    m_dy = origin.y();
    const QRect paintable = device.paintableRect();
    m_paintLeft = paintable.left();
    m_paintTop = paintable.top();
    m_paintRight = paintable.right();
    m_paintBottom = paintable.bottom();
}

MarkerStamper::~MarkerStamper() = default;

void MarkerStamper::setStyle(int type, int size, int resolution, const QColor &line, const QColor &fill,
                             const QColor &background, bool antialias)
{
    Style style;
    style.type = type;
    style.size = size;
    style.resolution = resolution;
    style.line = line;
    style.fill = fill;
    style.background = background;
    style.antialias = antialias;
    m_current = m_styles.indexOf(style);
    if (m_current < 0) {
        QPainter idle;
        MarkerSymbolPainter probe(idle, m_basePen, m_baseBrush);
        probe.setStyle(type, size, resolution, line, fill, background, antialias);
        style.reach = probe.reach();
        style.direct = style.reach * m_device.scale() > MaxStampReach;
        m_current = m_styles.size();
        m_styles.append(style);
        m_stamps.resize(m_stamps.size() + StampsPerStyle);
    }
}

void MarkerStamper::add(const QPointF &centre)
{
    // A stored point far off the page (or no number) must not reach qRound.
    if (m_current < 0 || !MarkerSymbolPainter::drawableCentre(centre))
        return;
    if (m_styles.at(m_current).direct) {
        // Too large to keep as images: drawn in its place in the order.
        m_drawnDirectly += flush();
        if (!m_direct || m_directStyle != m_current) {
            const Style &style = m_styles.at(m_current);
            m_direct.reset(new MarkerSymbolPainter(m_painter, m_basePen, m_baseBrush));
            m_direct->setStyle(style.type, style.size, style.resolution, style.line, style.fill,
                               style.background, style.antialias);
            m_directStyle = m_current;
        }
        m_painter.save();
        m_direct->draw(centre);
        m_painter.restore();
        ++m_drawnDirectly;
        return;
    }
    // The device mapping is a scale and a translation.
    const double ax = qRound(centre.x()) * m_scale + m_dx;
    const double ay = qRound(centre.y()) * m_scale + m_dy;
    if (!(std::fabs(ax) < CoordinateLimit && std::fabs(ay) < CoordinateLimit))
        return;
    qint32 x, y;
    int phaseX, phaseY;
    splitCoordinate(ax, x, phaseX);
    splitCoordinate(ay, y, phaseY);
    const quint32 index = quint32(m_current * StampsPerStyle + phaseY * Phases + phaseX);
    const Stamp &stamp = m_stamps[index].rendered ? m_stamps[index] : stampAt(index);
    if (stamp.image.isNull())
        return;
    const int left = x + stamp.offset.x();
    const int top = y + stamp.offset.y();
    if (left > m_paintRight || top > m_paintBottom || left + stamp.image.width() <= m_paintLeft
        || top + stamp.image.height() <= m_paintTop)
        return;
    m_queue.push_back({x, y, index});
    m_queuedLeft = std::min(m_queuedLeft, x);
    m_queuedRight = std::max(m_queuedRight, x);
    m_queuedTop = std::min(m_queuedTop, y);
    m_queuedBottom = std::max(m_queuedBottom, y);
}

void MarkerStamper::reserve(int markers)
{
    m_queue.reserve(m_queue.size() + size_t(std::max(0, markers)));
}

MarkerStamper::Stamp &MarkerStamper::stampAt(quint32 index)
{
    Stamp &stamp = m_stamps[index];
    if (!stamp.rendered) {
        const int phase = int(index % StampsPerStyle);
        render(stamp, m_styles.at(int(index / StampsPerStyle)), phase % Phases, phase / Phases);
        stamp.rendered = true;
    }
    return stamp;
}

void MarkerStamper::render(Stamp &stamp, const Style &style, int phaseX, int phaseY) const
{
    const double scale = m_device.scale();
    if (!(style.reach > 0))
        return;
    const int r = int(std::ceil(style.reach * scale)) + 2;
    QImage canvas(2 * r + 1, 2 * r + 1, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.setRenderHints(m_hints, true);
        p.setRenderHints(~m_hints, false);
        p.setTransform(QTransform(scale, 0, 0, scale, r + double(phaseX) / Phases, r + double(phaseY) / Phases));
        MarkerSymbolPainter symbol(p, m_basePen, m_baseBrush);
        symbol.setStyle(style.type, style.size, style.resolution, style.line, style.fill, style.background,
                        style.antialias);
        symbol.draw(QPointF(0, 0));
    }

    // The stamp is cut to the pixels painted.
    int left = canvas.width(), right = -1, top = canvas.height(), bottom = -1;
    bool opaque = true;
    for (int y = 0; y < canvas.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha == 0)
                continue;
            opaque = opaque && alpha == 255;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return;
    const QRect painted(QPoint(left, top), QPoint(right, bottom));
    stamp.image = canvas.copy(painted);
    stamp.offset = painted.topLeft() - QPoint(r, r);
    stamp.opaque = opaque;
}

void MarkerStamper::dropHiddenCopies()
{
    const QRect area = QRect(QPoint(m_queuedLeft, m_queuedTop), QPoint(m_queuedRight, m_queuedBottom))
        & m_device.paintableRect();
    if (m_queue.size() < 2 || area.isEmpty() || qint64(area.width()) * area.height() > MaxComparedPixels)
        return;
    // An opaque stamp paints each of its pixels afresh, whatever lies
    // beneath: a copy of it drawn later at the same pixel hides it, however
    // much is drawn in between. Walked from the end, the first stamp seen
    // at a pixel is kept in the grid (plus one), others seen there in a set.
    std::vector<quint32> first(size_t(area.width()) * size_t(area.height()), 0);
    QSet<quint64> others;
    for (auto q = m_queue.rbegin(); q != m_queue.rend(); ++q) {
        if (!m_stamps[q->stamp].opaque || !area.contains(q->x, q->y))
            continue;
        const size_t pixel = size_t(q->y - area.top()) * size_t(area.width()) + size_t(q->x - area.left());
        quint32 &cell = first[pixel];
        if (cell == 0) {
            cell = q->stamp + 1;
        } else if (cell == q->stamp + 1) {
            q->stamp = Hidden;
        } else {
            const quint64 key = (quint64(pixel) << 32) | q->stamp;
            if (others.contains(key))
                q->stamp = Hidden;
            else
                others.insert(key);
        }
    }
}

int MarkerStamper::flush()
{
    const int direct = m_drawnDirectly;
    m_drawnDirectly = 0;
    if (m_queue.empty())
        return direct;
    dropHiddenCopies();
    int drawn = 0;
    m_device.begin();
    for (const Queued &q : m_queue) {
        if (q.stamp == Hidden)
            continue;
        const Stamp &stamp = m_stamps[q.stamp];
        m_painter.drawImage(QPoint(q.x, q.y) + stamp.offset, stamp.image);
        ++drawn;
    }
    m_device.end();
    drawn += direct;
    m_queue.clear();
    m_queuedLeft = m_queuedTop = std::numeric_limits<qint32>::max();
    m_queuedRight = m_queuedBottom = std::numeric_limits<qint32>::min();
    return drawn;
}
