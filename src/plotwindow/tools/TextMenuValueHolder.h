#pragma once

#include <QWidget>

// What the holders of the text tool's submenus share: one value, taken
// from the label attributes the menu edits, and whether a choice changed
// it. Each holder turns its submenu's chosen entry into the value and
// announces it by its own signal.
class TextMenuValueHolder : public QWidget
{
    Q_OBJECT
public:
    qint16 value() const { return m_value; }
    bool isChanged() const { return m_changed; }

protected:
    TextMenuValueHolder(qint16 value, QWidget *parent) : QWidget(parent), m_value(value) {}
    // Stores a chosen value and marks the holder changed.
    void choose(qint16 value)
    {
        m_value = value;
        m_changed = true;
    }

private:
    qint16 m_value;
    bool m_changed = false;
};
