#pragma once

#include <QToolButton>

// The borderless button at the top end of the vertical scroll bar; it splits the grid into a top and a bottom part.
class VSplitButton : public QToolButton
{
    Q_OBJECT
public:
    explicit VSplitButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void vertSplitButtonClicked();

public slots:
    void splitButtonClicked();
};
