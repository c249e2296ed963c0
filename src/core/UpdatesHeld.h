#pragma once

#include <QWidget>

// Holds a widget's screen updates off for a scope, so that a long fill is
// drawn once when it ends; the widget gets back the state it had.
class UpdatesHeld
{
public:
    explicit UpdatesHeld(QWidget *w) : m_w(w), m_was(w->updatesEnabled()) { m_w->setUpdatesEnabled(false); }
    ~UpdatesHeld() { m_w->setUpdatesEnabled(m_was); }
    UpdatesHeld(const UpdatesHeld &) = delete;
    UpdatesHeld &operator=(const UpdatesHeld &) = delete;

private:
    QWidget *m_w;
    bool m_was;
};
