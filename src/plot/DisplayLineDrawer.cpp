#include "plot/DisplayLineDrawer.h"

#include "plot/ClippedLine.h"
#include "plot/DashWalker.h"
#include "plot/PlotDisplayList.h"

#include <QPainter>

namespace {
// Lines drawn in one painter call at most.
constexpr int kBatch = 4096;

bool samePoint(const QPointF &a, const QPointF &b)
{
    return a.x() == b.x() && a.y() == b.y();
}
}

DisplayLineDrawer::DisplayLineDrawer(QPainter &painter, PlotDisplayList &list)
    : m_painter(painter), m_list(list)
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
    if (together) {
        m_painter.drawLines(m_lines.constData(), kept);
    } else {
        for (int i = 0; i < kept; ++i)
            m_painter.drawLine(m_lines.at(i));
    }
    if (m_dashes)
        m_painter.setPen(saved);
    m_lines.clear();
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
