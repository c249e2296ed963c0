#pragma once

#include "plotwindow/tools/TextMenuValueHolder.h"

// The Color submenu's holder. It follows the colour palette pop-up's
// choice, a palette index, rather than a menu entry.
class ColorMenuAction : public TextMenuValueHolder
{
    Q_OBJECT
public:
    explicit ColorMenuAction(qint16 value, QWidget *parent = nullptr) : TextMenuValueHolder(value, parent) {}

public slots:
    void actionTriggered(int colorIndex);

signals:
    void colorMenuActionTriggered(int value);
};
