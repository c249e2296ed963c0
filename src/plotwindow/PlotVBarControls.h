#pragma once

#include <QWidget>

class QToolButton;

// The bar at the top end of a plot window's vertical scroll bar: the
// button that brings out the plot's data windows.
class PlotVBarControls : public QWidget
{
    Q_OBJECT
public:
    explicit PlotVBarControls(QWidget *parent = nullptr);
    ~PlotVBarControls() override;

    QToolButton *extractButton() const;

signals:
    void extractDataClicked();

private:
    struct Form;
    Form *m_form = nullptr;   // owned
};
