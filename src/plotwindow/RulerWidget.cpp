#include "plotwindow/RulerWidget.h"

#include "core/AppShell.h"
#include "plot/Plot.h"

#include <QPaintEvent>
#include <QPainter>

RulerWidget::RulerWidget(Plot *plot, int kind, QWidget *parent)
    : QWidget(parent)
    , m_plot(plot)
    , m_kind(kind)
{
    if (kind == Top || kind == Bottom)
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    else if (kind == Left || kind == Right)
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RulerWidget::offsetChanged(int value)
{
    m_offset = value;
    update();
}

void RulerWidget::rulersChanged()
{
    update();
}

double RulerWidget::majorStep(double resolution, bool metric)
{
    return metric ? resolution / 2.54 : resolution;
}

int RulerWidget::subdivisions(double resolution, bool metric)
{
    if (metric)
        return resolution < 54 ? 2 : resolution < 90 ? 4 : 5;
    return resolution < 36 ? 2 : resolution < 72 ? 4 : 8;
}

double RulerWidget::tickShare(int j, int n, bool metric)
{
    if (metric)
        return 1.0 / 3;
    // Halves are the longest, quarters next, eighths the shortest.
    if (n == 8 && j == 4)
        return 2.0 / 5;
    if ((n == 8 && j % 2 == 0) || (n == 4 && j == 2) || n == 2)
        return 1.0 / 3;
    return 1.0 / 5;
}

void RulerWidget::paintEvent(QPaintEvent *event)
{
    if (!event->rect().isValid())
        return;
    QPainter painter(this);
    QFont font = painter.font();
    font.setPointSize(9);
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBackground(Qt::white);
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QRect w = rect();
    painter.setClipRect(w);
    painter.eraseRect(w);

    switch (m_kind) {
    case Corner:
        painter.drawLine(QLineF(w.adjusted(0, 0, 0, -1).bottomLeft(), w.adjusted(0, 0, 0, -1).bottomRight()));
        painter.drawLine(QLineF(w.adjusted(0, 0, -1, 0).topRight(), w.adjusted(0, 0, -1, 0).bottomRight()));
        break;
    case Left: {
        const QRect r = w.adjusted(0, 0, -1, 0);
        painter.drawLine(QLineF(r.topRight(), r.bottomRight()));
        drawMarks(painter, r, true);
        break;
    }
    case Right: {
        const QRect r = w.adjusted(1, 0, 0, 0);
        painter.drawLine(QLineF(r.topLeft(), r.bottomLeft()));
        break;
    }
    case Top: {
        const QRect r = w.adjusted(0, 0, 0, -1);
        painter.drawLine(QLineF(r.bottomLeft(), r.bottomRight()));
        drawMarks(painter, r, false);
        break;
    }
    case Bottom: {
        const QRect r = w.adjusted(0, 1, 0, 0);
        painter.drawLine(QLineF(r.topLeft(), r.topRight()));
        break;
    }
    default:
        break;
    }
}

void RulerWidget::drawMarks(QPainter &painter, const QRect &r, bool vertical) const
{
    if (!m_plot)
        return;
    const AppShell *shell = appShell();
    const bool metric = shell && shell->usesMetricUnits();
    const double resolution = m_plot->resolution();
    const double u = majorStep(resolution, metric);
    const int n = subdivisions(resolution, metric);
    if (u <= 0)
        return;
    const double extent = vertical ? m_plot->height() : m_plot->width();
    const double start = vertical ? r.top() : r.left();
    const double thickness = vertical ? r.width() : r.height();
    // Centimetre numbers would run into each other below 36 dpi.
    const bool numbers = !metric || resolution >= 36;

    for (int i = 0; i <= extent / u; ++i) {
        const double p = start + i * u - m_offset;
        if (i >= 1) {
            if (vertical)
                painter.drawLine(QLineF(r.left(), p, r.right(), p));
            else
                painter.drawLine(QLineF(p, r.top(), p, r.bottom()));
        }
        if (numbers) {
            const QString text = QString::number(i);
            if (vertical)
                painter.drawText(QPointF(r.left() + 2, p + 10), text);
            else
                painter.drawText(QPointF(p + 2, r.bottom() - 2.0 / 5 * r.height() - 1), text);
        }
        for (int j = 1; j < n; ++j) {
            const double q = p + j * u / n;
            const double length = tickShare(j, n, metric) * thickness;
            if (vertical)
                painter.drawLine(QLineF(r.right() - length, q, r.right(), q));
            else
                painter.drawLine(QLineF(q, r.bottom() - length, q, r.bottom()));
        }
    }
}
