#pragma once

#include "plotwindow/pickers/PaletteToolButton.h"

#include <QColor>
#include <QString>
#include <QVector>

// Two overlapping swatches of palette colours, colour 1 in front at the
// top left and colour 2 behind at the bottom right; a press on a swatch
// drops down the palette pop-up for that colour. The show flags say only
// whether the pop-up marks the colour: the swatches always show both.
// PlotColorTool and PlotColorTool2 differ only in whose palette they show.
class TwoColorTool : public PaletteToolButton
{
    Q_OBJECT
public:
    ~TwoColorTool() override;

    // The swatch under a point: 0 colour 1 (in front, so it wins where the
    // two overlap), 1 colour 2, -1 none.
    int swatchAt(const QPoint &point) const;
    QRect swatch1Rect() const { return toolRect().adjusted(3, 3, -16, -7); }
    QRect swatch2Rect() const { return toolRect().adjusted(16, 7, -3, -3); }

    int color1() const { return m_color1; }
    int color2() const { return m_color2; }
    bool show1() const { return m_show1; }
    bool show2() const { return m_show2; }
    const QString &title1() const { return m_title1; }
    const QString &title2() const { return m_title2; }
    // The palette the swatches and pop-ups show.
    virtual const QVector<QColor> &colors() const = 0;

    // The setters store without repainting: the owner repaints.
    void setColorValues(int color1, bool show1, int color2, bool show2);
    void setLabelTexts(const QString &title1, const QString &title2);

public slots:
    void setColor1(int value, bool show);
    void setColor1(int value);
    void setColor2(int value, bool show);
    void setColor2(int value);
    // Runs the pop-up of colour 1 (which 0) or colour 2 (any other value).
    void selectColor(int which);
    // A choice from a pop-up: -1 is ignored; another value is stored, shown
    // and sent on.
    void receiveColor1Changed(int value);
    void receiveColor2Changed(int value);

signals:
    void color1Changed(int value);
    void color2Changed(int value);

protected:
    TwoColorTool(const QString &title1, const QString &title2, QWidget *parent);

    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title1;
    QString m_title2;
    int m_color1 = 7;
    int m_color2 = 0;
    bool m_show1 = true;
    bool m_show2 = true;
};
