#pragma once

#include <QScrollArea>

class PWProxyStyle;

// The scroll area whose widget is a plot: no frame, both scroll bars
// always on and styled so that they stay solid beside the plot.
class PlotScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit PlotScrollArea(QWidget *parent = nullptr);
    ~PlotScrollArea() override;

private:
    PWProxyStyle *m_style = nullptr;   // owned; shared by both scroll bars
};
