#include "plot/DisplayListPlotStyle.h"

int DisplayListPlotStyle::plotBackColorIndex() const
{
    if (interiorColor != -1)
        return interiorColor;
    if (backgroundColor != -1)
        return backgroundColor;
    return 0;
}
