#include "core/DashWalker.h"

#include "core/LineDashState.h"
#include "core/NearlyEqual.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace {

// Lines longer than this many periods can only be seen in part on any device.
constexpr double kLongWalkPeriods = 4096;

// Qt's qRound (halves upwards) without its int range: whole values beyond
// it are already whole.
double roundHalfUp(double v)
{
    if (std::fabs(v) < 2147483000.0)
        return double(qRound(v));
    return std::floor(v + 0.5);
}

bool isFinite(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The parameter range [t0, t1] of the segment a + t (b - a) inside r.
bool clipParameters(const QPointF &a, const QPointF &b, const QRectF &r, double &t0, double &t1)
{
    t0 = 0;
    t1 = 1;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

class Walker
{
public:
    Walker(LineDashState &state, QVector<QLineF> &out) : m_state(state), m_out(out) {}

    void walk(const QPointF &s, const QPointF &e, const QRectF *visible);

private:
    // The dashes of phases d..u from p to q; false when d > u.
    bool step(const QPointF &p, const QPointF &q, double d, double u);

    LineDashState &m_state;
    QVector<QLineF> &m_out;
};

void Walker::walk(const QPointF &s, const QPointF &e, const QRectF *visible)
{
    const double c = m_state.period();
    double d = m_state.phase;
    if (!(d >= 0 && d < c))
        d = 0;
    const double startPhase = d;

    double S[2] = {s.x(), s.y()};
    double E[2] = {e.x(), e.y()};
    const int m = std::fabs(E[0] - S[0]) > std::fabs(E[1] - S[1]) ? 0 : 1;
    const int n = 1 - m;
    const double dir = E[m] > S[m] ? 1.0 : -1.0;
    const double fullSpan = std::fabs(E[m] - S[m]);
    const double slope = (E[n] - S[n]) / (E[m] - S[m]);
    double P[2] = {S[0], S[1]};

    // A line of thousands of periods runs far off the device: walk only the
    // periods that can show and advance the phase over the rest.
    bool cutShort = false;
    if (visible && fullSpan > kLongWalkPeriods * c) {
        const double margin = 2 * c + 2;
        double t0 = 0;
        double t1 = 0;
        if (!clipParameters(s, e, visible->adjusted(-margin, -margin, margin, margin), t0, t1)) {
            t0 = 1;
            t1 = 1;
        }
        const double startAt = c * std::floor((startPhase + t0 * fullSpan) / c) - startPhase;
        if (startAt > 0) {
            P[m] = S[m] + dir * startAt;
            P[n] = S[n] + std::round((P[m] - S[m]) * slope);
            d = 0;
        }
        const double stopAt = c * std::ceil((startPhase + t1 * fullSpan) / c) - startPhase;
        if (stopAt < fullSpan) {
            const double f = std::max(stopAt, startAt) / fullSpan;
            E[m] = S[m] + dir * std::max(stopAt, startAt);
            E[n] = S[n] + f * (E[n] - S[n]);
            cutShort = true;
        }
    }

    // A walk that ends on a period boundary may stop a rounding error short
    // of its end; that counts as arrived rather than as one more period.
    auto arrived = [&]() { return !(dir * (E[m] - P[m]) > 0) || nearlyEqual(P[m], E[m]); };
    double u = c;
    while (!arrived()) {
        const double remaining = c - d;
        const double span = std::fabs(E[m] - P[m]);
        double Q[2];
        if (span < remaining) {
            Q[0] = E[0];
            Q[1] = E[1];
            u = d + span;
        } else {
            // The minor coordinate is rounded where the true line has it.
            // (Stepping it from the last rounded end instead lets rounding
            // errors pile up: a long sloped line bowed by many units.)
            Q[m] = P[m] + dir * remaining;
            Q[n] = S[n] + std::round((Q[m] - S[m]) * slope);
        }
        if (!step(QPointF(P[0], P[1]), QPointF(Q[0], Q[1]), d, u))
            break;
        if (Q[m] == P[m])
            break;   // no progress left at this magnitude
        P[0] = Q[0];
        P[1] = Q[1];
        d = 0;
    }
    m_state.phase = u;
    if (cutShort) {
        // The phase of a walk to the true end: the last period ends there.
        const double total = startPhase + fullSpan;
        m_state.phase = total - c * (std::ceil(total / c) - 1);
    }
}

bool Walker::step(const QPointF &p, const QPointF &q, double d, double u)
{
    if (d > u)
        return false;
    const QVector<double> &lengths = m_state.dashLengths;
    const int count = lengths.size();
    int i = 0;
    double entryEnd = count > 0 ? lengths[0] : 0;
    while (i < count && !(d < entryEnd)) {
        ++i;
        if (i < count)
            entryEnd += lengths[i];
    }
    if (i >= count) {
        i = 0;
        d = 0;
        entryEnd = count > 0 ? lengths[0] : 0;
    }
    QPointF r = p;
    int last = -1;
    for (int k = i; k < count && u > d; ++k) {
        if (k > i)
            entryEnd += lengths[k];
        const double mm = std::min(u, entryEnd);
        const double f = (mm - d) / (u - d);
        const QPointF next(roundHalfUp(r.x() + f * (q.x() - r.x())),
                           roundHalfUp(r.y() + f * (q.y() - r.y())));
        if ((k & 1) == 0)
            m_out.append(QLineF(r, next));
        d = mm;
        r = next;
        last = k;
    }
    if (last >= 0 && (last & 1) == 0 && r != q)
        m_out.append(QLineF(r, q));
    return true;
}

} // namespace

void appendDashedLine(LineDashState &state, QPointF &current, const QPointF &end,
                      QVector<QLineF> &segments, const QRectF *visibleArea)
{
    const QPointF s = current;
    if (nearlyEqual(s.x(), end.x()) && nearlyEqual(s.y(), end.y()))
        return;
    current = end;
    if (!isFinite(s) || !isFinite(end) || state.lineStyle == 8)
        return;
    if (state.lineStyle == 0) {
        segments.append(QLineF(s, end));
        return;
    }
    Walker(state, segments).walk(s, end, visibleArea);
}

void drawDashedLine(QPainter &painter, LineDashState &state, QPointF &current, const QPointF &end)
{
    QVector<QLineF> segments;
    QRectF area;
    const bool bounded = painterVisibleArea(painter, area);
    appendDashedLine(state, current, end, segments, bounded ? &area : nullptr);
    if (!segments.isEmpty())
        painter.drawLines(segments.constData(), segments.size());
}

bool painterVisibleArea(const QPainter &painter, QRectF &area)
{
    const QPaintDevice *device = painter.device();
    if (!device)
        return false;
    bool invertible = false;
    const QTransform inverse = painter.combinedTransform().inverted(&invertible);
    if (!invertible)
        return false;
    area = inverse.mapRect(QRectF(0, 0, device->width(), device->height()));
    return true;
}
