/*
 * Draws row header labels itself, whole and clear of the right edge, and passes other elements on
 * to the wrapped style.
 */
#include "data/DTRowHeaderProxyStyle.h"

#include <QPainter>
#include <QStyleOptionHeader>

DTRowHeaderProxyStyle::DTRowHeaderProxyStyle() = default;

void DTRowHeaderProxyStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                        const QWidget *widget) const
{
    if (element != CE_HeaderLabel) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The cast gives null for an option of another type, and then nothing is drawn.
    const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
    if (!header)
        return;
    painter->save();
    // Row numbers keep a little room from the right edge.
    const QRect r = header->rect.adjusted(0, 0, -3, 0);
    drawItemText(painter, r, int(header->textAlignment | Qt::AlignVCenter), header->palette,
                 header->state.testFlag(State_Enabled), header->text, QPalette::ButtonText);
    painter->restore();
}
