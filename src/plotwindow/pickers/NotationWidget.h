#pragma once

#include "plotwindow/pickers/StylePopupWidget.h"

#include <QString>
#include <QVector>

// The owner's number notation names as a list of rich-text labels; the
// value is the row. The row count and the cell size are taken from the
// list when the pop-up is made. The list stays the owner's and must
// outlive the menu; should it shrink meanwhile, the rows past its end draw
// nothing and send nothing.
class NotationWidget : public StylePopupWidget
{
    Q_OBJECT
public:
    NotationWidget(const QVector<QString> *names, int value, QWidget *parent = nullptr);
    ~NotationWidget() override;

protected:
    void sendCell(int row) override;
    void paintCell(QPainter &painter, int row, const QRect &rect) override;

private:
    bool hasName(int row) const { return m_names && row >= 0 && row < m_names->size(); }

    const QVector<QString> *m_names;
};
