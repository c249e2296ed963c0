/*
 * Draws header labels itself and passes the other elements on to the wrapped style.
 */
#include "data/DTColumnHeaderProxyStyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionHeader>

DTColumnHeaderProxyStyle::DTColumnHeaderProxyStyle() = default;

void DTColumnHeaderProxyStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                           const QWidget *widget) const
{
    if (element != CE_HeaderLabel) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
    // Without a header option there is no text or rectangle to draw with.
    if (!header)
        return;
    painter->save();
    const QRect r = header->rect;
    // The painter's font decides the width, so a long title loses its middle and keeps both ends.
    const QString text = painter->fontMetrics().elidedText(header->text, Qt::ElideMiddle, r.width());
    drawItemText(painter, r, int(header->textAlignment | Qt::AlignVCenter), header->palette,
                 header->state.testFlag(State_Enabled), text, QPalette::ButtonText);
    painter->restore();
}
