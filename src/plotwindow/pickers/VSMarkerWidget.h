#pragma once

#include "plotwindow/pickers/StylePopupWidget.h"

// The 60 markers in five columns of twelve rows. The marker menu runs down
// the columns while the cells count along the rows, so cell i shows menu
// entry (i mod 5) x 12 + i div 5; the value, marked and sent, is the cell.
class VSMarkerWidget : public StylePopupWidget
{
    Q_OBJECT
public:
    VSMarkerWidget(int cell, const QString &title, QWidget *parent = nullptr);
    ~VSMarkerWidget() override;

protected:
    void paintCell(QPainter &painter, int cell, const QRect &rect) override;
};
