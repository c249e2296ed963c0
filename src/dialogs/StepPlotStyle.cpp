#include "dialogs/StepPlotStyle.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>

StepPlotStyle::StepPlotStyle(QWidget *parent) : QWidget(parent) {}

StepPlotStyle::~StepPlotStyle() = default;

void StepPlotStyle::setStepStyle(int style)
{
    m_stepStyle = std::clamp(style, 0, 3);
    update();
}

void StepPlotStyle::paintEvent(QPaintEvent *event)
{
    if (!event->rect().isValid())
        return;
    const QRect w = rect();
    const QRect a = w.adjusted(20, 20, -20, -20);
    const QRect f = w.adjusted(1, 1, -1, -1);
    const QPoint c = a.center();
    QPainter p(this);
    p.setClipRect(w);
    p.eraseRect(w);
    QPen frame(Qt::black, 0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
    p.setPen(frame);
    p.drawRect(f);
    QPolygon path;
    path << a.bottomLeft();
    switch (m_stepStyle) {
    case 1:
        path << a.topLeft();
        break;
    case 2:
        path << QPoint(a.left(), c.y()) << QPoint(a.right(), c.y());
        break;
    case 3:
        path << QPoint(c.x(), a.bottom()) << QPoint(c.x(), a.top());
        break;
    default:
        path << a.bottomRight();
        break;
    }
    path << a.topRight();
    p.setPen(QPen(Qt::black, 2));
    p.drawPolyline(path);
}
