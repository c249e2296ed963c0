#pragma once

#include "plotwindow/tools/TextMenuValueHolder.h"

class QAction;

// The Rotation submenu's holder: the entry's data is the rotation code (quarter turns, 0-3).
class RotationMenuAction : public TextMenuValueHolder
{
    Q_OBJECT
public:
    explicit RotationMenuAction(qint16 value, QWidget *parent = nullptr) : TextMenuValueHolder(value, parent) {}

public slots:
    void actionTriggered(QAction *action);

signals:
    void rotationMenuActionTriggered(int value);
};
