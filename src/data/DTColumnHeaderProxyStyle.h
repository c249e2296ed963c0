#pragma once

#include <QProxyStyle>

// Draws the labels of the grid's column header: the text elided in the
// middle to the label's width. Made without a base style, so that it wraps
// the application style.
class DTColumnHeaderProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    DTColumnHeaderProxyStyle();

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};
