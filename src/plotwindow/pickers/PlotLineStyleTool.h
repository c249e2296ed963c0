#pragma once

#include "plotwindow/pickers/PaletteToolButton.h"

#include <QString>

// Shows a line style and width as a sample line beside an up-and-down
// glyph; a press on the sample opens the line styles, on the glyph the line
// widths. Style 0-10 (8 no line), width 0-9, 10 shadow, 11 double; -1 is no
// value and leaves the sample empty.
class PlotLineStyleTool : public PaletteToolButton
{
    Q_OBJECT
public:
    // The parts a press opens.
    enum Part { NoPart = -1, StylePart = 0, WidthPart = 1 };

    explicit PlotLineStyleTool(QWidget *parent = nullptr);
    ~PlotLineStyleTool() override;

    // Both corners inside.
    static QRect styleBox() { return QRect(QPoint(2, 4), QPoint(39, 19)); }
    static QRect widthBox() { return QRect(QPoint(40, 4), QPoint(49, 19)); }
    // The part under a point; the width box's leftmost column is neither.
    Part partAt(const QPoint &point) const;

    int lineStyle() const { return m_style; }
    int lineWidth() const { return m_width; }
    bool plainWidths() const { return m_plainWidths; }
    // The setters store without repainting: the owner repaints.
    void setLineValues(int style, int width);
    // The width pop-up offers the ten plain widths, without "Shadow" and
    // "Double".
    void setPlainWidths(bool plain);

signals:
    void lineStyleChanged(int value);
    void lineWidthChanged(int value);

public slots:
    void setLineStyle(int value);
    void setLineWidth(int value);
    // Opens the style pop-up (0) or the width pop-up (1).
    void selectLine(int which);
    // A choice from a pop-up: -1 is ignored.
    void receiveLineStyle(int value);
    void receiveLineWidth(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintSample(QPainter &painter) const;

    int m_style = 1;
    int m_width = 2;
    // No operation sets them; the pop-ups go untitled.
    QString m_styleTitle;
    QString m_widthTitle;
    QString m_noneText;
    bool m_plainWidths = false;
};
