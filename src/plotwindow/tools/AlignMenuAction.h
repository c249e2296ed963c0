#pragma once

#include "plotwindow/tools/TextMenuValueHolder.h"

class QAction;

// The Justification submenu's holder: the entry's data is the alignment code (0 left, 1 right, 2 centre).
class AlignMenuAction : public TextMenuValueHolder
{
    Q_OBJECT
public:
    explicit AlignMenuAction(qint16 value, QWidget *parent = nullptr) : TextMenuValueHolder(value, parent) {}

public slots:
    void actionTriggered(QAction *action);

signals:
    void AlignMenuActionTriggered(int value);
};
