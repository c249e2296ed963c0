#include "data/DataTableSplitter.h"

#include <QSplitterHandle>

DataTableSplitter::DataTableSplitter(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent)
{
    setChildrenCollapsible(false);
}

void DataTableSplitter::splitterWasMoved(int pos, int index)
{
    if (moving)
        return;
    // A handle already there has nothing to follow; so the pair moves once.
    if (const QSplitterHandle *h = handle(index)) {
        if ((orientation() == Qt::Horizontal ? h->x() : h->y()) == pos)
            return;
    }
    moving = true;
    moveSplitter(pos, index);
    moving = false;
}
