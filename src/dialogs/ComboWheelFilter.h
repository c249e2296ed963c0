#pragma once

#include <QObject>

class QWidget;

// Swallows mouse-wheel events on the widgets it watches, so that turning
// the wheel over a style combo of a plot dialog while scrolling never
// changes a setting.
class ComboWheelFilter : public QObject
{
    Q_OBJECT
public:
    explicit ComboWheelFilter(QObject *parent = nullptr);
    ~ComboWheelFilter() override;

    void watch(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
