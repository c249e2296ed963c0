#include "plot/DisplayLineDrawer.h"

#include "plot/ClippedLine.h"
#include "core/DashWalker.h"
#include "plot/DevicePixelPainter.h"
#include "plot/PixelColumnRuns.h"
#include "plot/PlotDisplayList.h"

#include <QPainter>

#include <cmath>

namespace {
// Lines drawn in one painter call at most.
constexpr int kBatch = 4096;

bool samePoint(const QPointF &a, const QPointF &b)
{
    return a.x() == b.x() && a.y() == b.y();
}

// A line in device pixels drawn by one-pixel passes beside each other
// across its major axis, as many as the stroked line is wide there, its
// ends carried on by the caps' reach beyond the first pass.
// Lines drawn together by an opaque one-pixel pen with caps, fewer for
// the same pixels: a dense line's runs within one pixel column first (they
// follow one another), then the lines along an axis that overlap.
int simplifiedLines(QLineF *lines, int count, const QRectF &bounds, const QPointF &toDevice)
{
    return unitePixelLines(lines, mergePixelColumnRuns(lines, count, bounds, toDevice), bounds, toDevice);
}

void appendPasses(const QLineF &line, double width, Qt::PenCapStyle cap, QVector<QLineF> &out)
{
    const double dx = line.dx();
    const double dy = line.dy();
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const double major = std::max(std::fabs(dx), std::fabs(dy));
    const double length = std::hypot(dx, dy);
    const int passes = major > 0 ? std::max(1, qRound(width * length / major)) : std::max(1, qRound(width));
    QPointF a = line.p1();
    QPointF b = line.p2();
    if (cap != Qt::FlatCap && length > 0) {
        const QPointF reach = QPointF(dx, dy) * ((width - 1) / 2 / length);
        a -= reach;
        b += reach;
    }
    for (int k = 0; k < passes; ++k) {
        const double offset = k - (passes - 1) / 2.0;
        const QPointF shift = xMajor ? QPointF(0, offset) : QPointF(offset, 0);
        out.append(QLineF(a + shift, b + shift));
    }
}
}

DisplayLineDrawer::DisplayLineDrawer(QPainter &painter, PlotDisplayList &list, RasterShortcuts shortcuts)
    : m_painter(painter), m_list(list), m_shortcuts(shortcuts)
{
    m_bounded = painterVisibleArea(painter, m_visible);
    m_lines.reserve(kBatch);
}

DisplayLineDrawer::~DisplayLineDrawer()
{
    flush();
}

void DisplayLineDrawer::flush()
{
    m_keptKnown = false;
    if (m_endsChanged) {
        flushEnds();
        return;
    }
    syncPen();
    if (m_lines.isEmpty())
        return;
    const QPen saved = m_painter.pen();
    if (m_dashes)
        m_painter.setPen(m_dashPen);
    const QPen &pen = m_painter.pen();
    // Opaque lines drawn over themselves change nothing: a line just like
    // the one before is left out.
    const bool opaque = !m_painter.testRenderHint(QPainter::Antialiasing) && pen.color().alpha() == 255
        && m_painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    // One call for many lines paints their union: the picture of single
    // lines, except where lines overlap with partial coverage, under a
    // scaling transformation, and for thin flat-capped lines, whose ends the
    // painter treats differently within one call.
    const bool thin = pen.widthF() <= 1;
    const bool flat = pen.capStyle() == Qt::FlatCap;
    const bool together = opaque && !(thin && flat) && m_painter.transform().type() <= QTransform::TxTranslate;
    // A line of no length at the end of the line before adds no pixel to it
    // for thin pens with caps and for wide flat-capped ones (not so for
    // wide square caps, drawn square to the axes).
    const bool dotsCovered = together && (thin || flat);
    int kept = 0;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QLineF &line = m_lines.at(i);
        if (opaque && kept > 0) {
            const QLineF &last = m_lines.at(kept - 1);
            if (samePoint(line.p1(), last.p1()) && samePoint(line.p2(), last.p2()))
                continue;
            if (dotsCovered && samePoint(line.p1(), line.p2()) && samePoint(line.p1(), last.p2()))
                continue;
        }
        m_lines[kept++] = line;
    }
    if (!(opaque && m_shortcuts == RasterShortcuts::Allowed && drawAtDeviceResolution(kept, together)))
        drawLines(m_lines.constData(), kept, together);
    if (m_dashes)
        m_painter.setPen(saved);
    m_lines.clear();
}

