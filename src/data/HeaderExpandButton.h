#pragma once

#include <QToolButton>

// The button beside a pane's vertical scroll bar that switches the column
// header between one line and two. It shows only the state the grid sets:
// a click asks for the other state and changes nothing by itself.
class HeaderExpandButton : public QToolButton
{
    Q_OBJECT
public:
    explicit HeaderExpandButton(QWidget *parent = nullptr);

    bool isExpanded() const { return expanded; }

    // As tall as the column header in each state.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void headerExpandButtonToggled(bool newValue);

public slots:
    void toggleHeaderExpansion();
    void setHeaderButtonValue(bool newValue);

private:
    bool expanded = false;
};
