/*
 * Paints header sections in two passes: the proxied style draws first, then a rule is stroked over
 * the section's bottom edge, so the style's own background cannot cover it.
 */
#include "datawindow/ColumnHeaderProxyStyle.h"

#include <QPainter>
#include <QPen>

QPen headerRulePen()
{
    return QPen(QBrush(Qt::lightGray, Qt::SolidPattern), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

ColumnHeaderProxyStyle::ColumnHeaderProxyStyle() = default;

void ColumnHeaderProxyStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                         const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_HeaderSection || !option || !painter)
        return;
    // Later drawing with the same painter must not inherit the rule's pen.
    painter->save();
    painter->setPen(headerRulePen());
    painter->drawLine(option->rect.bottomLeft(), option->rect.bottomRight());
    painter->restore();
}
