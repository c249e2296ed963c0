/*
 * Stores an arrowhead and a frame, and paints from them in paintEvent; the setters just store and
 * schedule a repaint. The frame switches painting on and supplies the size hint, while the drawing
 * itself follows the widget's actual rectangle.
 */
#include "dialogs/DrawArrowHead.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr double PreviewResolution = 144.0;
constexpr int BothEndsOffset = 5;   // styles 6-10 are styles 1-5 at both ends

} // namespace

DrawArrowHead::DrawArrowHead(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

DrawArrowHead::~DrawArrowHead() = default;

void DrawArrowHead::setArrowHead(const ArrowHeadSpec &head)
{
    m_head = head;
    update();
}

void DrawArrowHead::setFrame(const QRect &frame)
{
    m_frame = frame;
    update();
}

void DrawArrowHead::ArrowModified()
{
    update();
}

void DrawArrowHead::paintEvent(QPaintEvent *)
{
    if (!m_frame.isValid())
        return;
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QBrush(Qt::black, Qt::Dense4Pattern), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(inner);

    // A copy is changed so that arrowHead() still reports the style that was set; style 8 is drawn
    // as 3.
    ArrowHeadSpec head = m_head;
    if (head.style > BothEndsOffset)
        head.style = qint16(head.style - BothEndsOffset);
    const QPoint c = inner.center();
    // Puts the two line ends equally far from the centre: length 24 and inset 16 give 6 to each
    // side.
    const int x = std::max(head.length, head.inset) / 4;
    const QPen pen(Qt::black, 1, Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::black);
    QPointF tip(c.x() + x, c.y());
    QPointF other(c.x() - x, c.y());
    head.draw(painter, tip, other, pen, PreviewResolution);
}
