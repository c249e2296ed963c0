#pragma once

#include "plotwindow/pickers/StylePopupWidget.h"

#include <QBrush>

// A grid of the 24 fill patterns 0-23, each cell filled with its pattern
// in black on white and outlined in black, some with a text over it. The
// arrow keys start from 23.
class PatternGridWidget : public StylePopupWidget
{
    Q_OBJECT
public:
    ~PatternGridWidget() override;

protected:
    PatternGridWidget(int columns, const QSize &cellSize, const QSize &withTitle, const QSize &withoutTitle,
                      int pattern, const QString &title, QWidget *parent);

    // The fill of the cell's pattern over its rectangle.
    virtual QBrush cellBrush(int pattern, const QRectF &rect) const = 0;
    // The text over the cell; none by default.
    virtual QString cellText(int pattern) const;

    void paintCell(QPainter &painter, int pattern, const QRect &rect) override;

    // Patterns 0-23 and pattern cells at 72 dots per inch.
    static constexpr int PatternCount = 24;
    static constexpr double ScreenDpi = 72.0;
};
