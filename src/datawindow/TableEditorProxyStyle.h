#pragma once

#include <QProxyStyle>

// The header of the table objects' editor: every header section on a
// light-gray base, with light-gray rules along its bottom and right edges
// so that adjacent sections are set apart. Every other element is the
// application style's. Made without a base style; the editor owns it.
class TableEditorProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    TableEditorProxyStyle();

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};