void DisplayLineDrawer::flushEnds()
{
    m_endsChanged = false;
    // The pens keepsThroughEnds allowed: a raster device, lines one device
    // pixel wide.
    const QPen pen = this->pen();
    DevicePixelPainter device(m_painter);
    const bool deviceLines = device.scale() != 1;
    QPen capped = pen;
    if (pen.capStyle() == Qt::FlatCap)
        capped.setCapStyle(Qt::SquareCap);
    QPen flat = pen;
    flat.setCapStyle(Qt::FlatCap);
    if (deviceLines) {
        capped.setWidth(1);
        flat.setWidth(1);
        for (QVector<QLineF> *lines : {&m_lines, &m_flatLines}) {
            for (QLineF &l : *lines)
                l = QLineF(device.map(l.p1()), device.map(l.p2()));
        }
    }
    const QPointF toDevice = deviceLines ? QPointF() : device.map(QPointF());
    const QRectF bounds = device.paintableRect();
    // The flat-ended lines along an axis join the others; the rest are
    // drawn one by one, as before.
    QVector<QLineF> &alone = m_passes;
    alone.clear();
    for (QLineF l : qAsConst(m_flatLines)) {
        // Mapped back from the device, a flat-ended line of no length
        // paints nothing (drawn untransformed, a dot): left to the engine.
        if (deviceLines && l.p1() == l.p2()) {
            alone.append(l);
            continue;
        }
        switch (flatLineWithCaps(l, bounds, toDevice)) {
        case FlatLineForm::Capped:
            m_lines.append(l);
            break;
        case FlatLineForm::Nothing:
            break;
        case FlatLineForm::Unchanged:
            alone.append(l);
            break;
        }
    }
    if (deviceLines)
        device.begin();
    m_painter.setPen(capped);
    drawLines(m_lines.constData(), simplifiedLines(m_lines.data(), m_lines.size(), bounds, toDevice), true);
    m_painter.setPen(flat);
    drawLines(alone.constData(), alone.size(), false);
    m_painter.setPen(pen);
    m_penAhead = false;
    device.end();
    m_lines.clear();
    m_flatLines.clear();
    alone.clear();
}

bool DisplayLineDrawer::keepsThroughEnds(const QPen &next)
{
    const QPen &pen = this->pen();
    // The two pens of the last answer since the flush (pens that alternate,
    // as the ends of error bars do; the painter changes nothing else but
    // after a flush), most often the very same pens.
    if (m_keptKnown) {
        if ((sharedPen(pen, m_keptPens[0]) && sharedPen(next, m_keptPens[1]))
            || (sharedPen(pen, m_keptPens[1]) && sharedPen(next, m_keptPens[0])))
            return true;
        if ((pen == m_keptPens[0] && next == m_keptPens[1]) || (pen == m_keptPens[1] && next == m_keptPens[0]))
            return true;
    }
    if (!s_lineMerging || m_shortcuts != RasterShortcuts::Allowed || m_dashes
        || m_painter.testRenderHint(QPainter::Antialiasing)
        || m_painter.compositionMode() != QPainter::CompositionMode_SourceOver || m_painter.opacity() != 1
        || m_painter.transform().type() > QTransform::TxTranslate)
        return false;
    if (pen.style() != Qt::SolidLine || next.style() != Qt::SolidLine || pen.widthF() != next.widthF()
        || pen.isCosmetic() != next.isCosmetic())
        return false;
    const QBrush brush = pen.brush();
    const QBrush nextBrush = next.brush();
    if (brush.style() != Qt::SolidPattern || nextBrush.style() != Qt::SolidPattern
        || brush.color() != nextBrush.color() || brush.color().alpha() != 255)
        return false;
    // The painter's mapping stays while the drawer draws.
    if (!m_deviceKnown) {
        const DevicePixelPainter device(m_painter);
        m_deviceApplies = device.applies();
        m_deviceScale = device.scale();
        m_deviceKnown = true;
    }
    if (!m_deviceApplies)
        return false;
    // One device pixel wide, and fully opaque (a thinner pen paints
    // partly transparent pixels).
    const double width = pen.widthF();
    const double deviceWidth = width * m_deviceScale;
    const bool onePixel = m_deviceScale == 1
        ? width == 0 || width == 1
        : !pen.isCosmetic() && width > 0 && width <= 1 && qRound(deviceWidth) <= 1 && deviceWidth < 1.5;
    if (onePixel) {
        m_keptKnown = true;
        m_keptPens[0] = pen;
        m_keptPens[1] = next;
    }
    return onePixel;
}

