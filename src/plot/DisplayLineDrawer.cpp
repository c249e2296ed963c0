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
    const bool runs = together && pen.capStyle() != Qt::FlatCap && s_columnRuns;
    if (device.scale() == 1) {
        // The painter's own lines, where its pen is a whole pixel wide
        // (a thinner one paints partly transparent pixels, which lines
        // over each other darken).
        if (!runs || !(pen.widthF() == 0 || pen.widthF() == 1))
            return false;
        const QPointF toDevice = device.map(QPointF());
        drawLines(lines, mergePixelColumnRuns(lines, count, device.paintableRect(), toDevice), true);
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
        drawLines(lines, runs ? mergePixelColumnRuns(lines, count, device.paintableRect()) : count, together);
    else
        drawLines(passes.constData(), passes.size(), together);
    m_painter.setPen(pen);
    device.end();
    return true;
}

bool DisplayLineDrawer::s_columnRuns = true;

void DisplayLineDrawer::setColumnRunsAllowed(bool allowed)
{
    s_columnRuns = allowed;
}

bool DisplayLineDrawer::columnRunsAllowed()
{
    return s_columnRuns;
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
    if (m_lines.size() >= kBatch)
        flush();
}

void DisplayLineDrawer::solidLineTo(const QPointF &end)
{
    usePainterPen();
    m_lines.append(QLineF(m_list.currentPoint, end));
    m_list.currentPoint = end;
    collected();
}

void DisplayLineDrawer::lineInStyle(const QPointF &from, const QPointF &to)
{
    LineDashState &dash = m_list.dashState;
    if (dash.lineStyle == 0) {
        usePainterPen();
        m_lines.append(QLineF(from, to));
    } else if (dash.lineStyle != 8) {
        if (dash.dashLengths.isEmpty()) {
            // The first dashed line since the style was set takes the pen
            // of the moment; later pen changes wait for the next style.
            QPen pen = m_painter.pen();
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
