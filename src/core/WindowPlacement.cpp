#include "core/WindowPlacement.h"

#include <algorithm>

bool frameFitsArea(const QPoint &p, const QSize &frame, const QRect &area)
{
    return p.y() + frame.height() <= area.bottom() && p.y() >= area.top() && p.x() >= area.left()
        && p.x() + frame.width() <= area.right() - 20;
}

bool positionKeptInArea(const QRect &frame, const QRect &area, QPoint &pos)
{
    int x = frame.x();
    int y = frame.y();
    bool moved = false;
    if (y + frame.height() > area.bottom()) {
        y = area.bottom() - frame.height();
        moved = true;
    } else if (y < area.top()) {
        y = area.top() + 24;
        moved = true;
    }
    if (x < area.left()) {
        x = area.left();
        moved = true;
    } else if (x + frame.width() > area.right() - 20) {
        x = area.right() - frame.width() - 20;
        moved = true;
    }
    if (!moved)
        return false;
    pos = QPoint(x, y);
    return true;
}

bool sizeFittedToArea(const QSize &frame, const QRect &area, QSize &size)
{
    QSize fitted = frame;
    bool changed = false;
    if (frame.width() > area.width() - 20) {
        fitted.setWidth(area.width() - 20);
        changed = true;
    }
    if (frame.height() > area.height() - 24) {
        fitted.setHeight(area.height() - 24);
        changed = true;
    }
    if (changed)
        size = fitted;
    return changed;
}

QPoint firstCascadePosition(const QRect &area, const QSize &frame, const QPoint &margins)
{
    return QPoint(area.right() - margins.x() - frame.width(), area.top() + margins.y());
}

QPoint nextCascadePosition(const QPoint &last, const QSize &frame, const QRect &area, const QPoint &step,
                           const QPoint &margins)
{
    int x = last.x() - step.x();
    int y = last.y() + step.y();
    if (y + frame.height() > area.bottom() || y < area.top())
        y = area.top() + margins.y();
    if (x <= area.left() || x + frame.width() > area.right() - step.x())
        x = area.right() - step.x() - frame.width();
    x = std::max(x, area.left());
    return QPoint(x, y);
}

QRect rectKeptInside(const QRect &frame, const QRect &area)
{
    if (!area.isValid())
        return frame;
    const QSize size = frame.size().boundedTo(area.size());
    const int x = std::clamp(frame.x(), area.left(), area.left() + area.width() - size.width());
    const int y = std::clamp(frame.y(), area.top(), area.top() + area.height() - size.height());
    return QRect(QPoint(x, y), size);
}
