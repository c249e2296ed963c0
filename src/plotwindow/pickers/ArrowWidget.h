#pragma once

#include "plotwindow/pickers/StylePopupWidget.h"

#include "objects/ArrowHeadSpec.h"

#include <QVector>

// The arrowhead styles of the owner's table as a list of arrows, one row per
// style 0-10, and optionally a twelfth row "Reverse" (11) that swaps a
// line's ends. The table stays the owner's and must outlive the menu; a
// row past its end shows "Reverse" too and still sends its index.
class ArrowWidget : public StylePopupWidget
{
    Q_OBJECT
public:
    ArrowWidget(const QVector<ArrowHeadSpec> *arrowHeads, int value, bool offerReverse, const QString &title,
                QWidget *parent = nullptr);
    ~ArrowWidget() override;

    // The rows without the reverse one.
    static constexpr int StyleRows = ArrowHeadSpec::TableSize;
    static constexpr int ReverseRow = StyleRows;

protected:
    void paintCell(QPainter &painter, int row, const QRect &rect) override;

private:
    const QVector<ArrowHeadSpec> *m_arrowHeads;
};
