#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// A double-click with the left button as a mouse sends it: the button held
// in the presses and the double-click itself, which QTest::mouseDClick
// leaves out (so an item view never sees its pressed item double-clicked).
inline void doubleClick(QWidget *w, QPoint at)
{
    const QPoint global = w->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}
