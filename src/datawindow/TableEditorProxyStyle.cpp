/*
 * Draws header sections on a gray base with rules that part them, and leaves all else to
 * QProxyStyle. The section is drawn from a changed copy of the option, then the rules go on top,
 * so the order of the two steps matters.
 */
#include "datawindow/TableEditorProxyStyle.h"

#include "datawindow/ColumnHeaderProxyStyle.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace {

// The option's copy, of its own class where that is a header's, whose Base
// is light gray in every colour group.
template <typename Option>
void drawOnGrayBase(const QProxyStyle &style, const Option &option, QPainter *painter, const QWidget *widget)
{
    // Slicing to a plain QStyleOption would lose the header's fields, so the copy has the caller's
    // exact type.
    Option gray(option);
    gray.palette.setBrush(QPalette::All, QPalette::Base, QBrush(Qt::lightGray, Qt::SolidPattern));
    style.QProxyStyle::drawControl(QStyle::CE_HeaderSection, &gray, painter, widget);
}

} // namespace

TableEditorProxyStyle::TableEditorProxyStyle() = default;

void TableEditorProxyStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                        const QWidget *widget) const
{
    if (element != CE_HeaderSection || !option || !painter) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Painter state is saved around each step, so neither the base drawing nor the pen leaks to
    // the caller.
    painter->save();
    if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option))
        drawOnGrayBase(*this, *header, painter, widget);
    else
        drawOnGrayBase(*this, *option, painter, widget);
    painter->restore();

    const QRect r = option->rect;
    painter->save();
    painter->setPen(headerRulePen());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}
