#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Mouse events as a mouse sends them to a plot: the left button held from
// the press to the release, the modifiers of the moment.
inline void mouse(QWidget &w, QEvent::Type type, const QPointF &at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w.mapToGlobal(at.toPoint()), button, held, mods);
    QApplication::sendEvent(&w, &e);
}

// A move with no button held, as between the clicks of a polygon.
inline void hover(QWidget &w, const QPointF &at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(QEvent::MouseMove, at, w.mapToGlobal(at.toPoint()), Qt::NoButton, Qt::NoButton, mods);
    QApplication::sendEvent(&w, &e);
}

inline void click(QWidget &w, const QPointF &at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    mouse(w, QEvent::MouseButtonPress, at, mods);
    mouse(w, QEvent::MouseButtonRelease, at, mods);
}

// The second click of a double-click: its press, the double-click itself
// and the release, after a first click at the same point.
inline void doubleClickAt(QWidget &w, const QPointF &at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    click(w, at, mods);
    mouse(w, QEvent::MouseButtonDblClick, at, mods);
    mouse(w, QEvent::MouseButtonRelease, at, mods);
}

// A press, moves in even steps and the release at the end.
inline void drag(QWidget &w, const QPointF &from, const QPointF &to, Qt::KeyboardModifiers mods = Qt::NoModifier,
                 int steps = 4)
{
    mouse(w, QEvent::MouseButtonPress, from, mods);
    for (int i = 1; i <= steps; ++i)
        mouse(w, QEvent::MouseMove, from + (to - from) * (double(i) / steps), mods);
    mouse(w, QEvent::MouseButtonRelease, to, mods);
}
