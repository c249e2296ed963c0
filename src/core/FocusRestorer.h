#pragma once

#include <QPointer>
#include <QWidget>

// Gives the activation and the keyboard focus back to the window and widget
// that had them when a modal box opened. Without a window manager (and with
// some light ones) nothing else does: plain keys still reach the old focus
// widget, but Ctrl shortcuts, which need an active window, stop working.
class FocusRestorer
{
public:
    FocusRestorer();
    ~FocusRestorer();
    FocusRestorer(const FocusRestorer &) = delete;
    FocusRestorer &operator=(const FocusRestorer &) = delete;

    // The window that was active when the box opened, for a parentless box.
    QWidget *window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};
