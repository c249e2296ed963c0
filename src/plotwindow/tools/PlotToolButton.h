#pragma once

#include <QToolButton>

// One button of the plot tool group. A double-click with the left button
// alone held is announced, for the tools that have a double-click action.
class PlotToolButton : public QToolButton
{
    Q_OBJECT
public:
    using QToolButton::QToolButton;

signals:
    void buttonDblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
