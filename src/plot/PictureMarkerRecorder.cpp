#include "plot/PictureMarkerRecorder.h"

#include "core/PictureSegment.h"
#include "core/PictureSplicer.h"
#include "plot/MarkerSymbolPainter.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr quint32 Hidden = std::numeric_limits<quint32>::max();
// Beyond this many positions the markers are all drawn.
constexpr qint64 MaxComparedPositions = qint64(1) << 26;

// The queue's memory, kept from one recording to the next: a million
// markers' queue is written into pages already in use.
std::vector<PictureMarkerRecorder::Queued> &spareQueue()
{
    thread_local std::vector<PictureMarkerRecorder::Queued> spare;
    return spare;
}

bool opaque(const QColor &c)
{
    return c.alpha() == 255;
}

// Brushes that paint each pixel they touch with one colour of their own,
// whatever lies beneath.
bool paintsPlainly(const QBrush &b)
{
    const Qt::BrushStyle s = b.style();
    return s == Qt::NoBrush || (s <= Qt::DiagCrossPattern && opaque(b.color()));
}

} // namespace

PictureMarkerRecorder::PictureMarkerRecorder(QPainter &painter, PictureSplicer &splicer, const QPen &basePen,
                                             const QBrush &baseBrush)
    : m_painter(painter), m_splicer(splicer), m_basePen(basePen), m_baseBrush(baseBrush)
{
    m_queue.swap(spareQueue());
}

PictureMarkerRecorder::~PictureMarkerRecorder()
{
    flush();
    std::vector<Queued> &spare = spareQueue();
    if (m_queue.capacity() > spare.capacity())
        m_queue.swap(spare);
}

bool PictureMarkerRecorder::setStyle(int type, int size, int resolution, const QColor &line, const QColor &fill,
                                     const QColor &background, bool antialias)
{
    for (size_t i = 0; i < m_styles.size(); ++i) {
        const Style &s = m_styles[i];
        if (s.type == type && s.size == size && s.resolution == resolution && s.line == line && s.fill == fill
            && s.background == background && s.antialias == antialias) {
            m_current = int(i);
            return s.paints;
        }
    }
    // Whether the style paints, asked of the symbol painter, which setting
    // a style leaves the painter alone.
    MarkerSymbolPainter symbol(m_painter, m_basePen, m_baseBrush);
    symbol.setStyle(type, size, resolution, line, fill, background, antialias);
    m_styles.push_back({type, size, resolution, line, fill, background, antialias, symbol.reach() > 0});
    m_current = int(m_styles.size()) - 1;
    return m_styles.back().paints;
}

void PictureMarkerRecorder::add(const QPointF &centre)
{
    if (m_current < 0 || !m_styles[size_t(m_current)].paints || !MarkerSymbolPainter::drawableCentre(centre))
        return;
    m_queue.push_back({qint32(qRound(centre.x())), qint32(qRound(centre.y())), quint32(m_current)});
}

void PictureMarkerRecorder::reserve(int markers)
{
    m_queue.reserve(m_queue.size() + size_t(std::max(markers, 0)));
}

bool PictureMarkerRecorder::blends() const
{
    if (m_painter.testRenderHint(QPainter::Antialiasing) || m_painter.opacity() != 1
        || m_painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return true;
    if (m_basePen.style() != Qt::NoPen && m_basePen.brush().style() != Qt::SolidPattern)
        return true;
    if (!paintsPlainly(m_baseBrush))
        return true;
    return std::any_of(m_styles.cbegin(), m_styles.cend(), [](const Style &s) {
        return s.antialias || !opaque(s.line) || !opaque(s.fill) || !opaque(s.background);
    });
}

void PictureMarkerRecorder::dropHiddenCopies()
{
    if (m_queue.size() < 2 || blends())
        return;
    qint32 left = std::numeric_limits<qint32>::max(), top = left;
    qint32 right = std::numeric_limits<qint32>::min(), bottom = right;
    for (const Queued &q : m_queue) {
        left = std::min(left, q.x);
        right = std::max(right, q.x);
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
    }
    const qint64 width = qint64(right) - left + 1;
    const qint64 height = qint64(bottom) - top + 1;
    if (width * height > MaxComparedPositions)
        return;
    const auto cellOf = [&](const Queued &q) { return size_t(q.y - top) * size_t(width) + size_t(q.x - left); };

    // Walked from the end, the first marker seen at a position is kept;
    // an earlier one of the same style there is covered by it.
    if (m_styles.size() == 1) {
        std::vector<bool> seen(size_t(width * height), false);
        for (auto q = m_queue.rbegin(); q != m_queue.rend(); ++q) {
            const size_t cell = cellOf(*q);
            if (seen[cell])
                q->style = Hidden;
            else
                seen[cell] = true;
        }
        return;
    }
    // The first style seen at each position in the grid (plus one), any
    // others in a set.
    std::vector<quint32> first(size_t(width * height), 0);
    QSet<quint64> others;
    for (auto q = m_queue.rbegin(); q != m_queue.rend(); ++q) {
        const size_t cell = cellOf(*q);
        quint32 &f = first[cell];
        if (f == 0) {
            f = q->style + 1;
        } else if (f == q->style + 1) {
            q->style = Hidden;
        } else {
            const quint64 key = (quint64(cell) << 20) | q->style;
            if (others.contains(key))
                q->style = Hidden;
            else
                others.insert(key);
        }
    }
}

int PictureMarkerRecorder::drawQueue(QPainter &painter)
{
    MarkerSymbolPainter symbol(painter, m_basePen, m_baseBrush);
    quint32 current = Hidden;
    int drawn = 0;
    for (const Queued &q : m_queue) {
        if (q.style == Hidden)
            continue;
        if (q.style != current) {
            const Style &s = m_styles[q.style];
            symbol.setStyle(s.type, s.size, s.resolution, s.line, s.fill, s.background, s.antialias);
            current = q.style;
        }
        symbol.draw(QPointF(q.x, q.y));
        ++drawn;
    }
    return drawn;
}

int PictureMarkerRecorder::flush()
{
    if (m_queue.empty())
        return 0;
    dropHiddenCopies();
    int drawn = 0;
    bool recorded = false;
    {
        const QPen pen = m_painter.pen();
        const QBrush brush = m_painter.brush();
        const QPointF origin = m_painter.brushOrigin();
        const QPainter::RenderHints hints = m_painter.renderHints();
        const PictureSegment::Place place = m_splicer.beginSegment(m_painter);
        PictureSegment segment(m_splicer.buffer(), m_splicer.nextStart(), place);
        {
            QPainter inner(&segment);
            const auto takeState = [&] {
                inner.setPen(pen);
                inner.setBrush(brush);
                inner.setBrushOrigin(origin);
                inner.setRenderHints(~hints, false);
                inner.setRenderHints(hints, true);
            };
            takeState();
            drawn = drawQueue(inner);
            // The picture's painter goes on from the state it wrote.
            takeState();
            const QRectF none;
            inner.drawRects(&none, 1);
        }
        recorded = m_splicer.endSegment(segment);
    }
    if (!recorded)
        drawn = drawQueue(m_painter);
    m_queue.clear();
    return drawn;
}
