#include "core/FocusRestorer.h"

#include <QApplication>

FocusRestorer::FocusRestorer()
    : m_window(QApplication::activeWindow())
    , m_focus(QApplication::focusWidget())
{
}

FocusRestorer::~FocusRestorer()
{
    if (!m_window || !m_window->isVisible())
        return;
    // Another modal box still up keeps its own activation.
    if (QApplication::activeModalWidget())
        return;
    if (QApplication::activeWindow() != m_window) {
        m_window->raise();
        m_window->activateWindow();
    }
    if (m_focus && m_focus->isVisible() && m_focus->window() == m_window)
        m_focus->setFocus(Qt::ActiveWindowFocusReason);
}
