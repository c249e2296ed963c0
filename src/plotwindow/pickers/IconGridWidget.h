#pragma once

#include "plotwindow/pickers/StylePopupWidget.h"

#include <QIcon>
#include <QVector>

// A pop-up of tool icons on their own background (the alignment commands,
// the drawing shapes): the icons are loaded once, at construction; the
// current and the hovered cell are filled with the highlight. No keys.
class IconGridWidget : public StylePopupWidget
{
    Q_OBJECT
public:
    ~IconGridWidget() override;

protected:
    // The icons by their ZPIcons numbers, in cell order, laid out in the
    // given columns of cells; the size hint is given with and without title.
    IconGridWidget(const QVector<int> &iconNumbers, int columns, const QSize &cellSize,
                   const QSize &withTitle, const QSize &withoutTitle, int value, const QString &title,
                   QWidget *parent);

    void paintCell(QPainter &painter, int cell, const QRect &rect) override;

private:
    QVector<QIcon> m_icons;
};
