#pragma once

#include <QWidget>

// The small picture of a step style in the Plot Options dialog: a step
// from the bottom-left to the top-right corner inside a dotted frame.
// Styles: 0 horizontal start, 1 vertical start, 2 horizontal midpoint,
// 3 vertical midpoint.
class StepPlotStyle : public QWidget
{
    Q_OBJECT
public:
    explicit StepPlotStyle(QWidget *parent = nullptr);
    ~StepPlotStyle() override;

    int stepStyle() const { return m_stepStyle; }
    // Out-of-range styles are brought into 0-3.
    void setStepStyle(int style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_stepStyle = 0;
};
