#pragma once

#include <QPen>
#include <QProxyStyle>

// The column headers of the program's column-table dialogs: each header
// section as the application style draws it, with a thin light-gray rule
// along its bottom edge. Made without a base style, so that it draws over
// the application style; the dialog owns it.
class ColumnHeaderProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    ColumnHeaderProxyStyle();

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

// The pen of the rules the two header styles draw: solid, 1 pixel, light
// gray, square caps and bevel joins.
QPen headerRulePen();
