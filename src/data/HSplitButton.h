#pragma once

#include <QToolButton>

// The borderless button at the left end of the horizontal scroll bar; it splits the grid into a left and a right part.
class HSplitButton : public QToolButton
{
    Q_OBJECT
public:
    explicit HSplitButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void horizSplitButtonClicked();

public slots:
    void splitButtonClicked();
};
