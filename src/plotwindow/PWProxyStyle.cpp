#include "plotwindow/PWProxyStyle.h"

PWProxyStyle::PWProxyStyle() = default;

int PWProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == QStyle::PM_ScrollView_ScrollBarOverlap)
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int PWProxyStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    if (hint == QStyle::SH_ScrollBar_Transient)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
