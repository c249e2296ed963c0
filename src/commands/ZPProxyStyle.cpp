/*
 * Answers the small icon metric, which Qt's menus use for their icons, without asking the base
 * style.
 */
#include "commands/ZPProxyStyle.h"

ZPProxyStyle::ZPProxyStyle(QStyle *base)
    : QProxyStyle(base)
{
}

int ZPProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == QStyle::PM_SmallIconSize)
        return IconSize;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
