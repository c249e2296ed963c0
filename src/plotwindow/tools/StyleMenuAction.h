#pragma once

#include "plotwindow/tools/TextMenuValueHolder.h"

class QAction;

// The Style submenu's holder: "Plain" (0) clears every flag, any other entry toggles its bit, so Bold on bold text makes it plain again.
class StyleMenuAction : public TextMenuValueHolder
{
    Q_OBJECT
public:
    explicit StyleMenuAction(qint16 value, QWidget *parent = nullptr) : TextMenuValueHolder(value, parent) {}

public slots:
    void actionTriggered(QAction *action);

signals:
    void styleMenuActionTriggered(int value);
};
