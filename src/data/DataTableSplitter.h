#pragma once

#include <QSplitter>

// A splitter of the grid's panes that can follow another one: the grid
// joins the two vertical splitters so that they move as one, and the
// guard keeps a splitter from answering the move its own move caused.
class DataTableSplitter : public QSplitter
{
    Q_OBJECT
public:
    explicit DataTableSplitter(Qt::Orientation orientation, QWidget *parent = nullptr);

    bool isMoving() const { return moving; }

public slots:
    // Moves the handle at index to pos, unless this splitter is moving.
    void splitterWasMoved(int pos, int index);

private:
    bool moving = false;
};
