#pragma once

#include "objects/ZPTableCellStyle.h"

// What the selected cells of the table editor have in common: the current
// cell's style, and for each attribute whether every selected cell has the
// current cell's value.
struct ZPTableMatchingStyle
{
    virtual ~ZPTableMatchingStyle() = default;

    ZPTableCellStyle style;
    bool fontFamily = true;
    bool fontSize = true;
    bool styleBits = true;
    bool textColor = true;
    bool alignment = true;
    bool horizontalLineStyle = true;
    bool horizontalLineColor = true;
    bool verticalLineStyle = true;
    bool verticalLineColor = true;
    bool backgroundPattern = true;
    bool backgroundColor = true;

    // Every attribute false: no current or no selected cell.
    void setNoneShared()
    {
        fontFamily = fontSize = styleBits = textColor = alignment = false;
        horizontalLineStyle = horizontalLineColor = verticalLineStyle = verticalLineColor = false;
        backgroundPattern = backgroundColor = false;
    }
    // Clears each attribute in which other differs from the style.
    void compare(const ZPTableCellStyle &other)
    {
        fontFamily = fontFamily && other.fontFamily == style.fontFamily;
        fontSize = fontSize && other.fontSize == style.fontSize;
        styleBits = styleBits && other.styleBits == style.styleBits;
        textColor = textColor && other.textColor == style.textColor;
        alignment = alignment && other.alignment == style.alignment;
        horizontalLineStyle = horizontalLineStyle && other.horizontalLineStyle == style.horizontalLineStyle;
        horizontalLineColor = horizontalLineColor && other.horizontalLineColor == style.horizontalLineColor;
        verticalLineStyle = verticalLineStyle && other.verticalLineStyle == style.verticalLineStyle;
        verticalLineColor = verticalLineColor && other.verticalLineColor == style.verticalLineColor;
        backgroundPattern = backgroundPattern && other.backgroundPattern == style.backgroundPattern;
        backgroundColor = backgroundColor && other.backgroundColor == style.backgroundColor;
    }
};