void DisplayLineDrawer::setPen(const QPen &pen)
{
    const QPen &current = this->pen();
    if (sharedPen(pen, current) && pen.isSolid())
        return;
    const bool pending = !m_lines.isEmpty() || !m_flatLines.isEmpty();
    // Checked first: the pens of error bars alternate between two.
    const bool ends = pending && m_endsChanged && keepsThroughEnds(pen);
    if (!ends && pen == current && pen.brush().style() == Qt::SolidPattern)
        return;
    if (pending) {
        if (ends || keepsThroughEnds(pen)) {
            if (!m_endsChanged) {
                m_endsChanged = true;
                if (current.capStyle() == Qt::FlatCap)
                    m_flatLines.swap(m_lines);
            }
            // The painter takes the pen at the flush.
            if (!sharedPen(pen, m_aheadPens[m_ahead])) {
                const int other = 1 - m_ahead;
                if (!sharedPen(pen, m_aheadPens[other])) {
                    m_aheadPens[other] = pen;
                    m_aheadFlat[other] = pen.capStyle() == Qt::FlatCap;
                }
                m_ahead = other;
            }
            m_penAhead = true;
            return;
        }
        flush();
    }
    m_painter.setPen(pen);
    m_penAhead = false;
}

const QPen &DisplayLineDrawer::pen() const
{
    return m_penAhead ? m_aheadPens[m_ahead] : m_painter.pen();
}

void DisplayLineDrawer::syncPen()
{
    if (m_penAhead) {
        m_painter.setPen(m_aheadPens[m_ahead]);
        m_penAhead = false;
    }
}

QVector<QLineF> &DisplayLineDrawer::linesOfPen()
{
    if (!m_endsChanged)
        return m_lines;
    const bool flat = m_penAhead ? m_aheadFlat[m_ahead] : m_painter.pen().capStyle() == Qt::FlatCap;
    return flat ? m_flatLines : m_lines;
}

void DisplayLineDrawer::drawLines(const QLineF *lines, int count, bool together)
{
    if (together) {
        m_painter.drawLines(lines, count);
    } else {
        for (int i = 0; i < count; ++i)
            m_painter.drawLine(lines[i]);
    }
}

bool DisplayLineDrawer::drawAtDeviceResolution(int count, bool together)
{
    const QPen pen = m_painter.pen();
    if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern)
        return false;
    DevicePixelPainter device(m_painter);
    if (!device.applies())
        return false;
    QLineF *lines = m_lines.data();
    // Lines drawn together by a one-pixel pen with caps: the runs of a
    // dense line within one pixel column are drawn as one line each.
    const bool runs = together && pen.capStyle() != Qt::FlatCap && s_lineMerging;
    if (device.scale() == 1) {
        // The painter's own lines, where its pen is a whole pixel wide
        // (a thinner one paints partly transparent pixels, which lines
        // over each other darken).
        if (!runs || !(pen.widthF() == 0 || pen.widthF() == 1))
            return false;
        const QPointF toDevice = device.map(QPointF());
        drawLines(lines, simplifiedLines(lines, count, device.paintableRect(), toDevice), true);
        return true;
    }
    // Thin lines: those of no more than one unit, as nearly every line of
    // data is.
    if (pen.isCosmetic() || !(pen.widthF() > 0 && pen.widthF() <= 1))
        return false;
    const double width = pen.widthF() * device.scale();
    QVector<QLineF> &passes = m_passes;
    const bool single = qRound(width) <= 1 && width < 1.5;
    if (!single)
        passes.clear();
    for (int i = 0; i < count; ++i) {
        const QLineF mapped(device.map(lines[i].p1()), device.map(lines[i].p2()));
        if (single)
            lines[i] = mapped;
        else
            appendPasses(mapped, width, pen.capStyle(), passes);
    }
    QPen devicePen = pen;
    devicePen.setWidth(1);
    device.begin();
    m_painter.setPen(devicePen);
    if (single)
        drawLines(lines, runs ? simplifiedLines(lines, count, device.paintableRect(), QPointF()) : count, together);
    else
        drawLines(passes.constData(), passes.size(), together);
    m_painter.setPen(pen);
    device.end();
    return true;
}

