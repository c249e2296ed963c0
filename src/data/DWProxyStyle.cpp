/*
 * Overrides two answers of the wrapped style, so that scroll bars take up their own space and stay
 * visible; other queries pass through unchanged.
 */
#include "data/DWProxyStyle.h"

DWProxyStyle::DWProxyStyle() = default;

int DWProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_ScrollView_ScrollBarOverlap)
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int DWProxyStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    if (hint == SH_ScrollBar_Transient)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
