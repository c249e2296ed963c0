#pragma once

#include <QScrollArea>

class PlotToolGroup;
class PlotToolWidget;

// The scroll area left of the plot that holds the plot's tool palette, so
// that a window too short for the palette scrolls it vertically. The area
// grows by the scroll bar's width while the bar has something to scroll.
class PlotToolScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    // The scroll bar's state: not yet known, nothing to scroll, a range.
    enum ScrollState { Unknown = -1, NoRange = 0, HasRange = 1 };

    explicit PlotToolScrollArea(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    int scrollState() const { return m_scrollState; }
    // The palette it holds, or null.
    PlotToolWidget *toolWidget() const;
    PlotToolGroup *toolGroup() const;

public slots:
    void vScrollRangeChanged(int minimum, int maximum);
    // The palette has no context menu.
    void doContextMenu(QPoint);

private:
    int m_scrollState = Unknown;
};