bool DisplayLineDrawer::s_lineMerging = true;

void DisplayLineDrawer::setLineMergingAllowed(bool allowed)
{
    s_lineMerging = allowed;
}

bool DisplayLineDrawer::lineMergingAllowed()
{
    return s_lineMerging;
}

void DisplayLineDrawer::usePainterPen()
{
    if (m_dashes) {
        flush();
        m_dashes = false;
    }
}

void DisplayLineDrawer::useDashPen()
{
    const QPen &pen = m_list.dashState.dashPen;
    if (!m_dashes || m_dashPen != pen) {
        flush();
        m_dashes = true;
        m_dashPen = pen;
    }
}

void DisplayLineDrawer::collected()
{
    if (m_lines.size() + m_flatLines.size() >= kBatch)
        flush();
}

void DisplayLineDrawer::solidLineTo(const QPointF &end)
{
    usePainterPen();
    linesOfPen().append(QLineF(m_list.currentPoint, end));
    m_list.currentPoint = end;
    collected();
}

void DisplayLineDrawer::lineInStyle(const QPointF &from, const QPointF &to)
{
    LineDashState &dash = m_list.dashState;
    if (dash.lineStyle == 0) {
        usePainterPen();
        linesOfPen().append(QLineF(from, to));
    } else if (dash.lineStyle != 8) {
        if (dash.dashLengths.isEmpty()) {
            // The first dashed line since the style was set takes the pen
            // of the moment; later pen changes wait for the next style.
            QPen pen = this->pen();
            const bool dotted = dash.lineStyle == -1 || dash.lineStyle == -2;
            pen.setCapStyle(dotted ? Qt::FlatCap : Qt::RoundCap);
            pen.setJoinStyle(dotted ? Qt::MiterJoin : Qt::BevelJoin);
            dash.dashPen = pen;
            dash.buildDashLengths();
        }
        useDashPen();
        QPointF current = from;
        appendDashedLine(dash, current, to, m_lines, m_bounded ? &m_visible : nullptr);
    }
    collected();
}

void DisplayLineDrawer::lineToInStyle(const QPointF &end)
{
    lineInStyle(m_list.currentPoint, end);
    m_list.currentPoint = end;
}

void DisplayLineDrawer::clippedLineTo(const QPointF &end)
{
    const ClippedLine clipped = ClippedLine::toFrame(m_list.currentPoint, end, m_list.clipFrame);
    for (int i = 0; i < clipped.count; ++i)
        lineInStyle(clipped.parts[i].p1(), clipped.parts[i].p2());
    m_list.currentPoint = end;
}

void DisplayLineDrawer::ovalClippedLineTo(const QPointF &end)
{
    const ClippedLine clipped = ClippedLine::toOval(m_list.currentPoint, end, m_list.clipFrame);
    for (int i = 0; i < clipped.count; ++i)
        lineInStyle(clipped.parts[i].p1(), clipped.parts[i].p2());
    m_list.currentPoint = end;
}

void lineToInStyle(PlotDisplayList &list, QPainter &painter, const QPointF &end)
{
    DisplayLineDrawer(painter, list).lineToInStyle(end);
}

void clippedLineTo(PlotDisplayList &list, QPainter &painter, const QPointF &end)
{
    DisplayLineDrawer(painter, list).clippedLineTo(end);
}

void ovalClippedLineTo(PlotDisplayList &list, QPainter &painter, const QPointF &end)
{
    DisplayLineDrawer(painter, list).ovalClippedLineTo(end);
}
