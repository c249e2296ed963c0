#pragma once

#include "plotwindow/tools/TextMenuValueHolder.h"

class QAction;

// The Size submenu's holder: the entry's data is the size; -1 ("More...") asks the owner to open its custom-size dialog.
class SizeMenuAction : public TextMenuValueHolder
{
    Q_OBJECT
public:
    explicit SizeMenuAction(qint16 value, QWidget *parent = nullptr) : TextMenuValueHolder(value, parent) {}

public slots:
    void actionTriggered(QAction *action);

signals:
    void sizeMenuActionTriggered(int value);
};
