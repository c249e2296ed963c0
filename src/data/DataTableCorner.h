#pragma once

#include <QWidget>

// The square between a pane's two scroll bars, painted in the colour of
// the cells' background.
class DataTableCorner : public QWidget
{
    Q_OBJECT
public:
    explicit DataTableCorner(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
