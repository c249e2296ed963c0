#pragma once

#include "plotwindow/pickers/StylePopupWidget.h"

// A list of line widths, one row per width index from 0: a sample in the
// row's left half and its label in the right half.
class LineWidthListWidget : public StylePopupWidget
{
    Q_OBJECT
public:
    ~LineWidthListWidget() override;

protected:
    // rows 10 or 12 (with "Shadow" and "Double"); type of pointSize.
    LineWidthListWidget(int rows, int pointSize, const QSize &withTitle, const QSize &withoutTitle, int value,
                        const QString &title, QWidget *parent);

    void paintCell(QPainter &painter, int row, const QRect &rect) override;
};
