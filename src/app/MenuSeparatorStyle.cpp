/*
 * Wraps the base style and changes one measurement, the height of menu separators without text.
 */
#include "app/MenuSeparatorStyle.h"

#include <QStyleOptionMenuItem>

MenuSeparatorStyle::MenuSeparatorStyle(QStyle *base)
    : QProxyStyle(base)
{
}

QSize MenuSeparatorStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                           const QWidget *widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    // Other elements keep the base style's size.
    if (type != CT_MenuItem)
        return result;
    // Null when the option is not a menu item's; the size then stays unchanged. A separator 2
    // pixels high becomes 7, and one of 9 stays 9.
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    // A separator with a text is a section heading, already a text line high.
    if (item && item->menuItemType == QStyleOptionMenuItem::Separator && item->text.isEmpty())
        result.setHeight(qMax(result.height(), MinimumSeparatorHeight));
    return result;
}
