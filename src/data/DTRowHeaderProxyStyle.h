#pragma once

#include <QProxyStyle>

// Draws the labels of the grid's row header: the text unelided, 3 pixels
// clear of the right edge. Made without a base style, so that it wraps the
// application style.
class DTRowHeaderProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    DTRowHeaderProxyStyle();

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};
